// Deep images in rounds: pixels carried on under a higher limit, the rule
// that raises the limit by itself, and the smooth part of a deep pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/SmoothCount.h"
#include "deep/DeepImage.h"
#include "deep/DeepRound.h"
#include "deep/DeepView.h"
#include "deep/Mpfr.h"
#include "deep/ReferenceOrbit.h"
#include "tests/DeepPoints.h"

namespace {

// Checks that pixels followed in rounds under doubled limits end with the counts of a run made at
// the highest limit at once, and that the smooth part agrees with an orbit computed in MPFR. A
// view becomes a job through PrepareDeepJob; RunAll follows its pixels and returns their counts
// with the states of those still inside, which the next RunAll takes up. Those states belong to
// one view, one side and one reference offset, so the later jobs are given the offset of the
// first. The grouping of pending pixels and the rule for the limit are tested on small made-up
// inputs, without running a pixel.
TDeepView ViewAt(const char* re, const char* im, long double width)
{
    TDeepView view;
    std::string error;
    EXPECT_TRUE(DeepFromText(re, im, width, view, error)) << error;
    return view;
}

// Every pixel of a side x side image, each a fresh run, or carried on from
// `carried` (the states a lower limit left, which are updated) with the
// counts of the pixels that escaped before kept.
struct TRun {
    std::vector<uint32_t> Counts;
    // Only pixels that did not escape, each with the state in which its run stopped.
    std::vector<TPendingPixel> Left;
};

TRun RunAll(const TDeepJob& job, int side, const TRun* before = nullptr)
{
    const TViewDelta delta = ViewDelta(job.Offsets);
    TRun run;
    // A pending pixel's old entry is overwritten by its new run; the others keep theirs because
    // nothing follows them again.
    run.Counts = before ? before->Counts : std::vector<uint32_t>(size_t(side) * side);
    auto follow = [&](int x, int y, TPerturbedState& s) {
        const TPerturbedEnd end = DeepPixelRun(job, MapPixelInt(delta, job.Offsets.BottomLeft, side, side, x, y), s);
        run.Counts[size_t(y) * side + x] = end.Count;
        // Pushed after the run, so that the stored state is the one reached at the limit and not
        // the one the pixel came with.
        if (!end.Escaped) run.Left.push_back(TPendingPixel{x, y, s});
    };
    if (before) {
        // Copied by value: the run changes the state, and `before` has to stay as it is.
        for (TPendingPixel p : before->Left) follow(p.X, p.Y, p.State);
    } else {
        for (int x = 0; x < side; ++x)
            for (int y = 0; y < side; ++y) {
                TPerturbedState s;
                follow(x, y, s);
            }
    }
    return run;
}
}  // namespace

TEST(DeepRounds, CarryingOnEqualsStartingOver)
{
    // Around the minibrot the limit matters: at 8192 many pixels are still
    // inside, and the doublings let more of them escape.
    constexpr int kSide = 24;
    const TDeepView view = ViewAt(kNucleusRe, kNucleusIm, 1e-31L);
    int32_t limit = 8192;
    auto first = PrepareDeepJob(view, kSide, kSide, limit, TDeepFormula{});
    ASSERT_NE(first, nullptr);
    TRun carried = RunAll(*first, kSide);
    const size_t atFirst = carried.Left.size();
    for (int round = 0; round < 3; ++round) {
        limit *= 2;
        SCOPED_TRACE(limit);
        auto fresh = PrepareDeepJob(view, kSide, kSide, limit, TDeepFormula{});
        // The carried states were left by runs along the first job's reference, so this job is
        // pinned to that offset, while the fresh one chooses its own.
        auto going = PrepareDeepJob(view, kSide, kSide, limit, TDeepFormula{}, {}, &first->ReferenceOffset);
        ASSERT_NE(fresh, nullptr);
        ASSERT_NE(going, nullptr);
        // `carried` is both source and target. That works because RunAll builds its result in a
        // local and the assignment comes after it has returned.
        carried = RunAll(*going, kSide, &carried);
        const TRun over = RunAll(*fresh, kSide);
        EXPECT_EQ(carried.Counts, over.Counts);
        EXPECT_EQ(carried.Left.size(), over.Left.size());
    }
    // Without enough pixels left at 8192 (more than 144 of 576) the comparisons above would hardly
    // test carrying on.
    EXPECT_GT(atFirst, size_t(kSide * kSide / 4));
    EXPECT_LT(carried.Left.size(), atFirst / 2) << "the doublings let few escape: the view shows little";
}

TEST(DeepRounds, TheRoundKeepsColumnsTogether)
{
    // Column 2 is given out of order, Y 5 before Y 1, and must come back sorted by Y.
    std::vector<TPendingPixel> left{{2, 5, {}}, {0, 3, {}}, {2, 1, {}}, {1, 0, {}}};
    TDeepRound first;
    first.Add(left, 10);
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(first.Finished(), 10);
    TDeepRound next(first.TakeLeft());
    EXPECT_FALSE(next.Fresh());
    EXPECT_EQ(next.FromCount(), 4);
    const auto column = next.Column(2);
    ASSERT_EQ(column.size(), 2u);
    EXPECT_EQ(column[0].Y, 1);
    EXPECT_EQ(column[1].Y, 5);
    EXPECT_TRUE(next.Column(3).empty());
    EXPECT_EQ(next.Column(0).size(), 1u);
}

