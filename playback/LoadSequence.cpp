/*
 * Plays an animation from a sheet image whose square frames are laid out in rows. Image1 stays
 * hidden and holds the sheet, while PaintBox1 shows one cell of it, moved on by Timer1. The frame
 * width, column count and current index are shared by the handlers: a new width or sheet
 * recomputes the columns and returns to the first frame. The column count is kept at 1 or more
 * because ShowFrame divides by it.
 */
#include "playback/LoadSequence.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "base/ImageFile.h"
#include "sequence/CellBox.h"
#include "sequence/ImageBox.h"
#include "sequence/SheetInfo.h"
#include "widgets/Errors.h"
#include "widgets/FileDialog.h"
#include "widgets/Forms.h"
#include "widgets/UpDown.h"
#include "base/Translation.h"

TfrmLoadSequence* frmLoadSequence = nullptr;

TfrmLoadSequence::TfrmLoadSequence(QWidget* parent) : QDialog(parent)
{
    SetupDialog(this, QStringLiteral("frmLoadSequence"), Tr("LoadSequence", "連続再生"), kClientSize.width(),
                kClientSize.height());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PaintBox1 = new TCellBox(QStringLiteral("PaintBox1"), nullptr);
    PaintBox1->resize(105, 105);
    ScrollBox1 = MakeScrollBox(this, PaintBox1);
    PaintBox1->hide();  // nothing to show before a sheet is loaded
    Image1 = new TImageBox(QStringLiteral("Image1"), ScrollBox1);
    Image1->resize(105, 105);
    Image1->hide();
    layout->addWidget(ScrollBox1, 1);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(kPanelHeight);
    layout->addWidget(panel);
    btnLoad = MakeButton(panel, "btnLoad", Tr("LoadSequence", "ロード"), QRect(0, 8, 121, 25));
    btnStartStop = MakeButton(panel, "btnStartStop", Tr("LoadSequence", "アニメーション開始"), QRect(272, 8, 121, 25));
    btnClose = MakeButton(panel, "btnClose", Tr("LoadSequence", "閉じる"), QRect(272, 40, 121, 25));
    MakeLabel(panel, "Label1", Tr("LoadSequence", "幅"), QPoint(128, 8));
    MakeLabel(panel, "Label2", Tr("LoadSequence", "コマ数"), QPoint(128, 32));
    MakeLabel(panel, "Label3", Tr("LoadSequence", "コマ送りミリ秒"), QPoint(128, 56));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    const TEditUpDown width = MakeEditUpDown(panel, QStringLiteral("edtWidth"), QStringLiteral("UpDown1"), 216, 8, 33,
                                             20, 100, 1200, 10, 200);
    const TEditUpDown count =
        MakeEditUpDown(panel, QStringLiteral("edtPicCnt"), QStringLiteral("UpDown2"), 216, 32, 40, 20, 10, 300, 1, 49);
    const TEditUpDown sec =
        MakeEditUpDown(panel, QStringLiteral("edtSec"), QStringLiteral("UpDown3"), 216, 56, 40, 20, 10, 1000, 10, 100);
    edtWidth = width.Edit;
    UpDown1 = width.UpDown;
    edtPicCnt = count.Edit;
    UpDown2 = count.UpDown;
    edtSec = sec.Edit;
    UpDown3 = sec.UpDown;
    connect(edtWidth, &QLineEdit::textChanged, this, [this] { Guarded([this] { edtWidthChange(); }); });
    connect(edtPicCnt, &QLineEdit::textChanged, this, [this] { Guarded([this] { edtPicCntChange(); }); });
    connect(edtSec, &QLineEdit::textChanged, this, [this] { Guarded([this] { edtSecChange(); }); });
    connect(btnLoad, &QPushButton::clicked, this, [this] { Guarded([this] { btnLoadClick(); }); });
    connect(btnStartStop, &QPushButton::clicked, this, [this] { Guarded([this] { btnStartStopClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); });
    // The signals were connected after the fields got their first texts, so the handlers are run
    // once by hand. The width goes first, since edtPicCntChange divides by the FPicWidth it sets.
    edtWidthChange();
    edtPicCntChange();
    edtSecChange();
}

void TfrmLoadSequence::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FitSize();
    // The window system may add its frame only once the window is mapped.
    QMetaObject::invokeMethod(
        this, [this] { FitSize(); }, Qt::QueuedConnection);
}

