// The fast pixel steps against the straightforward loop: identical values
// for every pixel of a table of views, and for points pushed towards the
// edges where the shortcuts stop applying.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/EscapeTime.h"
#include "core/TwoLanes.h"
#include "core/View.h"

namespace {
TView Square(TComplex centre, long double side, long double angle = 0)
{
    // A square of the given side turned by angle around its centre.
    const long double h = side / 2, cs = std::cos(angle) * h, sn = std::sin(angle) * h;
    auto at = [&](long double u, long double v) {
        return MakeComplex(centre.Re + u * cs - v * sn, centre.Im + u * sn + v * cs);
    };
    return TView{at(-1, -1), at(1, -1), at(-1, 1)};
}

struct ViewCase {
    const char* what;
    int kind;  // 0..2 Mandelbrot z^2..z^4, 3..5 Julia z^2..z^4
    TView view;
    int size;
    TComplex c;
};

void PrintTo(const ViewCase& v, std::ostream* os) { *os << v.what; }

uint32_t Fast(const ViewCase& v, TComplex p, int32_t m)
{
    switch (v.kind) {
    case 0: return MandelbrotValue<2>(p, m);
    case 1: return MandelbrotValue<3>(p, m);
    case 2: return MandelbrotValue<4>(p, m);
    case 3: return JuliaValue<2>(p, v.c);
    case 4: return JuliaValue<3>(p, v.c);
    default: return JuliaValue<4>(p, v.c);
    }
}

uint32_t Reference(int kind, TComplex c, TComplex p, int32_t m)
{
    switch (kind) {
    case 0: return ReferenceMandelbrotValue<2>(p, m);
    case 1: return ReferenceMandelbrotValue<3>(p, m);
    case 2: return ReferenceMandelbrotValue<4>(p, m);
    case 3: return ReferenceJuliaValue<2>(p, c);
    case 4: return ReferenceJuliaValue<3>(p, c);
    default: return ReferenceJuliaValue<4>(p, c);
    }
}

uint32_t Reference(const ViewCase& v, TComplex p, int32_t m) { return Reference(v.kind, v.c, p, m); }

// Every point through the two lanes, in the given order.
std::vector<uint32_t> TwoLanes(int kind, TComplex c, const std::vector<TComplex>& points, int32_t m)
{
    std::vector<uint32_t> values(points.size(), 0xDEADBEEF);
    escape_detail::TPointListSource source{points.data(), values.data(), points.size()};
    switch (kind) {
    case 0: escape_detail::TwoLaneValues<2, false>(source, c, m); break;
    case 1: escape_detail::TwoLaneValues<3, false>(source, c, m); break;
    case 2: escape_detail::TwoLaneValues<4, false>(source, c, m); break;
    case 3: escape_detail::TwoLaneValues<2, true>(source, c, m); break;
    case 4: escape_detail::TwoLaneValues<3, true>(source, c, m); break;
    default: escape_detail::TwoLaneValues<4, true>(source, c, m); break;
    }
    return values;
}
}  // namespace

