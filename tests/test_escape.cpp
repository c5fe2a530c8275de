#include <gtest/gtest.h>

#include "core/EscapeTime.h"
#include "core/SmoothCount.h"
#include "core/View.h"

TEST(Mandelbrot, EscapeCountsOfTheWorkedExamples)
{
    struct Case {
        long double re, im;
        uint32_t expected;
    };
    const Case cases[] = {
        {0, 0, 0}, {-2, 0, 0}, {0, 1, 0},    {-1, 0, 0},     {0.25L, 0, 0},
        {1, 0, 2}, {2, 0, 1},  {0.5L, 0, 4}, {0.26L, 0, 29}, {3, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MandelbrotValue<2>(MakeComplex(c.re, c.im), 513), c.expected)
            << double(c.re) << "+" << double(c.im) << "i";
}

TEST(Mandelbrot, LargestValueIsTheLimit)
{
    // 0.26 escapes with value 29: with the limit at 29 it still does, at 28 not.
    EXPECT_EQ(MandelbrotValue<2>(MakeComplex(0.26L, 0), 29), 29u);
    EXPECT_EQ(MandelbrotValue<2>(MakeComplex(0.26L, 0), 28), 0u);
}

TEST(HigherPowers, DefaultViewPixels)
{
    const TView view{MakeComplex(-1.35L, -1.35L), MakeComplex(1.35L, -1.35L), MakeComplex(-1.35L, 1.35L)};
    const TViewDelta d = ViewDelta(view);
    auto at = [&](int x, int y) { return MapPixelInt(d, view.BottomLeft, 200, 200, x, y); };
    EXPECT_EQ(MandelbrotValue<3>(at(100, 100), 513), 0u);
    EXPECT_EQ(MandelbrotValue<3>(at(0, 100), 513), 1u);
    EXPECT_EQ(MandelbrotValue<3>(at(0, 0), 513), 1u);
    EXPECT_EQ(ComputeMaxIter(view, 200, 200), 513);
}

TEST(Julia, ZeroConstantOnTheDefaultView)
{
    const TView view{MakeComplex(-1.5L, -1.5L), MakeComplex(1.5L, -1.5L), MakeComplex(-1.5L, 1.5L)};
    const TViewDelta d = ViewDelta(view);
    const TComplex c = MakeComplex(0, 0);
    EXPECT_EQ(JuliaValue<2>(MapPixelInt(d, view.BottomLeft, 200, 200, 180, 100), c), 1u);
    EXPECT_EQ(JuliaValue<2>(MapPixelInt(d, view.BottomLeft, 200, 200, 195, 100), c), 0u);
    EXPECT_EQ(JuliaValue<2>(MapPixelInt(d, view.BottomLeft, 200, 200, 100, 100), c), 0u);
}

namespace {
// The escape count as stored and the iterate that left radius 2.
template <int Power>
uint32_t EscapeWith(TComplex c, TComplex& z)
{
    z = MakeComplex(0.0L, 0.0L);
    for (uint32_t i = 0; i < 100000; ++i) {
        z = CAdd(PowerOf<Power>(z), c);
        if (CNorm(z) > 4.0L) return i;
    }
    return 0;
}

// The smooth count by its definition, with a radius of 2^40.
template <int Power>
long double SmoothAtRadius2To40(TComplex c)
{
    const long double radius = 1099511627776.0L;
    TComplex z = MakeComplex(0.0L, 0.0L);
    int32_t n = 0;
    while (CNorm(z) <= radius * radius && n < 100000) {
        z = CAdd(PowerOf<Power>(z), c);
        ++n;
    }
    return n + 1.0L - std::log(0.5L * std::log(CNorm(z)) / std::log(2.0L)) / std::log((long double)Power);
}
}  // namespace

TEST(SmoothCount, ContinuousWhereTheCountStepsAndIndependentOfTheRadius)
{
    // Along the real axis outside the cardioid the count falls from 10 to 0
    // in steps; the smooth count slides through them.
    TComplex z;
    long double previous = 0.0L;
    uint32_t previousCount = 0;
    int steps = 0;
    for (int i = 0; i <= 4000; ++i) {
        const TComplex c = MakeComplex(0.3L + 1.7L * i / 4000, 0.0L);
        const uint32_t n = EscapeWith<2>(c, z);
        const long double s = n + SmoothExtra<2>(z, c);
        if (i > 0) {
            EXPECT_LT(std::fabs(s - previous), 0.1L) << double(c.Re);  // a count's step is 1
            steps += n != previousCount;
        }
        previous = s;
        previousCount = n;
    }
    EXPECT_GE(steps, 5);
    // The result does not depend on the large radius but through bands far
    // below a colour: the same counts at radius 2^40.
    const TComplex points[] = {MakeComplex(0.3L, 0.0L), MakeComplex(-0.75L, 0.2L), MakeComplex(-1.5L, 0.5L),
                               MakeComplex(0.26L, 0.001L), MakeComplex(-0.1L, 1.1L)};
    for (const TComplex c : points) {
        const uint32_t n = EscapeWith<2>(c, z);
        ASSERT_GT(n, 0u);
        EXPECT_NEAR(double(n + SmoothExtra<2>(z, c)), double(SmoothAtRadius2To40<2>(c)), 1e-9) << double(c.Re);
    }
    for (const TComplex c : {MakeComplex(0.8L, 0.6L), MakeComplex(-0.2L, 1.2L)}) {
        uint32_t n = EscapeWith<3>(c, z);
        ASSERT_GT(n, 0u);
        EXPECT_NEAR(double(n + SmoothExtra<3>(z, c)), double(SmoothAtRadius2To40<3>(c)), 1e-9);
        n = EscapeWith<4>(c, z);
        ASSERT_GT(n, 0u);
        EXPECT_NEAR(double(n + SmoothExtra<4>(z, c)), double(SmoothAtRadius2To40<4>(c)), 1e-9);
    }
}
