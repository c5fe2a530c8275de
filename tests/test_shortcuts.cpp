// The fast pixel steps against the straightforward loop: identical values
// for every pixel of a table of views, and for points pushed towards the
// edges where the shortcuts stop applying.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fractal/EscapeTime.h"
#include "fractal/View.h"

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

uint32_t Reference(const ViewCase& v, TComplex p, int32_t m)
{
    switch (v.kind) {
    case 0: return ReferenceMandelbrotValue<2>(p, m);
    case 1: return ReferenceMandelbrotValue<3>(p, m);
    case 2: return ReferenceMandelbrotValue<4>(p, m);
    case 3: return ReferenceJuliaValue<2>(p, v.c);
    case 4: return ReferenceJuliaValue<3>(p, v.c);
    default: return ReferenceJuliaValue<4>(p, v.c);
    }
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
    int differ = 0;
    for (int y = 0; y < v.size; ++y)
        for (int x = 0; x < v.size; ++x) {
            const TComplex p = MapPixelInt(d, v.view.BottomLeft, v.size, v.size, x, y);
            if (Fast(v, p, m) != Reference(v, p, m)) ++differ;
        }
    EXPECT_EQ(differ, 0) << v.what;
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
