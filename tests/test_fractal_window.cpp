/*
 * Checks the fractal windows and the calculation behind them: defaults and file names, the
 * division of rows among threads, refused changes, stopping and closing. The window tests start a
 * calculation, let the event loop run until it ends, and compare the window's cells with reference
 * values computed separately. The last tests do without windows: Calculate drives a TCalculation
 * directly on its own buffer, filled beforehand with a marker so that a cell never stored differs
 * from a stored 0. There the expected values come from the reference or from a run with one
 * thread.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include "base/Bmp.h"
#include "base/ImageFile.h"
#include "fractal/Julia.h"
#include "fractal/Manderu.h"
#include "fractal/Manderu2.h"
#include "fractal/Manderu3.h"
#include "image/KindThreads.h"
#include "tests/TestSupport.h"
#include "widgets/Errors.h"

using FractalWindowTest = AppTest;

namespace {
// Bottom left, bottom right and top left corner of the view a new window starts with. The
// reference values are computed from it, so it has to agree with the window's own defaults. Both
// sides are 2.7 long, which gives square pixels in a square picture.
const TView kDefaultView{MakeComplex(-2.2L, -1.35L), MakeComplex(0.5L, -1.35L), MakeComplex(-2.2L, 1.35L)};

// Creates an empty file in the current directory; the temporary QFile closes it at the end of the
// statement. The name search only needs the file to exist.
void Touch(const char* name) { QFile(QString::fromLatin1(name)).open(QIODevice::WriteOnly); }

QString StatusText(TfrmManderu* w, int panel) { return w->StatusBar1->PanelText(panel); }
}  // namespace

TEST_F(FractalWindowTest, NewWindowHasTheDefaults)
{
    auto* w = new TfrmManderu(nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("frmManderu"));
    EXPECT_EQ(w->FBaseName, QStringLiteral("frmManderu"));
    EXPECT_EQ(w->ValueCells(), nullptr);
    EXPECT_EQ(w->FMaxIter, 255);
    EXPECT_EQ(w->FCalcWidth, 0);
    EXPECT_EQ(w->FThreadCount, 1);
    EXPECT_EQ(w->FBottomLeft.Re, -2.2L);
    EXPECT_EQ(w->FTopLeft.Im, 1.35L);
    EXPECT_EQ(w->FSelSize, -1.0L);
    EXPECT_EQ(w->FRed, kDefaultRed);
    EXPECT_FALSE(w->btnSave->isEnabled());
    EXPECT_FALSE(w->btnKakudai->isEnabled());
    EXPECT_TRUE(w->btnColoring->isEnabled());

    // Cells exist only once both sides are set. The iteration limit follows each setter: 255
    // before any size, 65535 with a width alone, 513 at 200 by 200.
    w->SetCalcWidth(200);
    EXPECT_EQ(w->ValueCells(), nullptr);
    EXPECT_EQ(w->FMaxIter, 65535);
    w->SetCalcHeight(200);
    ASSERT_NE(w->ValueCells(), nullptr);
    EXPECT_EQ(w->FMaxIter, 513);
    for (int i = 0; i < 40000; ++i) ASSERT_EQ(w->ValueCells()[i], 0u);
}

TEST_F(FractalWindowTest, CopiesSizeThreadsAndChannelsFromItsSource)
{
    TfrmManderu* src = NewMandelWindow(300, 4);
    TColorChannel red = kDefaultRed;
    red.Freq = 5;
    src->SetRed(red);
    // The source's corner is moved so that the check for -2.2 below can tell a default view from a
    // copied one.
    src->SetBottomLeft(MakeComplex(-1, -1));
    auto* w = new TfrmManderu(src);
    EXPECT_EQ(w->FCalcWidth, 300);
    EXPECT_EQ(w->FCalcHeight, 300);
    EXPECT_EQ(w->FThreadCount, 4);
    EXPECT_EQ(w->FRed, red);
    EXPECT_EQ(w->FBottomLeft.Re, -2.2L);
    EXPECT_EQ(w->FMaxIter, 513);
    EXPECT_EQ(w->FSelSize, -1.0L);
    EXPECT_EQ(w->size(), QSize(300, 300 + TfrmManderu::kStatusHeight + TfrmManderu::kPanelHeight));
    EXPECT_EQ(w->PaintBox1->size(), QSize(300, 300));
    EXPECT_NE(w->FBaseName, src->FBaseName);
}

TEST_F(FractalWindowTest, NamesSkipFilesAndOtherWindows)
{
    Touch("frmManderu.bmp");
    Touch("frmManderu_1.dat");
    auto* a = new TfrmManderu(nullptr);
    EXPECT_EQ(a->objectName(), QStringLiteral("frmManderu"));
    // frmManderu is taken by its .bmp and frmManderu_1 by its .dat, so the count goes on to 2.
    // Files of either kind block a name.
    EXPECT_EQ(a->FBaseName, QStringLiteral("frmManderu_2"));
    // The second window's component name is frmManderu_1, whose file is taken.
    auto* b = new TfrmManderu(nullptr);
    EXPECT_EQ(b->objectName(), QStringLiteral("frmManderu_1"));
    EXPECT_EQ(b->FBaseName, QStringLiteral("frmManderu_1_1"));
    EXPECT_EQ(b->windowTitle(), QStringLiteral("frmManderu_1_1"));
}

TEST_F(FractalWindowTest, NameWithOnlyADatFile)
{
    Touch("frmManderu.dat");
    EXPECT_EQ((new TfrmManderu(nullptr))->FBaseName, QStringLiteral("frmManderu_1"));
}

TEST_F(FractalWindowTest, ThreeThreadsComputeTheStraightforwardValues)
{
    TfrmManderu* w = NewMandelWindow(200, 3);
    w->StartCalc();
    ASSERT_TRUE(w->Calculating());
    ASSERT_EQ(w->CalcThreads()->size(), 3u);
    // 200 rows over 3 threads make 66 each, rounded down. The second band is therefore rows 66 to
    // 131, and rows 132 to 199, 68 of them, are left for the third.
    EXPECT_EQ((*w->CalcThreads())[1]->FFirstRow, 66);
    EXPECT_EQ((*w->CalcThreads())[1]->FLastRow, 131);
    w->StartCalc();  // a second start while running does nothing
    EXPECT_EQ(w->CalcThreads()->size(), 3u);
    ASSERT_TRUE(WaitUntil([w] { return !w->Calculating(); }));
    EXPECT_TRUE(w->btnSave->isEnabled());
    EXPECT_EQ(StatusText(w, 1), QString());  // a complete calculation leaves it empty
    EXPECT_EQ(WindowValues(w), ReferenceValues(Kind::Mandel2, kDefaultView, 200, 200));
}

TEST_F(FractalWindowTest, MoreThreadsThanRowsStillComputeEverything)
{
    // Five rows over eight threads round down to none per thread, so the division must still leave
    // no row out.
    TfrmManderu* w = NewMandelWindow(5, 8);
    w->StartCalc();
    ASSERT_TRUE(WaitUntil([w] { return !w->Calculating(); }));
    EXPECT_EQ(WindowValues(w), ReferenceValues(Kind::Mandel2, kDefaultView, 5, 5));
}

TEST_F(FractalWindowTest, GuardedSettersRefuseDuringTheCalculation)
{
    // Large and with a single thread, so that the calculation is still running while the setters
    // are tried.
    TfrmManderu* w = NewMandelWindow(1200, 1);
    w->StartCalc();
    const int32_t maxIter = w->FMaxIter;
    const std::function<void()> setters[] = {
        [w] { w->SetCalcWidth(10); },
        [w] { w->SetCalcHeight(10); },
        [w] { w->SetThreadCount(2); },
        [w] { w->SetBottomLeft(MakeComplex(0, 0)); },
        [w] { w->SetBottomRight(MakeComplex(0, 0)); },
        [w] { w->SetTopLeft(MakeComplex(0, 0)); },
    };
    for (const auto& set : setters) {
        // Each setter has to throw; the failure line is reached only when one returns normally.
        try {
            set();
            ADD_FAILURE() << "a setter was accepted during the calculation";
        } catch (const EFractalError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("計算中のプロパティ変更は許可されません"));
        }
    }
    // A refused setter must leave nothing half changed, and that includes the iteration limit,
    // which the size setters would recompute.
    EXPECT_EQ(w->FCalcWidth, 1200);
    EXPECT_EQ(w->FThreadCount, 1);
    EXPECT_EQ(w->FBottomLeft.Re, -2.2L);
    EXPECT_EQ(w->FMaxIter, maxIter);
    TColorChannel red = kDefaultRed;
    red.Shape = 1;
    w->SetRed(red);  // colours may change at any time
    EXPECT_EQ(w->FRed.Shape, 1);
    try {
        w->Release();
        ADD_FAILURE() << "a calculating window was released";
    } catch (const EFractalError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("計算中です。ウインドウを閉じてはいけません"));
    }
    // Stopped and waited for, so that no calculation is still running when the test ends.
    w->StopCalc();
    EXPECT_TRUE(WaitIdle(w));
}

TEST_F(FractalWindowTest, ClosingACalculatingWindowStopsItAndItClosesItself)
{
    TfrmManderu* w = NewMandelWindow(1200, 2);
    // The window deletes itself later. The QPointer turns null at that moment, while the plain
    // pointer would dangle.
    QPointer<TfrmManderu> alive(w);
    // Take a snapshot the moment the save button comes on.
    struct Snapshot : QObject {
        TfrmManderu* w;
        std::vector<uint32_t> values;
        bool taken = false;
        // Copies the values at the first change that leaves the save button enabled, because the
        // window may be gone soon after. Returning false lets the button handle the event as
        // usual.
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::EnabledChange && w->btnSave->isEnabled() && !taken) {
                taken = true;
                values = WindowValues(w);
            }
            return false;
        }
    } snap;
    snap.w = w;
    w->btnSave->installEventFilter(&snap);
    w->StartCalc();
    QTest::qWait(150);
    ASSERT_TRUE(w->Calculating());
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(w->Close());  // refused without a message
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_TRUE(w->CloseWhenIdle());
    ASSERT_TRUE(WaitUntil([&] { return alive.isNull(); }, 10000));
    // The time limit separates a calculation that was stopped from one that simply ran to its end.
    EXPECT_LT(timer.elapsed(), 3000);
    ASSERT_TRUE(snap.taken);
    const auto ref = ReferenceValues(Kind::Mandel2, kDefaultView, 1200, 1200);
    size_t kept = 0, missing = 0;
    for (size_t i = 0; i < ref.size(); ++i) {
        // A pixel whose right value is 0 counts as kept whether it was stored or not, since the
        // two look alike. Missing therefore counts only pixels that should hold something else.
        if (snap.values[i] == ref[i]) ++kept;
        else if (snap.values[i] == 0) ++missing;
        else ADD_FAILURE() << "pixel " << i << " holds a wrong value";
    }
    EXPECT_GT(kept, 0u);
    EXPECT_GT(missing, 0u);  // the stop came before the end
}

TEST(CalculationTest, ProgressTextListsUnfinishedThreadsByPosition)
{
    TCalculation calc;
    TManderuThread a(true), b(true), c(true);
    a.FProgress = 37;
    b.FProgress = 100;
    c.FProgress = 40;
    auto* threads = new std::vector<TManderuThread*>{&a, &b, &c};
    TCalculationTestAccess::SetThreads(&calc, threads);
    // The finished thread at 100 is left out but keeps its number, so the third is still called 3.
    // Once the second is erased below, the same thread moves up and is called 2.
    EXPECT_EQ(calc.ProgressText(), QStringLiteral("スレッド1:37%  スレッド3:40%  "));
    threads->erase(threads->begin() + 1);
    EXPECT_EQ(calc.ProgressText(), QStringLiteral("スレッド1:37%  スレッド2:40%  "));
    // The three threads are local and destroyed before calc, which was declared first, so calc
    // must let go of them here.
    TCalculationTestAccess::SetThreads(&calc, nullptr);
}

// Every kind names itself, so that the toolkit's own type tests work.
TEST_F(FractalWindowTest, EveryKindNamesItsOwnClass)
{
    struct Kind {
        TfrmManderu* window;
        const char* name;
        const char* thread;
    };
    const Kind kinds[] = {
        {new TfrmManderu(nullptr), "TfrmManderu", "TManderuThread"},
        {new TfrmManderu2(nullptr), "TfrmManderu2", "TManderu2Thread"},
        {new TfrmManderu3(nullptr), "TfrmManderu3", "TManderu3Thread"},
        {new TfrmJulia(nullptr), "TfrmJulia", "TJuliaThread"},
        {new TfrmJulia2(nullptr), "TfrmJulia2", "TJuliaThread2"},
        {new TfrmJulia3(nullptr), "TfrmJulia3", "TJuliaThread3"},
    };
    for (const Kind& k : kinds) {
        // A class without its own Q_OBJECT would report the name of its base class here.
        EXPECT_STREQ(k.window->metaObject()->className(), k.name);
        // The cast must succeed for all three Julia kinds and fail for the others; the expected
        // answer is read from the name.
        EXPECT_EQ(qobject_cast<TfrmJulia*>(k.window) != nullptr, std::string(k.name).find("Julia") != std::string::npos)
            << k.name;
        // The thread is only created to ask for its name, never started, so the test deletes it
        // itself.
        TManderuThread* t = k.window->NewCalcThread();
        EXPECT_STREQ(t->metaObject()->className(), k.thread);
        delete t;
    }
}

namespace {
// Above the largest int32_t, and so above any iteration limit: no stored count can be mistaken for
// it.
constexpr uint32_t kUnset = 0xFFFFFFFFu;

// Runs a calculation of the kind with `threads` threads to its end; cells
// never stored keep kUnset.
std::vector<uint32_t> Calculate(TViewKind kind, const TView& view, int w, int threads, TComplex juliaC,
                                int32_t maxIter = 0, const std::function<void(TCalculation&)>& whileRunning = {})
{
    // Declared before calc and so destroyed after it, because the job holds only a plain pointer
    // to these cells.
    std::vector<uint32_t> cells(size_t(w) * w, kUnset);
    TCalcJob job;
    job.View = view;
    job.Width = job.Height = w;
    // A maxIter of 0 asks for the limit that belongs to the view and size.
    job.MaxIter = maxIter ? maxIter : ComputeMaxIter(view, w, w);
    job.JuliaC = juliaC;
    job.Cells = cells.data();
    TCalculation calc;
    bool finished = false;
    // Connected before Start, so that even a very short calculation cannot finish unnoticed.
    QObject::connect(&calc, &TCalculation::finished, [&] { finished = true; });
    calc.Start(job, threads, [kind] { return NewKindThread(kind); });
    if (whileRunning) whileRunning(calc);
    // An ASSERT cannot be used in a function that returns a value, so after a timeout the cells
    // are returned as they are.
    EXPECT_TRUE(WaitUntil([&] { return finished; }, 60000));
    return cells;
}
}  // namespace

// Threads that finish their band take columns from the others: on a view
// where one band has most of the work, every kind computes the values of
// one thread, bit for bit.
TEST_F(FractalWindowTest, SharedColumnsGiveTheValuesOfOneThreadForEveryKind)
{
    const TView elephant{MakeComplex(0.2753L, 0.0038L), MakeComplex(0.2889L, 0.0038L), MakeComplex(0.2753L, 0.0174L)};
    const TComplex rabbit = MakeComplex(-0.12L, 0.75L);
    const struct {
        TViewKind kind;
        Kind reference;
    } kinds[] = {{TViewKind::Manderu, Kind::Mandel2},  {TViewKind::Manderu2, Kind::Mandel3},
                 {TViewKind::Manderu3, Kind::Mandel4}, {TViewKind::Julia, Kind::Julia2},
                 {TViewKind::Julia2, Kind::Julia3},    {TViewKind::Julia3, Kind::Julia4}};
    for (const auto& k : kinds) {
        const bool julia = IsJuliaKind(k.kind);
        const TView view =
            julia ? TView{MakeComplex(-1.5L, -1.5L), MakeComplex(1.5L, -1.5L), MakeComplex(-1.5L, 1.5L)} : elephant;
        // The Mandelbrot references get a zero constant while Calculate is handed the rabbit for
        // every kind, so equality also shows that those kinds ignore it.
        const std::vector<uint32_t> expected = ReferenceValues(k.reference, view, 60, 60, julia ? rabbit : TComplex{});
        // 60 rows divide evenly among 4 threads, leave 4 over with 7 threads, and are fewer than
        // 61 threads. A cell never stored would fail the comparison too, as it keeps the marker.
        for (int threads : {4, 7, 61})
            EXPECT_EQ(Calculate(k.kind, view, 60, threads, rabbit), expected)
                << int(k.reference) << " with " << threads << " threads";
    }
}

// A stop while a thread works in columns it took from another band: every
// stored value is right, and columns right of the band's unfinished ones
// were being computed.
TEST_F(FractalWindowTest, AStopInTakenColumnsLeavesOnlyRightValues)
{
    // A tall strip: the top band holds the seahorse valley and the neck at
    // -0.75, the bottom band lies far outside, where every pixel escapes at
    // once.
    const TView view{MakeComplex(-0.7503L, -2.9L), MakeComplex(-0.7403L, -2.9L), MakeComplex(-0.7503L, 0.1177L)};
    const int w = 300;
    // A high fixed limit makes pixels that never escape expensive, which keeps the first band busy
    // long after the second is done.
    const int32_t limit = 20000;
    const std::vector<uint32_t> expected = Calculate(TViewKind::Manderu, view, w, 1, {}, limit);
    bool takenWhileUnfinished = false;
    const std::vector<uint32_t> cells = Calculate(TViewKind::Manderu, view, w, 2, {}, limit, [&](TCalculation& calc) {
        // The second thread is done with its band and works in the first's.
        ASSERT_TRUE(WaitUntil([&] { return (*calc.Threads())[1]->Progress() == 100; }));
        // Gives the second thread, whose own band is finished, time to store pixels in columns of
        // the first band.
        QTest::qWait(50);
        takenWhileUnfinished = (*calc.Threads())[0]->Progress() < 90;
        calc.Stop();
    });
    // If the wait inside the callback fails, its ASSERT leaves only the callback: the flag stays
    // false, nothing is stopped, and the test ends here.
    ASSERT_TRUE(takenWhileUnfinished) << "the first band was too quick for this test";
    int stored = 0, right = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] == kUnset) continue;
        ++stored;
        right += cells[i] == expected[i];
    }
    EXPECT_EQ(right, stored);
    // In the top band, a column with stored pixels right of one without.
    auto columnStored = [&](int x) {
        // Rows 0 to 149 are the first thread's band, half of the 300.
        for (int y = 0; y < w / 2; ++y)
            if (cells[size_t(y) * w + x] != kUnset) return true;
        return false;
    };
    // If, say, columns 0 to 40 and 290 to 299 hold pixels, the first gap is 41 and ten columns
    // count as stored after it. A gap of -1 means that every column was reached, and then the stop
    // came too late to show anything.
    int firstGap = -1, storedAfterGap = 0;
    for (int x = 0; x < w; ++x) {
        if (firstGap < 0 && !columnStored(x)) firstGap = x;
        if (firstGap >= 0 && columnStored(x)) ++storedAfterGap;
    }
    EXPECT_GE(firstGap, 0);
    EXPECT_GT(storedAfterGap, 0);
}
