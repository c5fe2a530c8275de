/*
 * Drives the sequence feature through the real windows: a source's selection and a frame count go
 * in, and a sheet of square cells comes out. The first tests check the arithmetic alone, which
 * ExpectSheet then uses to work out what each cell must show. The window tests follow one path:
 * drag a square, set up the answer to the count dialog, press the button, then wait while the
 * frames compute. The batch tests enter through the main form instead and judge the result by the
 * files left in the current directory.
 */
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include "app/Main.h"
#include "base/ImageFile.h"
#include "core/SequenceMath.h"
#include "fractal/Manderu.h"
#include "sequence/CellBox.h"
#include "sequence/PicCntDialog.h"
#include "sequence/SequenceProgress.h"
#include "tests/TestSupport.h"
#include "widgets/Errors.h"
#include "widgets/Forms.h"

// The expected values fit columns = floor(sqrt(n)) and just enough rows for n. For 50 that is 7
// columns and 8 rows, since 7 x 7 holds only 49, so the last row may be partly empty.
TEST(SequenceMath, SheetLayouts)
{
    const std::tuple<int, int, int> cases[] = {{10, 3, 4}, {12, 3, 4},    {49, 7, 7},
                                               {50, 7, 8}, {300, 17, 18}, {2, 1, 2}};
    for (const auto& [n, c, r] : cases) {
        EXPECT_EQ(SheetLayout(n).Columns, c) << n;
        EXPECT_EQ(SheetLayout(n).Rows, r) << n;
    }
}

TEST(SequenceMath, FramesCloseInByAConstantFactor)
{
    const int w = 200, n = 10;
    const long double x = 130, y = 70, s = 17, a = 0.7L;
    // Frame 0 does not depend on the selection: it is unturned, centred at (100, 100) and has size
    // W/2 = 100, so it covers the whole 200 pixel source.
    const TFrameSquare first = FrameSquare(w, w, x, y, s, a, n, 0);
    EXPECT_NEAR(double(first.Size), 100.0, 1e-12);
    EXPECT_NEAR(double(first.X), 100.0, 1e-12);
    EXPECT_NEAR(double(first.Y), 100.0, 1e-12);
    EXPECT_EQ(first.Angle, 0.0L);
    // The last frame is compared exactly, not within a tolerance: it has to be the selection
    // itself, with no rounding left over from the steps before it.
    const TFrameSquare last = FrameSquare(w, w, x, y, s, a, n, n - 1);
    EXPECT_EQ(last.Size, s);
    EXPECT_EQ(last.X, x);
    EXPECT_EQ(last.Y, y);
    EXPECT_EQ(last.Angle, a);
    // Nine steps lead from 100 down to 17, so each divides the size by (100/17)^(1/9), about
    // 1.218. The loop holds the later steps to the ratio of the first.
    const long double r = FrameSquare(w, w, x, y, s, a, n, 0).Size / FrameSquare(w, w, x, y, s, a, n, 1).Size;
    for (int k = 1; k + 1 < n; ++k)
        EXPECT_NEAR(double(FrameSquare(w, w, x, y, s, a, n, k).Size / FrameSquare(w, w, x, y, s, a, n, k + 1).Size),
                    double(r), 1e-15);
    EXPECT_FALSE(SequencePossible(200, 100, 10));  // S = W/2
    // No constant factor shrinks 100 to 0 in a finite number of steps, and in the line after, a
    // single frame would have to be both the first and the last.
    EXPECT_FALSE(SequencePossible(200, 0, 10));
    EXPECT_FALSE(SequencePossible(200, 17, 1));
    EXPECT_TRUE(SequencePossible(200, 150, 10));  // zooming outwards is allowed
}

using SequenceTest = AppTest;

