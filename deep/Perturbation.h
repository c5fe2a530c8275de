#pragma once
// One pixel of a deep view, followed as a small 80-bit difference from the
// reference orbit (perturbation), rebased to the start of the reference
// whenever the pixel's orbit comes closer to 0 than its difference, or the
// reference ends. The count is the one of the direct iteration: k − 1 for
// the first k in 1 .. limit + 1 with |z_k|^2 > 4, 0 when none.
//
// A Julia set's reference starts at the view's centre, not at 0, so a
// rebase cannot go back to its start: the pixel goes over to the critical
// orbit V (V_0 = 0, V_{k+1} = V_k^P + c) and stays on it, rebasing to V_0
// from then on. No term of the pixel's parameter is added (c is the same
// for every pixel); the difference starts at the pixel's offset from the
// reference's start. Qt-free.

#include <algorithm>
#include <cstdint>

#include "core/ComplexType.h"
#include "core/EscapeTime.h"
#include "deep/Bla.h"
#include "deep/DifferenceStep.h"
#include "deep/InteriorBall.h"
#include "deep/InteriorWatch.h"
#include "deep/PerturbedPixel.h"
#include "deep/PixelOrbits.h"
#include "deep/PreciseRun.h"
#include "deep/ReferenceOrbit.h"

namespace perturbation_detail {
// Whether z = Z_m + d has escaped, for a norm zn between kDoubtBelow and
// kDoubtAbove. With |Z_m|^2 - 4 = E known exactly, |z|^2 - 4 =
// E + 2 Re(conj(Z_m) d) + |d|^2 keeps every bit of a difference d far below
// a unit in the last place of Z.
inline bool EscapedInDoubt(const TReferenceOrbit& ref, int64_t m, TComplex Zm, TComplex d, long double zn)
{
    const long double* E = ref.NearTwoAt(m);
    if (!E) return zn > 4.0L;
    return *E + 2.0L * (Zm.Re * d.Re + Zm.Im * d.Im) + Norm(d) > 0.0L;
}
}  // namespace perturbation_detail

