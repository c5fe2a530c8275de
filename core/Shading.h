#pragma once
// Shading the colours of samples by their distance estimates (TShading):
// in linear light, each colour times a brightness from the slope's facing
// of the light and the glow's darkening. The light's vector is made once
// per picture; the same operations in the same order everywhere. Qt-free.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "core/ColorLevel.h"
#include "core/LinearLight.h"

class TShadingLight {
public:
    explicit TShadingLight(const TShading& s) : FShading(s)
    {
        const double pi = 3.14159265358979323846;
        const double a = s.Angle * pi / 180.0, e = std::clamp(s.Elevation, 0.0, 90.0) * pi / 180.0;
        FLx = std::cos(e) * std::cos(a);
        FLy = std::cos(e) * std::sin(a);
        FLz = std::sin(e);
    }

    // The brightness of a sample whose directed estimate is (x, y) pixels;
    // 1 for a sample without one (inside, or not escaped).
    double Brightness(double x, double y) const
    {
        const double de = std::hypot(x, y);
        if (!(de > 0.0) || !std::isfinite(de)) return 1.0;
        double b = 1.0;
        if (FShading.Slopes) {
            // The surface rises towards the set: its normal leans away from
            // the estimate's direction, 45 degrees off the vertical.
            const double nx = -x / de, ny = -y / de;
            // Brighter facing the light, darker facing away; the mean over
            // all directions leaves the colour as it was.
            const double facing = (nx * FLx + ny * FLy + FLz) / std::sqrt(2.0);
            b = 1.0 + std::clamp(FShading.Strength, 0.0, 1.0) * (facing - FLz / std::sqrt(2.0)) * 2.0;
        }
        if (FShading.Glow)
            b *= 1.0 - std::clamp(FShading.GlowStrength, 0.0, 1.0) * std::exp(-de / std::max(FShading.GlowWidth, 1e-3));
        return std::clamp(b, 0.0, 2.0);
    }

    // Shades `count` colours (0xAARRGGBB) in place by their estimates (x, y
    // pairs), which a calculation may still be writing (relaxed loads).
    void Shade(uint32_t* colours, const float* directed, int64_t count) const
    {
        const auto load = [directed](int64_t k) {
            return std::atomic_ref<float>(const_cast<float&>(directed[k])).load(std::memory_order_relaxed);
        };
        for (int64_t i = 0; i < count; ++i) {
            const double b = Brightness(load(2 * i), load(2 * i + 1));
            if (b == 1.0) continue;
            const uint32_t c = colours[i];
            auto channel = [&](int shift) {
                const double linear = std::min(65535.0, double(kLinearOfSrgb[(c >> shift) & 0xFF]) * b);
                return linear_detail::SrgbOfLinear(uint32_t(linear + 0.5)) << shift;
            };
            colours[i] = (c & 0xFF000000u) | channel(16) | channel(8) | channel(0);
        }
    }

private:
    TShading FShading;
    double FLx = 0.0, FLy = 0.0, FLz = 1.0;
};