namespace {
// Returns the first sequence window among the child forms, or nullptr, which the tests also use to
// show that none was opened or that all have closed.
TfrmSequenceProgress* SequenceWindow()
{
    for (QWidget* f : ChildForms())
        if (auto* s = dynamic_cast<TfrmSequenceProgress*>(f)) return s;
    return nullptr;
}

// Expected sheet: every cell the straightforward image of its frame's view.
void ExpectSheet(const QImage& sheet, TfrmManderu* src, const TSelection& sel, int n)
{
    const int w = src->FCalcWidth;
    const TSheetLayout layout = SheetLayout(n);
    ASSERT_EQ(sheet.size(), QSize(layout.Columns * w, layout.Rows * w));
    const TChannels ch{src->FRed, src->FGreen, src->FBlue};
    for (int k = 0; k < layout.Columns * layout.Rows; ++k) {
        // Cells fill row by row. With 3 columns and w = 60, cell 7 starts at left 60, top 120.
        const int left = (k % layout.Columns) * w, top = (k / layout.Columns) * w;
        // Cells past the last frame stay white: 10 frames on a 3 x 4 sheet leave cells 10 and 11.
        if (k >= n) {
            for (int y = 0; y < w; ++y)
                for (int x = 0; x < w; ++x) ASSERT_EQ(Rgb(sheet, left + x, top + y), 0xFFFFFFu) << "cell " << k;
            continue;
        }
        const TFrameSquare f = FrameSquare(w, w, sel.X, sel.Y, sel.Size, sel.Angle, n, k);
        const TSelection fs{f.X, f.Y, f.Size, f.Angle};
        const TPointL bl = SelBottomLeft(fs), br = SelBottomRight(fs), tl = SelTopLeft(fs);
        // The corners of the frame's square, in source pixels, are mapped to the plane in the
        // order bottom left, bottom right, top left. Three corners are enough to carry the turn as
        // well as the size.
        const TView view{src->PixelToPlane(bl.X, bl.Y), src->PixelToPlane(br.X, br.Y), src->PixelToPlane(tl.X, tl.Y)};
        // The kind is fixed, so this helper only suits sources that show Mandel2.
        const auto values = ReferenceValues(Kind::Mandel2, view, w, w);
        for (int y = 0; y < w; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(Rgb(sheet, left + x, top + y), ToRgb(ValueToColorOf(ch, values[size_t(y) * w + x])))
                    << "cell " << k << " at " << x << "," << y;
    }
}
}  // namespace

TEST_F(SequenceTest, TenFramesOfATurnedSelection)
{
    TfrmManderu* src = ComputedWindow(60, 2);
    Drag(src, QPoint(34, 26), QPoint(40, 30));
    // Taken before the button is pressed, as the reference for both the sheet and the check that
    // the source's square comes back.
    const TSelection sel = src->Selection();
    AnswerCount(QStringLiteral("frmPicCntDialog"), QStringLiteral("10"));
    QTest::mouseClick(src->btnSequence, Qt::LeftButton);
    TfrmSequenceProgress* seq = SequenceWindow();
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(seq->FBaseName, QStringLiteral("frmSequenceProgress"));
    // The source refuses to close while it feeds the sequence.
    EXPECT_FALSE(src->Close());
    EXPECT_EQ(warnings.size(), 1);
    // The save button becoming enabled is the sign that the sheet is complete; the checks below
    // rely on it.
    ASSERT_TRUE(WaitUntil([seq] { return seq->btnSave->isEnabled(); }));
    EXPECT_EQ(seq->ProgressBar1->maximum(), 10);
    EXPECT_EQ(seq->ProgressBar1->value(), 10);
    EXPECT_EQ(src->Selection().Size, sel.Size);  // the source's square is put back
    ExpectSheet(seq->Image1->Image(), src, sel, 10);
    seq->SaveSheet(QStringLiteral("sheet.bmp"));
    ExpectSheet(LoadBitmap(QStringLiteral("sheet.bmp")), src, sel, 10);

    // The animation cycles through the ten frames.
    QTest::mouseClick(seq->btnAni, Qt::LeftButton);
    EXPECT_EQ(seq->btnAni->text(), QStringLiteral("アニメーション終了"));
    // Twelve ticks go past the end on purpose: k = 10 and 11 must show frames 0 and 1 again, not
    // the two white cells. The handler is called directly, so the check does not depend on the
    // timer's interval.
    for (int k = 0; k < 12; ++k) {
        seq->Timer1Timer();
        const int shown = k % 10;
        EXPECT_EQ(seq->PaintBox1->Frame(), seq->Image1->Image().copy((shown % 3) * 60, (shown / 3) * 60, 60, 60)) << k;
    }
    QPointer<TfrmManderu> alive(src);
    EXPECT_TRUE(src->Close());  // free again once the sequence is complete
    // The closed window is deleted through a posted event, which has to be delivered by hand here
    // before the pointer can turn null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    seq->Timer1Timer();  // the frame size outlives the source
}

TEST_F(SequenceTest, RequestsTheLawCannotServeAreRefusedBeforeAnyWindow)
{
    // Four requests follow, each with one fault: size 0, size 30 in a window 60 wide, a count of
    // 1, and a count that is no number.
    TfrmManderu* src = ComputedWindow(60, 2);
    QTest::mouseClick(src->PaintBox1, Qt::LeftButton, {}, QPoint(30, 30));  // size 0
    AnswerCount(QStringLiteral("frmPicCntDialog"), QStringLiteral("10"));
    QTest::mouseClick(src->btnSequence, Qt::LeftButton);
    Drag(src, QPoint(30, 30), QPoint(60, 30));  // S = W/2
    AnswerCount(QStringLiteral("frmPicCntDialog"), QStringLiteral("10"));
    QTest::mouseClick(src->btnSequence, Qt::LeftButton);
    Drag(src, QPoint(30, 30), QPoint(40, 30));
    AnswerCount(QStringLiteral("frmPicCntDialog"), QStringLiteral("1"));
    QTest::mouseClick(src->btnSequence, Qt::LeftButton);
    AnswerCount(QStringLiteral("frmPicCntDialog"), QStringLiteral("x"));
    QTest::mouseClick(src->btnSequence, Qt::LeftButton);
    EXPECT_EQ(errors.size(), 4);
    // Index 3 is the fourth refusal; value() gives an empty string instead of failing if fewer
    // errors came.
    EXPECT_EQ(errors.value(3), QStringLiteral("'x' は整数ではありません"));
    EXPECT_EQ(SequenceWindow(), nullptr);
    // A refused request must not leave the source marked as feeding, or it could not be closed
    // afterwards.
    EXPECT_FALSE(src->FeedsSequence());
}

TEST_F(SequenceTest, ClosingTheSequenceWhileFramesComputeDetachesEverything)
{
    // Larger than in the other tests, so that frames are still being computed when the close
    // arrives.
    TfrmManderu* src = NewMandelWindow(400, 1);
    src->StartCalc();
    ASSERT_TRUE(WaitIdle(src));
    Drag(src, QPoint(200, 200), QPoint(203, 200));
    AnswerCount(QStringLiteral("frmPicCntDialog"), QStringLiteral("10"));
    QTest::mouseClick(src->btnSequence, Qt::LeftButton);
    TfrmSequenceProgress* seq = SequenceWindow();
    ASSERT_NE(seq, nullptr);
    // Asked first (the sheet would be lost), answered "close".
    EXPECT_FALSE(seq->Close());
    // Close returns false at once and the question appears later from the event loop, so it has to
    // be waited for.
    ASSERT_TRUE(WaitUntil([this] { return questions.size() == 1; }, 5000));
    EXPECT_EQ(questions[0],
              QStringLiteral("連続拡大|") +
                  QStringLiteral("frmSequenceProgress は連続拡大の途中です。閉じると計算を止め、シートは失われます。"));
    EXPECT_FALSE(src->FeedsSequence());
    // The sequence window and its frame window may need time to stop; the source must be the only
    // child left.
    ASSERT_TRUE(WaitUntil([] { return ChildForms().size() == 1; }, 20000));
    EXPECT_EQ(ChildForms()[0], src);
}

TEST_F(SequenceTest, BatchSavesOneSheetPerSelectedWindow)
{
    // Takes the first name a sheet would get, to prove that a batch steps aside to a free name and
    // leaves the old content alone.
    QFile existing(QStringLiteral("frmSequenceProgress.bmp"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    TfrmManderu* a = ComputedWindow(40, 2);
    // This window gets no selection, so the batch must pass over it and make two sheets from three
    // windows.
    TfrmManderu* b = ComputedWindow(40, 2);
    TfrmManderu* c = ComputedWindow(40, 2);
    Drag(a, QPoint(20, 20), QPoint(25, 22));
    Drag(c, QPoint(10, 20), QPoint(14, 18));
    (void)b;
    AnswerCount(QStringLiteral("frmPicCntDialog2"), QStringLiteral("10"));
    QTest::mouseClick(frmMain->btnSpecial, Qt::LeftButton);
    EXPECT_EQ(frmMain->FPicCnt, 10);
    // The first window, still there when the second is made, keeps the form
    // name frmSequenceProgress; the second is frmSequenceProgress_1, whose
    // base name then needs a suffix of its own.
    ASSERT_TRUE(WaitUntil(
        [] { return QFile::exists(QStringLiteral("frmSequenceProgress_1_1.bmp")) && !frmMain->BatchRunning(); }));
    QTest::qWait(100);
    EXPECT_TRUE(QFile::exists(QStringLiteral("frmSequenceProgress_1.bmp")));
    // Two new sheets and the file that was there before.
    EXPECT_EQ(QDir().entryList({QStringLiteral("*.bmp")}).size(), 3);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("keep me"));
    // Ten frames give 3 x 4 cells of 40 pixels each.
    EXPECT_EQ(LoadBitmap(QStringLiteral("frmSequenceProgress_1.bmp")).size(), QSize(120, 160));
    EXPECT_EQ(SequenceWindow(), nullptr);  // each sequence window closed after its save
    EXPECT_TRUE(errors.isEmpty());
    // One box at the end says where both sheets went.
    const QDir here;
    EXPECT_EQ(notices,
              QStringList{QStringLiteral("連続拡大|連続拡大のシートを 2 枚保存しました。\n\n%1\n%2")
                              .arg(QDir::toNativeSeparators(here.absoluteFilePath("frmSequenceProgress_1.bmp")),
                                   QDir::toNativeSeparators(here.absoluteFilePath("frmSequenceProgress_1_1.bmp")))});
    // The per-window dialog keeps its own count.
    EXPECT_EQ(frmPicCntDialog->edtPicCnt->text(), QStringLiteral("49"));
}

TEST_F(SequenceTest, SheetTooLargeIsRefusedBeforeAnyFrame)
{
    auto* w = new TfrmManderu(nullptr);
    w->SetCalcWidth(2000);
    w->SetCalcHeight(2000);
    w->SetSelX(1000);
    w->SetSelY(1000);
    // Size 10 is a valid square against W/2 = 1000, so only the sheet's dimensions can cause the
    // refusal: 10000 frames make 100 x 100 cells of 2000 pixels.
    w->SetSelSize(10);
    try {
        TfrmSequenceProgress::PrepareSheet(w, 10000);
        ADD_FAILURE() << "a 200000 x 200000 sheet was accepted";
    } catch (const EFractalError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("200000 × 200000 ピクセルの画像は扱えません"));
    }
    // The refusal must come before the source is claimed.
    EXPECT_FALSE(w->FeedsSequence());
}

TEST_F(SequenceTest, SecondBatchPressWhileABatchRunsQueuesBehindIt)
{
    TfrmManderu* a = ComputedWindow(40, 2);
    TfrmManderu* b = ComputedWindow(40, 2);
    Drag(a, QPoint(20, 20), QPoint(25, 22));
    Drag(b, QPoint(10, 20), QPoint(14, 18));
    for (int press = 0; press < 2; ++press) {
        AnswerCount(QStringLiteral("frmPicCntDialog2"), QStringLiteral("3"));
        QTest::mouseClick(frmMain->btnSpecial, Qt::LeftButton);
        EXPECT_TRUE(frmMain->BatchRunning());
    }
    // One chain at a time: never two sequences at once.
    int most = 0;
    // The condition runs on each poll, so it also samples how many sequence windows exist. It
    // waits for FPending too, as the queued press still has work to do after the first chain.
    ASSERT_TRUE(WaitUntil([&most] {
        int running = 0;
        for (QWidget* f : ChildForms())
            if (dynamic_cast<TfrmSequenceProgress*>(f)) ++running;
        most = std::max(most, running);
        return !frmMain->BatchRunning() && !frmMain->FPending;
    }));
    EXPECT_EQ(most, 1);
    // a, b, then the window whose sequence ran when the second press came.
    EXPECT_TRUE(QFile::exists(QStringLiteral("frmSequenceProgress.bmp")));
    EXPECT_TRUE(QFile::exists(QStringLiteral("frmSequenceProgress_1.bmp")));
    EXPECT_TRUE(QFile::exists(QStringLiteral("frmSequenceProgress_2.bmp")));
    // Three sheets in all, not four: two from the first press and one from the second.
    EXPECT_FALSE(QFile::exists(QStringLiteral("frmSequenceProgress_3.bmp")));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_FALSE(a->FeedsSequence());
    EXPECT_FALSE(b->FeedsSequence());
}

TEST_F(SequenceTest, ClosingAFrameWindowPlacesItsPartialFrameAndGoesOn)
{
    TfrmManderu* src = ComputedWindow(300, 2);
    Drag(src, QPoint(150, 150), QPoint(152, 150));
    AnswerCount(QStringLiteral("frmPicCntDialog"), QStringLiteral("3"));
    QTest::mouseClick(src->btnSequence, Qt::LeftButton);
    TfrmSequenceProgress* seq = SequenceWindow();
    ASSERT_NE(seq, nullptr);
    // Watches the window of the frame now being computed, which the sequence removes by itself.
    QPointer<TfrmManderu> frame = seq->FFrame;
    ASSERT_TRUE(frame);
    // If the frame had already finished, closing it would not exercise the partial case.
    ASSERT_TRUE(frame->Calculating());
    // Refused with the warning, but the calculation stops and counts as done.
    EXPECT_FALSE(frame->Close());
    EXPECT_EQ(warnings, QStringList{QStringLiteral("警告|連続拡大の途中です、このウインドウは閉じることができません")});
    ASSERT_TRUE(WaitUntil([&frame] { return frame.isNull(); }));
    ASSERT_TRUE(WaitUntil([seq] { return seq->btnSave->isEnabled(); }));
    // The interrupted frame counts as one of the three, so the sequence still reaches its end.
    EXPECT_EQ(seq->ProgressBar1->value(), 3);
    EXPECT_TRUE(errors.isEmpty());
}
