#pragma once
// The proof behind the interior watch (deep/InteriorWatch.h): a disc about
// a cycle's point carried through its period as a ball of differences from
// the reference, every rounding counted. Qt-free.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/ComplexType.h"
#include "core/InteriorProof.h"
#include "deep/Bla.h"
#include "deep/DifferenceStep.h"
#include "deep/InteriorWatch.h"
#include "deep/PixelOrbits.h"
#include "deep/ReferenceOrbit.h"

namespace interior_detail {
// The 80-bit unit, and a bound of the stored reference's rounding (to 80
// bits, with the orbit's own drift counted twice over).
inline constexpr long double kUnit = 0x1p-64L;
inline long double ReferenceError(TComplex Z) { return AbsAtLeast(Z) * 0x1p-62L + 0x1p-16000L; }

// The rounding of (Z + a)^P - Z^P + dc as Difference forms it: a few
// units of the largest magnitude any of its operations forms.
template <int P>
long double DifferenceRounding(long double z, long double a, long double dc)
{
    long double power = 1.0L;
    for (int i = 1; i < P; ++i) power *= z + a;
    return Up((a * P * power + dc) * 16.0L * P * kUnit + 0x1p-16000L);
}

// How far (Z + a)^P - Z^P moves when Z moves by e: at most
// e |a| P (P-1) (|Z| + |a| + e + 1)^(P-2).
template <int P>
long double ReferenceShift(long double z, long double a, long double e)
{
    long double power = 1.0L;
    for (int i = 2; i < P; ++i) power *= z + a + e + 1.0L;
    return Up(e * a * P * (P - 1) * power);
}
}  // namespace interior_detail

// Whether the disc of `radius` about z = Z_m + d goes into itself in
// `period` steps of the pixel's map with every ball on the way inside
// |z| < 2: then it holds an attracting cycle of the map. The balls follow the
// loops' steps (plain, merged where the whole ball is within a merged
// step's radius, rebased as the loops rebase).
template <int P, bool Julia>
bool InteriorBallReturns(const TJuliaOrbits& o, TComplex dc, TComplex d, int64_t m, bool onCritical, int64_t period,
                         long double radius)
{
    using namespace interior_detail;
    constexpr long double kInside = 2.0L - 0x1p-32L;
    const TReferenceOrbit* ref = onCritical ? o.Critical : o.Reference;
    const TBlaTable* table = onCritical ? o.CriticalTable : o.Table;
    const auto toCritical = [&] {
        if (!Julia || onCritical) return;
        onCritical = true;
        ref = o.Critical;
        table = o.CriticalTable;
    };
    const long double dcAbs = Julia ? 0.0L : AbsAtLeast(dc);
    const TReferenceOrbit* startRef = ref;
    const int64_t startM = m;
    const TComplex startD = d;
    TComplex a = d;
    long double r = radius;
    // A rebase a <- Z_m + a: the sum's rounding and the reference's.
    const auto rebase = [&](TComplex Zm) {
        const long double err = Up((AbsAtLeast(Zm) + AbsAtLeast(a)) * 4.0L * kUnit + ReferenceError(Zm));
        a = CAdd(Zm, a);
        r = Up(r + err);
        m = 0;
        toCritical();
    };
    for (int64_t k = 0; k < period;) {
        if (m == ref->M()) rebase(ref->Z[size_t(m)]);
        const TComplex Zm = ref->Z[size_t(m)];
        const long double aAbs = AbsAtLeast(a);
        const TBlaStep* step = table && m > 0 ? table->Find(m, TComplex{Up(aAbs + r), 0.0L}, period - k) : nullptr;
        if (step) {
            // Every point of the ball is within the step's radius: the
            // linear map, off by at most the step's allowed error (counted
            // four times over) and its own rounding.
            const long double A = AbsAtLeast(step->A), B = Julia ? 0.0L : AbsAtLeast(step->B);
            const long double reach = Up(A * (aAbs + r) + B * dcAbs);
            if constexpr (Julia) a = CMul(step->A, a);
            else a = CAdd(CMul(step->A, a), CMul(step->B, dc));
            r = Up(A * r + reach * 4.0L * (0x1p-64L + 8.0L * kUnit) * static_cast<long double>(step->Length) +
                   reach * 16.0L * kUnit);
            m += step->Length;
            k += step->Length;
        } else {
            const long double e = ReferenceError(Zm);
            const long double z = AbsAtLeast(Zm);
            // The spread over the ball about the true reference, the move
            // from the stored reference to the true one, and the rounding.
            const long double spread = GrowthBound<P>(Up(AbsAtLeast(CAdd(Zm, a)) + e), r);
            const long double moved = ReferenceShift<P>(z, aAbs, e) + DifferenceRounding<P>(z, aAbs, dcAbs);
            if constexpr (Julia) a = perturbation_detail::Difference<P>(Zm, a);
            else a = CAdd(perturbation_detail::Difference<P>(Zm, a), dc);
            r = Up(spread + moved);
            ++m;
            ++k;
        }
        const TComplex Zn = ref->Z[size_t(m)];
        const TComplex z = CAdd(Zn, a);
        if (!(Up(AbsAtLeast(z) + r + ReferenceError(Zn)) < kInside) || !std::isfinite(r)) return false;
        if (CNorm(z) < CNorm(a)) rebase(Zn);
    }
    // The end ball inside the start disc, both about the true reference.
    TComplex apart;
    long double err;
    if (ref == startRef && m == startM) {
        apart = CSub(a, startD);
        err = 0.0L;
    } else {
        const TComplex Z0 = startRef->Z[size_t(startM)], Z1 = ref->Z[size_t(m)];
        apart = CAdd(CSub(Z1, Z0), CSub(a, startD));
        err = ReferenceError(Z0) + ReferenceError(Z1) + (AbsAtLeast(Z0) + AbsAtLeast(Z1)) * 4.0L * kUnit;
    }
    err += (AbsAtLeast(a) + AbsAtLeast(startD)) * 4.0L * kUnit;
    return Up(AbsAtLeast(apart) + err + r) <= radius;
}