void TfrmLoadSequence::FitSize()
{
    // The design's size, grown to show a whole frame above the panel, and no
    // larger than the screen (the frame then scrolls). Only the bound by the
    // screen counts the window's frame.
    const QSize frame = frameGeometry().size() - geometry().size();
    // The scroll box's frame takes room on both sides, so a cell needs this much more than its own
    // width to show without scrolling.
    const int border = 2 * ScrollBox1->frameWidth();
    // A typed width can be any int: the sums are bounded first.
    const int side = int(std::min<int64_t>(int64_t(FPicWidth) + border, 1 << 20));
    // A frame width of 200 with a border of 2 asks for 202 by 202 plus the panel, unless the
    // design's size is larger.
    QSize client = kClientSize.expandedTo(QSize(side, side + kPanelHeight));
    const QRect screenArea = screen() ? screen()->availableGeometry() : QRect();
    // The design's size is applied last, so it wins over a screen too small for it. The window's
    // frame is subtracted because setFixedSize sets the area inside it.
    if (screenArea.isValid()) client = client.boundedTo(screenArea.size() - frame).expandedTo(kClientSize);
    if (size() != client) setFixedSize(client);
    if (isVisible() && screenArea.isValid() && !screenArea.contains(frameGeometry())) {
        const QRect g = frameGeometry();
        move(std::clamp(g.x(), screenArea.left(), screenArea.right() + 1 - g.width()),
             std::clamp(g.y(), screenArea.top(), screenArea.bottom() + 1 - g.height()));
    }
}

// Cells are counted from the left, row by row: with 7 columns of 200 pixels, index 9 is column 2
// of row 1, at x = 400, y = 200.
void TfrmLoadSequence::ShowFrame(int32_t index)
{
    // Typed sizes and counts can put the cell far past the sheet (and past
    // the range of int): such a cell shows white.
    const int64_t x = int64_t(index % FColumns) * FPicWidth;
    const int64_t y = int64_t(index / FColumns) * FPicWidth;
    const QImage& sheet = Image1->Image();
    // Only the cell's top-left corner is tested, so a cell that starts on the sheet and runs past
    // its edge is still passed on whole. A null sheet has width 0 and fails the test.
    const bool onSheet = x < sheet.width() && y < sheet.height();
    PaintBox1->ShowCell(onSheet ? &sheet : nullptr,
                        QRect(onSheet ? int(x) : 0, onSheet ? int(y) : 0, FPicWidth, FPicWidth));
}

void TfrmLoadSequence::ShowFirstFrame()
{
    // A loaded sheet shows its first frame at once, not a blank area until
    // the animation starts.
    if (Image1->Image().isNull()) return;
    ShowFrame(0);
    PaintBox1->resize(FPicWidth, FPicWidth);
    PaintBox1->show();
}

namespace {
// These tags are given to the file types and come back as the chosen type, which decides between
// the PNG and the bitmap loader.
enum TSheetType { kBmp, kPng };
const QList<TFileType>& SheetTypes()
{
    static const QList<TFileType> types{BitmapFileType(kBmp), PngFileType(kPng)};
    return types;
}
}  // namespace

void TfrmLoadSequence::btnLoadClick()
{
    const std::optional<TChosenFile> chosen = RunFileDialog(this, QStringLiteral("OpenPictureDialog1"), QString(),
                                                            SheetTypes(), QString(), TFileAccess::Open);
    // A cancelled dialog leaves the present sheet and animation as they are.
    if (chosen) LoadSheet(chosen->FileName, chosen->Type == kPng);
}

void TfrmLoadSequence::LoadSheet(const QString& fileName)
{
    // Under the bitmap type, as the dialog offers it first.
    LoadSheet(fileName, ChooseFileType(SheetTypes(), fileName, QString(), TFileAccess::Open).Type == kPng);
}

