#include "fractal/Manderu.h"
#include "tests/TestSupport.h"

using BandLoopTest = AppTest;

namespace {
// Runs the band loop in the test's thread and records what it reports.
class RecordingThread : public TManderuThread {
public:
    using TManderuThread::TManderuThread;
    std::vector<int> reports;   // the progress at each report
    std::vector<int> repaints;  // the progress at each repaint request
    int stopAfterPixels = -1;
    int pixels = 0;

    void RunHere() { Execute(); }

protected:
    void ReportProgress() override { reports.push_back(FProgress.load()); }
    void RequestRepaint() override { repaints.push_back(FProgress.load()); }
};

TfrmManderu* Window(int w, int h)
{
    auto* f = new TfrmManderu(nullptr);
    f->SetCalcWidth(w);
    f->SetCalcHeight(h);
    return f;
}
}  // namespace

TEST_F(BandLoopTest, Width200ReportsEveryPercentAndRepaintsEveryTenth)
{
    TfrmManderu* w = Window(200, 4);
    RecordingThread t(true, w);
    t.FFirstRow = 0;
    t.FLastRow = 3;
    t.RunHere();
    std::vector<int> expected;
    for (int p = 1; p <= 99; ++p) expected.push_back(p);
    expected.push_back(100);
    EXPECT_EQ(t.reports, expected);
    EXPECT_EQ(t.repaints, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
}

TEST_F(BandLoopTest, NarrowEmptyAndZeroWidthImages)
{
    {
        TfrmManderu* w = Window(7, 3);
        RecordingThread t(true, w);
        t.FFirstRow = 2;
        t.FLastRow = 1;  // an empty band still walks the columns
        t.RunHere();
        EXPECT_EQ(t.reports, (std::vector<int>{14, 28, 42, 57, 71, 85, 100}));
        EXPECT_EQ(t.repaints, (std::vector<int>{100}));
        for (int i = 0; i < 21; ++i) EXPECT_EQ(w->ValueCells()[i], 0u);
    }
    {
        TfrmManderu* w = Window(0, 3);
        RecordingThread t(true, w);
        t.FFirstRow = 0;
        t.FLastRow = 2;
        t.RunHere();
        EXPECT_EQ(t.reports, (std::vector<int>{100}));
        EXPECT_EQ(t.repaints, (std::vector<int>{100}));
    }
}

TEST_F(BandLoopTest, TerminatedStopsAfterThePixelInProgress)
{
    TfrmManderu* w = Window(200, 200);
    RecordingThread t(true, w);
    t.FFirstRow = 0;
    t.FLastRow = 199;
    t.Terminate();  // already set: the first pixel is finished, nothing more
    t.RunHere();
    EXPECT_TRUE(t.reports.empty());
    EXPECT_TRUE(t.repaints.empty());
    // Pixel (0, 0) is -2.2 + 1.35i, which escapes at once and stores 0; the
    // rest of the band stays 0 as well, so look at a pixel that escapes later.
    TfrmManderu* v = Window(200, 200);
    v->SetBottomLeft(MakeComplex(0.26L, -1.0L));
    v->SetTopLeft(MakeComplex(0.26L, 1.0L));
    RecordingThread u(true, v);
    u.FFirstRow = 100;
    u.FLastRow = 199;
    u.Terminate();
    u.RunHere();
    EXPECT_EQ(v->GetValue(0, 100), 29.0L);  // the point 0.26 was finished and stored
    EXPECT_EQ(v->GetValue(0, 101), 0.0L);
}
