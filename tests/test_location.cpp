// Where a view is, as text: magnification and centre digits, exactly.
#include <gtest/gtest.h>

#include <cmath>

#include "deep/Location.h"

TEST(Location, MagnificationTexts)
{
    const struct {
        long double m;
        const char* text;
    } cases[] = {
        {1.0L, "1"},         {2.5L, "2.5"},      {0.5L, "0.5"},          {1.0L / 3, "0.333"},
        {125.0L, "125"},     {16.26L, "16.3"},   {1234.4L, "1234"},      {9999.4L, "9999"},
        {9999.6L, "10^4.0"}, {2e12L, "10^12.3"}, {1e4899L, "10^4899.0"}, {0.0L, "?"},
    };
    for (const auto& c : cases) EXPECT_EQ(MagnificationText(c.m), c.text) << double(c.m);
}

TEST(Location, DecimalsTellNeighboursApart)
{
    const struct {
        long double spacing;
        int decimals;
    } cases[] = {{2.7L / 200, 2}, {0.0101L, 2}, {0.0099L, 3}, {1.5L, 0}, {0.5L, 1}, {2e-300L, 300}, {3e-4901L, 4901}};
    for (const auto& c : cases) EXPECT_EQ(DecimalsApart(c.spacing), c.decimals) << double(c.spacing);
    // Whatever the spacing, its neighbours print differently.
    for (long double s : {0.0135L, 0.001L, 7.3e-9L, 1e-15L}) {
        const int d = DecimalsApart(s);
        EXPECT_NE(FixedText(0.3L, d), FixedText(0.3L + s, d)) << double(s);
    }
}

TEST(Location, PointsOfAnEightyBitZoomChain)
{
    // The home view, then two zooms of a 200-pixel window: widths 2.7,
    // 0.027 and 2.7e-7 around the seahorse valley.
    const struct {
        TView view;
        const char* centre;
    } cases[] = {
        {{{-2.2L, -1.35L}, {0.5L, -1.35L}, {-2.2L, 1.35L}}, "-0.85+0.00i"},
        {{{-0.7585L, 0.0865L}, {-0.7315L, 0.0865L}, {-0.7585L, 0.1135L}}, "-0.7450+0.1000i"},
        {{{-0.74364402L, 0.13182577L}, {-0.74364375L, 0.13182577L}, {-0.74364402L, 0.13182604L}},
         "-0.743643885+0.131825905i"},
    };
    for (const auto& c : cases) EXPECT_EQ(PointText(c.view, 200, 200, 100, 100), c.centre);
    // The corner pixel of the home view, and no "-0".
    EXPECT_EQ(PointText(cases[0].view, 200, 200, 0, 200), "-2.20-1.35i");
    EXPECT_EQ(FixedText(-1e-9L, 3), "0.000");
}

TEST(Location, DeepPointsKeepEveryDigitOfTheCentre)
{
    TDeepView view;
    std::string error;
    ASSERT_TRUE(DeepFromText("-0.75", "0.1", 1e-30L, view, error)) << error;
    // 100 pixels across: 1e-32 apart, 33 decimals.
    EXPECT_EQ(PointText(view, 100, 100, 50, 50),
              "-0.750000000000000000000000000000000+0.100000000000000000000000000000000i");
    EXPECT_EQ(PointText(view, 100, 100, 51, 49),
              "-0.749999999999999999999999999999990+0.100000000000000000000000000000010i");

    // 2e-4000 across: the centre has 4002 decimals and its last typed digit stays.
    std::string re = "-1.";
    re += std::string(3990, '0') + "1234567";
    ASSERT_TRUE(DeepFromText(re, "0", 2e-4000L, view, error)) << error;
    const std::string text = PointText(view, 100, 100, 50, 50);
    const size_t plus = text.find('+');
    ASSERT_NE(plus, std::string::npos);
    EXPECT_EQ(text.substr(0, plus), re + std::string(4002 - 3997, '0'));
}

