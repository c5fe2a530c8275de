/*
 * Exercises the playback dialog, which cuts a sheet image into square frames and shows them in
 * turn on a timer. The tests write their own sheets, load them directly or through the open
 * dialog, and compare the frame on show with the colour or image expected. The width field decides
 * how many columns the sheet has, and a PNG saved by the sequence window brings its own width and
 * count. The dialog object lives on between showings, so a loaded sheet and a running timer
 * outlast a close. Loading is also checked against unreadable files and the shared memory budget.
 */
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "app/Main.h"
#include "base/ImageFile.h"
#include "base/Memory.h"
#include "playback/LoadSequence.h"
#include "sequence/CellBox.h"
#include "sequence/SequenceProgress.h"
#include "tests/TestSupport.h"
#include "widgets/Errors.h"

using PlaybackTest = AppTest;

namespace {
// The red part rises by 5 with each cell, from 0 to 240 for the 49 cells, so no two share a colour
// and one pixel tells which cell is shown.
QRgb CellColour(int k) { return qRgb(k * 5, 255 - k * 5, (k * 37) % 256); }

// Writes 49 cells of 200 x 200 pixels in reading order, seven to a row. Cell 9, for example, is in
// column 2 of row 1 and starts at (400, 200).
QString WriteSheet()
{
    QImage sheet(1400, 1400, QImage::Format_RGB32);
    for (int k = 0; k < 49; ++k) {
        QImage cell(200, 200, QImage::Format_RGB32);
        cell.fill(CellColour(k));
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) sheet.setPixel((k % 7) * 200 + x, (k / 7) * 200 + y, CellColour(k));
    }
    SaveBitmap(sheet, QStringLiteral("sheet.bmp"));
    return QStringLiteral("sheet.bmp");
}

// The old text is deleted before anything is typed, so the field is empty for a moment on the way.
// An empty text stops there, as when a user clears the field.
void Retype(QLineEdit* e, const QString& text)
{
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    if (!text.isEmpty()) QTest::keyClicks(e, text);
}
}  // namespace

TEST_F(PlaybackTest, PlaysASevenBySevenSheetInReadingOrder)
{
    TfrmLoadSequence* d = frmLoadSequence;
    EXPECT_EQ(d->FPicWidth, 200);
    EXPECT_EQ(d->FColumns, 1);
    d->LoadSheet(WriteSheet());
    // 1400 / 200 = 7 columns, worked out when the sheet is loaded.
    EXPECT_EQ(d->FColumns, 7);
    for (int k = 0; k < 52; ++k) {
        // The timer's handler is called directly, so no time has to pass. The first call shows
        // cell 0, and calls 49 to 51 must come round to cells 0 to 2.
        d->Timer1Timer();
        ASSERT_EQ(d->PaintBox1->Frame().pixel(100, 100), CellColour(k % 49)) << k;
    }
    d->edtWidth->setText(QStringLiteral("100"));
    // A new width recounts the columns (1400 / 100) and starts again from the first frame.
    EXPECT_EQ(d->FColumns, 14);
    EXPECT_EQ(d->FAniIndex, 0);
    Retype(d->edtWidth, QString());
    // A cleared width or count goes back to 1 without an error. The seconds field below differs:
    // it reports the empty text and keeps the interval it had.
    EXPECT_EQ(d->edtWidth->text(), QStringLiteral("1"));
    EXPECT_EQ(d->PaintBox1->size(), QSize(1, 1));
    Retype(d->edtPicCnt, QString());
    EXPECT_EQ(d->edtPicCnt->text(), QStringLiteral("1"));
    EXPECT_TRUE(errors.isEmpty());
    Retype(d->edtSec, QString());
    EXPECT_EQ(errors, QStringList{QStringLiteral("'' は整数ではありません")});
    EXPECT_EQ(d->Timer1->interval(), 100);
    Retype(d->edtSec, QStringLiteral("0"));
    // Zero seconds is accepted but held at the smallest interval.
    EXPECT_EQ(d->Timer1->interval(), TfrmLoadSequence::kMinInterval);
}

