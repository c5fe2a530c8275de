// Colours averaged in linear light: the sRGB curve's table, the way back to
// the nearest 8-bit value, and the mean of the samples.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/LinearLight.h"
#include "core/Shading.h"

namespace {
uint32_t Grey(uint32_t v) { return 0xFF000000u | (v << 16) | (v << 8) | v; }

uint32_t Mean(const std::vector<uint32_t>& samples, int n)
{
    uint32_t out = 0;
    AverageInLinearLight(samples.data(), n, n, 1, &out);
    return out;
}
}  // namespace

// The table is 65535 times the sRGB curve, rounded, and rises.
TEST(LinearLight, TheTableIsTheSrgbCurve)
{
    for (int v = 0; v < 256; ++v) {
        const double x = v / 255.0;
        const double linear = x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        EXPECT_NEAR(kLinearOfSrgb[size_t(v)], linear * 65535.0, 0.5 + 1e-6) << v;
        if (v > 0) EXPECT_GT(kLinearOfSrgb[size_t(v)], kLinearOfSrgb[size_t(v - 1)]) << v;
    }
    EXPECT_EQ(kLinearOfSrgb[0], 0);
    EXPECT_EQ(kLinearOfSrgb[128], 14146);
    EXPECT_EQ(kLinearOfSrgb[255], 65535);
}

// Samples of one colour give it back, whatever their number; black and
// white mix to the grey of half the light (188, not 128), a quarter white
// to 137; channels are averaged each on its own.
TEST(LinearLight, TheMeanOfTheSamplesIsTheMeanOfTheirLight)
{
    for (int n = 1; n <= 8; ++n)
        for (uint32_t v = 0; v < 256; ++v)
            ASSERT_EQ(Mean(std::vector<uint32_t>(size_t(n * n), Grey(v)), n), Grey(v)) << n << " " << v;
    EXPECT_EQ(Mean({Grey(0), Grey(255), Grey(255), Grey(0)}, 2), Grey(188));
    EXPECT_EQ(Mean({Grey(0), Grey(0), Grey(255), Grey(0)}, 2), Grey(137));
    EXPECT_EQ(Mean({0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu, 0xFFFF0000u}, 2), 0xFFBC00BCu);

    // A row of two pixels, each of 2 x 2 samples, rows `stride` apart.
    const uint32_t w = Grey(255), k = Grey(0);
    const std::vector<uint32_t> rows{w, w, k, k, 0, 0,  // stride 6: the last two are not read
                                     w, w, k, w, 0, 0};
    uint32_t out[2] = {};
    AverageInLinearLight(rows.data(), 6, 2, 2, out);
    EXPECT_EQ(out[0], Grey(255));
    EXPECT_EQ(out[1], Grey(137));
}

// The brightness a sample's estimate gives: facing the light brighter,
// away darker, across it as it was; the glow darkens near the set and
// leaves far pixels alone; a sample without an estimate keeps its colour.
TEST(LinearLight, ShadingFollowsTheLightAndTheDistance)
{
    TShading slopes;
    slopes.Slopes = true;
    slopes.Angle = 0.0;  // from the right
    slopes.Elevation = 45.0;
    slopes.Strength = 0.5;
    const TShadingLight light(slopes);
    // The set to the right of the pixel: the estimate points left, the
    // surface rises to the right and faces the light.
    const double facing = light.Brightness(-3.0, 0.0), away = light.Brightness(3.0, 0.0);
    EXPECT_NEAR(facing, 1.5, 1e-12);
    EXPECT_NEAR(away, 0.5, 1e-12);
    EXPECT_NEAR(light.Brightness(0.0, 2.0), 1.0, 1e-12);
    EXPECT_EQ(light.Brightness(0.0, 0.0), 1.0);

    TShading glow;
    glow.Glow = true;
    glow.GlowStrength = 0.5;
    glow.GlowWidth = 2.0;
    const TShadingLight halo(glow);
    EXPECT_NEAR(halo.Brightness(1e-9, 0.0), 0.5, 1e-9);
    EXPECT_NEAR(halo.Brightness(2.0, 0.0), 1.0 - 0.5 * std::exp(-1.0), 1e-12);
    EXPECT_NEAR(halo.Brightness(200.0, 0.0), 1.0, 1e-12);

    // In linear light: half the light of white is 188, a colour without an
    // estimate stays.
    uint32_t colours[2] = {Grey(255), Grey(200)};
    const float directed[4] = {3.0f, 0.0f, 0.0f, 0.0f};
    light.Shade(colours, directed, 2);
    EXPECT_EQ(colours[0], Grey(188));
    EXPECT_EQ(colours[1], Grey(200));
}
