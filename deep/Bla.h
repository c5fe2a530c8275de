#pragma once
// Bilinear approximation: merged linear steps over the reference orbit,
// each valid while the pixel's difference stays within its radius.
//
// One step at index m maps d to A d + B dc with A = P Z_m^(P-1), B = 1; the
// neglected term is C(P,2) Z_m^(P-2) d^2, so the step is valid while
// |d| < R_m = 2 eps |Z_m| / (P - 1). R_m is also kept below 2 - |Z_m|, so no
// escape can hide inside a skipped stretch. Two steps x then y merge into
// A = Ay Ax, B = Ay Bx + By, R = min(Rx, (Ry - |Bx| dcMax) / |Ax|). Level j
// of the table holds the merges of 2^j single steps starting at 1 + k 2^j.
// A Julia set adds no dc: B = 0 throughout, R = min(Rx, Ry / |Ax|).
// Qt-free.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/ComplexType.h"
#include "deep/ReferenceOrbit.h"

struct TBlaStep {
    TComplex A;
    TComplex B;
    long double Radius;   // |d| must be below it
    long double Radius2;  // its square, in the table's scaled units
    int64_t Length;
};

class TBlaTable {
public:
    // eps: the relative error allowed per step (2^-64 gives the counts of
    // plain perturbation); dcMax: the largest |dc| of the view's pixels.
    // `keepGoing` is asked now and then; when it says no, the table stops
    // where it is and is not Complete(). `julia`: steps without dc.
    TBlaTable(const TReferenceOrbit& ref, int power, long double eps, long double dcMax,
              const std::function<bool()>& keepGoing = {}, bool julia = false);
    bool Complete() const { return FComplete; }

    // The longest valid step from index m (1 <= m) of at least two and at
    // most maxLength iterations for the difference d; none when no such
    // step is valid.
    const TBlaStep* Find(int64_t m, TComplex d, int64_t maxLength) const
    {
        if (m > FLastStart || FLevels.empty()) return nullptr;
        const long double dn = ScaledNorm(d);
        const TBlaStep* best = nullptr;
        const uint64_t index = uint64_t(m - 1);
        for (size_t j = 0; j < FLevels.size(); ++j) {
            if (j > 0 && (index & ((uint64_t(1) << j) - 1)) != 0) break;
            const std::vector<TBlaStep>& level = FLevels[j];
            const uint64_t k = index >> j;
            if (k >= level.size()) break;
            const TBlaStep& s = level[k];
            if (!(dn < s.Radius2)) break;  // radii never grow along a chain
            if (s.Length > maxLength) break;
            if (s.Length >= 2) best = &s;
        }
        return best;
    }

    size_t Levels() const { return FLevels.size(); }
    // The power of two that ScaledNorm scales a difference by.
    long double Scale() const { return FScale; }
    const std::vector<TBlaStep>& Level(size_t j) const { return FLevels[j]; }
    // |d|^2 in the units of Radius2: d is scaled first by a fixed power of
    // two, so that the squares neither underflow nor overflow at any depth.
    long double ScaledNorm(TComplex d) const
    {
        const long double re = d.Re * FScale, im = d.Im * FScale;
        return re * re + im * im;
    }

private:
    std::vector<std::vector<TBlaStep>> FLevels;
    int64_t FLastStart = 0;
    long double FScale = 1.0L;
    bool FComplete = true;
};
