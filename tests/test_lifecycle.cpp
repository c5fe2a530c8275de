// How windows live and die: closes that are still being decided, frame
// closes during sequences, batches that lose a sequence, errors raised in
// done handlers and while a box is open, and images too large to hold.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "app/Main.h"
#include "base/ImageFile.h"
#include "base/Memory.h"
#include "core/SequenceMath.h"
#include "fractal/Julia.h"
#include "fractal/Manderu.h"
#include "playback/LoadSequence.h"
#include "sequence/SequenceProgress.h"
#include "tests/TestSupport.h"
#include "widgets/Errors.h"
#include "widgets/Forms.h"

using LifecycleTest = AppTest;

namespace {
QList<TfrmSequenceProgress*> SequenceWindows()
{
    QList<TfrmSequenceProgress*> all;
    for (QWidget* f : ChildForms())
        if (auto* s = dynamic_cast<TfrmSequenceProgress*>(f)) all.append(s);
    return all;
}

// A sequence of count frames started from src's button, through its dialog;
// the new sequence window, or none.
TfrmSequenceProgress* StartSequenceFrom(TfrmManderu* src, const QString& count)
{
    const QList<TfrmSequenceProgress*> before = SequenceWindows();
    AnswerCount(QStringLiteral("frmPicCntDialog"), count);
    QTest::mouseClick(src->btnSequence, Qt::LeftButton);
    for (TfrmSequenceProgress* s : SequenceWindows())
        if (!before.contains(s)) return s;
    return nullptr;
}

QStringList Names()
{
    QStringList names;
    for (QWidget* f : ChildForms()) names << f->objectName().toLower();
    return names;
}
}  // namespace

// The close of a window that feeds a sequence is decided at once; its
// warning comes afterwards, from the event loop. While that box is open the
// window stays listed, a second close is refused the same way (one box for
// both), and no new window takes its name.
TEST_F(LifecycleTest, AWarnedCloseLeavesTheWindowOpenAndItsNameTaken)
{
    TLateAnswers& boxes = AnswerBoxesLate(300);
    TfrmManderu* w = ComputedWindow(40);
    w->SetOnCalcDone([](TfrmManderu*) {});
    QPointer<TfrmManderu> alive(w);
    bool during = true;
    QString newName, newBase;
    WhenDialogShows(QStringLiteral("WarningBox"), [&](QWidget*) {
        during = CloseChildForm(w);
        TfrmManderu* other = NewMandelWindow(40, 1);
        newName = other->objectName();
        newBase = other->FBaseName;
    });
    EXPECT_FALSE(CloseChildForm(w));
    EXPECT_TRUE(boxes.Shown.isEmpty());  // not from inside the close
    ASSERT_TRUE(WaitUntil([&] { return !boxes.Shown.isEmpty() && !MessageBoxesPending(); }, 10000));
    EXPECT_FALSE(during);
    EXPECT_EQ(boxes.Shown,
              QStringList{QStringLiteral("警告|連続拡大の途中です、このウインドウは閉じることができません")});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(ChildForms().contains(w));
    EXPECT_NE(newName.toLower(), w->objectName().toLower());
    EXPECT_NE(newBase, w->FBaseName);
    w->SetOnCalcDone(nullptr);
}

