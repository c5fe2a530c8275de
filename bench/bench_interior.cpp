// S20: deep pixels proven inside. Whole images with the interior watch
// against the same images without it, one thread, in the path each view
// takes: the share of pixels proven inside, both times and their ratio,
// and whether every count is the same.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "deep/DeepImage.h"
#include "deep/DeepView.h"

void BenchInterior(bool quick)
{
    using Clock = std::chrono::steady_clock;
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
        const auto job = PrepareDeepJob(view, side, side, v.limit, TDeepFormula{});
        const TViewDelta d = ViewDelta(job->Offsets);
        auto image = [&](bool watch, std::vector<uint32_t>& out, int64_t& inside) {
            out.clear();
            inside = 0;
            const auto t = Clock::now();
            std::vector<TLanePixel> column;
            for (int x = 0; x < side; ++x) {
                column.clear();
                for (int y = 0; y < side; ++y) {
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
        const double on = image(true, with, proven);
        const double off = image(false, without, ignored);
        int64_t never = 0;
        for (uint32_t c : without) never += c == 0 ? 1 : 0;
        std::printf(
            "S20  %-32s %dx%d limit %d, %s: %.1f %% never escape, %.1f %% proven inside; without the "
            "watch %.3f s, with it %.3f s (%.2f of the time)  %s\n",
            v.name, side, side, v.limit, job->Lanes ? "lanes" : "80-bit",
            100.0 * double(never) / double(without.size()), 100.0 * double(proven) / double(with.size()), off, on,
            on / off, with == without ? "counts identical" : "COUNTS DIFFER");
        std::fflush(stdout);
    }
}
