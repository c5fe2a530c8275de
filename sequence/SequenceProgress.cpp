/*
 * Runs a sequence zoom as a chain of callbacks: a frame window is started, its completion hook
 * draws the image into one cell of a large sheet, closes that window and starts the next.
 * PrepareSheet comes first, because it checks the request and allocates the sheet that
 * StartSequence takes over. Reaching the count and stopping early both lead to Finish, which
 * enables saving and notifies FOnDone. The sheet, complete or partial, feeds the animation timer
 * and the saver. Closing goes through Loss, which decides whether the user must be asked.
 */
#include "sequence/SequenceProgress.h"
#include "widgets/Forms.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPaintEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "base/ImageFile.h"
#include "core/SequenceMath.h"
#include "fractal/FileCheck.h"
#include "fractal/Manderu.h"
#include "image/ViewDepth.h"
#include "sequence/CellBox.h"
#include "sequence/PicCntDialog.h"
#include "widgets/Application.h"
#include "widgets/Errors.h"
#include "widgets/FileDialog.h"
#include "widgets/OutermostLoop.h"
#include "base/Translation.h"

TfrmSequenceProgress::TfrmSequenceProgress() : QWidget(nullptr)
{
    setObjectName(UniqueFormName(QStringLiteral("frmSequenceProgress")));
    setFont(FormFont());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Image1 = new TImageBox(QStringLiteral("Image1"), nullptr);
    Image1->resize(57, 57);
    ScrollBox1 = MakeScrollBox(this, Image1);
    // A child of the image, not of the scroll box, so its position is in sheet coordinates and it
    // scrolls with the sheet.
    PaintBox1 = new TCellBox(QStringLiteral("PaintBox1"), Image1);
    PaintBox1->resize(65, 65);
    PaintBox1->hide();
    layout->addWidget(ScrollBox1, 1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    ProgressBar1 = new QProgressBar(Panel1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(8, 8, 321, 25);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    btnSave = MakeButton(Panel1, "btnSave", Tr("SequenceProgress", "セーブ"), QRect(344, 8, 75, 25));
    btnSave->setEnabled(false);
    btnAni = MakeButton(Panel1, "btnAni", Tr("SequenceProgress", "アニメーション開始"), QRect(424, 8, 129, 25));
    layout->addWidget(Panel1);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); });
    connect(btnAni, &QPushButton::clicked, this, [this] { Guarded([this] { btnAniClick(); }); });
    connect(btnSave, &QPushButton::clicked, this, [this] { Guarded([this] { btnSaveClick(); }); });
    FSaver = new TSheetSaver(this);
    connect(FSaver, &TSheetSaver::saved, this, [this] { FSaved = true; });
    connect(FSaver, &TSheetSaver::exportEnded, this, [this] { ExportEnded(); });

    if (QWidget* sub = AddChildForm(this)) sub->resize(578, 405);
    FNameTaken = true;
    SetBaseName(objectName());
    // Each call refreshes FNameTaken, so the loop tries the name with _1, then _2 and so on until
    // NameInUse reports a free one.
    for (int i = 1; FNameTaken; ++i) SetBaseName(objectName() + QLatin1Char('_') + QString::number(i));
}

void TfrmSequenceProgress::SetBaseName(const QString& s)
{
    // An unchanged name is not looked up again, and FNameTaken keeps its last answer.
    if (s == FBaseName) return;
    FBaseName = s;
    FNameTaken = NameInUse(this, s);
    setWindowTitle(s);
}

void TfrmSequenceProgress::CheckFrameCount(int32_t count)
{
    if (count < 2 || count > kMaxFrames)
        throw EFractalError(Tr("SequenceProgress", "コマ数は 2 から %1 までの整数で指定してください（%2 は扱えません）")
                                .arg(kMaxFrames)
                                .arg(count));
}

TfrmSequenceProgress::TSheet TfrmSequenceProgress::PrepareSheet(const TfrmManderu* source, int32_t count)
{
    CheckFrameCount(count);
    if (!source->MayFeedSequence())
        throw EFractalError(Tr("SequenceProgress", "%1 は連続拡大の途中か閉じるところなので、連続拡大を始められません")
                                .arg(source->FBaseName));
    // Written as a negated comparison so that a NaN size is refused too.
    if (!(source->FSelSize > 0.0L))
        throw EFractalError(Tr("SequenceProgress", "連続拡大には大きさのある選択範囲が必要です"));
    if (!SequencePossible(source->FCalcWidth, source->FSelSize, count))
        throw EFractalError(Tr("SequenceProgress", "選択範囲の大きさが画像の幅のちょうど半分なので連続拡大できません"));
    // Refused before any frame when its last frames cannot be made.
    std::string error;
    if (!SequenceReachable(source->Image().Kind(), source->View(), source->Image().DeepView(), source->FCalcWidth,
                           source->FCalcHeight, source->Selection(), count, error))
        throw EFractalError(QString::fromStdString(error));
    const TSheetLayout layout = SheetLayout(count);
    TSheet sheet;
    // The sheet is a full grid of cells: 7 columns and 7 rows of 200 x 200 frames, say, take 1400
    // x 1400 pixels.
    sheet.Image = AllocateImage(layout.Columns * source->FCalcWidth, layout.Rows * source->FCalcHeight, &sheet.Memory);
    return sheet;
}