// The centre alone through `period` steps, as the balls step, with the
// derivative of the period's map: where the point w = Z_m + d lands, as its
// distance F(w) - w, and F'(w). False when the orbit escapes on the way.
template <int P, bool Julia>
bool PeriodMap(const TJuliaOrbits& o, TComplex dc, TComplex d, int64_t m, bool onCritical, int64_t period,
               TComplex& moved, TComplex& derivative)
{
    const TReferenceOrbit* ref = onCritical ? o.Critical : o.Reference;
    const TBlaTable* table = onCritical ? o.CriticalTable : o.Table;
    const TReferenceOrbit* startRef = ref;
    const int64_t startM = m;
    TComplex a = d, D{1.0L, 0.0L};
    const auto rebase = [&] {
        a = CAdd(ref->Z[size_t(m)], a);
        m = 0;
        if (Julia && !onCritical) {
            onCritical = true;
            ref = o.Critical;
            table = o.CriticalTable;
        }
    };
    for (int64_t k = 0; k < period;) {
        if (m == ref->M()) rebase();
        const TComplex Zm = ref->Z[size_t(m)];
        const TBlaStep* step = table && m > 0 ? table->Find(m, a, period - k) : nullptr;
        if (step) {
            D = CMul(step->A, D);
            if constexpr (Julia) a = CMul(step->A, a);
            else a = CAdd(CMul(step->A, a), CMul(step->B, dc));
            m += step->Length;
            k += step->Length;
        } else {
            D = CMul(PowerGrowth<P>(CAdd(Zm, a)), D);
            if constexpr (Julia) a = perturbation_detail::Difference<P>(Zm, a);
            else a = CAdd(perturbation_detail::Difference<P>(Zm, a), dc);
            ++m;
            ++k;
        }
        const TComplex z = CAdd(ref->Z[size_t(m)], a);
        if (!(CNorm(z) < 4.0L) || !std::isfinite(CNorm(D))) return false;
        if (CNorm(z) < CNorm(a)) rebase();
    }
    moved = ref == startRef && m == startM ? CSub(a, d)
                                           : CAdd(CSub(ref->Z[size_t(m)], startRef->Z[size_t(startM)]), CSub(a, d));
    derivative = D;
    return true;
}

enum class TInteriorProof { Proven, Repelling, None };

