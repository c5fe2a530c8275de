// S20: deep pixels proven inside. Whole images with the interior watch
// against the same images without it, one thread, in the path each view
// takes: the share of pixels proven inside, both times and their ratio,
// and whether every count is the same. Then what a proof could save in
// the 80-bit loops: the time of an image as its limit grows (pixels the
// exact-repeat test does not stop run to it) and the share never escaping.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/EscapeTime.h"
#include "core/View.h"
#include "deep/DeepImage.h"
#include "deep/DeepView.h"

namespace {
// Times the loops that work in long double, first on a zoomed Mandelbrot view and then on a Julia
// set. A value of 0 from MandelbrotValue or JuliaValue marks a pixel that never escaped, and the
// share of those is printed beside the time.
void BenchEightyBitInterior(bool quick)
{
    using Clock = std::chrono::steady_clock;
    const int side = quick ? 200 : 400;
    const long double w = 2.7L / 500;
    const TComplex centre = MakeComplex(-0.7453L, 0.1127L);
    // Maps a pixel to the point at its middle, hence the 0.5. The imaginary part grows with y, so
    // y = 0 is the lowest row. Index -1 lands half a pixel outside the edge: with side 400 the
    // view's corners sit at -0.5 and 399.5 pixels, exactly one width apart.
    const auto at = [&](int x, int y, long double width, TComplex middle) {
        return MakeComplex(middle.Re - width / 2 + width * (x + 0.5L) / side,
                           middle.Im - width / 2 + width * (y + 0.5L) / side);
    };
    const TView view{at(-1, -1, w, centre), at(side - 1, -1, w, centre), at(-1, side - 1, w, centre)};
    const int32_t limit = ComputeMaxIter(view, side, side);
    std::string line;
    // The largest limit is 16 times the first and is held in 32 bits, so the computed limit has to
    // stay below 134217728.
    for (const int32_t l : {limit, 4 * limit, 16 * limit}) {
        int64_t never = 0;
        const auto t = Clock::now();
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) never += MandelbrotValue<2>(at(x, y, w, centre), l) == 0 ? 1 : 0;
        char part[160];
        std::snprintf(part, sizeof part, "%slimit %d %.3f s (%.2f %% never escape)", line.empty() ? "" : ", ", l,
                      std::chrono::duration<double>(Clock::now() - t).count(),
                      100.0 * double(never) / double(side * side));
        line += part;
    }
    std::printf("S20  80-bit seahorse valley 500x %dx%d: %s\n", side, side, line.c_str());
    // The Siegel disc of the golden rotation: no attracting cycle to prove.
    const long double turn = 0.61803398874989484820L * 2.0L * 3.14159265358979323846L;
    // l lies on the unit circle and c = l/2 - l^2/4. Then z = l/2 is a fixed point, since l^2/4 +
    // c = l/2, and the derivative there is 2z = l, of size 1: neither attracting nor repelling.
    const TComplex l{std::cos(turn), std::sin(turn)};
    const TComplex c{l.Re / 2 - (l.Re * l.Re - l.Im * l.Im) / 4, l.Im / 2 - l.Re * l.Im / 2};
    const int js = side / 2;
    int64_t never = 0;
    const auto t = Clock::now();
    for (int y = 0; y < js; ++y)
        for (int x = 0; x < js; ++x)
            never += JuliaValue<2>(MakeComplex(-1.5L + 3.0L * (x + 0.5L) / js, -1.5L + 3.0L * (y + 0.5L) / js), c) == 0
                         ? 1
                         : 0;
    std::printf("S20  80-bit Siegel-disc Julia set %dx%d, limit %d: %.3f s, %.1f %% never escape\n", js, js,
                kJuliaLimit - 1, std::chrono::duration<double>(Clock::now() - t).count(),
                100.0 * double(never) / double(js * js));
}
}  // namespace

void BenchInterior(bool quick)
{
    using Clock = std::chrono::steady_clock;
    // Kept as text because a long double holds about 19 significant digits, while a view 3e-32
    // wide needs its centre to more than 32 decimals.
    constexpr const char* kRe =
        "-0.743643887037158704752191506114772344329958295459075070903963412976188886274868680363924746698589";
    constexpr const char* kIm =
        "0.1318259042053119704931320563851357020465533657480713907208822575711703887491689632697090204341";
    const struct {
        const char* name;
        const char* re;
        const char* im;
        long double width;
        int32_t limit;
    } views[] = {
        {"period-16014 minibrot 3e-32", kRe, kIm, 3e-32L, 1000000},
        {"period-16014 surroundings 1e-30", kRe, kIm, 1e-30L, 1000000},
        {"Misiurewicz point i 1e-100", "0", "1", 1e-100L, 100000},
        {"Misiurewicz point i 1e-300", "0", "1", 1e-300L, 100000},
    };
    const int side = quick ? 60 : 120;
    for (const auto& v : views) {
        TDeepView view;
        std::string error;
        if (!DeepFromText(v.re, v.im, v.width, view, error)) continue;
        // One job serves both runs and is prepared before either clock starts, so the times cover
        // the pixels alone.
        const auto job = PrepareDeepJob(view, side, side, v.limit, TDeepFormula{});
        const TViewDelta d = ViewDelta(job->Offsets);
        // Computes the image column by column and returns the seconds taken. Counts are stored in
        // the same order on every call, so comparing the two vectors compares pixel with pixel.
        auto image = [&](bool watch, std::vector<uint32_t>& out, int64_t& inside) {
            out.clear();
            inside = 0;
            const auto t = Clock::now();
            std::vector<TLanePixel> column;
            for (int x = 0; x < side; ++x) {
                column.clear();
                for (int y = 0; y < side; ++y) {
                    // The pixel is given as its offset from the reference point, not as a full
                    // coordinate: an offset near 1e-30 would vanish if added to 0.74 in a long
                    // double.
                    TLanePixel p{CSub(MapPixelInt(d, job->Offsets.BottomLeft, side, side, x, y), job->ReferenceOffset),
                                 {},
                                 {},
                                 false};
                    if (!watch) p.State.Watch = TInteriorWatch::Off();
                    column.push_back(p);
                }
                DeepPixelsRun(*job, column);
                for (const TLanePixel& p : column) {
                    out.push_back(p.End.Count);
                    inside += p.End.Inside ? 1 : 0;
                }
            }
            return std::chrono::duration<double>(Clock::now() - t).count();
        };
        std::vector<uint32_t> with, without;
        int64_t proven = 0, ignored = 0;
        // A ratio on / off below 1 means the watch pays for itself: 0.8 s with it against 2.0 s
        // without gives 0.40.
        const double on = image(true, with, proven);
        const double off = image(false, without, ignored);
        // Taken from the run without the watch, so this share does not depend on any proof. Where
        // the counts agree, its lead over the proven share is the pixels that never escaped and
        // were not proven inside.
        int64_t never = 0;
        for (uint32_t c : without) never += c == 0 ? 1 : 0;
        std::printf(
            "S20  %-32s %dx%d limit %d, %s: %.1f %% never escape, %.1f %% proven inside; without the "
            "watch %.3f s, with it %.3f s (%.2f of the time)  %s\n",
            v.name, side, side, v.limit, job->Lanes ? "lanes" : "80-bit",
            100.0 * double(never) / double(without.size()), 100.0 * double(proven) / double(with.size()), off, on,
            on / off, with == without ? "counts identical" : "COUNTS DIFFER");
        // Flushed per view, so each result shows before the next long run starts.
        std::fflush(stdout);
    }
    BenchEightyBitInterior(quick);
}