void TfrmSequenceProgress::StartSequence(TfrmManderu* source, int32_t count)
{
    // The sheet is prepared before the other overload's body runs, so a refused request throws
    // while this window's state is still unchanged.
    StartSequence(source, count, PrepareSheet(source, count));
}

void TfrmSequenceProgress::StartSequence(TfrmManderu* source, int32_t count, TSheet sheet)
{
    // A source from an earlier run must let go first, or its calculations would go on reporting
    // here.
    if (FSource) FSource->ClearOnCalcDone(this);
    FSource = source;
    source->SetOnCalcDone(FrameDoneHandler(), this);
    FPicCnt = count;
    FNextPic = 0;
    FState = TState::Generating;
    FFrameWidth = source->FCalcWidth;
    FFrameHeight = source->FCalcHeight;
    FColumns = SheetLayout(count).Columns;
    Image1->SetImage(std::move(sheet.Image), std::move(sheet.Memory));
    ShowChildForm(this);
    NextFrame();
}

void TfrmSequenceProgress::NextFrame()
{
    // A call that arrives after the sequence has been stopped ends here and starts no further
    // frame.
    if (FState != TState::Generating) return;
    if (!FSource) {
        Stop(Tr("SequenceProgress", "連続拡大の元のウインドウがなくなったため連続拡大を続けられません"));
        return;
    }
    // With a count of 49 the frames are 0 to 48, so FNextPic reaching 49 means the last one has
    // been drawn.
    if (FNextPic >= FPicCnt) {
        Finish(TState::Complete);
        return;
    }
    // A frame that cannot be started ends the sequence, never the program.
    if (const QString message = ErrorOf([this] { StartFrame(); }); !message.isEmpty()) Stop(message);
}

void TfrmSequenceProgress::StartFrame()
{
    TfrmManderu* source = FSource;
    // The selection is read afresh for every frame.
    const TSelection selection = source->Selection();
    // The user may have changed the selection since PrepareSheet checked it, so the geometry is
    // tested again before each frame.
    if (!SequencePossible(source->FCalcWidth, selection.Size, FPicCnt))
        throw EFractalError(Tr("SequenceProgress", "選択範囲が変わったため連続拡大を続けられません"));
    // Every frame by the rule of the zoom: a deep source's frames are deep,
    // each from the source's centre; an 80-bit source's turn deep at the
    // first frame past the wall.
    TAnyView view;
    std::string error;
    if (!SequenceFrameView(source->Image().Kind(), source->View(), source->Image().DeepView(), source->FMaxIter,
                           source->FCalcWidth, source->FCalcHeight, selection, FPicCnt, FNextPic, view, error))
        throw EFractalError(QString::fromStdString(error));
    const TKeepActiveChild keepActive;  // a frame is no window of the user's
    TfrmManderu* frame = source->NewSameKind(source);
    // Stored before the frame is set up: if a later call throws, Stop still finds the window
    // through FFrame and closes it.
    FFrame = frame;
    frame->SetPaintEnabled(false);
    if (view.Deep) {
        frame->SetDeepView(view.DeepView, view.MaxIter);
    } else {
        frame->SetBottomLeft(view.View.BottomLeft);
        frame->SetBottomRight(view.View.BottomRight);
        frame->SetTopLeft(view.View.TopLeft);
    }
    frame->SetOnCalcDone(FrameDoneHandler(), this);
    frame->StartCalc();
    // From here on the running frame's index is FNextPic - 1, which is what FrameDone uses. A
    // throw above leaves the number unchanged.
    ++FNextPic;
}

std::function<void(TfrmManderu*)> TfrmSequenceProgress::FrameDoneHandler()
{
    // Tied to this window: a handler left behind never reaches a window that is gone.
    return [self = QPointer<TfrmSequenceProgress>(this)](TfrmManderu* w) {
        if (self) self->FrameDone(w);
    };
}

TfrmSequenceProgress::~TfrmSequenceProgress()
{
    // Normally the close has detached everything already. A source that
    // feeds a newer sequence by now keeps that sequence's hook.
    if (FSource) FSource->ClearOnCalcDone(this);
    if (FFrame) FFrame->ClearOnCalcDone(this);
}