namespace perturbation_detail {
enum class TStop { Limit, Escaped, Doubt, Inside };

// The steps from `s` until the limit, an escape, or a norm so close to 4
// that 80 bits cannot decide. Kept apart from that rare decision so that
// its loop holds its numbers in registers, with no call in it. Julia sets
// add no dc and switch to the critical orbit at their first rebase.
//
// With Derivative, s.dd follows the steps too (`h` the pixel spacing): by
// the chain rule through each plain step, through a merged one as A dd + B h
// (its linear map's own derivative), unchanged by a rebase, which moves the
// difference and not the point.
template <int P, bool Julia, bool Derivative = false>
[[gnu::noinline]] TStop RunSteps(const TJuliaOrbits& orbits, TComplex dc, int64_t last, TPerturbedState& s,
                                 long double h = 0.0L)
{
    bool onCritical = Julia && s.OnCritical;
    const TReferenceOrbit& ref = onCritical ? *orbits.Critical : *orbits.Reference;
    const TComplex* Z = ref.Z.data();
    int64_t M = ref.M();
    const TBlaTable* bla = onCritical ? orbits.CriticalTable : orbits.Table;
    [[maybe_unused]] auto toCritical = [&] {
        if (onCritical) return;
        onCritical = true;
        Z = orbits.Critical->Z.data();
        M = orbits.Critical->M();
        bla = orbits.CriticalTable;
    };
    TComplex d = s.d, dd = s.dd;
    int64_t m = s.m, n = s.n, passes = s.passes;
    TInteriorWatch watch = s.Watch;
    double error = s.Error;
    int64_t errorAt = s.ErrorAt;
    TStop stop = TStop::Limit;
    while (n < last) {
        // At the reference's end the pixel goes on from its own z. Done
        // before the next step rather than after the last one, so that a
        // pixel stopped by the limit keeps its difference for a longer
        // reference to carry on with.
        if (m == M) {
            const TComplex sum = CAdd(Z[m], d);
            // The sum's error is a rounding of the larger part.
            error = RaisedError(error, n - errorAt, std::sqrt(double(std::max(Norm(Z[m]), Norm(d)) / Norm(sum))));
            errorAt = n;
            d = sum;
            m = 0;
            if constexpr (Julia) toCritical();
        }
        ++passes;
        const TBlaStep* step = bla && m > 0 ? bla->Find(m, d, last - n) : nullptr;
        if (step) {
            if constexpr (Derivative) {
                dd = CMul(step->A, dd);
                if constexpr (!Julia) dd = CAdd(dd, TComplex{step->B.Re * h, step->B.Im * h});
            }
            if constexpr (Julia) d = CMul(step->A, d);
            else d = CAdd(CMul(step->A, d), CMul(step->B, dc));
            m += step->Length;
            n += step->Length;
        } else {
            if constexpr (Derivative) {
                dd = CMul(PowerGrowth<P>(CAdd(Z[m], d)), dd);
                if constexpr (!Julia) dd.Re += h;
            }
            if constexpr (Julia) d = Difference<P>(Z[m], d);
            else d = CAdd(Difference<P>(Z[m], d), dc);
            ++m;
            ++n;
        }
        const TComplex z = CAdd(Z[m], d);
        const long double zn = Norm(z);
        if (zn > kDoubtBelow) {
            stop = zn >= kDoubtAbove ? TStop::Escaped : TStop::Doubt;
            break;
        }
        const long double dn = Norm(d);
        if (zn < dn) {
            // z is d's size or smaller: d's error grows by |d| / |z|.
            error = RaisedError(error, n - errorAt, std::sqrt(double(dn / zn)));
            errorAt = n;
            d = z;
            m = 0;
            if constexpr (Julia) toCritical();
        }
        if ((zn < watch.Below || n >= watch.At) &&
            WatchedInside<P, Julia>(watch, orbits, dc, d, m, onCritical, n, z, zn)) {
            stop = TStop::Inside;
            break;
        }
    }
    s.d = d;
    s.dd = dd;
    s.m = m;
    s.n = n;
    s.passes = passes;
    s.OnCritical = onCritical;
    s.Watch = watch;
    s.Error = error;
    s.ErrorAt = errorAt;
    return stop;
}

// The run from `s` to its end, the rare escapes in doubt decided here.
template <int P, bool Julia, bool Derivative = false>
TPerturbedEnd Continue(const TJuliaOrbits& orbits, TComplex dc, int64_t last, TPerturbedState& s, long double h = 0.0L);
}  // namespace perturbation_detail

template <int P, bool Julia, bool Derivative>
TPerturbedEnd perturbation_detail::Continue(const TJuliaOrbits& orbits, TComplex dc, int64_t last, TPerturbedState& s,
                                            long double h)
{
    // With more bits from the start, where the 80-bit run lost too many.
    auto precise = [&] {
        s.Precise = true;
        TPerturbedEnd end = PreciseRun<P, Julia, Derivative>(orbits, dc, last, h, s.passes);
        s.n = last;
        return end;
    };
    if (s.Precise) return precise();
    for (;;) {
        const TStop stop = RunSteps<P, Julia, Derivative>(orbits, dc, last, s, h);
        if (stop == TStop::Inside) return TPerturbedEnd::ProvenInside();
        // Only an escape's count is checked: a run to the limit carries on
        // in 80 bits in the next round, and the wrong counts seen were all
        // escapes, where the rerun costs what the 80-bit run did.
        if (stop == TStop::Limit) return TPerturbedEnd{};
        const bool trusted = !(EndError(s) > kExtendedErrorLimit) || !HasLowParts(orbits);
        const TReferenceOrbit& ref = s.OnCritical ? *orbits.Critical : *orbits.Reference;
        const TComplex Zm = ref.Z[size_t(s.m)];
        const TComplex z = CAdd(Zm, s.d);
        const long double zn = Norm(z);
        if (stop == TStop::Escaped || EscapedInDoubt(ref, s.m, Zm, s.d, zn)) {
            if (!trusted) return precise();
            return TPerturbedEnd{true, static_cast<uint32_t>(s.n - 1), z, false, s.dd};
        }
        // In doubt and inside: the step ends as in the loop.
        if (zn < Norm(s.d)) {
            s.Error = RaisedError(s.Error, s.n - s.ErrorAt, std::sqrt(double(Norm(s.d) / zn)));
            s.ErrorAt = s.n;
            s.d = z;
            s.m = 0;
            if (Julia) s.OnCritical = true;
        }
    }
}

