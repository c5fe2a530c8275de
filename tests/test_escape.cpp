#include <gtest/gtest.h>

#include "core/EscapeTime.h"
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