TEST_F(PlaybackTest, UnreadableFilesAreReportedAndTheSheetStays)
{
    TfrmLoadSequence* d = frmLoadSequence;
    d->LoadSheet(WriteSheet());
    // Opening for writing creates the file, and the temporary object closes it again at once with
    // nothing in it.
    QFile(QStringLiteral("empty.bmp")).open(QIODevice::WriteOnly);
    QImage(8, 8, QImage::Format_RGB32).save(QStringLiteral("png.bmp"), "PNG");
    QDir().mkdir(QStringLiteral("dir.bmp"));
    {
        QFile whole(QStringLiteral("sheet.bmp"));
        whole.open(QIODevice::ReadOnly);
        QFile cut(QStringLiteral("cut.bmp"));
        cut.open(QIODevice::WriteOnly);
        // The header is intact and promises 1400 x 1400 pixels, but the data end after 5000 bytes.
        cut.write(whole.read(5000));
        // A header that claims 100000 x 100000 pixels over almost no data.
        QByteArray huge = whole.read(0);
        QFile::copy(QStringLiteral("sheet.bmp"), QStringLiteral("huge.bmp"));
    }
    {
        QFile huge(QStringLiteral("huge.bmp"));
        huge.open(QIODevice::ReadWrite);
        // The file header and the info header take 14 + 40 bytes. The width lies at offset 18 and
        // the height at 22, both little-endian, so copying the bytes of side assumes a
        // little-endian machine.
        QByteArray head = huge.read(54);
        const uint32_t side = 100000;
        memcpy(head.data() + 18, &side, 4);
        memcpy(head.data() + 22, &side, 4);
        huge.resize(0);
        huge.write(head);
        huge.write(QByteArray(1000, '\0'));
    }
    // missing.bmp is never created; the others were made above.
    for (const char* name : {"empty.bmp", "png.bmp", "dir.bmp", "cut.bmp", "huge.bmp", "missing.bmp"}) {
        try {
            d->LoadSheet(QString::fromLatin1(name));
            ADD_FAILURE() << name << " was loaded";
        } catch (const EFractalError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("ビットマップとして読み込めません"))) << name;
        }
        // Checked after each failure: the sheet loaded at the start must still be there in full.
        EXPECT_EQ(d->Image1->Image().size(), QSize(1400, 1400)) << name;
    }
}

TEST_F(PlaybackTest, RunningAnimationSurvivesClosingAndReopening)
{
    TfrmLoadSequence* d = frmLoadSequence;
    d->LoadSheet(WriteSheet());
    WhenDialogShows(QStringLiteral("frmLoadSequence"), [](QWidget* w) {
        QTest::mouseClick(Child<QPushButton>(w, QStringLiteral("btnStartStop")), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(w, QStringLiteral("btnClose")), Qt::LeftButton);
    });
    QTest::mouseClick(frmMain->btnAni, Qt::LeftButton);
    // The click above returned only after the dialog had closed, so the timer is seen running with
    // no dialog on screen.
    EXPECT_TRUE(d->Timer1->isActive());
    EXPECT_EQ(d->btnStartStop->text(), QStringLiteral("アニメーション終了"));
    // Leaves time for about three ticks at the interval of 100 ms.
    QTest::qWait(350);
    EXPECT_GT(d->FAniIndex, 0);
    d->btnStartStopClick();
    EXPECT_FALSE(d->Timer1->isActive());
}

// The form's design: the size of its own area (the same at every showing and
// after a change of the width, whatever frame the window system adds), the
// width field's width, and the sheet's holder as a hidden object named
// Image1 inside the scroll box.
TEST_F(PlaybackTest, FormKeepsItsDesignSizesAndHoldsTheSheetInImage1)
{
    // Set only by the handler, so a dialog that never appeared cannot pass unnoticed.
    bool checked = false;
    WhenDialogShows(QStringLiteral("frmLoadSequence"), [&checked](QWidget* d) {
        QTest::qWait(50);  // the frame may come with the window system's answer
        EXPECT_EQ(d->size(), TfrmLoadSequence::kClientSize);
        EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("edtWidth"))->width(), 33);
        // Looked up inside ScrollBox1, so an Image1 anywhere else in the dialog would not do.
        auto* image = Child<QWidget>(Child<QWidget>(d, QStringLiteral("ScrollBox1")), QStringLiteral("Image1"));
        EXPECT_FALSE(image->isVisible());
        checked = true;
        QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("btnClose")), Qt::LeftButton);
    });
    QTest::mouseClick(frmMain->btnAni, Qt::LeftButton);
    EXPECT_TRUE(checked);
    QPoint field;
    for (const char* width : {"150", "100"}) {
        checked = false;
        WhenDialogShows(QStringLiteral("frmLoadSequence"), [&](QWidget* d) {
            QTest::qWait(50);
            auto* edit = Child<QLineEdit>(d, QStringLiteral("edtWidth"));
            edit->setText(QString::fromLatin1(width));
            QTest::qWait(50);
            EXPECT_EQ(d->size(), TfrmLoadSequence::kClientSize) << width;
            // The first round stores where the width field sits and the second compares with it; a
            // null point means not stored yet.
            if (field.isNull()) field = edit->mapTo(d, QPoint(0, 0));
            EXPECT_EQ(edit->mapTo(d, QPoint(0, 0)), field) << width;
            checked = true;
            QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("btnClose")), Qt::LeftButton);
        });
        QTest::mouseClick(frmMain->btnAni, Qt::LeftButton);
        EXPECT_TRUE(checked);
    }
    frmLoadSequence->LoadSheet(WriteSheet());
    EXPECT_EQ(frmLoadSequence->Image1->Image().size(), QSize(1400, 1400));
}