// Follows c = C + dc from `s` up to the step `last` (the limit + 1). A run
// from a fresh state and one continued from the state a lower limit left
// take the same plain steps; merged steps near the lower limit may be cut
// shorter, which changes a difference by far less than the table's
// allowed error.
template <int P>
TPerturbedEnd ContinuePerturbed(const TReferenceOrbit& ref, TComplex dc, int64_t last, const TBlaTable* bla,
                                TPerturbedState& s)
{
    return perturbation_detail::Continue<P, false>(TJuliaOrbits{&ref, bla, nullptr, nullptr}, dc, last, s);
}

// The same tracking the derivative (the distance estimate's), `h` the pixel
// spacing; a fresh state starts with it at 0.
template <int P>
TPerturbedEnd ContinuePerturbedWithDerivative(const TReferenceOrbit& ref, TComplex dc, int64_t last,
                                              const TBlaTable* bla, TPerturbedState& s, long double h)
{
    return perturbation_detail::Continue<P, false, true>(TJuliaOrbits{&ref, bla, nullptr, nullptr}, dc, last, s, h);
}

// The same for a point of a Julia set at offset d0 from the reference's
// start: a fresh `s` starts with d = d0.
template <int P>
TPerturbedEnd ContinuePerturbedJulia(const TJuliaOrbits& orbits, TComplex d0, int64_t last, TPerturbedState& s)
{
    return perturbation_detail::Continue<P, true>(orbits, d0, last, s);
}

// The same tracking the derivative by the start, which a fresh state sets to
// h (the start moves by h a pixel).
template <int P>
TPerturbedEnd ContinuePerturbedJuliaWithDerivative(const TJuliaOrbits& orbits, TComplex d0, int64_t last,
                                                   TPerturbedState& s, long double h)
{
    return perturbation_detail::Continue<P, true, true>(orbits, d0, last, s, h);
}

// The Mandelbrot count of c = C + dc, C the reference's parameter. With a
// table, merged linear steps skip stretches where they are valid. With
// `steps`, the loop's passes (plain or merged steps) are added to it.
template <int P>
uint32_t PerturbedMandelbrotValue(const TReferenceOrbit& ref, TComplex dc, int32_t maxIter,
                                  const TBlaTable* bla = nullptr, int64_t* steps = nullptr)
{
    TPerturbedState s;
    const TPerturbedEnd end = ContinuePerturbed<P>(ref, dc, int64_t(maxIter) + 1, bla, s);
    if (steps) *steps += s.passes;
    return end.Count;
}

// The same without the rebasing, kept to show what it prevents.
template <int P>
uint32_t UnrebasedMandelbrotValue(const TReferenceOrbit& ref, TComplex dc, int32_t maxIter)
{
    using namespace perturbation_detail;
    const TComplex* Z = ref.Z.data();
    const int64_t M = ref.M();
    TComplex d{0.0L, 0.0L};
    for (int64_t n = 1; n <= int64_t(maxIter) + 1; ++n) {
        if (n > M) return 0;  // the reference ended: this variant cannot go on
        d = CAdd(Difference<P>(Z[n - 1], d), dc);
        if (Norm(CAdd(Z[n], d)) > 4.0L) return static_cast<uint32_t>(n - 1);
    }
    return 0;
}

// The same for a point of a Julia set at offset d0 from the reference's
// start: it cannot go over to the critical orbit.
template <int P>
uint32_t UnrebasedJuliaValue(const TReferenceOrbit& ref, TComplex d0, int32_t maxIter)
{
    using namespace perturbation_detail;
    const TComplex* Z = ref.Z.data();
    const int64_t M = ref.M();
    TComplex d = d0;
    for (int64_t n = 1; n <= int64_t(maxIter) + 1; ++n) {
        if (n > M) return 0;
        d = Difference<P>(Z[n - 1], d);
        if (Norm(CAdd(Z[n], d)) > 4.0L) return static_cast<uint32_t>(n - 1);
    }
    return 0;
}
