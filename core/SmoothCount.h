#pragma once
// The smooth count of an escaped point, by the classic formula
//   s = N + 1 − log_P(ln|z_N| / ln 2),
// with the orbit followed on past the escape radius 2 to a large radius R:
// N is the first step with |z_N| > R (steps counted from z_1). s grows with
// the escape count and does not jump where the count does; taken at radius
// 2 the formula shows bands where |z|^P + c strays from |z|^P, at R they lie
// far below what a colour shows, and a larger R changes s no more. Deep and
// 80-bit pixels alike: past radius 2 the orbit no longer needs the view's
// digits. Qt-free, header only.

#include <cmath>
#include <cstdint>

#include "core/ComplexType.h"
#include "core/EscapeTime.h"

// R = 2^20: about five more steps for z² + c, and |z|^4 stays far inside
// the 80-bit range.
inline constexpr long double kSmoothRadius = 1048576.0L;

// What the smooth count adds to a pixel's escape count n (s − n): z is the
// first iterate past radius 2 (z_(n+1)), c the pixel's point (Mandelbrot)
// or the constant (Julia). Positive and a few at most: 0.7 to 5.7 over the
// home view of z² + c.
template <int Power>
inline long double SmoothExtra(TComplex z, TComplex c)
{
    // Past radius 2 the orbit needs no more than doubles, and the result
    // goes into a float: double steps and logarithms, several times cheaper
    // than the 80-bit ones.
    constexpr double r2 = double(kSmoothRadius) * double(kSmoothRadius);
    double zr = static_cast<double>(z.Re), zi = static_cast<double>(z.Im);
    const double cr = static_cast<double>(c.Re), ci = static_cast<double>(c.Im);
    int32_t steps = 0;
    // At most a few dozen steps: |z| > 2 at least squares its excess each step.
    double norm = zr * zr + zi * zi;
    while (norm <= r2 && steps < 64) {
        double pr = zr, pi = zi;  // z^Power, as z * (z * z) ...
        for (int k = 1; k < Power; ++k) {
            const double t = zr * pr - zi * pi;
            pi = zr * pi + zi * pr;
            pr = t;
        }
        zr = pr + cr;
        zi = pi + ci;
        norm = zr * zr + zi * zi;
        ++steps;
    }
    const double ratio = 0.5 * std::log(norm) / std::log(2.0);
    if (!(ratio > 1.0)) return 0.0L;  // an orbit that never left radius 2
    // N = n + 1 + steps.
    return static_cast<long double>(steps + 2.0 - std::log(ratio) / std::log(double(Power)));
}

// The first iterate past radius 2 of a pixel whose count (> 0) is `count`,
// iterated again from its start: for the few pixels the lanes do not
// follow. The steps are those of the escape-time loop, so z is the same.
template <int Power>
inline TComplex EscapingIterate(TComplex start, TComplex c, uint32_t count)
{
    TComplex z = start;
    for (uint32_t i = 0; i <= count; ++i) z = CAdd(PowerOf<Power>(z), c);
    return z;
}
