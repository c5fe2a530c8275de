// Deep pixels in lanes of doubles against the 80-bit loop: the same counts
// on every view, pixels whose doubles lost too much handed to the 80-bit
// loop, the same bits on every instruction set and in any company, and
// views too deep for doubles left to 80 bits.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "deep/DeepImage.h"
#include "deep/DeepView.h"
#include "deep/Lanes.h"
#include "tests/DeepPoints.h"

namespace {

struct TLaneView {
    const char* Name;
    const char* Re;
    const char* Im;
    long double Width;
    TDeepFormula Formula;
    int Side;
    int32_t MaxIter;
};

std::shared_ptr<const TDeepJob> JobFor(const TLaneView& v)
{
    TDeepView view;
    std::string error;
    EXPECT_TRUE(DeepFromText(v.Re, v.Im, v.Width, view, error)) << error;
    return PrepareDeepJob(view, v.Side, v.Side, v.MaxIter, v.Formula);
}

// Every pixel of the view's image, fresh, column by column.
std::vector<TLanePixel> Pixels(const TDeepJob& job, int side)
{
    const TViewDelta delta = ViewDelta(job.Offsets);
    std::vector<TLanePixel> out;
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            out.push_back(
                TLanePixel{CSub(MapPixelInt(delta, job.Offsets.BottomLeft, side, side, x, y), job.ReferenceOffset),
                           {},
                           {},
                           false});
    return out;
}

std::vector<TLanePixel> Follow(const TDeepJob& job, int side, TDeepPath path, TLaneSet set = TLaneSet::Best)
{
    std::vector<TLanePixel> pixels = Pixels(job, side);
    DeepPixelsRun(job, pixels, {}, path, set);
    return pixels;
}

bool SameBits(const TLanePixel& a, const TLanePixel& b)
{
    auto same = [](long double x, long double y) { return std::memcmp(&x, &y, 10) == 0; };
    return a.Ended == b.Ended && a.End.Escaped == b.End.Escaped && a.End.Count == b.End.Count &&
           same(a.End.Z.Re, b.End.Z.Re) && same(a.End.Z.Im, b.End.Z.Im) && same(a.State.d.Re, b.State.d.Re) &&
           same(a.State.d.Im, b.State.d.Im) && a.State.m == b.State.m && a.State.n == b.State.n &&
           a.State.OnCritical == b.State.OnCritical;
}

// The rabbit of z^2 and its most repelling fixed point (115 digits).
const TComplex kRabbit = MakeComplex(-0.12256116687665361L, 0.74486176661974424L);
constexpr const char* kRabbitFixedRe =
    "1.276337623593117412880823658747421339234640789911460120662767481488222009804476570293287749302860520086989"
    "216953748";
constexpr const char* kRabbitFixedIm =
    "-0.479727984309395113592897154203225691048521855072288622164477050757721163909786115119964183738000305226242"
    "11700805";

const TLaneView kViews[] = {
    {"seahorse M(24,2) 1e-20", kSeahorseRe, kSeahorseIm, 1e-20L, {}, 24, 20000},
    {"seahorse M(24,2) 1e-120", kSeahorseRe, kSeahorseIm, 1e-120L, {}, 20, 20000},
    {"c = i 1e-300", "0", "1", 1e-300L, {}, 16, 20000},
    {"period-16014 minibrot 1e-30", kNucleusRe, kNucleusIm, 1e-30L, {}, 16, 100000},
    {"tip of the set 1e-40", "-2", "0", 1e-40L, {}, 16, 5000},
    {"z^3 Misiurewicz point 1e-50", kMisiurewicz3Re, kMisiurewicz3Im, 1e-50L, {3, false, {}}, 16, 20000},
    {"z^4 Misiurewicz point 1e-80", kMisiurewicz4Re, kMisiurewicz4Im, 1e-80L, {4, false, {}}, 16, 20000},
    {"rabbit Julia 1e-100", kRabbitFixedRe, kRabbitFixedIm, 1e-100L, {2, true, kRabbit}, 16, 20000},
};
}  // namespace

// Where the view lets doubles serve, every pixel's count is the 80-bit
// loop's (the tests of deep views hold that one against MPFR): pixels whose
// doubles lost too many bits went to the 80-bit loop from their start.
TEST(DeepLanes, CountsAreThoseOfTheExtendedLoop)
{
    for (const TLaneView& v : kViews) {
        SCOPED_TRACE(v.Name);
        const auto job = JobFor(v);
        ASSERT_TRUE(job);
        EXPECT_TRUE(job->Lanes);
        const std::vector<TLanePixel> lanes = Follow(*job, v.Side, TDeepPath::Job);
        const std::vector<TLanePixel> eighty = Follow(*job, v.Side, TDeepPath::Extended);
        int differ = 0, handed = 0, escaped = 0;
        for (size_t i = 0; i < lanes.size(); ++i) {
            ASSERT_TRUE(lanes[i].Ended);
            differ += lanes[i].End.Count != eighty[i].End.Count ? 1 : 0;
            handed += std::isinf(lanes[i].State.LaneError) ? 1 : 0;
            escaped += lanes[i].End.Escaped ? 1 : 0;
        }
        std::printf("%-32s %4zu pixels, %4d escaped, %3d handed to 80 bits, %d differ\n", v.Name, lanes.size(), escaped,
                    handed, differ);
        EXPECT_EQ(differ, 0);
        EXPECT_GT(escaped, 0);
    }
}