void TfrmSequenceProgress::FrameDone(TfrmManderu* sender)
{
    ProgressBar1->setMaximum(FPicCnt);
    ProgressBar1->setValue(FNextPic);
    // The source carries the same hook. When it finishes a calculation of its own, only the bar is
    // refreshed; no cell is drawn and the chain does not advance.
    if (sender == FSource) return;
    const int32_t i = FNextPic - 1;
    // Cells are filled row by row. With 7 columns of 200 x 200 frames, index 9 is column 2, row 1,
    // and is drawn at (400, 200).
    sender->RenderTo(Image1->Image(), (i % FColumns) * FFrameWidth, (i / FColumns) * FFrameHeight);
    Image1->update((i % FColumns) * FFrameWidth, (i / FColumns) * FFrameHeight, FFrameWidth, FFrameHeight);
    // Unhooked before closing, so that the closing window cannot report here a second time.
    sender->ClearOnCalcDone(this);
    sender->Close();
    FFrame = nullptr;
    NextFrame();
}

void TfrmSequenceProgress::Finish(TState state)
{
    FState = state;
    btnSave->setEnabled(true);
    if (FSource) FSource->ClearOnCalcDone(this);
    if (FOnDone) {
        // A copy is called, so the running function survives even if the handler replaces FOnDone
        // or deletes this window.
        const auto onDone = FOnDone;
        onDone(this);
    }
}

void TfrmSequenceProgress::Stop(const QString& reason)
{
    // Only a running sequence can be stopped; closing a complete one must not turn its state into
    // Stopped.
    if (FState != TState::Generating) return;
    // Detaching comes before the message, so no frame can call back while the message is up.
    Detach();
    if (!reason.isEmpty()) ShowError(reason);
    Finish(TState::Stopped);
}

void TfrmSequenceProgress::btnAniClick()
{
    if (Timer1->isActive()) {
        btnAni->setText(Tr("SequenceProgress", "アニメーション開始"));
        PaintBox1->hide();
        Timer1->stop();
    } else {
        btnAni->setText(Tr("SequenceProgress", "アニメーション終了"));
        // The scroll offsets are the sheet coordinates of the visible top left corner, so the
        // animation appears where the user is looking.
        PaintBox1->move(ScrollBox1->horizontalScrollBar()->value(), ScrollBox1->verticalScrollBar()->value());
        PaintBox1->show();
        PaintBox1->raise();
        Timer1->start();
    }
}

void TfrmSequenceProgress::Timer1Timer()
{
    // Before a sequence has started there is no cell to show, and a count of 0 would make the
    // modulo below divide by zero.
    if (FPicCnt <= 0 || FFrameWidth <= 0) return;
    PaintBox1->resize(FFrameWidth, FFrameHeight);
    PaintBox1->ShowCell(&Image1->Image(), QRect((FAniIndex % FColumns) * FFrameWidth,
                                                (FAniIndex / FColumns) * FFrameHeight, FFrameWidth, FFrameHeight));
    // With 49 frames the index runs from 0 to 48 and wraps to 0; at 100 ms a step one round takes
    // 4.9 seconds.
    FAniIndex = (FAniIndex + 1) % FPicCnt;
}

void TfrmSequenceProgress::btnSaveClick()
{
    const QPointer<TfrmSequenceProgress> alive(this);
    const std::optional<TChosenFile> chosen =
        RunFileDialog(this, QStringLiteral("SavePictureDialog1"), QString(), SheetFileTypes(),
                      FBaseName + QStringLiteral(".bmp"), TFileAccess::Save);
    // The window may have gone while the dialog was open, so this is tested before any member is
    // used.
    if (!alive || !chosen) return;
    SaveSheet(chosen->FileName, TSheetFormat(chosen->Type));
}

TSheetFrames TfrmSequenceProgress::Frames() const
{
    // The sheet's pixels are shared, not copied: they stay as they are now
    // that the sequence has ended.
    return TSheetFrames{Image1->Image(), FFrameWidth, FFrameHeight, FPicCnt, FColumns};
}

void TfrmSequenceProgress::SaveSheet(const QString& fileName, TSheetFormat format)
{
    // For BMP and PNG the saver emits saved before this returns; for a video it does so only after
    // the thread has ended, so FSaved may still be false here.
    FSaver->Save(Frames(), fileName, format);
}

void TfrmSequenceProgress::ExportEnded()
{
    // Runs after a written, failed or cancelled export alike. The saver emits saved first, so
    // FSaved is already up to date when the delayed close goes ahead.
    if (FCloseWhenIdle) Close();
}