const TView kMandel{MakeComplex(-2.2L, -1.35L), MakeComplex(0.5L, -1.35L), MakeComplex(-2.2L, 1.35L)};
const ViewCase kViews[] = {
    {"z2_default", 0, kMandel, 96, {}},
    {"z3_default", 1, Square({0, 0}, 2.7L), 80, {}},
    {"z4_default", 2, Square({0, 0}, 2.7L), 80, {}},
    {"z2_turned", 0, Square({-0.1L, 0.75L}, 0.3L, 0.7L), 64, {}},
    {"z2_deep", 0, Square({-0.743643887037158704752L, 0.131825904205311970493L}, 1e-9L), 24, {}},
    {"z2_real_axis_strip",
     0,
     TView{MakeComplex(-2, -1e-3L), MakeComplex(0.3L, -1e-3L), MakeComplex(-2, 1e-3L)},
     64,
     {}},
    {"z2_cardioid_edge", 0, Square({0.25L, 0.5L}, 0.02L), 48, {}},
    {"z2_bulb_edge", 0, Square({-1.0L, 0.25L}, 0.02L), 48, {}},
    {"z3_turned", 1, Square({0.1L, 0.6L}, 0.4L, -0.4L), 48, {}},
    {"julia2_real_c", 3, Square({0, 0}, 3.0L), 24, {-0.85L, 0}},
    {"julia2_real_c_turned", 3, Square({0.3L, 0.1L}, 1.0L, 1.1L), 14, {-0.85L, 0}},
    {"julia2_complex_c", 3, Square({0, 0}, 3.0L), 40, {-0.123L, 0.745L}},
    {"julia2_c_zero", 3, Square({0, 0}, 3.0L), 32, {0, 0}},
    {"julia2_c_minus_one", 3, Square({0, 0}, 3.0L), 32, {-1, 0}},
    {"julia3_real_c", 4, Square({0, 0}, 3.0L), 24, {0.2L, 0}},
    {"julia3_complex_c", 4, Square({0, 0}, 3.0L), 32, {0.1L, 0.6L}},
    {"julia4_real_c", 5, Square({0, 0}, 3.0L), 16, {-0.6L, 0}},
    {"julia4_complex_c", 5, Square({0, 0}, 3.0L), 32, {0.3L, 0.4L}},
};

class ShortcutViews : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ShortcutViews, EveryPixelMatchesTheStraightforwardLoop)
{
    const ViewCase& v = GetParam();
    const int32_t m = ComputeMaxIter(v.view, v.size, v.size);
    const TViewDelta d = ViewDelta(v.view);
    std::vector<TComplex> columnOrder;
    std::vector<uint32_t> expected;
    int differ = 0;
    for (int x = 0; x < v.size; ++x)
        for (int y = 0; y < v.size; ++y) {
            const TComplex p = MapPixelInt(d, v.view.BottomLeft, v.size, v.size, x, y);
            columnOrder.push_back(p);
            expected.push_back(Reference(v, p, m));
            if (Fast(v, p, m) != expected.back()) ++differ;
        }
    EXPECT_EQ(differ, 0) << v.what;
    const std::vector<uint32_t> lanes = TwoLanes(v.kind, v.c, columnOrder, m);
    int laneDiffer = 0;
    for (size_t i = 0; i < lanes.size(); ++i) laneDiffer += lanes[i] != expected[i];
    EXPECT_EQ(laneDiffer, 0) << v.what << " through two lanes";
}

// Where the two lanes meet: pixel counts, ends on the same step, a limit
// beside a quick escape, cycles in both lanes, constants no two doubles hold.
struct LaneCase {
    const char* what;
    int kind;
    std::vector<TComplex> points;
    TComplex c;
    int32_t maxIter;
};

void PrintTo(const LaneCase& v, std::ostream* os) { *os << v.what; }

// Near the parabolic point -0.75, inside the set but not in the cardioid
// test's margin, and no cycle in the first 40 steps: these reach the limit.
const TComplex kSlow = MakeComplex(-0.75L, 0.01L);
const TComplex kSlowMirror = MakeComplex(-0.75L, -0.01L);
const TComplex kStepOne = MakeComplex(1.5L, 0.1L);   // |z1| < 2, |z2| > 2: count 1
const TComplex kMid = MakeComplex(0.3L, 0.6L);       // count 14
const TComplex kTiny = MakeComplex(0.3L, 1e-4000L);  // Im below every double