// The frame closed while a sequence runs, its warning read for a second as
// a person would: frame windows end and are deleted inside the box's loop,
// and nothing the close decided is touched afterwards. Twice over, then the
// sequence completes and the frame closes with every window.
TEST_F(LifecycleTest, FrameCloseDuringASequenceWithTheWarningReadForASecond)
{
    // The question about unsaved work answered at once, the warning after a second.
    int box = 0;
    TLateAnswers& boxes = AnswerBoxesLate([&box] { return box++ % 2 == 0 ? 50 : 1000; });
    boxes.Choice = {QStringLiteral("終了")};
    TfrmManderu* src = ComputedWindow(200);
    Drag(src, QPoint(100, 100), QPoint(102, 100));
    TfrmSequenceProgress* seq = StartSequenceFrom(src, QStringLiteral("150"));
    ASSERT_NE(seq, nullptr);
    QPointer<TfrmSequenceProgress> pseq(seq);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_EQ(seq->State(), TfrmSequenceProgress::TState::Generating);
        EXPECT_FALSE(CloseFrame());
        // The question about the unsaved image and sheet, then the warning.
        ASSERT_TRUE(WaitUntil([&] { return boxes.Shown.size() == 2 * attempt && !MessageBoxesPending(); }, 20000));
        EXPECT_TRUE(frmMain->isVisible());
        ASSERT_FALSE(pseq.isNull());
        const QStringList names = Names();
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << names.join(' ').toStdString();
    }
    EXPECT_TRUE(boxes.Shown[0].startsWith(QStringLiteral("終了|次の画像とシートはまだ保存されていません。")))
        << boxes.Shown[0].toStdString();
    EXPECT_EQ(boxes.Shown[1], QStringLiteral("警告|連続拡大の途中です、このウインドウは閉じることができません"));
    ASSERT_TRUE(WaitUntil([seq] { return seq->Complete(); }, 180000));
    // No frame window is left behind waiting to close.
    ASSERT_TRUE(WaitUntil([] { return ChildForms().size() == 2; }, 10000));
    EXPECT_TRUE(CloseFrame());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(MdiHost()->subWindowList().isEmpty());
}

// A frame window's own close, its warning read late: the frame stops, is
// placed, and closes once its sequence has let it go; none stays behind.
TEST_F(LifecycleTest, ClosingAFrameWindowWithItsWarningReadLateLeavesNoStrayWindow)
{
    TLateAnswers& boxes = AnswerBoxesLate(800);
    TfrmManderu* src = ComputedWindow(300);
    Drag(src, QPoint(150, 150), QPoint(151, 150));
    TfrmSequenceProgress* seq = StartSequenceFrom(src, QStringLiteral("12"));
    ASSERT_NE(seq, nullptr);
    QPointer<TfrmManderu> frame = seq->FFrame;
    ASSERT_TRUE(frame);
    EXPECT_FALSE(CloseChildForm(frame));
    ASSERT_TRUE(WaitUntil([&] { return !boxes.Shown.isEmpty() && !MessageBoxesPending(); }, 20000));
    ASSERT_TRUE(WaitUntil([&] { return frame.isNull(); }, 20000));
    ASSERT_TRUE(WaitUntil([seq] { return seq->Complete(); }));
    ASSERT_TRUE(WaitUntil([] { return ChildForms().size() == 2; }, 10000));
    for (QWidget* f : ChildForms()) {
        if (auto* w = dynamic_cast<TfrmManderu*>(f)) {
            EXPECT_FALSE(w->CloseWhenIdle()) << w->FBaseName.toStdString();
        }
    }
}