TEST(Location, ViewsNarrowerThanTheSquareRootOfTheSmallestNumber)
{
    // Squares of widths below about 1e-2466 underflow the 80-bit range.
    TDeepView view;
    std::string error;
    ASSERT_TRUE(DeepFromText("-1.5", "0", 1e-3000L, view, error)) << error;
    EXPECT_EQ(ViewWidth(view.Offsets), 1e-3000L);
    EXPECT_GT(CentrePrecision(ViewWidth(view.Offsets)), 3000 * 10 / 3);
    // A zoom into a quarter of it still works (the square's corners lie 1.41
    // half-sides from its centre).
    TDeepView zoomed;
    const TSelection square{50.0L, 50.0L, 12.5L, 0.0L};
    ASSERT_TRUE(DeepSelectionView(view, 100, 100, square, zoomed, error)) << error;
    EXPECT_NEAR(double(ViewWidth(zoomed.Offsets) / 2.5e-3001L), 1.41 / std::sqrt(2.0), 1e-12);
}

// A view read back is the view that was written: the centre's precision
// follows from the width alone, so writing it again gives the same text,
// however often, after a zoom too, and at the narrowest width.
TEST(Location, AViewWrittenAndReadAgainKeepsItsTextByteForByte)
{
    struct Case {
        const char* Name;
        const char* Re;
        long double Width;
    };
    const std::string longRe = "-1.7" + std::string(5996, '3');  // 6000 characters
    for (const Case& c :
         {Case{"1e-300", "-0.74364388703715870475219150611477225", 1e-300L}, Case{"near 1e-4900", "0.2501", 3e-4899L},
          Case{"a typed centre of 6000 characters", longRe.c_str(), 1e-30L}}) {
        SCOPED_TRACE(c.Name);
        TDeepView view;
        std::string error;
        ASSERT_TRUE(DeepFromText(c.Re, "0.1", c.Width, view, error)) << error;
        // The zoom moves the centre by a sum that needs more bits than either part.
        TDeepView zoomed;
        ASSERT_TRUE(DeepSelectionView(view, 100, 100, TSelection{61.3L, 40.7L, 40.0L, 0.3L}, zoomed, error)) << error;
        for (const TDeepView* start : {&view, &zoomed}) {
            const std::string re = start->CentreRe.ToDecimal(), im = start->CentreIm.ToDecimal();
            EXPECT_LE(re.size(), kMaxCentreDigits);
            TDeepView again = *start;
            for (int cycle = 0; cycle < 30; ++cycle) {
                TDeepView read;
                ASSERT_TRUE(DeepCentreFromText(again.CentreRe.ToDecimal(), again.CentreIm.ToDecimal(), start->Offsets,
                                               read, error))
                    << error;
                again = std::move(read);
            }
            EXPECT_EQ(again.CentreRe.ToDecimal(), re);
            EXPECT_EQ(again.CentreIm.ToDecimal(), im);
            EXPECT_EQ(mpfr_cmp(again.CentreRe.Get(), start->CentreRe.Get()), 0);
        }
    }
}

// Centres beyond a million either way are refused wherever they come from.
TEST(Location, ACentreBeyondAMillionIsRefused)
{
    TDeepView view;
    std::string error;
    EXPECT_FALSE(DeepFromText("1000000.5", "0", 1e-30L, view, error));
    EXPECT_EQ(error, "中心の実部と虚部は -1e6 から 1e6 までにしてください");
    EXPECT_FALSE(DeepFromText("0", "-2e4933", 1e-30L, view, error));
    EXPECT_TRUE(DeepFromText("-1000000", "1000000", 1e-30L, view, error)) << error;
}

TEST(Location, LongCentresAreShortenedForThePanel)
{
    const std::string d24 = "0." + std::string(24, '7');
    const std::string head = "123456789012", middle(283, '5'), tail = "345678";
    const std::string deep = head + middle + tail;  // 301 decimals
    const struct {
        std::string point, shown;
    } cases[] = {
        {"-0.85+0.00i", "-0.85+0.00i"},
        {d24 + "-" + d24 + "i", d24 + "-" + d24 + "i"},  // 24 decimals: as they are
        {"-0." + std::string(25, '1') + "+1." + std::string(25, '2') + "i",
         "-0.111111111111…111111+1.222222222222…222222i（小数 25 桁）"},
        {"-1.2" + deep + "-0.3" + deep + "i", "-1.212345678901…345678-0.312345678901…345678i（小数 302 桁）"},
        {"0." + std::string(300, '0') + "+1." + std::string(300, '0') + "i",
         "0.000000000000…000000+1.000000000000…000000i（小数 300 桁）"},
        // Not a point text: left alone.
        {"?", "?"},
        {"", ""},
        {"12i", "12i"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortPointText(c.point), c.shown) << c.point;
}