const LaneCase kLaneCases[] = {
    {"one_pixel", 0, {kMid}, {}, 519},
    {"three_pixels", 0, {kMid, kStepOne, MakeComplex(-0.1L, 0.9L)}, {}, 519},
    {"five_pixels_julia", 3, {{0.1L, 0.1L}, {1, 1}, {0.5L, -0.2L}, {-1.2L, 0.3L}, {0, 0.7L}}, {-0.123L, 0.745L}, 0},
    {"same_step_escape_same_point", 0, {kMid, kMid, kMid}, {}, 519},
    {"same_step_escape_mirrored", 0, {kMid, MakeComplex(0.3L, -0.6L)}, {}, 519},
    {"same_step_limit", 0, {kSlow, kSlowMirror, kSlow}, {}, 40},
    {"limit_beside_step_one", 0, {kSlow, kStepOne, kStepOne, kStepOne}, {}, 40},
    {"step_one_beside_limit", 0, {kStepOne, kSlow, kStepOne, kSlowMirror}, {}, 40},
    {"limits_0_and_1", 0, {kSlow, kStepOne, kMid}, {}, 0},
    {"limit_1", 0, {kSlow, kStepOne, kMid}, {}, 1},
    {"cycles_in_both_lanes", 0, {{0, 1}, {0, -1}, {0, 1}}, {}, 65535},
    {"julia_cycles_in_both_lanes", 3, {{0, 0}, {0.05L, 0.02L}, {-0.1L, 0.1L}}, {-0.123L, 0.745L}, 0},
    {"z3_cycles_and_escapes", 1, {{0, 1}, {0.5L, 0.5L}, {0, -1}, {-0.3L, 0.2L}}, {}, 600},
    {"z4_limit_and_escapes", 2, {{0.01L, 0.01L}, {1, 1}, {-0.5L, 0.3L}}, {}, 600},
    {"mandelbrot_constant_below_doubles", 0, {kMid, kTiny, kStepOne, kTiny}, {}, 519},
    {"julia_constant_below_doubles", 3, {{0.1L, 0.1L}, {1, 1}, {0.4L, 0}}, {-0.85L, 1e-4000L}, 0},
    {"julia_real_constant_trap_in_both", 3, {{0.1L, 0.2L}, {-0.3L, -0.05L}, {0.9L, 0.5L}}, {-0.85L, 0}, 0},
};

class TwoLaneCases : public ::testing::TestWithParam<LaneCase> {};

TEST_P(TwoLaneCases, EveryPointMatchesTheStraightforwardLoop)
{
    const LaneCase& v = GetParam();
    const std::vector<uint32_t> lanes = TwoLanes(v.kind, v.c, v.points, v.maxIter);
    for (size_t i = 0; i < v.points.size(); ++i)
        EXPECT_EQ(lanes[i], Reference(v.kind, v.c, v.points[i], v.maxIter)) << v.what << " point " << i;
}

INSTANTIATE_TEST_SUITE_P(Lanes, TwoLaneCases, ::testing::ValuesIn(kLaneCases),
                         [](const ::testing::TestParamInfo<LaneCase>& info) { return std::string(info.param.what); });

TEST(TwoLanes, TheCasesAreWhatTheyClaim)
{
    // The edges above only test something if the points behave as named.
    EXPECT_EQ(ReferenceMandelbrotValue<2>(kStepOne, 40), 1u);
    EXPECT_EQ(ReferenceMandelbrotValue<2>(kSlow, 40), 0u);
    EXPECT_FALSE(escape_detail::InsideCardioidOrBulb(kSlow));
    EXPECT_GT(ReferenceMandelbrotValue<2>(kSlow, 65535), 40u);  // it escapes, late
    EXPECT_GT(ReferenceMandelbrotValue<2>(kMid, 519), 1u);
    EXPECT_EQ(ReferenceMandelbrotValue<2>(kMid, 519), ReferenceMandelbrotValue<2>(MakeComplex(0.3L, -0.6L), 519));
    double hi, lo;
    EXPECT_FALSE(escape_detail::SplitExactly(kTiny.Im, hi, lo));
    EXPECT_TRUE(escape_detail::SplitExactly(kMid.Re, hi, lo));
}

