#pragma once
// The escape-time pixel steps of the six fractal kinds, templated on the power.
// A stored value is the escape count, or 0 for a point that never escaped
// within the limit (and for one that escaped at the first step).
//
// The Reference* functions are the steps exactly as written, with no
// shortcut. The fast functions below give the same value for every point,
// bit for bit; they only stop early where the outcome is already certain.

#include <cmath>
#include <cstdint>

#include "core/ComplexType.h"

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

// The step's derivative P z^(P-1), formed as P times z, P - 1 times over.
template <int Power>
inline TComplex PowerGrowth(TComplex z)
{
    TComplex grow{static_cast<long double>(Power), 0.0L};
    for (int k = 1; k < Power; ++k) grow = CMul(grow, z);
    return grow;
}

inline constexpr int32_t kJuliaLimit = 65536;

// Mandelbrot: z starts at 0, at most maxIter + 1 iterations.
template <int Power>
inline uint32_t ReferenceMandelbrotValue(TComplex c, int32_t maxIter)
{
    TComplex z = MakeComplex(0.0L, 0.0L);
    int32_t i = 0;
    bool escaped = false;
    while (i <= maxIter && !escaped) {
        z = CAdd(PowerOf<Power>(z), c);
        if (CNorm(z) > 4.0L) escaped = true;
        else ++i;
    }
    return escaped ? static_cast<uint32_t>(i) : 0;
}

// Julia: z starts at the pixel's point, a fixed limit of 65536 iterations.
template <int Power>
inline uint32_t ReferenceJuliaValue(TComplex z, TComplex c)
{
    int32_t i = 0;
    bool escaped = false;
    while (i < kJuliaLimit && !escaped) {
        z = CAdd(PowerOf<Power>(z), c);
        if (CNorm(z) > 4.0L) escaped = true;
        else ++i;
    }
    return escaped ? static_cast<uint32_t>(i) : 0;
}