// A sequence window closed after its source has started a newer sequence
// leaves the newer one's hook alone: the source still refuses to close, and
// the newer sequence completes.
TEST_F(LifecycleTest, ClosingAnOlderSequenceWindowLeavesTheNewerOnesSourceHooked)
{
    TfrmManderu* src = ComputedWindow(200);
    Drag(src, QPoint(100, 100), QPoint(110, 104));
    QPointer<TfrmSequenceProgress> older = StartSequenceFrom(src, QStringLiteral("10"));
    ASSERT_TRUE(older);
    ASSERT_TRUE(WaitUntil([older] { return older->Complete(); }));
    TfrmSequenceProgress* newer = StartSequenceFrom(src, QStringLiteral("40"));
    ASSERT_NE(newer, nullptr);
    ASSERT_TRUE(src->FeedsSequence());

    older->ConfirmClose();  // its unsaved sheet given up
    EXPECT_TRUE(older->Close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(older.isNull());
    EXPECT_TRUE(src->FeedsSequence());
    EXPECT_FALSE(CloseChildForm(src));
    EXPECT_EQ(warnings.size(), 1);
    ASSERT_TRUE(
        WaitUntil([newer] { return !newer->FSource || newer->State() != TfrmSequenceProgress::TState::Generating; }));
    EXPECT_TRUE(newer->Complete());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
    EXPECT_FALSE(src->FeedsSequence());
}

// The batch pressed twice runs the same window twice: the first sheet's
// window, closed after its save, leaves the second sequence hooked, and
// both sheets are saved.
TEST_F(LifecycleTest, ABatchPressedTwiceSavesBothSheetsOfTheSameWindow)
{
    TfrmManderu* a = ComputedWindow(200);
    Drag(a, QPoint(100, 100), QPoint(108, 103));
    AnswerCount(QStringLiteral("frmPicCntDialog2"), QStringLiteral("12"));
    QTest::mouseClick(frmMain->btnSpecial, Qt::LeftButton);
    ASSERT_EQ(SequenceWindows().size(), 1);
    QPointer<TfrmSequenceProgress> first = SequenceWindows()[0];
    AnswerCount(QStringLiteral("frmPicCntDialog2"), QStringLiteral("30"));
    QTest::mouseClick(frmMain->btnSpecial, Qt::LeftButton);
    // Once the first sheet's window is gone, the second sequence still holds a.
    ASSERT_TRUE(WaitUntil([&] { return first.isNull(); }));
    ASSERT_TRUE(frmMain->BatchRunning());
    EXPECT_TRUE(a->FeedsSequence());
    ASSERT_TRUE(WaitUntil([] { return !frmMain->BatchRunning() && !frmMain->FPending; }));
    EXPECT_TRUE(QFile::exists(QStringLiteral("frmSequenceProgress.bmp")));
    const QStringList sheets = QDir().entryList({QStringLiteral("*.bmp")});
    EXPECT_EQ(sheets.size(), 2) << sheets.join(' ').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
}

// Closing the frame while a sequence runs is refused by its source and
// closes nothing, the sequence window and its frame window included; names
// stay unique throughout, and once the sequence is complete the frame
// closes with every window.
TEST_F(LifecycleTest, FrameCloseDuringASequenceClosesNothingAndLeavesNothingBehind)
{
    TfrmManderu* src = ComputedWindow(160);
    Drag(src, QPoint(80, 80), QPoint(84, 80));
    TfrmSequenceProgress* seq = StartSequenceFrom(src, QStringLiteral("12"));
    ASSERT_NE(seq, nullptr);
    ASSERT_TRUE(seq->FFrame);
    QPointer<TfrmSequenceProgress> pseq(seq);
    QPointer<TfrmManderu> frame = seq->FFrame;

    EXPECT_FALSE(CloseFrame());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(pseq.isNull());
    // The frame window stopped; the sequence places what it has and goes on.
    EXPECT_TRUE(frame.isNull() || frame->Life().CloseWhenIdle());
    EXPECT_FALSE(warnings.isEmpty());
    EXPECT_TRUE(frmMain->isVisible());
    const QStringList names = Names();
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << names.join(' ').toStdString();

    ASSERT_TRUE(WaitUntil([seq] { return seq->Complete(); }));
    EXPECT_TRUE(CloseFrame());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ChildForms().isEmpty());
    EXPECT_TRUE(MdiHost()->subWindowList().isEmpty());
}