TfrmSequenceProgress::TLoss TfrmSequenceProgress::Loss() const
{
    if (FClosed) return TLoss::Nothing;
    if (FSaver->Exporting()) return TLoss::Export;
    if (FState == TState::Generating) return TLoss::Sequence;
    // A window still in Created has no sheet to lose. A partial sheet counts as much as a complete
    // one until a save has succeeded.
    if (FState != TState::Created && !FSaved) return TLoss::Sheet;
    return TLoss::Nothing;
}

QString TfrmSequenceProgress::UnsavedWork() const
{
    switch (Loss()) {
    case TLoss::Nothing: return QString();
    case TLoss::Export: return FBaseName + Tr("SequenceProgress", "（動画を書き出し中）");
    case TLoss::Sequence: return FBaseName + Tr("SequenceProgress", "（連続拡大の途中）");
    case TLoss::Sheet: return FBaseName;
    }
    return QString();
}

bool TfrmSequenceProgress::CloseQuery()
{
    if (!FSaver->Exporting()) return true;
    // The frame has asked the user already.
    FCloseConfirmed = true;
    FCloseWhenIdle = true;
    // Cancelling only sets a flag that the thread reads at its next progress call, so the window
    // has to stay until ExportEnded closes it.
    FSaver->CancelExport();
    return false;
}

void TfrmSequenceProgress::AskClose()
{
    FCloseAsked = false;
    QString text;
    // Looked up now, not when the close was requested: meanwhile the export may have ended or the
    // sheet may have been saved.
    switch (Loss()) {
    case TLoss::Nothing:
        if (!FClosed) Close();  // nothing to lose any more
        return;
    case TLoss::Export:
        text = Tr("SequenceProgress", "%1 は動画を書き出しています。閉じると書き出しを取り消します。").arg(FBaseName);
        break;
    case TLoss::Sequence:
        text =
            Tr("SequenceProgress", "%1 は連続拡大の途中です。閉じると計算を止め、シートは失われます。").arg(FBaseName);
        break;
    case TLoss::Sheet:
        text =
            Tr("SequenceProgress", "%1 のシートはまだ保存されていません。閉じるとシートは失われます。").arg(FBaseName);
        break;
    }
    const QPointer<TfrmSequenceProgress> alive(this);
    const int answer = AskQuestion(this, QStringLiteral("CloseSheetBox"), Tr("SequenceProgress", "連続拡大"), text,
                                   {Tr("SequenceProgress", "閉じる"), Tr("SequenceProgress", "キャンセル")});
    // Answer 0 is the first button, the one that closes; every other answer keeps the window.
    if (!alive || answer != 0) return;
    FCloseConfirmed = true;
    Close();
}

void TfrmSequenceProgress::Detach()
{
    // Neither the source nor the frame window may call back into this window.
    if (FSource) FSource->ClearOnCalcDone(this);
    if (TfrmManderu* frame = FFrame) {
        // The hook goes first, so that closing the frame cannot lead into FrameDone and start the
        // next one.
        frame->ClearOnCalcDone(this);
        frame->Close();
    }
    FFrame = nullptr;
}

void TfrmSequenceProgress::closeEvent(QCloseEvent* event)
{
    if (!FCloseConfirmed && Loss() != TLoss::Nothing) {
        // Nothing is lost without a question, asked once the close request
        // has been handled.
        event->ignore();
        // Repeated close requests are ignored while a question is pending, so they do not queue a
        // second one.
        if (!FCloseAsked) {
            FCloseAsked = true;
            RunInOutermostLoop(this, [this] { AskClose(); });
        }
        return;
    }
    if (FSaver->Exporting()) {
        // Cancelled; its thread removes the file, then the window goes.
        FCloseWhenIdle = true;
        FSaver->CancelExport();
        event->ignore();
        return;
    }
    Timer1->stop();
    event->accept();
    // Set before Stop, so that an FOnDone handler called from there already sees this window as
    // closed. The empty reason keeps Stop from showing a message.
    FClosed = true;
    Stop(QString());
}

void InstallSequenceStarter()
{
    TfrmManderu::SetSequenceStarter([](TfrmManderu* source) {
        int32_t count = 0;
        const QPointer<TfrmManderu> alive(source);
        if (AskPicCnt(frmPicCntDialog, count) != QDialog::Accepted) return;
        if (!alive) return;  // the source closed itself while the dialog was open
        // Prepared before the window is created, so a refusal leaves no empty window behind; the
        // sheet is then moved in, not allocated twice.
        TfrmSequenceProgress::TSheet sheet = TfrmSequenceProgress::PrepareSheet(source, count);
        auto* window = new TfrmSequenceProgress();
        window->StartSequence(source, count, std::move(sheet));
    });
}
