#pragma once
// The escape-time pixel steps of the six fractal kinds, templated on the power.
// A stored value is the escape count, or 0 for a point that never escaped
// within the limit (and for one that escaped at the first step).

#include <cstdint>

#include "complex/ComplexType.h"

// z^n formed as z*(z*z) and z*(z*(z*z)), never by squaring z^2.
template <int Power>
inline TComplex PowerOf(TComplex z)
{
    static_assert(Power >= 2 && Power <= 4, "powers 2 to 4");
    TComplex w = CMul(z, z);
    if constexpr (Power >= 3) w = CMul(z, w);
    if constexpr (Power >= 4) w = CMul(z, w);
    return w;
}

inline constexpr int32_t kJuliaLimit = 65536;

// Mandelbrot: z starts at 0, at most maxIter + 1 iterations.
template <int Power>
inline uint32_t MandelbrotValue(TComplex c, int32_t maxIter)
{
    TComplex z = MakeComplex(0.0L, 0.0L);
    int32_t i = 0;
    while (i <= maxIter) {
        z = CAdd(PowerOf<Power>(z), c);
        if (CNorm(z) > 4.0L) return static_cast<uint32_t>(i);
        ++i;
    }
    return 0;
}

// Julia: z starts at the pixel's point, a fixed limit of 65536 iterations.
template <int Power>
inline uint32_t JuliaValue(TComplex z, TComplex c)
{
    int32_t i = 0;
    while (i < kJuliaLimit) {
        z = CAdd(PowerOf<Power>(z), c);
        if (CNorm(z) > 4.0L) return static_cast<uint32_t>(i);
        ++i;
    }
    return 0;
}
