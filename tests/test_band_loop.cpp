// The band loop of a calculation thread, run in the test's own thread on a
// job of its own: no window is involved.
#include "image/CalcThread.h"
#include "tests/TestSupport.h"

namespace {
// Runs the band loop here and records what it reports.
class RecordingThread : public TManderuThread {
public:
    RecordingThread(int w, int h, int firstRow, int lastRow) : TManderuThread(true), cells(size_t(w) * h, 0)
    {
        FJob.View = TView{MakeComplex(-2.2L, -1.35L), MakeComplex(0.5L, -1.35L), MakeComplex(-2.2L, 1.35L)};
        FJob.Width = w;
        FJob.Height = h;
        FJob.MaxIter = ComputeMaxIter(FJob.View, w, h);
        FJob.Cells = cells.data();
        FFirstRow = firstRow;
        FLastRow = lastRow;
    }
    std::vector<uint32_t> cells;
    std::vector<int> reports;   // the progress at each report
    std::vector<int> repaints;  // the progress at each repaint request
    // Columns reported before every one of their pixels was stored.
    int earlyColumns = 0;
    static constexpr uint32_t kUnset = 0xFFFFFFFFu;

    void RunHere() { Execute(); }

protected:
    void ReportProgress() override
    {
        reports.push_back(FProgress.load());
        // On a 100-pixel-wide image the report at p follows column p.
        if (FJob.Width == 100 && FProgress.load() < 100)
            for (int x = 0; x <= FProgress.load(); ++x)
                for (int y = FFirstRow; y <= FLastRow; ++y)
                    if (cells[size_t(y) * FJob.Width + x] == kUnset) ++earlyColumns;
    }
    void RequestRepaint() override { repaints.push_back(FProgress.load()); }
};
}  // namespace

TEST(BandLoopTest, Width200ReportsEveryPercentAndRepaintsEveryTenth)
{
    RecordingThread t(200, 4, 0, 3);
    t.RunHere();
    std::vector<int> expected;
    for (int p = 1; p <= 99; ++p) expected.push_back(p);
    expected.push_back(100);
    EXPECT_EQ(t.reports, expected);
    EXPECT_EQ(t.repaints, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
}

TEST(BandLoopTest, EveryCellOfAnOddBandMatchesTheStraightforwardLoop)
{
    // 7 x 3 pixels: the two lanes end with one pixel for one of them.
    RecordingThread t(7, 5, 1, 3);
    std::fill(t.cells.begin(), t.cells.end(), RecordingThread::kUnset);
    t.RunHere();
    const TViewDelta d = ViewDelta(t.FJob.View);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const uint32_t cell = t.cells[size_t(y) * 7 + x];
            if (y < 1 || y > 3) EXPECT_EQ(cell, RecordingThread::kUnset) << x << "," << y;
            else
                EXPECT_EQ(cell, ReferenceMandelbrotValue<2>(MapPixelInt(d, t.FJob.View.BottomLeft, 7, 5, x, y),
                                                            t.FJob.MaxIter))
                    << x << "," << y;
        }
    EXPECT_EQ(t.reports, (std::vector<int>{14, 28, 42, 57, 71, 85, 100}));
}

TEST(BandLoopTest, AColumnIsReportedOnlyOnceEveryPixelInItIsStored)
{
    // Around the set's edge the pixels end at very different steps, so the
    // two lanes drift apart by whole columns.
    RecordingThread t(100, 9, 0, 8);
    t.FJob.View = TView{MakeComplex(-0.80L, 0.10L), MakeComplex(-0.70L, 0.10L), MakeComplex(-0.80L, 0.20L)};
    t.FJob.MaxIter = ComputeMaxIter(t.FJob.View, 100, 9);
    std::fill(t.cells.begin(), t.cells.end(), RecordingThread::kUnset);
    t.RunHere();
    EXPECT_EQ(t.earlyColumns, 0);
    EXPECT_EQ(t.reports.size(), 100u);
    EXPECT_EQ(t.reports.back(), 100);
    for (uint32_t v : t.cells) EXPECT_NE(v, RecordingThread::kUnset);
}

TEST(BandLoopTest, NarrowEmptyAndZeroWidthImages)
{
    {
        RecordingThread t(7, 3, 2, 1);  // an empty band still walks the columns
        t.RunHere();
        EXPECT_EQ(t.reports, (std::vector<int>{14, 28, 42, 57, 71, 85, 100}));
        EXPECT_EQ(t.repaints, (std::vector<int>{100}));
        for (uint32_t v : t.cells) EXPECT_EQ(v, 0u);
    }
    {
        RecordingThread t(0, 3, 0, 2);
        t.RunHere();
        EXPECT_EQ(t.reports, (std::vector<int>{100}));
        EXPECT_EQ(t.repaints, (std::vector<int>{100}));
    }
}

TEST(BandLoopTest, TerminatedStopsAfterThePixelInProgress)
{
    RecordingThread t(200, 200, 0, 199);
    t.Terminate();  // already set: the first pixel is finished, nothing more
    t.RunHere();
    EXPECT_TRUE(t.reports.empty());
    EXPECT_TRUE(t.repaints.empty());
    // Pixel (0, 0) is -2.2 + 1.35i, which escapes at once and stores 0; the
    // rest of the band stays 0 as well, so look at a pixel that escapes later.
    RecordingThread u(200, 200, 100, 199);
    u.FJob.View.BottomLeft = MakeComplex(0.26L, -1.0L);
    u.FJob.View.TopLeft = MakeComplex(0.26L, 1.0L);
    u.FJob.MaxIter = ComputeMaxIter(u.FJob.View, 200, 200);
    u.Terminate();
    u.RunHere();
    EXPECT_EQ(u.cells[100 * 200], 29u);  // the point 0.26 was finished and stored
    EXPECT_EQ(u.cells[101 * 200], 0u);
}