namespace escape_detail {

// Iterations between two looks for a repeat: the look costs next to nothing
// at this spacing, and a cycle of period p is still found after about
// kBlock * p iterations past its start.
inline constexpr int32_t kBlock = 64;
// Steps at the start that look for a repeat after every step.
inline constexpr int32_t kEagerSteps = 512;

// The iterate with its squares re*re and im*im. CMul(z, z) forms exactly
// these two products for its real part and CNorm forms them for the escape
// test, so carrying them from the test of one step into the next saves two
// multiplications per step and changes no bit. (re*im == im*re exactly.)
struct TIterate {
    long double re, im, rr, ii;
};

inline TIterate MakeIterate(TComplex z) { return TIterate{z.Re, z.Im, z.Re * z.Re, z.Im * z.Im}; }

// One step z <- z^n + c, the same operations in the same order as
// CAdd(PowerOf<Power>(z), c). With Trace it also records whether every real
// part formed by a subtraction came out equal to its first operand, that is
// whether the imaginary parts were too small to change it.
template <int Power, bool Trace>
inline void Advance(TIterate& z, long double cr, long double ci, bool& imagNegligible)
{
    long double re = z.rr - z.ii;
    if constexpr (Trace) imagNegligible &= (re == z.rr);
    const long double p = z.re * z.im;
    long double im = p + p;
    for (int k = 2; k < Power; ++k) {
        const long double a = z.re * re;
        const long double nre = a - z.im * im;
        if constexpr (Trace) imagNegligible &= (nre == a);
        im = (z.re * im) + (z.im * re);
        re = nre;
    }
    z.re = re + cr;
    z.im = im + ci;
    z.rr = z.re * z.re;
    z.ii = z.im * z.im;
}

// The iteration with two exact ways out besides escaping.
//
// 1. An exact repeat. The step is a fixed function of the 80-bit iterate, so
//    once an iterate equals (==) an earlier one the orbit is periodic and
//    visits no value it has not visited already: it never escapes. The
//    iterate is saved at block boundaries whose count doubles (Brent), so any
//    cycle is found within a few of its own lengths of blocks. (== also
//    equates +0 and -0; a zero's sign never changes a later magnitude, since
//    a product with a zero is a zero and a sum with a non-zero ignores it.)
//
// 2. The real-constant trap (RealTrap, for c.Im == 0 only). Between the saved
//    iterate s and the current one t, suppose every real part formed by a
//    subtraction equalled its first operand (the imaginary terms were too
//    small to change it), Re z_t == Re z_s, and |Im z_t| <= |Im z_s|.
//    Then the real parts ran through a cycle of the real map on their own.
//    Each imaginary part is a sum of products of the same real parts with
//    the previous imaginary part, all of one sign, so |Im| after a step is a
//    monotone (rounding is monotone) function of |Im| before it. Starting the
//    cycle again from a smaller or equal |Im|, every |Im| in it is smaller or
//    equal to the one at the same place in the cycle before, every
//    subtracted term is smaller, so the subtractions still leave their first
//    operand unchanged, the real parts repeat exactly once more, and
//    |z|^2 = Re^2 + Im^2 is no larger than before, so no iterate escapes. By
//    induction this holds for ever: the point stores 0. This catches the
//    interior of real Julia sets long before the imaginary part has decayed
//    through the denormals to an exact repeat.
template <bool RealTrap>
inline bool Repeats(const TIterate& z, TComplex saved, bool negligible)
{
    if (z.re != saved.Re) return false;
    if (z.im == saved.Im) return true;
    if constexpr (RealTrap) return negligible && std::fabs(z.im) <= std::fabs(saved.Im);
    return false;
}

template <int Power, bool RealTrap>
inline uint32_t Iterate(TComplex start, TComplex c, int32_t last)
{
    const long double cr = c.Re, ci = c.Im;
    TIterate z = MakeIterate(start);
    int32_t i = 0;
    TComplex saved = start;
    bool negligible = true;
    // Early on, most cycles are short and the limit may be near: look after
    // every step, saving the iterate at steps 1, 2, 4, 8, ... (Brent).
    const int32_t eagerEnd = last + 1 < kEagerSteps ? last + 1 : kEagerSteps;
    int32_t saveAt = 1;
    for (; i < eagerEnd; ++i) {
        Advance<Power, RealTrap>(z, cr, ci, negligible);
        if (z.rr + z.ii > 4.0L) return static_cast<uint32_t>(i);
        if (Repeats<RealTrap>(z, saved, negligible)) return 0;
        if (i + 1 == saveAt) {
            saved = TComplex{z.re, z.im};
            negligible = true;
            saveAt *= 2;
        }
    }
    // Later, look once a block, saving at block counts that double.
    int32_t blocks = 0;
    int32_t saveAtBlocks = 1;
    for (;;) {
        if (i > last) return 0;
        const int32_t end = (last - i >= kBlock) ? i + kBlock : last + 1;
        for (; i < end; ++i) {
            Advance<Power, RealTrap>(z, cr, ci, negligible);
            if (z.rr + z.ii > 4.0L) return static_cast<uint32_t>(i);
        }
        if (Repeats<RealTrap>(z, saved, negligible)) return 0;
        if (++blocks == saveAtBlocks) {
            saved = TComplex{z.re, z.im};
            negligible = true;
            blocks = 0;
            saveAtBlocks *= 2;
        }
    }
}

// Points well inside the main cardioid or the period-2 bulb of z^2 + c.
//
// The cardioid is the set of c = l/2 - l^2/4 with |l| < 1, l being the
// multiplier of the attracting fixed point; the bulb is |4(c + 1)| < 1,
// the multiplier of the attracting 2-cycle. Only multipliers up to 0.99 in
// modulus are taken, a margin of 1e-2 where the test itself is off by about
// 1e-18. For such c the orbit of 0 is drawn into a cycle that contracts by at
// least 1 - 0.99 per turn, while each rounded step moves an iterate by less
// than 2^-62 (the iterates stay below 2 in modulus). Errors that small are
// damped long before they could add up to the distance, of order 1e-2 and
// more, that separates the orbit from the points that escape, so the rounded
// orbit never escapes either: the straightforward loop stores 0. The tests
// compare both on points pushed out to the margin.
inline bool InsideCardioidOrBulb(TComplex c)
{
    const long double bx = c.Re + 1.0L;
    if (16.0L * (bx * bx + c.Im * c.Im) <= 0.9801L) return true;
    // The cardioid lies within -0.75..0.25 by -0.65..0.65: skip the root outside.
    if (c.Re < -0.76L || c.Re > 0.26L || c.Im < -0.66L || c.Im > 0.66L) return false;
    // l = 1 - s with s the principal root of w = 1 - 4c, so
    // |l|^2 = 1 - 2 Re s + |w|, Re s = sqrt((|w| + Re w) / 2).
    const long double a = 1.0L - 4.0L * c.Re;
    const long double b = 4.0L * c.Im;
    const long double r = std::sqrt(a * a + b * b);
    const long double l2 = 1.0L - 2.0L * std::sqrt((r + a) * 0.5L) + r;
    return l2 <= 0.9801L;
}

}  // namespace escape_detail

template <int Power>
inline uint32_t MandelbrotValue(TComplex c, int32_t maxIter)
{
    if constexpr (Power == 2) {
        if (maxIter >= 0 && escape_detail::InsideCardioidOrBulb(c)) return 0;
    }
    if (c.Im == 0.0L) return escape_detail::Iterate<Power, true>(MakeComplex(0.0L, 0.0L), c, maxIter);
    return escape_detail::Iterate<Power, false>(MakeComplex(0.0L, 0.0L), c, maxIter);
}

template <int Power>
inline uint32_t JuliaValue(TComplex z, TComplex c)
{
    if (c.Im == 0.0L) return escape_detail::Iterate<Power, true>(z, c, kJuliaLimit - 1);
    return escape_detail::Iterate<Power, false>(z, c, kJuliaLimit - 1);
}