TEST(TwoLanes, ConstantsSplitIntoTwoDoublesExactly)
{
    // The sum of the two halves is the value, bit for bit, sign of zero too.
    const long double values[] = {
        0.0L, -0.0L, 1.0L, -0.743643887037158704752L, 0.131825904205311970493L, 1e-300L, -1e300L, 0.1L, 3.0L / 7.0L};
    for (long double v : values) {
        double hi, lo;
        ASSERT_TRUE(escape_detail::SplitExactly(v, hi, lo)) << double(v);
        const long double back = static_cast<long double>(hi) + lo;
        EXPECT_EQ(back, v);
        EXPECT_EQ(std::signbit(back), std::signbit(v));
    }
    // No two doubles hold these: too small for lo's bits, or out of range.
    for (long double v : {1e-4000L, 1e-310L, 1e400L, -1e4000L}) {
        double hi, lo;
        EXPECT_FALSE(escape_detail::SplitExactly(v, hi, lo)) << double(v);
    }
}

TEST(TwoLanes, LateEscapesAroundTheLimitAndTheBlockEdges)
{
    // Off the real axis, so that the lanes take these points.
    const TComplex late = MakeComplex(0.25001L, 1e-9L);  // count 990
    const uint32_t v = ReferenceMandelbrotValue<2>(late, 65535);
    ASSERT_GT(v, 600u);
    for (int32_t m : {511, 512, 513, int32_t(v) - 1, int32_t(v), int32_t(v) + 1, 65535}) {
        const std::vector<TComplex> points{late, kMid, late, kStepOne, late};
        const std::vector<uint32_t> lanes = TwoLanes(0, {}, points, m);
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(lanes[i], ReferenceMandelbrotValue<2>(points[i], m)) << "limit " << m << " point " << i;
    }
}

TEST(TwoLanes, RandomPointsInEveryKindAndARandomLimit)
{
    // Points in a random order mix long and short pixels, so the lanes drift
    // apart and refill at every offset against each other.
    std::mt19937_64 random(20261216);
    auto uniform = [&](long double lo, long double hi) {
        return lo + (hi - lo) * static_cast<long double>(random() >> 11) / 9007199254740992.0L;
    };
    for (int kind = 0; kind < 6; ++kind) {
        const bool julia = kind >= 3;
        const TComplex c = julia ? MakeComplex(uniform(-0.8L, 0.4L), uniform(-0.7L, 0.7L)) : TComplex{};
        const int32_t m = std::vector<int32_t>{50, 513, 600, 2000}[random() % 4];
        std::vector<TComplex> points;
        for (int i = 0; i < (julia ? 400 : 4000); ++i)
            points.push_back(MakeComplex(uniform(-2.0L, 1.0L), uniform(-1.3L, 1.3L)));
        const std::vector<uint32_t> lanes = TwoLanes(kind, c, points, m);
        int differ = 0;
        for (size_t i = 0; i < points.size(); ++i) differ += lanes[i] != Reference(kind, c, points[i], m);
        EXPECT_EQ(differ, 0) << "kind " << kind << " limit " << m;
    }
}

TEST(TwoLanes, ASourceThatStopsEndsTheRunAtOnce)
{
    struct Stopping : escape_detail::TPointListSource {
        int done = 0;
        bool Done(int l, uint32_t value)
        {
            TPointListSource::Done(l, value);
            return ++done < 2;
        }
    };
    const std::vector<TComplex> points(9, kMid);
    std::vector<uint32_t> values(points.size(), 7);
    Stopping source{{points.data(), values.data(), points.size()}};
    escape_detail::TwoLaneValues<2, false>(source, {}, 519);
    EXPECT_EQ(source.done, 2);
    EXPECT_EQ(source.next, 3u);  // two lanes were filled, one refilled, then no more
}

INSTANTIATE_TEST_SUITE_P(Views, ShortcutViews, ::testing::ValuesIn(kViews),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.what); });