// A sheet saved as PNG through the sequence window's dialog says its frame
// size and count: playback loads it through its own dialog, fills both
// fields and plays the frames exactly.
TEST_F(PlaybackTest, APngSheetFillsTheWidthAndCountFields)
{
    TfrmManderu* src = ComputedWindow(40);
    Drag(src, QPoint(20, 20), QPoint(23, 21));
    // The answer to the count question has to be registered before the click that raises it.
    AnswerCount(QStringLiteral("frmPicCntDialog"), QStringLiteral("10"));
    QTest::mouseClick(src->btnSequence, Qt::LeftButton);
    TfrmSequenceProgress* seq = nullptr;
    // The source window is among the child forms too, so the sequence window is picked out by its
    // type.
    for (QWidget* f : ChildForms())
        if (auto* s = dynamic_cast<TfrmSequenceProgress*>(f)) seq = s;
    ASSERT_NE(seq, nullptr);
    ASSERT_TRUE(WaitUntil([seq] { return seq->Complete(); }));
    WhenDialogShows(QStringLiteral("SavePictureDialog1"), [](QWidget* d) {
        auto* dialog = static_cast<QFileDialog*>(d);
        // Only the first two filters are compared, so this dialog may offer more after them.
        EXPECT_EQ(dialog->nameFilters().mid(0, 2),
                  (QStringList{QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)"), QStringLiteral("PNG (*.png)")}));
        dialog->selectNameFilter(QStringLiteral("PNG (*.png)"));
        Child<QLineEdit>(dialog, QStringLiteral("fileNameEdit"))->setText(QStringLiteral("zoom.png"));
        static_cast<QDialog*>(dialog)->accept();
    });
    QTest::mouseClick(seq->btnSave, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(QStringLiteral("zoom.png")));

    WhenDialogShows(QStringLiteral("frmLoadSequence"), [](QWidget* d) {
        // Registered from inside the first handler, because the open dialog appears only when
        // btnLoad is clicked, while frmLoadSequence is already showing.
        WhenDialogShows(QStringLiteral("OpenPictureDialog1"), [](QWidget* od) {
            auto* dialog = static_cast<QFileDialog*>(od);
            EXPECT_EQ(dialog->nameFilters(),
                      (QStringList{QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)"), QStringLiteral("PNG (*.png)")}));
            Child<QLineEdit>(dialog, QStringLiteral("fileNameEdit"))->setText(QStringLiteral("zoom.png"));
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("btnLoad")), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("btnClose")), Qt::LeftButton);
    });
    QTest::mouseClick(frmMain->btnAni, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
    EXPECT_EQ(frmLoadSequence->edtWidth->text(), QStringLiteral("40"));
    EXPECT_EQ(frmLoadSequence->edtPicCnt->text(), QStringLiteral("10"));
    // Ten frames of 40 pixels lie three to a row, on a sheet 120 pixels wide.
    EXPECT_EQ(frmLoadSequence->FColumns, 3);
    EXPECT_EQ(frmLoadSequence->Image1->Image(), seq->Image1->Image());
    // A plain PNG plays like a BMP sheet: the fields stay as they are.
    frmLoadSequence->edtWidth->setText(QStringLiteral("20"));
    SavePng(seq->Image1->Image(), QStringLiteral("plain.png"));
    frmLoadSequence->LoadSheet(QStringLiteral("plain.png"));
    // 20 must not be replaced by the 40 of the earlier sheet, and 120 / 20 then gives 6 columns.
    EXPECT_EQ(frmLoadSequence->edtWidth->text(), QStringLiteral("20"));
    EXPECT_EQ(frmLoadSequence->FColumns, 6);
}

// A sheet of 16 bits a channel decodes at 8 bytes a pixel before it becomes
// the 4 it is kept at: the budget is charged for both while loading, and
// for the 4 afterwards.
TEST_F(PlaybackTest, ADeepPngIsChargedWhatItsDecodingTakes)
{
    QImage deep(300, 200, QImage::Format_RGBX64);
    deep.fill(QColor(10, 200, 30));
    ASSERT_TRUE(deep.save(QStringLiteral("deep.png")));
    const uint64_t pixels = 300 * 200;
    // Other buffers may already be counted, so every limit below is set on top of this amount.
    const uint64_t held = MemoryInUse();
    // Resets the budget however the test is left, so the small limits do not reach the tests after
    // it.
    struct Restore {
        ~Restore() { SetImageMemoryBudget(0); }
    } restore;
    // 60,000 pixels at 8 + 4 bytes need 720,000; this is one byte short.
    SetImageMemoryBudget(held + pixels * 12 - 1);
    const QString refused = ErrorOf([] { frmLoadSequence->LoadSheet(QStringLiteral("deep.png")); });
    EXPECT_TRUE(refused.contains(QStringLiteral("メモリが足りません"))) << refused.toStdString();
    // A refused load has to give back whatever it had reserved on the way.
    EXPECT_EQ(MemoryInUse(), held);
    SetImageMemoryBudget(held + pixels * 12);
    frmLoadSequence->LoadSheet(QStringLiteral("deep.png"));
    // Only the 240,000 bytes of the kept image stay charged; the share for decoding is returned.
    EXPECT_EQ(MemoryInUse(), held + pixels * 4);
    EXPECT_EQ(frmLoadSequence->Image1->Image().pixel(150, 100), qRgb(10, 200, 30));
}

// A loaded sheet shows its first frame at once and whole: the dialog grows
// to a 300-pixel frame, and a frame larger than the screen scrolls.
TEST_F(PlaybackTest, ALoadedSheetShowsItsWholeFirstFrameAtOnce)
{
    // Four frames of 300 x 300, two to a row.
    QImage sheet(600, 600, QImage::Format_RGB32);
    for (int k = 0; k < 4; ++k)
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x) sheet.setPixel((k % 2) * 300 + x, (k / 2) * 300 + y, CellColour(k));
    SaveBitmap(sheet, QStringLiteral("big.bmp"));

    bool checked = false;
    WhenDialogShows(QStringLiteral("frmLoadSequence"), [&checked](QWidget* w) {
        auto* d = static_cast<TfrmLoadSequence*>(w);
        EXPECT_FALSE(d->PaintBox1->isVisible());  // no blank area before a sheet
        // Set before loading, since a bitmap sheet does not fill in the frame width itself.
        d->edtWidth->setText(QStringLiteral("300"));
        d->LoadSheet(QStringLiteral("big.bmp"));
        QTest::qWait(50);
        // Before any start: frame 0, whole, in sight.
        EXPECT_FALSE(d->Timer1->isActive());
        EXPECT_TRUE(d->PaintBox1->isVisible());
        EXPECT_EQ(d->PaintBox1->Frame().size(), QSize(300, 300));
        // The far corner of the frame: a frame cut off at an older, smaller size would not reach
        // it.
        EXPECT_EQ(d->PaintBox1->Frame().pixel(299, 299), CellColour(0));
        const QSize shown = d->ScrollBox1->viewport()->size();
        EXPECT_GE(shown.width(), 300);
        EXPECT_GE(shown.height(), 300);
        // A range of 0 means the whole height is in view with nothing to scroll.
        EXPECT_EQ(d->ScrollBox1->verticalScrollBar()->maximum(), 0);

        // Larger than the screen: the dialog stays on it and its frame scrolls.
        d->edtWidth->setText(QStringLiteral("1200"));
        QTest::qWait(50);
        const QRect screen = d->screen()->availableGeometry();
        EXPECT_LE(d->frameGeometry().height(), screen.height());
        QScrollBar* bar = d->ScrollBox1->verticalScrollBar();
        // This needs a screen too low for a frame of 1200 pixels.
        ASSERT_GT(bar->maximum(), 0);
        bar->setValue(bar->maximum());
        // Scrolled to the end, the frame has moved up by the full range of the bar.
        EXPECT_EQ(d->PaintBox1->y(), -bar->maximum());
        d->edtWidth->setText(QStringLiteral("200"));
        checked = true;
        QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("btnClose")), Qt::LeftButton);
    });
    QTest::mouseClick(frmMain->btnAni, Qt::LeftButton);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(errors.isEmpty());
}
