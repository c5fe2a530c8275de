// Deep pixels proven inside: in lanes and in the 80-bit loop, for
// Mandelbrot and Julia sets of the three powers, no pixel is proven inside
// that plain iteration (the same loops with the watch off) lets escape at
// the limit, and the counts are the same with the watch and without.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deep/DeepImage.h"
#include "deep/DeepView.h"
#include "tests/DeepPoints.h"

namespace {
struct TInteriorView {
    const char* Name;
    const char* Re;
    const char* Im;
    long double Width;
    TDeepFormula Formula;
    int Side;
    int32_t MaxIter;
    // The share of the pixels that never escape that must be proven.
    double ProvenShare;
};

// The rabbit of z^2, whose attracting 3-cycle holds the critical point.
const TComplex kRabbit = MakeComplex(-0.12256116687665361L, 0.74486176661974424L);

const TInteriorView kViews[] = {
    {"period-16014 minibrot 3e-32, limit 1e6", kNucleusRe, kNucleusIm, 3e-32L, {}, 16, 1000000, 0.8},
    {"period-998 minibrot 3e-15", kNucleus998Re, kNucleus998Im, 3e-15L, {}, 16, 200000, 0.8},
    // Its reference escapes early: a rebase onto the escaped point adds that
    // point's rounding to the ball, more than the cycle takes back, so few
    // pixels are proven here yet; none may be proven wrongly.
    {"period-1339 minibrot, pixels below doubles", kNucleus1339Re, kNucleus1339Im, 1e-1006L, {}, 8, 100000, 0.0},
    {"z^3 main component 1e-30", "0.1", "0.2", 1e-30L, {3, false, {}}, 12, 100000, 1.0},
    {"z^4 main component 1e-400", "-0.3", "0.3", 1e-400L, {4, false, {}}, 8, 100000, 1.0},
    {"rabbit's basin about 0, 1e-30", "0", "0", 1e-30L, {2, true, kRabbit}, 12, 262140, 1.0},
    {"z^3 Julia basin 1e-500", "0", "0", 1e-500L, {3, true, MakeComplex(0.1L, 0.2L)}, 8, 100000, 1.0},
};

std::vector<TLanePixel> FollowAll(const TDeepJob& job, int side, bool watch, TDeepPath path)
{
    const TViewDelta delta = ViewDelta(job.Offsets);
    std::vector<TLanePixel> pixels;
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) {
            TLanePixel p{
                CSub(MapPixelInt(delta, job.Offsets.BottomLeft, side, side, x, y), job.ReferenceOffset), {}, {}, false};
            if (!watch) p.State.Watch = TInteriorWatch::Off();
            pixels.push_back(p);
        }
    DeepPixelsRun(job, pixels, {}, path);
    return pixels;
}
}  // namespace

TEST(DeepInterior, NoPixelProvenInsideEscapesAndTheCountsStayTheSame)
{
    for (const TInteriorView& v : kViews) {
        SCOPED_TRACE(v.Name);
        TDeepView view;
        std::string error;
        ASSERT_TRUE(DeepFromText(v.Re, v.Im, v.Width, view, error)) << error;
        const auto job = PrepareDeepJob(view, v.Side, v.Side, v.MaxIter, v.Formula);
        ASSERT_NE(job, nullptr);
        for (const TDeepPath path : {TDeepPath::Lanes, TDeepPath::Extended}) {
            if (path == TDeepPath::Lanes && !job->Lanes) continue;
            SCOPED_TRACE(path == TDeepPath::Lanes ? "lanes" : "80 bits");
            const std::vector<TLanePixel> watched = FollowAll(*job, v.Side, true, path);
            const std::vector<TLanePixel> plain = FollowAll(*job, v.Side, false, path);
            int proven = 0, never = 0, wrong = 0;
            for (size_t i = 0; i < plain.size(); ++i) {
                EXPECT_EQ(watched[i].End.Count, plain[i].End.Count) << i;
                EXPECT_FALSE(plain[i].End.Inside);
                never += plain[i].End.Escaped ? 0 : 1;
                if (!watched[i].End.Inside) continue;
                ++proven;
                EXPECT_FALSE(watched[i].End.Escaped);
                wrong += plain[i].End.Escaped ? 1 : 0;
            }
            EXPECT_EQ(wrong, 0);
            EXPECT_GT(never, 0);
            if (v.ProvenShare > 0.0) EXPECT_GT(proven, 0);
            EXPECT_GE(proven, v.ProvenShare * never) << proven << " of " << never << " proven";
        }
    }
}

// A pixel proven inside in one round stays so in the next: its state ends
// the run at once, whatever the limit.
TEST(DeepInterior, AProvenPixelEndsAsInsideAtAnyLimit)
{
    TDeepView view;
    std::string error;
    ASSERT_TRUE(DeepFromText("0.1", "0.2", 1e-30L, view, error)) << error;
    const TDeepFormula formula{3, false, {}};
    const auto low = PrepareDeepJob(view, 4, 4, 100000, formula);
    const auto high = PrepareDeepJob(view, 4, 4, 1000000, formula);
    for (const TDeepPath path : {TDeepPath::Lanes, TDeepPath::Extended}) {
        std::vector<TLanePixel> first = FollowAll(*low, 4, true, path);
        for (TLanePixel& p : first) {
            ASSERT_TRUE(p.End.Inside);
            const int64_t n = p.State.n;
            DeepPixelsRun(*high, std::span<TLanePixel>(&p, 1), {}, path);
            EXPECT_TRUE(p.End.Inside);
            EXPECT_LT(p.State.n, 100000 + 1);
            EXPECT_GE(p.State.n, n);
        }
    }
}

// The watch only looks: a pixel that escapes takes the same steps with it
// and without, and escapes with the same count. Around the period-16014
// minibrot pixels escape after tens of thousands of steps, through many of
// the watch's windows.
TEST(DeepInterior, TheWatchChangesNoEscapingPixel)
{
    TDeepView view;
    std::string error;
    ASSERT_TRUE(DeepFromText(kNucleusRe, kNucleusIm, 1e-30L, view, error)) << error;
    constexpr int kSide = 40;
    const auto job = PrepareDeepJob(view, kSide, kSide, 1000000, TDeepFormula{});
    ASSERT_NE(job, nullptr);
    for (const TDeepPath path : {TDeepPath::Lanes, TDeepPath::Extended}) {
        SCOPED_TRACE(path == TDeepPath::Lanes ? "lanes" : "80 bits");
        const std::vector<TLanePixel> watched = FollowAll(*job, kSide, true, path);
        const std::vector<TLanePixel> plain = FollowAll(*job, kSide, false, path);
        int differ = 0;
        for (size_t i = 0; i < plain.size(); ++i) differ += watched[i].End.Count != plain[i].End.Count ? 1 : 0;
        EXPECT_EQ(differ, 0);
    }
}