// The limit doubles while more than 0.2 % of the image is at the limit
// unproven, however few the last doubling let escape.
TEST(DeepRounds, TheLimitRaisesItselfWhilePixelsAreUnprovenAtIt)
{
    const TAutoLimitRule rule;
    struct Case {
        const char* what;
        int32_t limit, cap;
        int64_t pixels, unproven;
        int32_t next;
    };
    const Case cases[] = {
        {"a tenth at the limit", 1000, 1 << 24, 10000, 1000, 2000},
        {"everything at the limit, none proven", 1000, 1 << 24, 10000, 10000, 2000},
        {"just over 0.2 %", 1000, 1 << 24, 10000, 21, 2000},
        {"0.2 % exactly", 1000, 1 << 24, 10000, 20, 0},
        {"every pixel left proven inside", 2000, 1 << 24, 10000, 0, 0},
        {"up to the cap", 3000, 5000, 10000, 500, 5000},
        {"at the cap", 5000, 5000, 10000, 500, 0},
        {"no pixels", 1000, 1 << 24, 0, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(NextAutoLimit(rule, c.limit, c.cap, c.pixels, c.unproven), c.next) << c.what;
}

TEST(DeepRounds, TheSmoothPartIsTheDirectIterations)
{
    // Pixels of a 1e-50 view, against the orbit of their point in MPFR
    // followed past radius 2 to the smooth count's radius.
    constexpr int kSide = 8;
    constexpr int32_t kLimit = 20000;
    const TDeepView view = ViewAt(kSeahorseRe, kSeahorseIm, 1e-50L);
    const auto job = PrepareDeepJob(view, kSide, kSide, kLimit, TDeepFormula{});
    ASSERT_NE(job, nullptr);
    const TViewDelta delta = ViewDelta(view.Offsets);
    int checked = 0;
    for (int y = 0; y < kSide; y += 3)
        for (int x = 0; x < kSide; x += 3) {
            const TComplex dc = MapPixelInt(delta, view.Offsets.BottomLeft, kSide, kSide, x, y);
            TPerturbedState s;
            const TPerturbedEnd end = DeepPixelRun(*job, dc, s);
            ASSERT_TRUE(end.Escaped);
            const long double extra = DeepSmoothExtra(*job, dc, end.Z);
            // The truth: z_k in MPFR until |z| > 2^20, then the formula.
            const mpfr_prec_t p = 300;
            // The loop reads zr and zi before writing them, so it counts on a new TMpfr being
            // zero, the z_0 of the orbit.
            TMpfr cre(p), cim(p), zr(p), zi(p), t(p), rr(p), ii(p);
            mpfr_add(cre.Get(), view.CentreRe.Get(), TMpfr(64, dc.Re).Get(), MPFR_RNDN);
            mpfr_add(cim.Get(), view.CentreIm.Get(), TMpfr(64, dc.Im).Get(), MPFR_RNDN);
            int64_t k = 0;
            int64_t escapedAt = -1;
            for (;;) {
                // Both squares and the product are taken from the old z before either part is
                // overwritten.
                mpfr_sqr(rr.Get(), zr.Get(), MPFR_RNDN);
                mpfr_sqr(ii.Get(), zi.Get(), MPFR_RNDN);
                mpfr_mul(t.Get(), zr.Get(), zi.Get(), MPFR_RNDN);
                mpfr_mul_2ui(zi.Get(), t.Get(), 1, MPFR_RNDN);
                mpfr_add(zi.Get(), zi.Get(), cim.Get(), MPFR_RNDN);
                mpfr_sub(zr.Get(), rr.Get(), ii.Get(), MPFR_RNDN);
                mpfr_add(zr.Get(), zr.Get(), cre.Get(), MPFR_RNDN);
                ++k;
                mpfr_sqr(rr.Get(), zr.Get(), MPFR_RNDN);
                mpfr_sqr(ii.Get(), zi.Get(), MPFR_RNDN);
                mpfr_add(t.Get(), rr.Get(), ii.Get(), MPFR_RNDN);
                const long double norm = mpfr_get_ld(t.Get(), MPFR_RNDN);
                // Remembers the first step past radius 2 while the orbit runs on to the larger
                // radius. The pixel's count is one less than this step.
                if (escapedAt < 0 && norm > 4.0L) escapedAt = k;
                if (norm > kSmoothRadius * kSmoothRadius) break;
            }
            ASSERT_EQ(int64_t(end.Count), escapedAt - 1);
            const long double norm = mpfr_get_ld(t.Get(), MPFR_RNDN);
            // This is k + 1 - log2(log2 |z|), which hardly depends on where the orbit is stopped:
            // |z| = 2^20 at step k gives k - 3.32, and one step later 2^40 gives k + 2 - 5.32, the
            // same.
            const long double smooth = k + 1 - std::log2(0.5L * std::log(norm) / std::log(2.0L));
            EXPECT_NEAR(end.Count + extra, smooth, 1e-9L) << x << "," << y;
            ++checked;
        }
    EXPECT_EQ(checked, 9);
}