// A click on the running sequence's source leaves a selection of no size;
// that sequence stops with its message, keeps its partial sheet savable,
// and the batch goes on with the other windows.
TEST_F(LifecycleTest, ABatchGoesOnAfterOneOfItsSequencesStops)
{
    TfrmManderu* a = ComputedWindow(200);
    TfrmManderu* b = ComputedWindow(40);
    TfrmManderu* c = ComputedWindow(40);
    Drag(a, QPoint(100, 100), QPoint(101, 100));
    Drag(b, QPoint(20, 20), QPoint(25, 22));
    Drag(c, QPoint(10, 20), QPoint(14, 18));
    // a is asked first: the most recently focused window comes first.
    MdiHost()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
    AnswerCount(QStringLiteral("frmPicCntDialog2"), QStringLiteral("40"));
    QTest::mouseClick(frmMain->btnSpecial, Qt::LeftButton);
    ASSERT_EQ(SequenceWindows().size(), 1);
    TfrmSequenceProgress* stopped = SequenceWindows()[0];
    ASSERT_EQ(stopped->FSource, a);
    ASSERT_EQ(stopped->State(), TfrmSequenceProgress::TState::Generating);

    QTest::mouseClick(a->PaintBox1, Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_TRUE(WaitUntil([stopped] { return stopped->State() == TfrmSequenceProgress::TState::Stopped; }));
    EXPECT_EQ(errors, QStringList{QStringLiteral("選択範囲が変わったため連続拡大を続けられません")});
    EXPECT_FALSE(a->FeedsSequence());
    ASSERT_TRUE(WaitUntil([] { return !frmMain->BatchRunning() && !frmMain->FPending; }));
    EXPECT_TRUE(QFile::exists(QStringLiteral("frmSequenceProgress_1.bmp")));
    EXPECT_TRUE(QFile::exists(QStringLiteral("frmSequenceProgress_2.bmp")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("frmSequenceProgress.bmp")));
    // The stopped window stays with its partial sheet: the frames it did not
    // reach are white, and its save button works.
    ASSERT_EQ(SequenceWindows(), QList<TfrmSequenceProgress*>{stopped});
    EXPECT_TRUE(stopped->btnSave->isEnabled());
    const QImage& sheet = stopped->Image1->Image();
    const TSheetLayout layout = SheetLayout(40);
    EXPECT_EQ(Rgb(sheet, 0, 0) == 0xFFFFFFu, false);  // frame 0 was placed
    EXPECT_EQ(Rgb(sheet, (layout.Columns - 1) * 200 + 5, (layout.Rows - 1) * 200 + 5), 0xFFFFFFu);
    stopped->SaveSheet(QStringLiteral("partial.bmp"));
    EXPECT_EQ(LoadBitmap(QStringLiteral("partial.bmp")).size(), sheet.size());
    EXPECT_EQ(errors.size(), 1);
}

// An error in the end-of-calculation handler is reported in place, and the
// rest of the handler still runs: a close that waited goes through.
TEST_F(LifecycleTest, AnErrorInTheCalcDoneHandlerStillLetsAPendingCloseFinish)
{
    TfrmManderu* w = NewMandelWindow(1200, 1);
    QPointer<TfrmManderu> alive(w);
    w->StartCalc();
    EXPECT_FALSE(w->Close());  // refused while calculating
    w->SetOnCalcDone([](TfrmManderu* self) {
        self->SetOnCalcDone(nullptr);
        throw EFractalError(QStringLiteral("テストの失敗"));
    });
    EXPECT_TRUE(WaitUntil([&] { return alive.isNull(); }, 10000));
    EXPECT_EQ(errors, QStringList{QStringLiteral("テストの失敗")});
}

// An error raised while another error's box is open waits for its turn.
TEST_F(LifecycleTest, ErrorsRaisedWhileABoxIsOpenAreShownInTurn)
{
    SetErrorSink({});
    QStringList shown;
    auto* answer = new QTimer(frmMain);
    answer->setInterval(20);
    QObject::connect(answer, &QTimer::timeout, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->objectName() != QStringLiteral("ErrorBox")) return;
        shown << box->text();
        if (box->text() == QStringLiteral("一つ目")) {
            // Two errors reach the event loop while this box is open; the
            // same one twice is shown once.
            QTimer::singleShot(0, frmMain, [] { throw EFractalError(QStringLiteral("二つ目")); });
            QTimer::singleShot(0, frmMain, [] { throw EFractalError(QStringLiteral("二つ目")); });
            QTest::qWait(50);
        }
        box->button(QMessageBox::Ok)->click();
    });
    answer->start();
    QTimer::singleShot(0, frmMain, [] { throw EFractalError(QStringLiteral("一つ目")); });
    EXPECT_TRUE(WaitUntil([&shown] { return shown.size() >= 2; }, 5000));
    QTest::qWait(100);
    answer->stop();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("一つ目"), QStringLiteral("二つ目")}));
}

// Images beyond what the machine can hold are refused before anything is
// allocated: a sequence sheet and a sheet loaded for playback.
TEST_F(LifecycleTest, SheetsBeyondTheMemoryBudgetAreRefusedBeforeAllocation)
{
    struct Restore {
        ~Restore() { SetImageMemoryBudget(0); }
    } restore;
    EXPECT_GE(ImageMemoryBudget(), uint64_t(1) << 26);
    TfrmManderu* src = ComputedWindow(200);
    Drag(src, QPoint(100, 100), QPoint(110, 100));
    SaveBitmap(AllocateImage(600, 600), QStringLiteral("sheet.bmp"));  // 1.4 MB in memory
    SetImageMemoryBudget(1 << 20);                                     // 1 MB: a 1400 x 1400 sheet needs 7.8 MB

    AnswerCount(QStringLiteral("frmPicCntDialog"), QStringLiteral("49"));
    QTest::mouseClick(src->btnSequence, Qt::LeftButton);
    EXPECT_EQ(errors, QStringList{QStringLiteral("メモリが足りません。1400 × 1400 ピクセルの画像を確保できません")});
    EXPECT_TRUE(SequenceWindows().isEmpty());
    EXPECT_FALSE(src->FeedsSequence());

    const QSize before = frmLoadSequence->Image1->Image().size();
    try {
        frmLoadSequence->LoadSheet(QStringLiteral("sheet.bmp"));
        ADD_FAILURE() << "a sheet beyond the budget was loaded";
    } catch (const EFractalError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("メモリが足りません"))) << e.Message().toStdString();
    }
    EXPECT_EQ(frmLoadSequence->Image1->Image().size(), before);
}