// Near a minibrot the pixels pass near 0 again and again; the ones whose
// cancellations ate the doubles' bits go to the 80-bit loop, and give its
// result bit for bit (with the doubles alone, some counts were off by
// hundreds).
TEST(DeepLanes, PixelsThatLostTheirBitsGoToTheExtendedLoop)
{
    const TLaneView v{"period-16014 minibrot 1e-30", kNucleusRe, kNucleusIm, 1e-30L, {}, 24, 100000};
    const auto job = JobFor(v);
    const std::vector<TLanePixel> lanes = Follow(*job, v.Side, TDeepPath::Job);
    const std::vector<TLanePixel> eighty = Follow(*job, v.Side, TDeepPath::Extended);
    int handed = 0;
    for (size_t i = 0; i < lanes.size(); ++i)
        if (std::isinf(lanes[i].State.LaneError)) {
            ++handed;
            EXPECT_TRUE(SameBits(lanes[i], eighty[i])) << i;
        } else {
            EXPECT_LE(lanes[i].State.LaneError, kLaneErrorLimit);
        }
    EXPECT_GT(handed, 0);
    EXPECT_LT(handed * 5, int(lanes.size())) << "most pixels stay in the lanes";
}

// Views whose pixels are too small for doubles stay in 80 bits; the job
// says so from the view alone.
TEST(DeepLanes, ViewsTooDeepForDoublesKeepEightyBits)
{
    const struct {
        long double Width;
        int Side;
        bool Lanes;
    } cases[] = {
        {1e-30L, 100, true},   {1e-300L, 400, true},   {1e-300L, 4000, true},
        {1e-304L, 100, false}, {1e-1000L, 100, false}, {1e-4000L, 16, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(double(std::log10(c.Width)));
        TDeepView view;
        std::string error;
        ASSERT_TRUE(DeepFromText("0", "1", c.Width, view, error)) << error;
        const auto job = PrepareDeepJob(view, c.Side, c.Side, 1000, TDeepFormula{});
        EXPECT_EQ(job->Lanes, c.Lanes);
        EXPECT_EQ(job->Lanes, c.Width / c.Side >= kLanesMinPixel);
    }
}

// The lanes give the same bits on every instruction set, and a pixel's
// result does not depend on the pixels that share its lanes (threads deal
// the columns out differently): alone, in the image's order, reversed.
TEST(DeepLanes, SameBitsOnEveryInstructionSetAndInAnyCompany)
{
    for (const TLaneView& v : {kViews[1], kViews[3], kViews[5], kViews[7]}) {
        SCOPED_TRACE(v.Name);
        const auto job = JobFor(v);
        const std::vector<TLanePixel> base = Follow(*job, v.Side, TDeepPath::Lanes, TLaneSet::Base);
        if (HasAvxLanes()) {
            const std::vector<TLanePixel> avx = Follow(*job, v.Side, TDeepPath::Lanes, TLaneSet::Avx);
            for (size_t i = 0; i < base.size(); ++i) EXPECT_TRUE(SameBits(base[i], avx[i])) << i;
        } else {
            std::printf("no AVX here: only the base lanes checked\n");
        }
        std::vector<TLanePixel> reversed = Pixels(*job, v.Side);
        std::reverse(reversed.begin(), reversed.end());
        DeepPixelsRun(*job, reversed, {}, TDeepPath::Lanes);
        std::reverse(reversed.begin(), reversed.end());
        std::vector<TLanePixel> alone = Pixels(*job, v.Side);
        for (size_t i = 0; i < alone.size(); i += 7) DeepPixelsRun(*job, std::span(&alone[i], 1), {}, TDeepPath::Lanes);
        for (size_t i = 0; i < base.size(); ++i) {
            EXPECT_TRUE(SameBits(base[i], reversed[i])) << i;
            if (i % 7 == 0) EXPECT_TRUE(SameBits(base[i], alone[i])) << i;
        }
    }
}

// A pixel left at a lower limit carries on in the lanes to the counts of a
// run at the higher limit from the start.
TEST(DeepLanes, CarryingOnEqualsStartingOver)
{
    TLaneView v{"period-16014 minibrot 1e-30", kNucleusRe, kNucleusIm, 1e-30L, {}, 16, 100000};
    const auto whole = JobFor(v);
    v.MaxIter = 50000;
    const auto half = JobFor(v);
    std::vector<TLanePixel> pixels = Follow(*half, v.Side, TDeepPath::Job);
    std::vector<TLanePixel> left;
    for (const TLanePixel& p : pixels)
        if (!p.End.Escaped) left.push_back(TLanePixel{p.Dc, p.State, {}, false});
    ASSERT_GT(left.size(), 0u);
    DeepPixelsRun(*whole, left, {}, TDeepPath::Job);
    const std::vector<TLanePixel> once = Follow(*whole, v.Side, TDeepPath::Job);
    size_t k = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t count = pixels[i].End.Escaped ? pixels[i].End.Count : left[k++].End.Count;
        EXPECT_EQ(count, once[i].End.Count) << i;
    }
}

// A stop asked for before a pixel starts leaves it and the rest unended.
TEST(DeepLanes, AStopLeavesTheRestUnended)
{
    const auto job = JobFor(kViews[0]);
    std::vector<TLanePixel> pixels = Pixels(*job, kViews[0].Side);
    int asked = 0;
    DeepPixelsRun(
        *job, pixels, [&] { return ++asked <= 10; }, TDeepPath::Lanes);
    int ended = 0;
    for (const TLanePixel& p : pixels) ended += p.Ended ? 1 : 0;
    EXPECT_EQ(ended, 10);
    for (size_t i = 10; i < pixels.size(); ++i) EXPECT_FALSE(pixels[i].Ended);
}
