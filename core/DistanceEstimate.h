#pragma once
// The distance estimate of an escaped point: with z its first iterate past
// radius 2 and z' the derivative of z by the pixel's parameter c (a
// Mandelbrot set) or by its start z0 (a Julia set), both followed on to a
// large radius R as the smooth count is,
//   d = |z| ln|z| / |z'|,
// the ratio of the Green function to its gradient: the distance to the set
// within a small factor (Koebe: the true one lies between d/4 and d, for
// large R). Derivatives are kept in units of the pixel spacing h (z' times
// h), so d comes out in pixels and nothing overflows at any depth. Qt-free.

#include <cmath>

#include "core/ComplexType.h"
#include "core/EscapeTime.h"
#include "core/SmoothCount.h"

// One step of z <- z^P + c with its derivative, z' <- P z^(P-1) z' + hd,
// in doubles or in vectors of them: the same operations in the same order,
// so the same bits either way.
template <int Power, typename T>
[[gnu::always_inline]] inline void DerivativeStep(T& zr, T& zi, T& dr, T& di, const T cr, const T ci, const T hd)
{
    T gr = T{} + double(Power), gi{};  // P z^(P-1)
    for (int k = 1; k < Power; ++k) {
        const T t = gr * zr - gi * zi;
        gi = gr * zi + gi * zr;
        gr = t;
    }
    const T t = gr * dr - gi * di + hd;
    di = gr * di + gi * dr;
    dr = t;
    T pr = zr, pi = zi;  // z^P
    for (int k = 1; k < Power; ++k) {
        const T u = zr * pr - zi * pi;
        pi = zr * pi + zi * pr;
        pr = u;
    }
    zr = pr + cr;
    zi = pi + ci;
}

// The estimate in pixels with its direction, z ln|z| / z' (its modulus
// is the estimate; it points away from the set), from z (past radius 2) and
// its derivative times h; c the pixel's point (Mandelbrot) or the constant
// (Julia). 0 for an orbit that never left radius 2.
template <int Power>
inline TComplex DirectedDistance(TComplex z, TComplex derivative, TComplex c, long double h, bool julia)
{
    // Past radius 2 the orbit needs no more than doubles (several times
    // cheaper), and a few dozen steps at most: |z| > 2 at least squares its
    // excess each step. A derivative beyond their range takes 80 bits.
    const long double size = std::fabs(derivative.Re) + std::fabs(derivative.Im);
    if (size > 0x1p-900L && size < 0x1p900L) {
        constexpr double r2d = double(kSmoothRadius) * double(kSmoothRadius);
        double zr = double(z.Re), zi = double(z.Im), dr = double(derivative.Re), di = double(derivative.Im);
        const double cr = double(c.Re), ci = double(c.Im), hd = julia ? 0.0 : double(h);
        double norm = zr * zr + zi * zi;
        if (!(norm > 4.0)) return TComplex{0.0L, 0.0L};
        for (int steps = 0; norm <= r2d && steps < 64; ++steps) {
            DerivativeStep<Power>(zr, zi, dr, di, cr, ci, hd);
            norm = zr * zr + zi * zi;
        }
        const double length = std::hypot(dr, di);
        if (!(length > 0.0) || !std::isfinite(length)) return TComplex{0.0L, 0.0L};
        const double f = 0.5 * std::log(norm) / length, ur = dr / length, ui = di / length;
        return TComplex{(zr * ur + zi * ui) * f, (zi * ur - zr * ui) * f};
    }
    constexpr long double r2 = kSmoothRadius * kSmoothRadius;
    long double norm = CNorm(z);
    if (!(norm > 4.0L)) return TComplex{0.0L, 0.0L};
    for (int steps = 0; norm <= r2 && steps < 64; ++steps) {
        // P z^(P-1) z' (+ h), then z^P + c.
        derivative = CMul(PowerGrowth<Power>(z), derivative);
        if (!julia) derivative.Re += h;
        z = CAdd(PowerOf<Power>(z), c);
        norm = CNorm(z);
    }
    const long double length = CHypot(derivative);
    if (!(length > 0.0L) || !std::isfinite(length)) return TComplex{0.0L, 0.0L};
    // z ln|z| / z' = z conj(z') ln|z| / |z'|^2, scaled so that no square overflows.
    const TComplex unit{derivative.Re / length, derivative.Im / length};
    const long double f = 0.5L * std::log(norm) / length;
    return TComplex{(z.Re * unit.Re + z.Im * unit.Im) * f, (z.Im * unit.Re - z.Re * unit.Im) * f};
}

// The smallest pixel spacing whose orbits may be followed again in
// doubles: a rounding of z by 2^-53 moves it as a change of the pixel's
// point by about 2^-53 / |z'| would, far below a pixel (and the estimate's
// 1 %) while the spacing is this large.
constexpr long double kDoubleOrbitSpacing = 0x1p-30L;

// The same for a pixel of the 80-bit loop whose count (> 0) is `count`,
// iterated again from its start with its derivative: the steps are the
// loop's, so z is the same.
template <int Power>
inline TComplex EightyBitDirectedDistance(TComplex start, TComplex c, uint32_t count, long double h, bool julia)
{
    TComplex z = start, derivative{julia ? h : 0.0L, 0.0L};
    for (uint32_t i = 0; i <= count; ++i) {
        derivative = CMul(PowerGrowth<Power>(z), derivative);
        if (!julia) derivative.Re += h;
        z = CAdd(PowerOf<Power>(z), c);
    }
    return DirectedDistance<Power>(z, derivative, c, h, julia);
}
