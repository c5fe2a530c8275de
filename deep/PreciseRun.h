#pragma once
// A deep pixel followed with more bits in its difference: the same plain
// perturbation steps and rebases as the 80-bit loop, with the reference's
// points to 128 bits (each Z_k with its low part) and every operation on
// pairs: of doubles (106 bits) while the difference stays far inside the
// doubles' range, else of 80-bit values (128 bits). No merged steps (their
// table allows an error of 2^-64) and no interior watch: some 2.5 times the
// 80-bit loop's time a step in doubles, 11 times in 80-bit pairs, for the
// few pixels whose 80-bit run lost too many bits. Qt-free.

#include <cmath>
#include <cstdint>
#include <optional>

#include "core/DistanceEstimate.h"
#include "deep/DifferenceStep.h"
#include "deep/FloatPair.h"
#include "deep/PerturbedPixel.h"
#include "deep/PixelOrbits.h"
#include "deep/ReferenceOrbit.h"

namespace perturbation_detail {
// Whether the orbits hold their low parts (an orbit made by hand may not).
inline bool HasLowParts(const TJuliaOrbits& orbits)
{
    auto has = [](const TReferenceOrbit* r) { return !r || r->Low.size() == r->Z.size(); };
    return has(orbits.Reference) && has(orbits.Critical);
}

// The smallest difference a pair of doubles carries: its low part, 2^-53
// below it, stays a normal number.
inline constexpr double kPairSmallest = 0x1p-900;

template <class T>
inline bool PairAboveFour(TFloatPair<T> norm)
{
    return norm.Hi > 4 || (norm.Hi == 4 && norm.Lo > 0);
}

// A difference too small for pairs of doubles (0 among them: a double may
// have lost all of it).
template <class T>
inline bool TooSmall(const TComplexPair<T>& a)
{
    if constexpr (std::numeric_limits<T>::digits == 64) return false;
    else return !(std::fabs(a.Re.Hi) + std::fabs(a.Im.Hi) >= kPairSmallest);
}

// The run of the pixel at dc (a Mandelbrot set) or at offset dc from the
// reference's start (a Julia set) from its start to the step `last`, in
// pairs of T; nothing where pairs of doubles would lose bits. With
// Derivative, the derivative (times the pixel spacing h) in 80 bits, which
// the estimate's 1 % allows. `passes` counts its steps.
template <int P, bool Julia, bool Derivative, class T>
std::optional<TPerturbedEnd> PreciseRunIn(const TJuliaOrbits& orbits, TComplex dc, int64_t last, long double h,
                                          int64_t& passes)
{
    const TReferenceOrbit* ref = orbits.Reference;
    bool onCritical = false;
    auto toCritical = [&] {
        if (!Julia || onCritical) return;
        onCritical = true;
        ref = orbits.Critical;
    };
    auto point = [&](int64_t k) { return ToPair<T>(ref->Z[size_t(k)], ref->Low[size_t(k)]); };
    TComplexPair<T> d = ToPair<T>(Julia ? dc : TComplex{0.0L, 0.0L});
    const TComplexPair<T> c = ToPair<T>(dc);
    if (TooSmall(c)) return std::nullopt;
    TComplex dd{Julia ? h : 0.0L, 0.0L};
    int64_t m = 0, n = 0;
    TComplexPair<T> Zm = point(0);  // Z_m as a pair, kept from the step before
    while (n < last) {
        if (m == ref->M()) {
            d = CAdd(Zm, d);
            m = 0;
            toCritical();
            Zm = point(0);
        }
        if constexpr (Derivative) {
            dd = CMul(PowerGrowth<P>(Rounded(CAdd(Zm, d))), dd);
            if constexpr (!Julia) dd.Re += h;
        }
        if constexpr (P == 2) {
            // d (2Z + d), 2Z exact.
            const TComplexPair<T> twoZ{{2 * Zm.Re.Hi, 2 * Zm.Re.Lo}, {2 * Zm.Im.Hi, 2 * Zm.Im.Lo}};
            d = CMul(d, CAdd(twoZ, d));
        } else {
            d = Difference<P>(Zm, d);
        }
        if constexpr (!Julia) d = CAdd(d, c);
        ++m;
        ++n;
        ++passes;
        Zm = point(m);
        const TComplexPair<T> z = CAdd(Zm, d);
        // The tests from the leading parts, the escape in doubt to the
        // pair's bits.
        const T zn = z.Re.Hi * z.Re.Hi + z.Im.Hi * z.Im.Hi;
        if (zn > T(kDoubtBelow) && (zn >= T(kDoubtAbove) || PairAboveFour(CNorm(z))))
            return TPerturbedEnd{true, static_cast<uint32_t>(n - 1), Rounded(z), false, dd};
        if (zn < d.Re.Hi * d.Re.Hi + d.Im.Hi * d.Im.Hi) {
            d = z;
            m = 0;
            toCritical();
            Zm = point(0);
        }
        if (TooSmall(d)) return std::nullopt;
    }
    return TPerturbedEnd{};
}

// The same in pairs of doubles where they keep their bits, else in pairs of
// 80-bit values: decided from the pixel's own steps.
template <int P, bool Julia, bool Derivative>
TPerturbedEnd PreciseRun(const TJuliaOrbits& orbits, TComplex dc, int64_t last, long double h, int64_t& passes)
{
    if (const std::optional<TPerturbedEnd> end =
            PreciseRunIn<P, Julia, Derivative, double>(orbits, dc, last, h, passes))
        return *end;
    return *PreciseRunIn<P, Julia, Derivative, long double>(orbits, dc, last, h, passes);
}
}  // namespace perturbation_detail
