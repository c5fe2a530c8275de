// S21: distance estimates. Whole raw images (counts, smooth parts) with the
// derivative tracked and the estimate made against the same images
// without, one thread, in the path each view takes; the ratio of the times
// and whether every count is the same.
#include <chrono>
#include <cstdio>
#include <vector>

#include "deep/DeepImage.h"
#include "deep/DeepView.h"

void BenchDistance(bool quick)
{
    using Clock = std::chrono::steady_clock;
    constexpr const char* kNucleusRe =
        "-0.743643887037158704752191506114772344329958295459075070903963412976188886274868680363924746698589";
    constexpr const char* kNucleusIm =
        "0.1318259042053119704931320563851357020465533657480713907208822575711703887491689632697090204341";
    const struct {
        const char* name;
        const char* re;
        const char* im;
        long double width;
        int32_t limit;
    } views[] = {
        {"Misiurewicz point i 1e-100", "0", "1", 1e-100L, 100000},
        {"seahorse M(24,2) 1e-30",
         "-0.775683768009053797469483503934741045728246504615800394794952001400666017222819589894883",
         "0.136467368294690124733274409617848765197772111592467696407800195400835665974815500875448611", 1e-30L,
         100000},
        {"period-16014 surroundings 1e-30", kNucleusRe, kNucleusIm, 1e-30L, 1000000},
    };
    // The quick run has a ninth of the pixels: 100 x 100 against 300 x 300.
    const int side = quick ? 100 : 300;
    for (const auto& v : views) {
        TDeepView view;
        std::string error;
        if (!DeepFromText(v.re, v.im, v.width, view, error)) continue;
        const auto job = PrepareDeepJob(view, side, side, v.limit, TDeepFormula{});
        const TViewDelta d = ViewDelta(job->Offsets);
        // The size of one pixel: the length of the view's horizontal extent divided by its pixel
        // count. The estimate is measured in it, and it also serves as the switch passed to
        // DeepPixelsRun.
        const long double h = CHypot(d.dx) / side;
        // Computes the whole image column by column and returns the seconds taken. Mapping the
        // pixels, the smooth parts and the estimates are all inside the timed stretch, so the
        // ratio compares complete raw images and not just the iteration.
        auto image = [&](bool distance, std::vector<uint32_t>& counts) {
            counts.clear();
            double sink = 0.0;
            const auto t = Clock::now();
            std::vector<TLanePixel> column;
            for (int x = 0; x < side; ++x) {
                column.clear();
                // The run takes each pixel as its difference from the reference orbit's point, not
                // from the view's centre, hence the subtraction of ReferenceOffset. It is added
                // back below, where the smooth part and the distance need the offset within the
                // view.
                for (int y = 0; y < side; ++y)
                    column.push_back(TLanePixel{
                        CSub(MapPixelInt(d, job->Offsets.BottomLeft, side, side, x, y), job->ReferenceOffset),
                        {},
                        {},
                        false});
                // A pixel size of 0 asks for the run without derivatives; everything else is the
                // same for both images.
                DeepPixelsRun(*job, column, {}, TDeepPath::Job, TLaneSet::Best, distance ? h : 0.0L);
                for (const TLanePixel& p : column) {
                    counts.push_back(p.End.Count);
                    // Pixels that did not escape have no smooth part and no distance, but their
                    // count is still compared.
                    if (!p.End.Escaped) continue;
                    const TComplex offset = CAdd(p.Dc, job->ReferenceOffset);
                    sink += double(DeepSmoothExtra(*job, offset, p.End.Z));
                    if (distance) sink += DeepDistance(*job, offset, p.End.Z, p.End.Derivative, h);
                }
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - t).count();
            // Both branches return the same time; reading sink makes its value count, so that the
            // compiler cannot drop the work that formed it.
            return sink >= 0.0 ? seconds : seconds;  // the sums keep the work
        };
        std::vector<uint32_t> with, without;
        // The plain image comes first, and its counts are what the tracked image is compared with:
        // following the derivative must not change a count.
        const double off = image(false, without);
        const double on = image(true, with);
        std::printf("S21  %-32s %dx%d limit %d, %s: raw image %.3f s, with distance estimates %.3f s (%.2f×)  %s\n",
                    v.name, side, side, v.limit, job->Lanes ? "lanes" : "80-bit", off, on, on / off,
                    with == without ? "counts identical" : "COUNTS DIFFER");
        std::fflush(stdout);
    }
}