void TfrmLoadSequence::LoadSheet(const QString& fileName, bool png)
{
    // The sheet loaded before is counted while the new one loads, and stays
    // when it fails.
    TMemoryReservation memory;
    TSheetInfo info;
    bool described = false;
    QImage sheet;
    if (png) {
        // A PNG sheet may say its frame size and count; one that does not
        // plays with the fields as they are.
        QString text;
        sheet = LoadPng(fileName, QString::fromLatin1(kSheetInfoKey), text, &memory);
        std::string error;
        described = !text.isEmpty() && ParseSheetInfo(text.toStdString(), info, error);
    } else {
        sheet = LoadBitmap(fileName, &memory);
    }
    // The reservation moves in together with the image it accounts for.
    Image1->SetImage(std::move(sheet), std::move(memory));
    // This has to follow SetImage: setText runs the change handlers at once, and they divide the
    // width of the sheet held at that moment.
    if (described) {
        edtWidth->setText(QString::number(info.FrameWidth));
        edtPicCnt->setText(QString::number(info.Count));
    }
    // Computed here as well, because setText with an unchanged text sends no signal and a sheet
    // without a description sets no text. A sheet 1000 wide with frames of 200 has 5 columns; one
    // narrower than a frame gives 0, raised to 1 below.
    FColumns = Image1->Image().width() / FPicWidth;
    FAniIndex = 0;
    if (FColumns <= 0) FColumns = 1;
    ShowFirstFrame();
    FitSize();
}

// Text that is not a number, or is zero or less, becomes 1 and is written back to the field. That
// setText enters this handler again, and the inner call finds the text already equal, so it goes
// no deeper.
void TfrmLoadSequence::edtWidthChange()
{
    int32_t w = 1;
    if (!TryStrToInt(edtWidth->text(), w)) w = 1;
    FPicWidth = w <= 0 ? 1 : w;
    FColumns = Image1->Image().width() / FPicWidth;
    const QString text = QString::number(FPicWidth);
    if (edtWidth->text() != text) edtWidth->setText(text);
    PaintBox1->resize(FPicWidth, FPicWidth);
    FAniIndex = 0;
    if (FColumns <= 0) FColumns = 1;
    // isVisibleTo ignores whether the dialog itself is on screen, so a box that has been shown is
    // redrawn even while the dialog is hidden.
    if (PaintBox1->isVisibleTo(this)) ShowFrame(0);
    FitSize();
    ScrollBox1->update();
}

// The count is not kept in a member: this only tidies the text, by the same write-back as the
// width, and Timer1Timer reads the field again at each tick.
void TfrmLoadSequence::edtPicCntChange()
{
    int32_t n = 1;
    if (!TryStrToInt(edtPicCnt->text(), n)) n = 1;
    FColumns = Image1->Image().width() / FPicWidth;
    if (n <= 0) n = 1;
    const QString text = QString::number(n);
    if (edtPicCnt->text() != text) edtPicCnt->setText(text);
    if (FColumns <= 0) FColumns = 1;
    FAniIndex = 0;
}

// An interval below kMinInterval is raised for the timer only, and the field keeps the typed
// number. A change also sends the animation back to the first frame.
void TfrmLoadSequence::edtSecChange()
{
    FAniIndex = 0;
    Timer1->setInterval(std::max(StrToInt(edtSec->text()), kMinInterval));
}

// The timer's own state is the record of whether the animation runs. Stopping hides the cell but
// keeps FAniIndex, so the next start goes on from there unless a new sheet or an edited field has
// reset it.
void TfrmLoadSequence::btnStartStopClick()
{
    if (Timer1->isActive()) {
        btnStartStop->setText(Tr("LoadSequence", "アニメーション開始"));
        PaintBox1->hide();
        Timer1->stop();
    } else {
        btnStartStop->setText(Tr("LoadSequence", "アニメーション終了"));
        PaintBox1->resize(FPicWidth, FPicWidth);
        PaintBox1->move(0, 0);
        PaintBox1->show();
        Timer1->start();
    }
}

// Shows the current frame before stepping, so a run from index 0 begins with the first frame. With
// a count of 49 the index goes from 48 back to 0, and an unreadable count acts as 1, which stays
// on frame 0.
void TfrmLoadSequence::Timer1Timer()
{
    ShowFrame(FAniIndex);
    int32_t n = 1;
    if (!TryStrToInt(edtPicCnt->text(), n) || n <= 0) n = 1;
    FAniIndex = (FAniIndex + 1) % n;
}
