#pragma once
// A proof that an orbit of z <- z^P + c never escapes, for an orbit caught
// by an attracting cycle. A repeat or a small derivative alone proves
// nothing (a passage near 0 shrinks the derivative without any cycle); a
// disc D about a point z of the orbit that `period` steps of the map take
// into itself does: every later point lies in one of the discs that enclose
// the images of D, and if each of those lies inside |w| < 2, no point of
// the orbit ever escapes, at any limit.
//
// Each step's enclosure holds both the exact image of every point of the
// disc and the image the 80-bit step (CAdd(PowerOf<P>(x), c)) computes, so
// the proof holds for the rounded orbit the escape-time loops follow as
// much as for the true one. Qt-free, header only.

#include <cmath>
#include <utility>

#include "core/ComplexType.h"
#include "core/EscapeTime.h"

// A closed disc of the plane.
struct TDisc {
    TComplex Centre;
    long double Radius;
};

namespace interior_detail {

// Bounds above: a relative margin far beyond the few units in the last
// place that each operation below can be off by.
inline long double Up(long double x) { return x * (1.0L + 0x1p-56L); }

// |z|, at least: the larger part times sqrt(1 + q^2), q the smaller's
// share of it, so that no square under- or overflows at any depth (a
// share too small to square adds less than the margin). Kept off the C
// library's hypot, several times slower, which the proofs call at every step.
inline long double AbsAtLeast(TComplex z)
{
    long double m = std::fabs(z.Re), n = std::fabs(z.Im);
    if (m < n) std::swap(m, n);
    if (!(m > 0.0L)) return m;  // 0, or not a number
    const long double q = n / m;
    return Up(m * std::sqrt(1.0L + q * q));
}

// (m + r)^P - m^P as the sum of its positive binomial terms (no
// cancellation), bounded above.
template <int P>
long double GrowthBound(long double m, long double r)
{
    long double sum = 0.0L;
    if constexpr (P == 2) sum = 2.0L * m * r + r * r;
    if constexpr (P == 3) sum = 3.0L * m * m * r + 3.0L * m * r * r + r * r * r;
    if constexpr (P == 4) sum = 4.0L * m * m * m * r + 6.0L * m * m * r * r + 4.0L * m * r * r * r + r * r * r * r;
    return Up(Up(sum));
}

// How far the 80-bit step can land from the exact one at a point of
// modulus at most m: P - 1 complex products and one sum, each off by a few
// units in the last place of what it forms (and by the smallest number
// where a product falls below the normal range).
template <int P>
long double RoundingBound(long double m, TComplex c)
{
    long double power = 1.0L;
    for (int i = 0; i < P; ++i) power *= m;
    return Up((power * 8.0L * P + std::fabs(c.Re) + std::fabs(c.Im)) * 0x1p-62L + 0x1p-16000L);
}

}  // namespace interior_detail

// A disc that holds z^P + c, exact or as the 80-bit step forms it, for
// every z in `d`.
template <int P>
TDisc StepDisc(const TDisc& d, TComplex c)
{
    using namespace interior_detail;
    const long double m = AbsAtLeast(d.Centre);
    const TComplex centre = CAdd(PowerOf<P>(d.Centre), c);
    // The computed centre's own rounding, and that of any point's step.
    const long double radius =
        GrowthBound<P>(m, d.Radius) + RoundingBound<P>(m, c) + RoundingBound<P>(Up(m + d.Radius), c);
    return TDisc{centre, Up(radius)};
}

// Whether the disc of `radius` about z goes into itself in `period` steps
// with every disc on the way inside |w| < 2: then the orbit from z never
// escapes. A radius or a centre that is not finite proves nothing.
template <int P>
bool DiscMapsIntoItself(TComplex z, TComplex c, int period, long double radius)
{
    using namespace interior_detail;
    constexpr long double kInside = 2.0L - 0x1p-32L;
    if (!(radius > 0.0L) || !std::isfinite(radius) || period < 1) return false;
    TDisc d{z, radius};
    for (int k = 0; k < period; ++k) {
        if (!(AbsAtLeast(d.Centre) + d.Radius < kInside)) return false;
        d = StepDisc<P>(d, c);
        if (!std::isfinite(d.Radius)) return false;
    }
    const long double apart = Up(AbsAtLeast(CSub(d.Centre, z)) + (AbsAtLeast(d.Centre) + AbsAtLeast(z)) * 0x1p-62L);
    return Up(apart + d.Radius) <= radius;
}

// Tries the proof for a cycle of `period` through the orbit point z, on
// discs sized from how far the orbit comes back: a cycle attracts its
// neighbourhood, so a disc a few times that return distance goes into
// itself, while no disc does where there is no attracting cycle.
template <int P>
bool ProvenInside(TComplex z, TComplex c, int period)
{
    TComplex w = z;
    for (int k = 0; k < period; ++k) w = CAdd(PowerOf<P>(w), c);
    const long double floor = (std::fabs(z.Re) + std::fabs(z.Im) + 1.0L) * 0x1p-56L;
    const long double back = std::hypot(w.Re - z.Re, w.Im - z.Im);
    for (long double r = 2.0L * std::fmax(back, floor); r < 0.25L; r *= 4.0L)
        if (DiscMapsIntoItself<P>(z, c, period, r)) return true;
    return false;
}