TEST(Shortcuts, PointsPushedTowardsTheCardioidAndBulbEdges)
{
    // Multipliers from well inside to just outside the margin, and past the
    // boundary, around the whole cardioid and bulb, with the largest limit.
    const long double radii[] = {0.5L, 0.98L, 0.9899L, 0.99L, 0.9901L, 0.999L, 0.99999L, 1.0L, 1.00001L};
    int checked = 0;
    for (long double r : radii)
        for (int k = 0; k < 24; ++k) {
            const long double t = 2 * 3.14159265358979323846L * k / 24 + 0.05L;
            const long double lr = r * std::cos(t), li = r * std::sin(t);
            // c = l/2 - l^2/4 on the cardioid's multiplier circle, and
            // c = -1 + l/4 on the bulb's.
            const TComplex cardioid = MakeComplex(lr / 2 - (lr * lr - li * li) / 4, li / 2 - (2 * lr * li) / 4);
            const TComplex bulb = MakeComplex(-1 + lr / 4, li / 4);
            for (TComplex c : {cardioid, bulb}) {
                EXPECT_EQ(MandelbrotValue<2>(c, 65535), ReferenceMandelbrotValue<2>(c, 65535))
                    << double(c.Re) << " " << double(c.Im) << " r " << double(r);
                ++checked;
            }
        }
    EXPECT_EQ(checked, 9 * 24 * 2);
    // The shortcut takes the inner points only.
    EXPECT_TRUE(escape_detail::InsideCardioidOrBulb(MakeComplex(0, 0)));
    EXPECT_TRUE(escape_detail::InsideCardioidOrBulb(MakeComplex(-1, 0)));
    EXPECT_FALSE(escape_detail::InsideCardioidOrBulb(MakeComplex(0.25L, 0)));
    EXPECT_FALSE(escape_detail::InsideCardioidOrBulb(MakeComplex(-0.75L, 0)));
}

TEST(Shortcuts, RealConstantTrapIsExactWhereItFiresAndCheap)
{
    // The interior of the real Julia set of -0.85: the trap must give the
    // loop's 0, and it must fire long before the denormals.
    const TComplex c = MakeComplex(-0.85L, 0);
    for (TComplex z :
         {MakeComplex(0.1L, 0.2L), MakeComplex(-0.3L, -0.05L), MakeComplex(0.0L, 0.4L), MakeComplex(0.5L, 0)}) {
        EXPECT_EQ(JuliaValue<2>(z, c), 0u);
        EXPECT_EQ(ReferenceJuliaValue<2>(z, c), 0u);
    }
    // Escaping points nearby keep their counts.
    for (TComplex z : {MakeComplex(1.3L, 0.2L), MakeComplex(-0.2L, 0.9L), MakeComplex(0.9L, 0.5L)})
        EXPECT_EQ(JuliaValue<2>(z, c), ReferenceJuliaValue<2>(z, c));
}

TEST(Shortcuts, TheLimitsStayExact)
{
    // 0.26 escapes at count 29; limits around it, and a limit of 0.
    for (int32_t m : {0, 27, 28, 29, 30, 511, 512, 513, 2047, 2048, 2049})
        EXPECT_EQ(MandelbrotValue<2>(MakeComplex(0.26L, 0), m), ReferenceMandelbrotValue<2>(MakeComplex(0.26L, 0), m))
            << m;
    // A point that escapes after the eager steps, close to a block's edge.
    const TComplex late = MakeComplex(0.2501L, 0);
    const uint32_t v = ReferenceMandelbrotValue<2>(late, 65535);
    EXPECT_GT(v, 64u);
    for (int32_t m : {int32_t(v) - 1, int32_t(v), int32_t(v) + 1, 65535})
        EXPECT_EQ(MandelbrotValue<2>(late, m), ReferenceMandelbrotValue<2>(late, m)) << m;
}
