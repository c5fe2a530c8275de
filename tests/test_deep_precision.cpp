// Deep pixels whose 80-bit difference loses too many bits: near a minibrot,
// counts of 50 000 and more come out wrong by 1 to 400 in 80 bits. The
// error estimate flags them and they are followed again with more bits, in
// every path and every round.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "deep/DeepImage.h"
#include "deep/DeepView.h"
#include "deep/Mpfr.h"
#include "deep/ReferenceOrbit.h"
#include "tests/DeepPoints.h"

namespace {
// The direct iteration in MPFR of the job's reference point plus dc.
uint32_t TrueCount(const TDeepView& view, const TDeepJob& job, TComplex dc, int32_t maxIter, mpfr_prec_t bits)
{
    TOrbitStart start;
    start.StartRe = TMpfr(bits);
    start.StartIm = TMpfr(bits);
    start.AddRe = TMpfr(bits);
    start.AddIm = TMpfr(bits);
    mpfr_add(start.AddRe.Get(), view.CentreRe.Get(), TMpfr(64, job.ReferenceOffset.Re).Get(), MPFR_RNDN);
    mpfr_add(start.AddIm.Get(), view.CentreIm.Get(), TMpfr(64, job.ReferenceOffset.Im).Get(), MPFR_RNDN);
    mpfr_add(start.AddRe.Get(), start.AddRe.Get(), TMpfr(64, dc.Re).Get(), MPFR_RNDN);
    mpfr_add(start.AddIm.Get(), start.AddIm.Get(), TMpfr(64, dc.Im).Get(), MPFR_RNDN);
    start.Steps = int64_t(maxIter) + 1;
    const TReferenceOrbit orbit = ComputeOrbit(start);
    return orbit.Escaped ? uint32_t(orbit.M() - 1) : 0;
}
}  // namespace

// Pixels of the visible period-16014 minibrot at 3e-32 (400 px, limit
// 100 000) that the 80-bit loop counted wrong (53 544 for 53 543, 57 612 for
// 57 608, 65 153 for 64 771, ...): each is flagged and comes out as the
// direct iteration's, from the 80-bit path, the lanes, and carried on from
// half the limit.
TEST(DeepPrecision, MinibrotPixelsThatEightyBitsMissAreExact)
{
    const int side = 400;
    const int32_t limit = 100000;
    TDeepView view;
    std::string error;
    ASSERT_TRUE(DeepFromText(kNucleusRe, kNucleusIm, 3e-32L, view, error)) << error;
    const auto job = PrepareDeepJob(view, side, side, limit, TDeepFormula{});
    ASSERT_NE(job, nullptr);
    const auto half = PrepareDeepJob(view, side, side, limit / 2, TDeepFormula{}, {}, &job->ReferenceOffset);
    ASSERT_NE(half, nullptr);
    const TViewDelta delta = ViewDelta(job->Offsets);
    const mpfr_prec_t bits = mpfr_prec_t(std::ceil(std::log2(side / 3e-32L))) + 160;
    const struct {
        int X, Y;
    } pixels[] = {{7, 2}, {17, 42}, {257, 87}, {7, 247}, {392, 392}};
    for (const auto& at : pixels) {
        SCOPED_TRACE(testing::Message() << "pixel " << at.X << ", " << at.Y);
        const TComplex dc =
            CSub(MapPixelInt(delta, job->Offsets.BottomLeft, side, side, at.X, at.Y), job->ReferenceOffset);
        const uint32_t truth = TrueCount(view, *job, dc, limit, bits);
        ASSERT_GT(truth, 0u);
        for (TDeepPath path : {TDeepPath::Extended, TDeepPath::Lanes}) {
            std::vector<TLanePixel> one{TLanePixel{dc, {}, {}, false}};
            DeepPixelsRun(*job, one, {}, path);
            EXPECT_EQ(one[0].End.Count, truth) << (path == TDeepPath::Lanes ? "lanes" : "80 bits");
            EXPECT_TRUE(one[0].State.Precise);
            // Carried on: a first round to half the limit, then the rest.
            std::vector<TLanePixel> carried{TLanePixel{dc, {}, {}, false}};
            DeepPixelsRun(*half, carried, {}, path);
            if (!carried[0].End.Escaped) DeepPixelsRun(*job, carried, {}, path);
            EXPECT_EQ(carried[0].End.Count, truth)
                << (path == TDeepPath::Lanes ? "lanes" : "80 bits") << ", carried on";
        }
    }
    // Pixels the lanes counted wrong (64 667 for 64 668, 62 161 for 62 255,
    // ...) while their estimate stayed below a looser limit: handed to the
    // 80-bit loop, they take its count, the direct iteration's.
    const struct {
        int X, Y;
    } lanePixels[] = {{284, 133}, {374, 242}, {338, 259}, {27, 276}, {240, 304}, {14, 327}, {285, 355}};
    for (const auto& at : lanePixels) {
        SCOPED_TRACE(testing::Message() << "pixel " << at.X << ", " << at.Y);
        const TComplex dc =
            CSub(MapPixelInt(delta, job->Offsets.BottomLeft, side, side, at.X, at.Y), job->ReferenceOffset);
        std::vector<TLanePixel> lanes{TLanePixel{dc, {}, {}, false}}, eighty = lanes;
        DeepPixelsRun(*job, lanes, {}, TDeepPath::Lanes);
        DeepPixelsRun(*job, eighty, {}, TDeepPath::Extended);
        EXPECT_EQ(lanes[0].End.Count, eighty[0].End.Count);
        EXPECT_EQ(lanes[0].End.Count, TrueCount(view, *job, dc, limit, bits));
    }
}
