// Side-by-side timings of the band loop (two pixels in flight) and the
// one-lane fast step against the straightforward loop, in one run. Every
// scenario also checks that all three give the same value for every pixel.
// Usage: spirelle_bench [--quick] [S1 S2 ...]
//   --quick measures the slow references on a sample of rows and scales up.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/Startup.h"
#include "core/ColorChannel.h"
#include "core/EscapeTime.h"
#include "core/View.h"
#include "deep/DeepImage.h"
#include "deep/OrbitCache.h"
#include "deep/DeepView.h"
#include "fractal/Julia.h"
#include "fractal/Manderu.h"
#include "fractal/Manderu2.h"
#include "fractal/Manderu3.h"
#include "image/FractalImage.h"
#include "image/TypedView.h"
#include "image/ZoomFrames.h"
#include "image/KindThreads.h"
#include "video/VideoEncoder.h"
#include "widgets/Application.h"

// S20 (bench_interior.cpp), S21 (bench_distance.cpp), S22 (bench_orbit.cpp) and S23 (bench_beyond.cpp).
void BenchInterior(bool quick);
void BenchDistance(bool quick);
void BenchOrbit(bool quick);
void BenchBeyond(bool quick);

namespace {
using Clock = std::chrono::steady_clock;

// Set by --quick before any scenario runs. It thins the reference rows in Scenario, shrinks the
// images of S18 and S19, and is handed on to S20 to S23; the other scenarios ignore it.
bool g_quick = false;

// Three corners fix the view: bottom left, bottom right and top left. Square(0, 3) gives
// -1.5-1.5i, 1.5-1.5i and -1.5+1.5i.
TView Square(TComplex centre, long double side)
{
    const long double h = side / 2;
    return TView{MakeComplex(centre.Re - h, centre.Im - h), MakeComplex(centre.Re + h, centre.Im - h),
                 MakeComplex(centre.Re - h, centre.Im + h)};
}

using Step = std::function<uint32_t(TComplex)>;

// Computes rows [from, to) of a w x w image; returns the seconds taken. The
// reference maps every pixel with the full formula, as the step is written;
// the fast side sweeps columns with the row and column terms formed once,
// as the calculation threads do (same bits).
double Compute(const TView& view, int w, int from, int to, const Step& step, std::vector<uint32_t>& out, bool reference)
{
    // The view's extents are formed before the clock starts, so neither side is charged for them;
    // the fast side's band mapper is built inside the timed stretch.
    const TViewDelta d = ViewDelta(view);
    const auto t0 = Clock::now();
    if (reference) {
        for (int y = from; y < to; ++y)
            for (int x = 0; x < w; ++x) out[size_t(y) * w + x] = step(MapPixelInt(d, view.BottomLeft, w, w, x, y));
    } else {
        // The mapper takes its last row inclusively while this function's range is half open,
        // hence to - 1.
        TBandMapper map(view, w, w, from, to - 1);
        for (int x = 0; x < w; ++x) {
            // The column has to be set before its points are asked for, which is why the fast side
            // runs over x outside and y inside. The results still go to the same row-major places
            // as the reference's.
            map.SetColumn(x);
            for (int y = from; y < to; ++y) out[size_t(y) * w + x] = step(map.Point(y));
        }
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The calculation threads' own band loop (two pixels in flight), run here in
// the bench's thread over the whole image as one band, with progress and
// repaint requests going nowhere.
using Sweep = std::function<void(const TView&, int w, std::vector<uint32_t>& out)>;

// Deriving from the thread class gives access to its protected job fields and to Execute, so its
// loop can be run as a plain function call.
template <class Thread>
class BandHere : public Thread {
public:
    BandHere() : Thread(true) {}
    void Run(const TView& view, int w, int32_t maxIter, TComplex juliaC, std::vector<uint32_t>& out,
             float* smooth = nullptr, float* distance = nullptr)
    {
        // Starts from an empty job, so nothing of an earlier run on the same object carries over.
        // Smooth and Distance are optional: a null pointer leaves that output out.
        this->FJob = TCalcJob{};
        this->FJob.Smooth = smooth;
        this->FJob.Distance = distance;
        this->FJob.View = view;
        this->FJob.Width = w;
        this->FJob.Height = w;
        this->FJob.MaxIter = maxIter;
        this->FJob.JuliaC = juliaC;
        this->FJob.Cells = out.data();
        // The band's row range is inclusive at both ends, so 0 to w - 1 covers the whole image.
        this->FFirstRow = 0;
        this->FLastRow = w - 1;
        this->FProgress.store(0);
        // Called directly instead of through start(), so it runs on the caller's thread and has
        // finished on return; the wall time around it is the time of the loop itself.
        this->Execute();
    }

protected:
    // Both notifications are silenced because nothing here shows the image or its progress, and
    // their cost should not enter the timing.
    void ReportProgress() override {}
    void RequestRepaint() override {}
};

// Wraps the band loop as a Sweep that makes a new thread object for each call. The formula's
// constant and the limit are captured by value, so the returned function does not depend on the
// caller's variables.
template <class Thread>
Sweep BandSweep(TComplex juliaC, int32_t maxIter)
{
    return [=](const TView& view, int w, std::vector<uint32_t>& out) {
        BandHere<Thread> thread;
        thread.Run(view, w, maxIter, juliaC, out);
    };
}

double Time(const Sweep& sweep, const TView& view, int w, std::vector<uint32_t>& out)
{
    const auto t0 = Clock::now();
    sweep(view, w, out);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Seconds for a whole image on each side, the reference's scaled up when rows were sampled, and
// whether the values agreed in all the comparisons made.
struct Result {
    double fast, oneLane, reference;
    bool same;
};

// This machine's timings wander by 20 % from run to run: each side is taken
// as the best of several runs, the two sides alternating.
constexpr int kRepeats = 5;

// Times the two-lane loop and the one-lane fast step over the whole image
// and the reference over all rows (or, quick, every rowStride-th row, scaled
// up); compares the values. A reference that takes longer than half a
// minute runs once.
Result Scenario(const TView& view, int w, const Sweep& twoLanes, const Step& oneLane, const Step& reference,
                int rowStride = 1)
{
    // Each side writes to a buffer of its own, so the comparisons cannot be satisfied by values
    // another side left behind. With sampled rows, b is filled in those rows only.
    std::vector<uint32_t> a(size_t(w) * w), one(size_t(w) * w), b(size_t(w) * w);
    // Without --quick every row is computed, whatever stride the scenario asks for.
    const int stride = g_quick ? rowStride : 1;
    // Larger than any time that can be measured, so the first run replaces it.
    double bestFast = 1e300, bestOne = 1e300, bestRef = 1e300;
    bool same = true;
    for (int rep = 0; rep < kRepeats; ++rep) {
        bestFast = std::min(bestFast, Time(twoLanes, view, w, a));
        bestOne = std::min(bestOne, Compute(view, w, 0, w, oneLane, one, false));
        // The flag gathers over all repeats: one differing pixel in any of them leaves it false
        // for good.
        same &= a == one;
        double tr = 0;
        // The reference goes row by row so that rows can be skipped and each compared right after
        // it is made; the comparison falls outside the time Compute returns. For w = 200 and a
        // stride of 20 the rows are 0, 20, ... 180.
        for (int y = 0; y < w; y += stride) {
            tr += Compute(view, w, y, y + 1, reference, b, true);
            same &= std::memcmp(&a[size_t(y) * w], &b[size_t(y) * w], sizeof(uint32_t) * w) == 0;
        }
        // Scales the sampled rows up to the whole image: ten rows of 200 taking 0.3 s count as 6
        // s. This is an estimate that assumes the skipped rows cost about as much as the sampled
        // ones.
        bestRef = std::min(bestRef, tr * stride);
        // Tests the scaled time, so a sampled reference can stop after one repeat as well. The
        // check comes last, after both fast sides have been timed in the same repeat.
        if (tr * stride > 30) break;
    }
    return Result{bestFast, bestOne, bestRef, same};
}

// Prints the ratio both ways: fast/ref below 1 and speed-up above 1 mean the fast side won. For 2
// s against 10 s they are 0.2 and 5.
void Print(const char* name, const char* what, double fast, double reference, bool same)
{
    std::printf("%-4s %-52s fast %10.3f s  reference %10.3f s  fast/ref %8.4f  speed-up %9.1fx  %s\n", name, what, fast,
                reference, fast / reference, reference / fast, same ? "values identical" : "VALUES DIFFER");
    std::fflush(stdout);
}

// The two-lane loop against the straightforward loop, then against the
// one-lane fast loop.
void Print(const char* name, const char* what, const Result& r)
{
    // The reference line first, then a second line that separates the two gains: two/one is what
    // the second pixel in flight brings, one-lane/ref what the fast step alone brings.
    Print(name, what, r.fast, r.reference, r.same);
    std::printf("%-4s %-52s two-lane %6.3f s  one-lane %6.3f s  two/one %8.4f  one-lane/ref %8.4f\n", name,
                "  the same, two lanes against one", r.fast, r.oneLane, r.fast / r.oneLane, r.oneLane / r.reference);
    std::fflush(stdout);
}

// Times one calculation through a real window, from StartCalc to the end of the event loop. It
// needs the application object to exist, which S7 sees to. Painting is turned off so that the main
// thread does not compete with the calculation.
double RunWindow(int threads)
{
    auto* w = new TfrmManderu(nullptr);
    w->SetPaintEnabled(false);
    w->SetCalcWidth(1200);
    w->SetCalcHeight(1200);
    w->SetThreadCount(threads);
    QElapsedTimer t;
    t.start();
    // A real event loop that sleeps between events and ends with the
    // calculation: any polling here would take a core from the threads.
    QEventLoop loop;
    // Connected before the start, so that even a short calculation finds quit in place.
    QObject::connect(w->Calculation(), &TCalculation::finished, &loop, &QEventLoop::quit);
    w->StartCalc();
    loop.exec();
    const double s = t.nsecsElapsed() / 1e9;
    w->Release();
    // Lets pending events be handled before the next run makes its own window, so that they do not
    // fall into its timing.
    QApplication::processEvents();
    return s;
}

// One calculation of the view with `threads` threads, through the threads'
// own signals in a sleeping event loop; its wall time.
double RunCalculation(TViewKind kind, const TView& view, int w, int threads)
{
    // The job holds a bare pointer into this buffer. It is declared before the calculation, so it
    // is destroyed after it and outlives the threads' use of it.
    std::vector<uint32_t> cells(size_t(w) * w);
    TCalcJob job;
    job.View = view;
    job.Width = job.Height = w;
    // The limit follows from the view and the size and not from the thread count, so runs with
    // different counts do the same work.
    job.MaxIter = ComputeMaxIter(view, w, w);
    job.Cells = cells.data();
    TCalculation calc;
    QEventLoop loop;
    QObject::connect(&calc, &TCalculation::finished, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    // The calculation gets a factory and not a thread, since it needs an object for each thread it
    // runs. The kind is captured by value, so the factory does not refer to this function's
    // parameter.
    calc.Start(job, threads, [kind] { return NewKindThread(kind); });
    loop.exec();
    return t.nsecsElapsed() / 1e9;
}
}  // namespace

// Runs the chosen scenarios in the order they stand here, not the order of the arguments. S14, S15
// and S7 each make an application object inside their own block: Qt allows one at a time, so these
// must not overlap or move out to a shared scope.
int main(int argc, char** argv)
{
    std::set<std::string> only;
    for (int i = 1; i < argc; ++i) {
        // Whatever is not --quick is taken as a scenario's name. A misspelt name makes the set
        // non-empty but matches nothing, so alone it runs nothing at all.
        if (std::strcmp(argv[i], "--quick") == 0) g_quick = true;
        else only.insert(argv[i]);
    }
    auto wanted = [&](const char* name) { return only.empty() || only.count(name); };

    // 2.7 wide and 2.7 high, so a square image has square pixels.
    const TView mandel = {MakeComplex(-2.2L, -1.35L), MakeComplex(0.5L, -1.35L), MakeComplex(-2.2L, 1.35L)};
    const TView julia = Square(MakeComplex(0, 0), 3.0L);
    const TView power = Square(MakeComplex(0, 0), 2.7L);

    if (wanted("S1")) {
        const int32_t m = ComputeMaxIter(mandel, 1200, 1200);
        // The limit m goes to all three sides alike; a different limit on one side would show up
        // as differing values at the pixels between the two.
        const Result r = Scenario(
            mandel, 1200, BandSweep<TManderuThread>({}, m), [m](TComplex c) { return MandelbrotValue<2>(c, m); },
            [m](TComplex c) { return ReferenceMandelbrotValue<2>(c, m); });
        Print("S1", "z^2 Mandelbrot, default view, 1200x1200", r);
    }
    if (wanted("S2")) {
        const TComplex c = MakeComplex(-0.85L, 0.0L);
        // The Julia steps take no limit, so the sweep's is given as 0. The stride of 20 means that
        // a quick run times the reference on 10 of the 200 rows.
        const Result r = Scenario(
            julia, 200, BandSweep<TJuliaThread>(c, 0), [c](TComplex z) { return JuliaValue<2>(z, c); },
            [c](TComplex z) { return ReferenceJuliaValue<2>(z, c); }, 20);
        Print("S2", "z^2 Julia c=-0.85, 200x200", r);
    }
    if (wanted("S3")) {
        const TComplex c = MakeComplex(-0.123L, 0.745L);
        const Result r = Scenario(
            julia, 400, BandSweep<TJuliaThread>(c, 0), [c](TComplex z) { return JuliaValue<2>(z, c); },
            [c](TComplex z) { return ReferenceJuliaValue<2>(z, c); }, 10);
        Print("S3", "z^2 Julia c=-0.123+0.745i, 400x400", r);
    }
    if (wanted("S4")) {
        const TView deep = Square(MakeComplex(-0.743643887037158704752L, 0.131825904205311970493L), 1e-12L);
        const int32_t m = ComputeMaxIter(deep, 400, 400);
        // No stride is given, so the reference covers all rows even in a quick run.
        const Result r = Scenario(
            deep, 400, BandSweep<TManderuThread>({}, m), [m](TComplex c) { return MandelbrotValue<2>(c, m); },
            [m](TComplex c) { return ReferenceMandelbrotValue<2>(c, m); });
        char what[80];
        std::snprintf(what, sizeof what, "deep z^2 view, every pixel escapes, limit %d", m);
        Print("S4", what, r);
    }
    if (wanted("S8")) {
        const TComplex c = MakeComplex(-0.390540870218L, -0.586787907346L);
        // Like S4 this has no stride, so --quick does not shorten it.
        const Result r = Scenario(
            julia, 200, BandSweep<TJuliaThread>(c, 0), [c](TComplex z) { return JuliaValue<2>(z, c); },
            [c](TComplex z) { return ReferenceJuliaValue<2>(z, c); });
        Print("S8", "z^2 Julia Siegel disk, 200x200", r);
    }
    if (wanted("S5")) {
        const int32_t m = ComputeMaxIter(power, 1200, 1200);
        Result r = Scenario(
            power, 1200, BandSweep<TManderu2Thread>({}, m), [m](TComplex c) { return MandelbrotValue<3>(c, m); },
            [m](TComplex c) { return ReferenceMandelbrotValue<3>(c, m); });
        Print("S5", "z^3 Mandelbrot, default view, 1200x1200", r);
        // The same variable is used again for the fourth power; the third power's line has been
        // printed by then.
        r = Scenario(
            power, 1200, BandSweep<TManderu3Thread>({}, m), [m](TComplex c) { return MandelbrotValue<4>(c, m); },
            [m](TComplex c) { return ReferenceMandelbrotValue<4>(c, m); });
        Print("S5", "z^4 Mandelbrot, default view, 1200x1200", r);
    }
    if (wanted("S6")) {
        const int32_t m = ComputeMaxIter(mandel, 1200, 1200);
        std::vector<uint32_t> values(1200 * 1200);
        // Only prepares input: the values are computed once, outside the times compared below, so
        // S6 measures colouring alone.
        Compute(
            mandel, 1200, 0, 1200, [m](TComplex c) { return MandelbrotValue<2>(c, m); }, values, false);
        const TChannels ch{kDefaultRed, kDefaultGreen, kDefaultBlue};
        std::vector<uint32_t> a(values.size()), b(values.size());
        auto t0 = Clock::now();
        // The reference side evaluates the channel formula for each of the 1 440 000 pixels,
        // against 65 536 evaluations for the table.
        for (size_t i = 0; i < values.size(); ++i) b[i] = ValueToColorOf(ch, values[i]);
        const double tr = std::chrono::duration<double>(Clock::now() - t0).count();
        t0 = Clock::now();
        std::vector<uint32_t> table(65536);  // built per window whenever a channel changes
        for (uint32_t v = 0; v < 65536; ++v) table[v] = ValueToColorOf(ch, v);
        const double tb = std::chrono::duration<double>(Clock::now() - t0).count();
        t0 = Clock::now();
        // The mask keeps the index inside the table: a value of 70000 would look up entry 4464.
        // The comparison of a and b then also checks that the formula gives both the same colour.
        for (size_t i = 0; i < values.size(); ++i) a[i] = table[values[i] & 0xFFFF];
        const double tf = std::chrono::duration<double>(Clock::now() - t0).count();
        // Two lines from one measurement: the first for a recolouring with the table at hand, the
        // second for the case where a channel has just changed and the table must be built first.
        Print("S6", "colouring 1200x1200 through the table (lookups)", tf, tr, a == b);
        Print("S6", "  the same including the table's construction", tf + tb, tr, a == b);
    }
    if (wanted("S9")) {
        // A 100-frame sheet of 600-pixel frames: one computed image, coloured
        // differently for every frame so that no two frames are alike.
        const int side = 600, count = 100, columns = 10;
        const int32_t m = ComputeMaxIter(mandel, side, side);
        std::vector<uint32_t> values(size_t(side) * side);
        Compute(
            mandel, side, 0, side, [m](TComplex c) { return MandelbrotValue<2>(c, m); }, values, false);
        // Ten by ten frames of 600 pixels make a sheet of 6000 x 6000 pixels, at four bytes each
        // 144 MB.
        std::vector<uint32_t> sheet(size_t(columns) * side * size_t(count / columns) * side);
        const size_t stride = size_t(columns) * side;
        for (int k = 0; k < count; ++k) {
            TColorChannel red = kDefaultRed;
            // The red frequency runs from 11 to 110 over the frames, so each frame gets a table of
            // its own.
            red.Freq = 11 + k;
            const TChannels ch{red, kDefaultGreen, kDefaultBlue};
            std::vector<uint32_t> table(65536);
            for (uint32_t v = 0; v < 65536; ++v) {
                const TColor c = ValueToColorOf(ch, v);
                // Swaps the red and blue bytes and makes the pixel opaque: TColor has red in its
                // lowest byte, the sheet wants it above green. 0x00563412 becomes 0xFF123456.
                table[v] = 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
            }
            // Frames fill the sheet row by row. Frame 23 lies in column 3 of row 2, so its top
            // left pixel is at x = 1800, y = 1200.
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    sheet[size_t((k / columns) * side + y) * stride + size_t((k % columns) * side + x)] =
                        table[values[size_t(y) * side + x] & 0xFFFF];
        }
        TVideoJob job;
        job.Format = TVideoFormat::Mp4;
        job.Width = job.Height = side;
        job.FrameCount = count;
        // Hands out a pointer into the sheet instead of a copy, so the sheet must stay alive and
        // unchanged until EncodeVideo returns. The stride is the sheet's width, 6000 pixels and
        // not the frame's 600, so that a step down stays within the same frame.
        job.Frame = [&](int k) {
            return TVideoFrame{&sheet[size_t((k / columns) * side) * stride + size_t((k % columns) * side)], stride};
        };
        const std::string file = "/tmp/spirelle_bench_s9.mp4";
        const auto t0 = Clock::now();
        const bool written = EncodeVideo(job, file);
        const double t = std::chrono::duration<double>(Clock::now() - t0).count();
        // Removed whether or not the encoding succeeded, so that no file stays behind between
        // runs.
        std::remove(file.c_str());
        std::printf("S9   MP4 (H.264) encode of a 100-frame, 600-px sheet         %7.3f s  %6.1f frames/s  %s\n", t,
                    count / t, written ? "written" : "FAILED");
    }
    if (wanted("S10")) {
        // The renderer as a user runs it: a 24-frame, 200-pixel zoom into the
        // seahorse valley, written to PNG files, with one and two threads.
        const std::string folder = "/tmp/spirelle_bench_s10";
        // Emptied first, so that files of an earlier, interrupted run cannot be mixed with this
        // one's.
        std::system(("rm -rf " + folder + " && mkdir -p " + folder).c_str());
        TFractalImage source(TViewKind::Manderu);
        source.SetSize(200, 200);
        source.SetView(Square(MakeComplex(-0.7453L, 0.1127L), 0.05L));
        const TSelection selection{100.0L, 100.0L, 5.0L, 0.2L};
        // The renderer is given nothing but this file, so the view and the selection have to
        // travel inside it. It is written before either run, and both read the same one.
        source.SavePng(QString::fromStdString(folder + "/source.png"), source.Saved(1, &selection));
        auto run = [&](int threads) {
            const std::string out = folder + "/t" + std::to_string(threads);
            const auto t0 = Clock::now();
            // SPIRELLE_RENDER is a string literal set by the build and joins the literals beside
            // it; the single quotes let its path hold spaces. Each thread count writes to a folder
            // of its own.
            const int status = std::system(("'" SPIRELLE_RENDER "' sequence " + folder + "/source.png --frames 24 -o " +
                                            out + " --threads " + std::to_string(threads) + " 2>/dev/null")
                                               .c_str());
            const double t = std::chrono::duration<double>(Clock::now() - t0).count();
            // A negative time marks a run that failed. The line printed below then says FAILED,
            // and its rates have no meaning.
            return status == 0 ? t : -1.0;
        };
        // Each time covers a whole process, with its start and the reading of the source, so the
        // ratio stays below what the pixel loops alone would show.
        const double one = run(1), two = run(2);
        std::system(("rm -rf " + folder).c_str());
        std::printf(
            "S10  renderer, 24-frame 200-px sequence: 1 thread %6.2f frames/s, 2 threads %6.2f frames/s, "
            "ratio %.2f  %s\n",
            24 / one, 24 / two, one / two, one > 0 && two > 0 ? "written" : "FAILED");
    }
    if (wanted("S11")) {
        // Deep: a 1e-100 view on the period-16014 nucleus near the seahorse
        // valley with a limit of 100 000 (48 x 48 pixels, one thread): merged
        // linear steps against plain perturbation, the reference apart.
        const char* re =
            "-0.743643887037158704752191506114772344329958295459075070903963412976188886274868680363924746698589"
            "48423116657581813890617";
        const char* im =
            "0.1318259042053119704931320563851357020465533657480713907208822575711703887491689632697090204341"
            "1044040017568052425421651042";
        TDeepView view;
        std::string error;
        DeepFromText(re, im, 1e-100L, view, error);
        const int side = 48;
        const int32_t limit = 100000;
        const auto t0 = Clock::now();
        // Made once and shared by both runs, so its cost is reported apart and the two differ in
        // nothing but the table they are given.
        const std::shared_ptr<const TDeepJob> job = PrepareDeepJob(view, side, side, limit, TDeepFormula{});
        const double orbit = std::chrono::duration<double>(Clock::now() - t0).count();
        // A null table means plain steps. passes counts the loop's steps over the whole image, so
        // that the gain in steps can be set against the gain in time.
        auto run = [&](const TBlaTable* table, int64_t& passes, std::vector<uint32_t>& out) {
            const auto t = Clock::now();
            const TViewDelta d = ViewDelta(job->Offsets);
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    out.push_back(PerturbedMandelbrotValue<2>(job->Reference,
                                                              MapPixelInt(d, job->Offsets.BottomLeft, side, side, x, y),
                                                              limit, table, &passes));
            return std::chrono::duration<double>(Clock::now() - t).count();
        };
        int64_t plainSteps = 0, blaSteps = 0;
        std::vector<uint32_t> plainValues, blaValues;
        const double plain = run(nullptr, plainSteps, plainValues);
        const double bla = run(job->Table.get(), blaSteps, blaValues);
        // The two ratios differ because a merged step costs more than a plain one: fewer steps do
        // not become faster by the same factor.
        std::printf(
            "S11  deep 1e-100, limit 100000, 48x48: reference orbit %.3f s; plain %.3f s (%lld steps), merged "
            "steps %.3f s (%lld steps): %.1fx faster, %.1fx fewer steps  %s\n",
            orbit, plain, (long long)plainSteps, bla, (long long)blaSteps, plain / bla,
            double(plainSteps) / double(blaSteps), plainValues == blaValues ? "values identical" : "VALUES DIFFER");
    }
    if (wanted("S12")) {
        // Plain perturbation per iteration against the 80-bit loop, on a
        // shallow view (seahorse valley at 1e-6, 200 x 200, one thread).
        const int side = 200;
        const TView shallow = Square(MakeComplex(-0.7453L, 0.1127L), 1e-6L);
        const int32_t m = ComputeMaxIter(shallow, side, side);
        std::vector<uint32_t> direct(size_t(side) * side);
        const auto t0 = Clock::now();
        Compute(
            shallow, side, 0, side, [m](TComplex c) { return MandelbrotValue<2>(c, m); }, direct, false);
        const double eighty = std::chrono::duration<double>(Clock::now() - t0).count();
        const TDeepView view = DeepFromView(shallow, side, side);
        const std::shared_ptr<const TDeepJob> job = PrepareDeepJob(view, side, side, m, TDeepFormula{});
        int64_t iterations = 0;
        // The iterations behind each value: a pixel that stayed inside has the value 0 and ran to
        // the limit, m + 1 steps, and one with value v took v + 1. With m = 500, values 0 and 7
        // count as 501 and 8. Dividing by this sum makes the time comparable with the other paths'
        // time per step.
        for (uint32_t v : direct) iterations += v == 0 ? m + 1 : v + 1;
        int64_t passes = 0;
        const auto t1 = Clock::now();
        const TViewDelta d = ViewDelta(job->Offsets);
        // The values are dropped here; only the time and the number of passes are used. The lanes
        // further down are the ones compared with the 80-bit counts.
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                PerturbedMandelbrotValue<2>(job->Reference, MapPixelInt(d, job->Offsets.BottomLeft, side, side, x, y),
                                            m, nullptr, &passes);
        const double perturbed = std::chrono::duration<double>(Clock::now() - t1).count();
        // The same plain steps in lanes of doubles, on each instruction set.
        const TLaneOrbit lane = MakeLaneOrbit(job->Reference, nullptr);
        // Built without tables, so the lanes take plain steps like the loop above and the times
        // per step can be compared.
        const TLaneOrbits orbits{&job->Reference, nullptr, &lane, nullptr, nullptr, nullptr, 2, false};
        auto lanes = [&](TLaneSet set, int64_t& steps, int64_t& differ) {
            // New pixels for each call, because RunLanes leaves its results and states in them.
            // Filling the list is not part of the time.
            std::vector<TLanePixel> pixels;
            for (int x = 0; x < side; ++x)
                for (int y = 0; y < side; ++y)
                    pixels.push_back(
                        TLanePixel{MapPixelInt(d, job->Offsets.BottomLeft, side, side, x, y), {}, {}, false});
            const auto t = Clock::now();
            RunLanes(orbits, int64_t(m) + 1, pixels, {}, set);
            const double seconds = std::chrono::duration<double>(Clock::now() - t).count();
            // The pixels were listed column by column while direct is stored row by row, so i has
            // to follow the same nesting as the filling loop and the other index is formed from x
            // and y.
            size_t i = 0;
            for (int x = 0; x < side; ++x)
                for (int y = 0; y < side; ++y, ++i) {
                    steps += pixels[i].State.passes;
                    differ += pixels[i].End.Count != direct[size_t(y) * side + x] ? 1 : 0;
                }
            return seconds;
        };
        int64_t baseSteps = 0, baseDiffer = 0, avxSteps = 0, avxDiffer = 0;
        const double base = lanes(TLaneSet::Base, baseSteps, baseDiffer);
        // Without AVX nothing is run and the time and steps stay 0; the maximum with 1 in the
        // printout then keeps the division defined and the figures come out as 0.
        const double avx = HasAvxLanes() ? lanes(TLaneSet::Avx, avxSteps, avxDiffer) : 0.0;
        std::printf(
            "S12  per iteration, seahorse 1e-6 200x200: 80-bit loop %.2f ns, plain perturbation %.2f ns, "
            "ratio %.2f; in lanes of doubles: base %.2f ns (%.2f of plain perturbation), AVX %.2f ns (%.2f); "
            "lanes against the 80-bit loop: %lld / %lld counts differ\n",
            eighty * 1e9 / double(iterations), perturbed * 1e9 / double(passes),
            (perturbed / double(passes)) / (eighty / double(iterations)), base * 1e9 / double(baseSteps),
            (base / double(baseSteps)) / (perturbed / double(passes)),
            avx * 1e9 / double(std::max<int64_t>(avxSteps, 1)),
            (avx / double(std::max<int64_t>(avxSteps, 1))) / (perturbed / double(passes)), (long long)baseDiffer,
            (long long)avxDiffer);
    }
    if (wanted("S13")) {
        // Where 80 bits stop being faithful: the share of pixels whose
        // 80-bit count differs from the true count of their point (the deep
        // path, itself checked against MPFR), by pixel size in units in the
        // last place of the largest coordinate. 100 x 100, the window's limit.
        // Points with detail at every depth: the Misiurewicz points i and
        // M(24,2) in the seahorse valley, the period-998 nucleus beside it,
        // and the z^2 view of the period-3 minibrot's nucleus on the axis.
        const TComplex centres[] = {MakeComplex(0.0L, 1.0L),
                                    MakeComplex(-0.77568376800905379746948L, 0.13646736829469012473327L),
                                    MakeComplex(-0.74364388703715887077806L, 0.13182590420531229282110L),
                                    MakeComplex(-1.7548776662466927600495L, 0.0L)};
        const int side = 100;
        std::printf("S13  80-bit counts against the truth (%% of %d pixels wrong)\n", side * side);
        // Widths from 1e-8 to 1e-17, one row each, with a column for each centre.
        for (int k = 8; k <= 17; ++k) {
            const long double width = std::pow(10.0L, -k);
            std::printf("     width 1e-%02d:", k);
            for (const TComplex& c : centres) {
                const TView view = Square(c, width);
                // The limit depends on the width, so it is found anew for each view and given to
                // both paths: a difference in counts then comes from the arithmetic and not from
                // the limit.
                const int32_t m = ComputeMaxIter(view, side, side);
                std::vector<uint32_t> eighty(size_t(side) * side);
                Compute(
                    view, side, 0, side, [m](TComplex p) { return MandelbrotValue<2>(p, m); }, eighty, false);
                // Built from the very same 80-bit view, so both paths look at the same square. The
                // deep path works with offsets from the centre, which keep their precision where
                // the full coordinates run out of bits.
                const std::shared_ptr<const TDeepJob> job =
                    PrepareDeepJob(DeepFromView(view, side, side), side, side, m, TDeepFormula{});
                const TViewDelta d = ViewDelta(job->Offsets);
                int wrong = 0;
                for (int y = 0; y < side; ++y)
                    for (int x = 0; x < side; ++x)
                        wrong += DeepPixelValue(*job, MapPixelInt(d, job->Offsets.BottomLeft, side, side, x, y)) !=
                                 eighty[size_t(y) * side + x];
                // Example: 250 wrong pixels of the 10 000 print as 2.50%. The figure in brackets
                // is the pixel size in units in the last place; the smaller it gets, the fewer
                // distinct coordinates are left between neighbouring pixels.
                std::printf("  %6.2f%% (%.0f ulps)", 100.0 * wrong / (side * side), double(PixelUlps(view, side)));
            }
            std::printf("\n");
        }
    }
    if (wanted("S14")) {
        // Every core busy: the wall time with T threads against the one-thread
        // time divided by T (1.00 is ideal), best of three runs each.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // The event loop in RunCalculation needs an application object. It lives until the end of
        // this block, so that S15 can make its own.
        QCoreApplication app(argc, argv);
        const struct {
            const char* name;
            TView view;
            int w;
        } views[] = {{"elephant valley 200x, 400 px", Square(MakeComplex(0.2821L, 0.0106L), 2.7L / 200), 400},
                     {"seahorse valley 500x, 400 px", Square(MakeComplex(-0.7453L, 0.1127L), 2.7L / 500), 400}};
        for (const auto& v : views) {
            // Indexed by the thread count itself, so the entries for 1, 2 and 4 are the ones
            // filled and printed.
            double best[5] = {1e300, 1e300, 1e300, 1e300, 1e300};
            for (int rep = 0; rep < 3; ++rep)
                for (int t : {1, 2, 4}) best[t] = std::min(best[t], RunCalculation(TViewKind::Manderu, v.view, v.w, t));
            // With 4 s on one thread and 2.2 s on two, the first ratio is 2.2 / 2 = 1.10, ten per
            // cent above ideal. Four threads are also set against half the one-thread time, the
            // best that a machine with two cores can reach.
            std::printf(
                "S14  %-30s 1 thread %.3f s; 2 threads %.3f s: %.2f of t1/2; 4 threads %.3f s: %.2f of t1/4, "
                "%.2f of t1/2 (two cores)\n",
                v.name, best[1], best[2], best[2] / (best[1] / 2), best[4], best[4] / (best[1] / 4),
                best[4] / (best[1] / 2));
        }
    }
    if (wanted("S15")) {
        // Deep colours with the settings a new deep view starts with (levels
        // fitted to the smooth counts, the limit that finds itself), 200 x
        // 200 pixels, two threads: distinct colours among the escaped pixels,
        // the largest share one colour takes of them, the share left at the
        // limit, the limit reached; and the time against a run with that
        // limit fixed from the start.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        QCoreApplication app(argc, argv);
        const struct {
            const char* name;
            const char* re;
            const char* im;
            long double width;
        } views[] = {
            {"seahorse M(24,2) 1e-50",
             "-0.775683768009053797469483503934741045728246504615800394794952001400666017222819589894883",
             "0.136467368294690124733274409617848765197772111592467696407800195400835665974815500875448611", 1e-50L},
            {"c = i 1e-300", "0", "1", 1e-300L},
            {"period-16014 minibrot 1e-31",
             "-0.743643887037158704752191506114772344329958295459075070903963412976188886274868680363924746698589",
             "0.1318259042053119704931320563851357020465533657480713907208822575711703887491689632697090204341",
             1e-31L},
            {"period-79 minibrot near i 1e-57",
             "0.000000000000000000000000000005660178382212057943646543616770785439976237335010077603600377632521575"
             "1677598976836514003223367",
             "0.9999999999999999999999999999971756386712434047927096950958000911478774441797251960078428535563",
             1e-57L},
        };
        constexpr int side = 200;
        for (const auto& v : views) {
            // Each call gives a fresh image with nothing computed yet, so that the runs compared
            // below do not profit from one another. The starting limit is the one the view's size
            // suggests.
            auto make = [&] {
                TDeepView view;
                std::string error;
                DeepFromText(v.re, v.im, v.width, view, error);
                auto image = std::make_unique<TFractalImage>(TViewKind::Manderu);
                image->SetSize(side, side);
                image->SetFixedMaxIter(ComputeMaxIter(view.Offsets, side, side));
                image->SetDeepView(view);
                image->SetColoring(kDeepColoring);
                return image;
            };
            auto run = [](TFractalImage& image) {
                QEventLoop loop;
                QObject::connect(image.Calculation(), &TCalculation::finished, &loop, &QEventLoop::quit);
                image.StartDeep(2, image.PrepareDeep());
                // The loop is entered only while the calculation is running: if it has already
                // ended, no later signal would call quit and exec would not return. The loop is
                // local, and its connection goes with it, so repeated runs on one image do not
                // pile up connections.
                if (image.Running()) loop.exec();
            };
            auto image = make();
            image->SetAutoLimit(true);
            // Read before the first run, since the rounds below raise the limit; the runs by hand
            // start from this value.
            const int32_t start = image->MaxIter();
            QElapsedTimer clock;
            clock.start();
            int rounds = 1;
            run(*image);
            std::string steps = std::to_string(image->MaxIter()) + ": " + std::to_string(image->PixelsAtLimit());
            // A result of 0 ends the search. Otherwise the same image is run again with the higher
            // limit, and each round adds its limit and the number of pixels still at it to the
            // text.
            while (const int32_t next = image->NextAutoLimit()) {
                image->SetFixedMaxIter(next);
                run(*image);
                ++rounds;
                steps += ", " + std::to_string(next) + ": " + std::to_string(image->PixelsAtLimit());
            }
            const double automatic = clock.elapsed() / 1000.0;
            auto fixed = make();
            // Takes the limit the search ended with, so this run shows what the image would have
            // cost had the limit been known. Its counts are later compared with the automatic
            // ones, which must not depend on the way the limit was reached.
            fixed->SetFixedMaxIter(image->MaxIter());
            clock.restart();
            run(*fixed);
            const double once = clock.elapsed() / 1000.0;
            // By hand: every doubling computed from scratch.
            double byHand = 0.0;
            // Covers the limits below the final one; the final limit's own run is the fixed one,
            // added after the loop. From 1000 to 8000 that makes runs at 1000, 2000 and 4000, and
            // then the 8000 already timed.
            for (int32_t limit = start; limit < image->MaxIter(); limit *= 2) {
                auto again = make();
                again->SetFixedMaxIter(limit);
                clock.restart();
                run(*again);
                byHand += clock.elapsed() / 1000.0;
            }
            byHand += once;
            const QImage picture = image->Picture();
            std::map<QRgb, int> colours;
            int escaped = 0, inside = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    // A cell of 0 is a pixel that reached the limit. It is left out of the colour
                    // statistics, or a large interior would pass for the most frequent colour.
                    if (image->Cells()[y * side + x] == 0) {
                        ++inside;
                        continue;
                    }
                    ++escaped;
                    ++colours[picture.pixel(x, y)];
                }
            int largest = 0;
            // The colour with the most pixels; its share of the escaped ones shows how evenly the
            // levels spread. With no escaped pixel the map is empty, this stays 0 and the printout
            // avoids the division.
            for (const auto& c : colours) largest = std::max(largest, c.second);
            int differ = 0;
            for (int i = 0; i < side * side; ++i) differ += image->Cells()[i] != fixed->Cells()[i] ? 1 : 0;
            std::printf(
                "S15  %-32s %5zu colours, largest %5.2f%%, at the limit %6.2f%%, limit %d -> %d in %d runs: %.3f s; "
                "fixed %.3f s (%d counts differ); each doubling from scratch %.3f s\n     pixels at each limit: %s\n",
                v.name, colours.size(), escaped ? 100.0 * largest / escaped : 0.0, 100.0 * inside / (side * side),
                start, image->MaxIter(), rounds, automatic, once, differ, byHand, steps.c_str());
        }
    }
    if (wanted("S17")) {
        // Zoom videos from the home view: to the Misiurewicz point M(24,2)
        // at 1e-30 (it crosses the wall), 120 frames of 320 x 180, and to
        // the period-16014 minibrot at 1e-30 with a limit of 100 000, 40
        // frames of 160 x 90. Frames a second with one and two threads;
        // the deep frames' reference orbits and tables made one frame at a
        // time against with one shared orbit; and the same frames as one
        // `image` each, the way frames are made without a zoom command.
        const struct {
            const char* name;
            const char* re;
            const char* im;
            long double width;
            int frames, w, h;
            int32_t maxIter;
        } zooms[] = {
            {"M(24,2) at 1e-30",
             "-0.775683768009053797469483503934741045728246504615800394794952001400666017222819589894883",
             "0.136467368294690124733274409617848765197772111592467696407800195400835665974815500875448611", 1e-30L,
             120, 320, 180, 0},
            {"period-16014 minibrot at 1e-30",
             "-0.743643887037158704752191506114772344329958295459075070903963412976188886274868680363924746698589",
             "0.1318259042053119704931320563851357020465533657480713907208822575711703887491689632697090204341", 1e-30L,
             40, 160, 90, 100000},
        };
        const std::string folder = "/tmp/spirelle-bench-zoom";
        // Runs a command and returns its wall time, or -1 when its exit status is not 0; the final
        // line checks for this sign.
        auto timed = [](const std::string& command) {
            const auto t0 = Clock::now();
            const int status = std::system((command + " 2>/dev/null").c_str());
            const double s = std::chrono::duration<double>(Clock::now() - t0).count();
            return status == 0 ? s : -1.0;
        };
        for (const auto& z : zooms) {
            std::string zoom = std::string("'" SPIRELLE_RENDER "' zoom --kind mandelbrot --centre ") + z.re + "," +
                               z.im + " --width 1e-30 --frames " + std::to_string(z.frames) + " --size " +
                               std::to_string(z.w) + "x" + std::to_string(z.h) + " -o " + folder;
            // A limit of 0 in the table leaves the option out, so that the renderer chooses the
            // limits itself.
            if (z.maxIter) zoom += " --max-iter " + std::to_string(z.maxIter);
            // Indexed by the thread count, like the times in S14; entry 0 stays 0.
            double seconds[3] = {0, 0, 0};
            for (int t : {1, 2}) {
                // Cleared before each run, not after it: the frames of the two-thread run have to
                // stay, since the frame-by-frame run further down reads them.
                std::system(("rm -rf " + folder).c_str());
                seconds[t] = timed(zoom + " --threads " + std::to_string(t));
            }
            // The deep frames' orbits and tables, each frame's own against
            // from one shared orbit.
            TZoom plan;
            std::string error;
            // The centre is given twice, as text with all its digits and as rounded 80-bit
            // numbers; the text is what can carry the precision a width of 1e-30 needs.
            TypedView(TViewKind::Manderu, z.re, z.im, {std::strtold(z.re, nullptr), std::strtold(z.im, nullptr)},
                      z.width, z.w, z.h, plan.Target, error);
            plan.FromWidth = 2.7L;
            plan.Frames = z.frames;
            plan.DeepMaxIter = z.maxIter;
            // Sized for the frame with the highest limit, plus one step, so that the one orbit is
            // long enough for all the deep frames.
            TOrbitCache shared(int64_t(ZoomDeepestLimit(plan)) + 1);
            double alone = 0.0, together = 0.0;
            int deepFrames = 0;
            for (int k = 0; k < plan.Frames; ++k) {
                TSavedView v;
                ZoomFrameView(plan, k, v, error);
                // Frames wide enough for the 80-bit path need no reference orbit and are left out
                // of both sums; deepFrames tells how many remained.
                if (!v.Deep) continue;
                ++deepFrames;
                TDeepView own, carried;
                DeepCentreFromText(v.CentreRe, v.CentreIm, v.View, own, error);  // as a frame alone would
                // Unlike the frame on its own, this centre is read with the bits the frame's view
                // names, as the frames of one zoom are, so that the shared orbit can serve it.
                DeepCentreFromText(v.CentreRe, v.CentreIm, v.View, carried, error, v.CentreBits);
                auto t0 = Clock::now();
                PrepareDeepJob(own, z.w, z.h, v.MaxIter, TDeepFormula{});
                alone += std::chrono::duration<double>(Clock::now() - t0).count();
                t0 = Clock::now();
                // The jobs are thrown away; only the time to prepare them counts. The first deep
                // frame also pays for computing the shared orbit, so together includes that cost.
                PrepareDeepJob(carried, z.w, z.h, v.MaxIter, TDeepFormula{}, {}, nullptr, &shared);
                together += std::chrono::duration<double>(Clock::now() - t0).count();
            }
            // Each frame by itself, from the view its file carries.
            const auto t0 = Clock::now();
            bool ok = true;
            for (int k = 0; k < z.frames; ++k) {
                char name[32];
                std::snprintf(name, sizeof name, "/frame-%05d.png", k);
                // After a failure the && skips the remaining commands and ok stays false, which
                // the final line reports. Every frame writes over the same again.png, so its cost
                // is measured without filling the folder.
                ok = ok && std::system(("'" SPIRELLE_RENDER "' image " + folder + name + " -o " + folder +
                                        "/again.png --threads 2 2>/dev/null")
                                           .c_str()) == 0;
            }
            const double oneByOne = std::chrono::duration<double>(Clock::now() - t0).count();
            std::system(("rm -rf " + folder).c_str());
            // The last ratio compares runs with two threads on both sides, so it shows what the
            // zoom command saves over separate processes and not a difference in threads.
            std::printf(
                "S17  zoom to %s, %d frames %dx%d (%d deep): 1 thread %.2f s (%.2f frames/s), 2 threads %.2f s "
                "(%.2f frames/s)\n     deep frames' orbits and tables: each its own %.3f s, one shared orbit %.3f s "
                "(%d orbit computed); each frame as its own image (2 threads) %.2f s: %.2f× the zoom%s\n",
                z.name, z.frames, z.w, z.h, deepFrames, seconds[1], z.frames / seconds[1], seconds[2],
                z.frames / seconds[2], alone, together, shared.Computed(), oneByOne, oneByOne / seconds[2],
                ok && seconds[1] > 0 && seconds[2] > 0 ? "" : "  (A RUN FAILED)");
        }
    }
    if (wanted("S16")) {
        // Smooth parts in the 80-bit band loop, asked for against not, and
        // with distance estimates as well: the default view of z^2 and the
        // seahorse valley at 500x, 1200x1200, best of five alternating runs.
        const struct {
            const char* name;
            TView view;
        } views[] = {{"default view", mandel},
                     {"seahorse valley 500x", Square(MakeComplex(-0.7453L, 0.1127L), 2.7L / 500)}};
        for (const auto& v : views) {
            const int w = 1200;
            const int32_t m = ComputeMaxIter(v.view, w, w);
            std::vector<uint32_t> plain(size_t(w) * w), smoothed(size_t(w) * w), estimated(size_t(w) * w);
            // Distances take two floats a pixel, smooth parts one.
            std::vector<float> parts(size_t(w) * w), distances(2 * size_t(w) * w);
            double off = 1e300, on = 1e300, de = 1e300;
            for (int rep = 0; rep < 5; ++rep) {
                auto t0 = Clock::now();
                // Three runs per repeat that differ only in the outputs asked for: counts alone,
                // counts with smooth parts, and both with distances. Taking them in turn spreads
                // any slow spell of the machine over all three.
                BandHere<TManderuThread>().Run(v.view, w, m, {}, plain);
                off = std::min(off, std::chrono::duration<double>(Clock::now() - t0).count());
                t0 = Clock::now();
                BandHere<TManderuThread>().Run(v.view, w, m, {}, smoothed, parts.data());
                on = std::min(on, std::chrono::duration<double>(Clock::now() - t0).count());
                t0 = Clock::now();
                BandHere<TManderuThread>().Run(v.view, w, m, {}, estimated, parts.data(), distances.data());
                de = std::min(de, std::chrono::duration<double>(Clock::now() - t0).count());
            }
            // The two ratios build on each other: smooth parts against counts alone, then
            // distances against smooth parts. Factors of 1.10 and 1.50 would mean 1.65 for both
            // together. The counts of all three runs must agree, as the added outputs may not
            // change them.
            std::printf(
                "S16  smooth parts, z^2 %-22s without %.3f s, with %.3f s: %.2f×; with distance estimates "
                "%.3f s: %.2f× the smooth parts  %s\n",
                v.name, off, on, on / off, de, de / on,
                plain == smoothed && plain == estimated ? "counts identical" : "COUNTS DIFFER");
        }
    }
    if (wanted("S18")) {
        // Deep Julia sets: merged steps against plain perturbation, 200 x 200
        // at 1e-100 beside the most repelling fixed point of the rabbit of
        // each power (detail at every depth, interior everywhere near),
        // limit 65535 as a window past the wall starts with; one thread.
        struct TJuliaView {
            const char* name;
            int power;
            TComplex c;
            const char* re;
            const char* im;
        };
        const TJuliaView views[] = {
            // The fixed points to 115 digits: a view 1e-100 wide holds them.
            {"z^2 rabbit", 2, MakeComplex(-0.12256116687665361L, 0.74486176661974424L),
             "1."
             "276337623593117412880823658747421339234640789911460120662767481488222009804476570293287749302860520086989"
             "216953748",
             "-0."
             "479727984309395113592897154203225691048521855072288622164477050757721163909786115119964183738000305226242"
             "11700805"},
            {"z^3 rabbit", 3, MakeComplex(0.5575728429596319L, 0.5403468153148777L),
             "-1."
             "233611615899556113146384810616747889913951391630716496116453996175665908240827266023861688802729537781797"
             "556546179",
             "-0."
             "152548913696298879559533792998023237535745293702978069309339322829146859013695646799195116342978214147705"
             "0909232283"},
            {"z^4 rabbit", 4, MakeComplex(-0.0414587272960743L, 0.7942479007852051L),
             "-0."
             "517318981709284488316326643170596040028152095716652924030969018472547111750617045946946907533831430609408"
             "9042166408",
             "-1."
             "055681632419186744510089255252526899596033654338016689405230882318885751931540527867534046483119002024162"
             "901752352"},
        };
        // A quick run has 6400 pixels instead of 40 000, with the same limit.
        const int side = g_quick ? 80 : 200;
        const int32_t limit = 65535;
        for (const TJuliaView& v : views) {
            TDeepView view;
            std::string error;
            // A view that cannot be read is reported and skipped, so the remaining powers are
            // still measured.
            if (!DeepFromText(v.re, v.im, 1e-100L, view, error)) {
                std::printf("S18  %s: %s\n", v.name, error.c_str());
                continue;
            }
            const TDeepFormula formula{v.power, true, v.c};
            const auto t0 = Clock::now();
            // The job comes back const, but its tables have to be taken out of it between the two
            // runs, hence the cast. Nothing else holds this job while that happens.
            const auto job = std::const_pointer_cast<TDeepJob>(PrepareDeepJob(view, side, side, limit, formula));
            const double prepare = std::chrono::duration<double>(Clock::now() - t0).count();
            // Refers to the job itself and reads it anew on each call, so the same function
            // measures merged steps while the tables are in place and plain steps once they are
            // gone.
            auto run = [&](int64_t& passes, int64_t& inside) {
                std::vector<uint32_t> out;
                const TViewDelta d = ViewDelta(job->Offsets);
                const auto t = Clock::now();
                for (int y = 0; y < side; ++y)
                    for (int x = 0; x < side; ++x) {
                        TPerturbedState s;
                        const TPerturbedEnd end =
                            DeepPixelRun(*job, MapPixelInt(d, job->Offsets.BottomLeft, side, side, x, y), s);
                        passes += s.passes;
                        inside += end.Escaped ? 0 : 1;
                        out.push_back(end.Count);
                    }
                return std::make_pair(std::chrono::duration<double>(Clock::now() - t).count(), out);
            };
            int64_t blaSteps = 0, plainSteps = 0, inside = 0, ignored = 0;
            const auto [bla, blaValues] = run(blaSteps, inside);
            // Moving the tables out leaves null pointers in the job, which makes the next run take
            // plain steps. The merged run therefore has to come first. The locals keep the tables
            // until the end of this round, so freeing them is not timed.
            std::unique_ptr<TBlaTable> table = std::move(job->Table), critical = std::move(job->CriticalTable);
            // The interior is the same question as in the first run, so its count goes to a
            // variable that is not printed.
            const auto [plain, plainValues] = run(plainSteps, ignored);
            std::printf(
                "S18  deep Julia %s 1e-100 %dx%d, limit %d (%.1f %% inside): orbits + tables %.3f s, plain %.3f s "
                "(%lld steps), merged %.3f s (%lld steps): %.1fx faster, %.1fx fewer steps  %s\n",
                v.name, side, side, limit, 100.0 * double(inside) / (side * side), prepare, plain,
                (long long)plainSteps, bla, (long long)blaSteps, plain / bla, double(plainSteps) / double(blaSteps),
                plainValues == blaValues ? "values identical" : "VALUES DIFFER");
        }
    }
    if (wanted("S19")) {
        // Whole deep images in lanes of doubles against the 80-bit loop,
        // 400 x 400, limit 100 000, 1 and 2 threads (columns dealt out in
        // turn), the reference orbit and table apart, on a minibrot's
        // surroundings, the minibrot itself and a Misiurewicz point; and
        // the share of each side's pixels on a grid of every tenth pixel
        // that equal the direct MPFR iteration of their point.
        const struct {
            const char* name;
            const char* re;
            const char* im;
            long double width;
        } views[] = {
            {"period-16014 minibrot 1e-30",
             "-0.743643887037158704752191506114772344329958295459075070903963412976188886274868680363924746698589",
             "0.1318259042053119704931320563851357020465533657480713907208822575711703887491689632697090204341",
             1e-30L},
            {"period-16014 minibrot 3e-32",
             "-0.743643887037158704752191506114772344329958295459075070903963412976188886274868680363924746698589",
             "0.1318259042053119704931320563851357020465533657480713907208822575711703887491689632697090204341",
             3e-32L},
            {"Misiurewicz point i 1e-100", "0", "1", 1e-100L},
            {"Misiurewicz point i 1e-300", "0", "1", 1e-300L},
        };
        // A quick run has 100 x 100 pixels, a sixteenth of the full image; the grid for the exact
        // check shrinks with it.
        const int side = g_quick ? 100 : 400;
        const int stride = 10;
        const int32_t limit = 100000;
        for (const auto& v : views) {
            TDeepView view;
            std::string error;
            DeepFromText(v.re, v.im, v.width, view, error);
            const auto t0 = Clock::now();
            const std::shared_ptr<const TDeepJob> job = PrepareDeepJob(view, side, side, limit, TDeepFormula{});
            const double prepare = std::chrono::duration<double>(Clock::now() - t0).count();
            const TViewDelta d = ViewDelta(job->Offsets);
            // Atomic because the worker threads add to it at the same time.
            std::atomic<int64_t> handed{0};
            // Chars and not bools: the threads write neighbouring elements, and std::vector<bool>
            // packs several into one byte, which would make those writes a data race.
            std::vector<char> precise(size_t(side) * side, 0);
            auto image = [&](TDeepPath path, int threads, std::vector<uint32_t>& out) {
                out.assign(size_t(side) * side, 0);
                const auto t = Clock::now();
                std::vector<std::thread> workers;
                for (int k = 0; k < threads; ++k)
                    workers.emplace_back([&, k] {
                        std::vector<TLanePixel> column;
                        // With two threads one takes columns 0, 2, 4 and the other 1, 3, 5, so
                        // costly regions are shared out fairly evenly. No two threads write the
                        // same element of out or precise, so neither needs a lock.
                        for (int x = k; x < side; x += threads) {
                            column.clear();
                            for (int y = 0; y < side; ++y)
                                column.push_back(
                                    TLanePixel{CSub(MapPixelInt(d, job->Offsets.BottomLeft, side, side, x, y),
                                                    job->ReferenceOffset),
                                               {},
                                               {},
                                               false});
                            DeepPixelsRun(*job, column, {}, path);
                            for (int y = 0; y < side; ++y) {
                                out[size_t(y) * side + x] = column[size_t(y)].End.Count;
                                // An infinite lane error marks a pixel that the lanes gave up and
                                // passed to the 80-bit loop.
                                if (std::isinf(column[size_t(y)].State.LaneError)) handed.fetch_add(1);
                                precise[size_t(y) * side + x] = column[size_t(y)].State.Precise ? 1 : 0;
                            }
                        }
                    });
                // All workers must have ended before the clock is read and before the results they
                // wrote are used.
                for (std::thread& w : workers) w.join();
                return std::chrono::duration<double>(Clock::now() - t).count();
            };
            std::vector<uint32_t> eighty, lanes, ignored;
            // Leaves in precise the flags of the 80-bit run, which the next block reads. Each call
            // of image writes over them, so that block has to stand before the lanes are run.
            const double e1 = image(TDeepPath::Extended, 1, eighty);
            // The pixels followed again with more bits, and the time of those
            // runs alone.
            int64_t precisePixels = 0;
            double preciseTime = 0.0;
            {
                const auto t = Clock::now();
                int64_t passes = 0;
                for (int y = 0; y < side; ++y)
                    for (int x = 0; x < side; ++x) {
                        if (!precise[size_t(y) * side + x]) continue;
                        ++precisePixels;
                        const TComplex dc =
                            CSub(MapPixelInt(d, job->Offsets.BottomLeft, side, side, x, y), job->ReferenceOffset);
                        // The result is dropped: the pixels already have their counts, and only
                        // the time of these repeated runs is wanted. It is later shown as a share
                        // of the 80-bit image's time on one thread, as this loop also uses one.
                        perturbation_detail::PreciseRun<2, false, false>(
                            TJuliaOrbits{&job->Reference, nullptr, nullptr, nullptr}, dc, int64_t(limit) + 1, 0.0L,
                            passes);
                    }
                preciseTime = std::chrono::duration<double>(Clock::now() - t).count();
            }
            // The count runs on across calls, so it is cleared before the lanes' run and read
            // straight after it, before the two-thread runs add to it again.
            handed = 0;
            const double l1 = image(TDeepPath::Lanes, 1, lanes);
            const int64_t handedOver = handed.load();
            const int64_t lanesPrecise = std::count(precise.begin(), precise.end(), 1);
            // The two-thread images are made for their times alone; the counts compared below are
            // those of the one-thread runs.
            const double e2 = image(TDeepPath::Extended, 2, ignored);
            const double l2 = image(TDeepPath::Lanes, 2, ignored);
            int64_t same = 0, inside = 0;
            for (size_t i = 0; i < eighty.size(); ++i) {
                // Compares every pixel of the two paths; a count of 0 in the 80-bit image also
                // marks the interior.
                same += eighty[i] == lanes[i] ? 1 : 0;
                inside += eighty[i] == 0 ? 1 : 0;
            }
            // The truth: c = the reference's point + dc, iterated in MPFR.
            const long double h = v.width / side;
            // Enough bits to tell pixels apart, and 160 more against rounding over the long
            // iteration. For a width of 1e-30 over 400 pixels, h is 2.5e-33, the logarithm 108.3,
            // and the precision 109 + 160 = 269 bits.
            const mpfr_prec_t bits = mpfr_prec_t(std::ceil(std::log2(1.0L / h))) + 160;
            // Iterates one pixel's point directly in MPFR, with no reference orbit to perturb, and
            // returns its count in the form the images use.
            auto truthAt = [&](int x, int y) {
                const TComplex offset = MapPixelInt(d, job->Offsets.BottomLeft, side, side, x, y);
                TOrbitStart start;
                start.Power = 2;
                start.StartRe = TMpfr(bits);
                start.StartIm = TMpfr(bits);
                start.AddRe = TMpfr(bits);
                start.AddIm = TMpfr(bits);
                // The same rounded difference that the two paths were given. Adding it to the
                // reference's point below means the truth is found for exactly the point they
                // worked on, and not for one that is off by the rounding of the subtraction.
                const TComplex dc = CSub(offset, job->ReferenceOffset);
                // The sums are formed at the full precision. The 80-bit terms are first put into
                // 64-bit MPFR numbers, which hold their whole mantissa, so nothing is lost before
                // the addition.
                mpfr_add(start.AddRe.Get(), view.CentreRe.Get(), TMpfr(64, job->ReferenceOffset.Re).Get(), MPFR_RNDN);
                mpfr_add(start.AddIm.Get(), view.CentreIm.Get(), TMpfr(64, job->ReferenceOffset.Im).Get(), MPFR_RNDN);
                mpfr_add(start.AddRe.Get(), start.AddRe.Get(), TMpfr(64, dc.Re).Get(), MPFR_RNDN);
                mpfr_add(start.AddIm.Get(), start.AddIm.Get(), TMpfr(64, dc.Im).Get(), MPFR_RNDN);
                start.Steps = int64_t(limit) + 1;
                const TReferenceOrbit orbit = ComputeOrbit(start);
                // An orbit that did not escape within limit + 1 steps gives 0, the images' value
                // for the interior; otherwise the count is one less than the orbit's M().
                return orbit.Escaped ? uint32_t(orbit.M() - 1) : 0;
            };
            int checked = 0, wrongEighty = 0, wrongLanes = 0;
            // Starts half a stride in, so the grid keeps clear of the image's edge: 5, 15, ... 395
            // for 400 pixels, which makes 40 x 40 = 1600 points, or 100 in a quick run.
            for (int y = stride / 2; y < side; y += stride)
                for (int x = stride / 2; x < side; x += stride) {
                    const uint32_t truth = truthAt(x, y);
                    const size_t at = size_t(y) * side + x;
                    ++checked;
                    wrongEighty += eighty[at] != truth ? 1 : 0;
                    wrongLanes += lanes[at] != truth ? 1 : 0;
                }
            // Where the two differ (at most 100 such pixels): which is true.
            int differ = 0, eightyRight = 0, lanesRight = 0;
            // Goes through the pixels in row order, so when there are more than 100 differences
            // the ones nearest the first row are judged. The cap bounds the time, as each check
            // iterates a point in MPFR up to the limit.
            for (size_t i = 0; i < eighty.size() && differ < 100; ++i) {
                if (eighty[i] == lanes[i]) continue;
                // Turns the index back into a pixel: with 400 columns, 805 is x = 5, y = 2.
                const uint32_t truth = truthAt(int(i % side), int(i / side));
                ++differ;
                eightyRight += eighty[i] == truth ? 1 : 0;
                lanesRight += lanes[i] == truth ? 1 : 0;
            }
            std::printf("S19  %-28s where lanes and 80-bit differ, %d pixels checked: 80-bit true on %d, lanes on %d\n",
                        v.name, differ, eightyRight, lanesRight);
            std::printf(
                "S19  %-28s followed again with more bits: 80-bit %.2f %% of the pixels (their runs %.3f s, %.2f "
                "of the 80-bit image's time), lanes %.2f %%\n",
                v.name, 100.0 * double(precisePixels) / double(eighty.size()), preciseTime, preciseTime / e1,
                100.0 * double(lanesPrecise) / double(eighty.size()));
            // Lanes are set against the 80-bit loop at the same number of threads, so a ratio
            // below 1 is the lanes' own gain. The agreement covers the whole image, while the
            // exact shares cover the grid points only.
            std::printf(
                "S19  %-28s %dx%d limit %d (%.1f %% inside): orbit + table %.3f s; 80-bit 1 thread %.3f s, 2 threads "
                "%.3f s; lanes 1 thread %.3f s (%.2f of 80-bit), 2 threads %.3f s (%.2f); lanes = 80-bit on %.3f %% "
                "(%.2f %% handed to 80 bits); "
                "exact against MPFR on %d pixels: 80-bit %.2f %%, lanes %.2f %%\n",
                v.name, side, side, limit, 100.0 * double(inside) / double(eighty.size()), prepare, e1, e2, l1, l1 / e1,
                l2, l2 / e2, 100.0 * double(same) / double(eighty.size()),
                100.0 * double(handedOver) / double(eighty.size()), checked, 100.0 * (checked - wrongEighty) / checked,
                100.0 * (checked - wrongLanes) / checked);
            // Each view can take long, so its lines are sent out before the next one starts, even
            // when the output goes to a file.
            std::fflush(stdout);
        }
    }
    if (wanted("S20")) BenchInterior(g_quick);
    if (wanted("S21")) BenchDistance(g_quick);
    if (wanted("S22")) BenchOrbit(g_quick);
    if (wanted("S23")) BenchBeyond(g_quick);
    if (wanted("S7")) {
        // The final 0 keeps a platform the caller has already chosen. The variable has to be set
        // before the application object is made, because Qt picks its platform then.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        TApplication app(argc, argv);
        // The forms need the application, so they are made after it and destroyed below while it
        // is still alive.
        CreateForms();
        double one = 1e300, two = 1e300;
        // One and two threads alternate, and the best of five is kept for each, as in Scenario.
        for (int rep = 0; rep < 5; ++rep) {
            one = std::min(one, RunWindow(1));
            two = std::min(two, RunWindow(2));
        }
        // Two threads take the place of the fast side and one thread that of the reference, so
        // fast/ref would ideally be 0.5. No values are compared here: the flag is passed as true,
        // and the words "values identical" on this line are not a result.
        Print("S7", "S1 through StartCalc: 2 threads (fast) vs 1 (ref)", two, one, true);
        DestroyForms();
    }
    return 0;
}