// Tries the period from the pixel's landing z = Z_m + d. Newton's method
// on F(w) = w finds the cycle's point near z and its multiplier F'(w); a
// repelling one ends the try. Then a disc about that point is carried
// through the period; one that goes into itself holds an attracting cycle.
// Every attracting cycle attracts a critical point, and z^P + c has only
// 0: the orbit of 0, a Mandelbrot pixel's own, never escapes, however far
// it still is from the cycle, so a small disc about the cycle suffices. A
// Julia pixel starts elsewhere: its disc must hold its landing too (and
// never be smaller than what the pixel's own rounding could have moved it).
template <int P, bool Julia>
TInteriorProof ProvenInsideFrom(const TJuliaOrbits& o, TComplex dc, TComplex d, int64_t m, bool onCritical,
                                const TInteriorTry& t)
{
    const TReferenceOrbit* ref = onCritical ? o.Critical : o.Reference;
    const TComplex Zm = ref->Z[size_t(m)];
    const long double floor = (CHypot(Zm) + CHypot(d)) * 0x1p-48L;
    TComplex w = d, moved, lambda;
    // The disc about w: four times the distance the last map moved w,
    // through the cycle's contraction, and more than w's own rounding. A
    // Julia pixel's must also hold its landing.
    const auto radius = [&](long double residual) {
        const long double about =
            4.0L * residual / (1.0L - std::sqrt(CNorm(lambda))) + CHypot(CAdd(Zm, w)) * 0x1p-30L + floor;
        return std::max(about, Julia ? (CHypot(CSub(d, w)) + floor) * 1.25L : 0.0L);
    };
    bool found = false, tried = false;
    long double residual = 0.0L;
    for (int i = 0; i < 6 && !found; ++i) {
        if (!PeriodMap<P, Julia>(o, dc, w, m, onCritical, t.Period, moved, lambda)) return TInteriorProof::None;
        if (!(CNorm(lambda) < 1.0L)) return TInteriorProof::Repelling;
        // w <- w - (F(w) - w) / (F'(w) - 1)
        const TComplex denominator = CSub(lambda, TComplex{1.0L, 0.0L});
        const long double dn = CNorm(denominator);
        const TComplex step{(moved.Re * denominator.Re + moved.Im * denominator.Im) / dn,
                            (moved.Im * denominator.Re - moved.Re * denominator.Im) / dn};
        residual = CHypot(moved);
        w = CSub(w, step);
        const long double scale = CHypot(CAdd(Zm, w)) + floor;
        found = CHypot(step) <= scale * 0x1p-32L;
        // Near the cycle's point already: the ball (as long as one more map)
        // may hold now, which spares the maps that would only refine w.
        if (!found && !tried && CHypot(step) <= scale * 0x1p-8L) {
            tried = true;
            if (InteriorBallReturns<P, Julia>(o, dc, w, m, onCritical, t.Period, radius(residual)))
                return TInteriorProof::Proven;
        }
    }
    if (!found) return TInteriorProof::None;
    long double r = radius(residual);
    for (int k = 0; k < 3 && r <= 0x1p-4L; ++k, r *= 16.0L)
        if (InteriorBallReturns<P, Julia>(o, dc, w, m, onCritical, t.Period, r)) return TInteriorProof::Proven;
    return TInteriorProof::None;
}

// The watch's look at a landing z = Z_m + d at step n (|z|^2 = zn), and
// the try of the period it asks for: true when the pixel is proven inside.
// A repelling cycle's period is not tried again. Kept out of line: the
// loops that call it now and then keep their numbers in registers.
template <int P, bool Julia>
[[gnu::noinline]] bool WatchedInside(TInteriorWatch& watch, const TJuliaOrbits& o, TComplex dc, TComplex d, int64_t m,
                                     bool onCritical, int64_t n, TComplex z, long double zn)
{
    const TInteriorTry t = WatchLanding(watch, n, z, zn);
    if (t.Period == 0) return false;
    const TInteriorProof proof = ProvenInsideFrom<P, Julia>(o, dc, d, m, onCritical, t);
    if (proof == TInteriorProof::Repelling) watch.Repelled = t.Period;
    return proof == TInteriorProof::Proven;
}