// Sheets, value buffers and the playback sheet draw on one budget: what one
// holds, the next cannot have, until it is given back.
TEST_F(LifecycleTest, WindowsAndSheetsTogetherStayWithinOneBudget)
{
    struct Restore {
        ~Restore() { SetImageMemoryBudget(0); }
    } restore;
    TfrmManderu* a = ComputedWindow(200);
    TfrmManderu* b = ComputedWindow(200);
    Drag(a, QPoint(100, 100), QPoint(110, 100));
    Drag(b, QPoint(100, 100), QPoint(110, 100));
    const uint64_t sheet = 600ull * 800 * 4;  // ten 200-pixel frames: 3 x 4 cells
    const uint64_t frameWindow = 200ull * 200 * 8;
    SetImageMemoryBudget(MemoryInUse() + sheet + frameWindow + sheet / 2);

    AnswerCount(QStringLiteral("frmPicCntDialog"), QStringLiteral("10"));
    QTest::mouseClick(a->btnSequence, Qt::LeftButton);
    ASSERT_EQ(SequenceWindows().size(), 1);
    QPointer<TfrmSequenceProgress> first = SequenceWindows()[0];
    ASSERT_TRUE(WaitUntil([&] { return first->Complete(); }));
    AnswerCount(QStringLiteral("frmPicCntDialog"), QStringLiteral("10"));
    QTest::mouseClick(b->btnSequence, Qt::LeftButton);
    EXPECT_EQ(errors, QStringList{QStringLiteral("メモリが足りません。600 × 800 ピクセルの画像を確保できません")});
    EXPECT_EQ(SequenceWindows().size(), 1);
    EXPECT_FALSE(b->FeedsSequence());
    // Neither can a new window whose values would not fit beside the sheet.
    errors.clear();
    TfrmManderu* big = new TfrmManderu(nullptr);
    big->SetCalcWidth(420);
    const QString refused = ErrorOf([big] { big->SetCalcHeight(420); });
    EXPECT_EQ(refused, QStringLiteral("メモリが足りません。420 × 420 の画像を確保できません"));
    EXPECT_EQ(big->ValueCells(), nullptr);

    // The first sheet's window closed, its share comes back.
    first->ConfirmClose();
    first->Close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(first.isNull());
    AnswerCount(QStringLiteral("frmPicCntDialog"), QStringLiteral("10"));
    QTest::mouseClick(b->btnSequence, Qt::LeftButton);
    EXPECT_EQ(SequenceWindows().size(), 1);
    EXPECT_TRUE(b->FeedsSequence());
    ASSERT_TRUE(WaitUntil([] { return SequenceWindows().size() == 1 && SequenceWindows()[0]->Complete(); }));
    // The playback sheet counts too, the one loaded before included.
    SequenceWindows()[0]->SaveSheet(QStringLiteral("sheet.bmp"));
    SequenceWindows()[0]->Close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmLoadSequence->LoadSheet(QStringLiteral("sheet.bmp"));
    const uint64_t held = MemoryInUse();
    SetImageMemoryBudget(held + sheet / 2);
    EXPECT_TRUE(ErrorOf([] {
                    frmLoadSequence->LoadSheet(QStringLiteral("sheet.bmp"));
                }).contains(QStringLiteral("メモリが足りません")));
    EXPECT_EQ(frmLoadSequence->Image1->Image().size(), QSize(600, 800));
    EXPECT_EQ(MemoryInUse(), held);
}
