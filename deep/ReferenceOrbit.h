#pragma once
// The reference orbit of a deep view: one orbit iterated in MPFR and kept
// rounded to 80 bits, from which every pixel's orbit is followed as a small
// difference. Qt-free.

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/ComplexType.h"
#include "deep/Mpfr.h"

struct TReferenceOrbit {
    // Z_0 .. Z_M. M is the first index with |Z_M|^2 > 4 (kept), or the
    // limit's last iteration: an orbit never needs more.
    std::vector<TComplex> Z;
    int64_t M() const { return int64_t(Z.size()) - 1; }
    // What each Z_k leaves out of the orbit's own value, to 64 bits: with
    // it a pixel's difference can be followed with twice the bits (the few
    // pixels whose 80-bit difference lost too many). Empty for an orbit
    // made without it.
    std::vector<TComplex> Low;
    bool Escaped = false;
    // |Z_k|^2 - 4 from the orbit's own precision, for the k where Z_k lies
    // so close to the circle of radius 2 that 80 bits cannot tell on which
    // side a pixel near it is (the tip of the set at -2, where the
    // differences are far below a unit in the last place of 2). Sorted by k.
    std::vector<std::pair<int64_t, long double>> NearTwo;
    // The entry of index k, or nullptr.
    const long double* NearTwoAt(int64_t k) const;
};

// What the orbit is iterated from.
struct TOrbitStart {
    int Power = 2;      // 2, 3 or 4
    TMpfr StartRe{64};  // Z_0
    TMpfr StartIm{64};
    TMpfr AddRe{64};  // the c added at every step
    TMpfr AddIm{64};
    int64_t Steps = 0;  // at most this many steps: Z_1 .. Z_Steps
    // Holds room for every step at once, as the caller has counted it:
    // growing by doubling would hold up to twice the orbit for a moment.
    bool ReserveAll = false;
};

// Iterates Z_{k+1} = Z_k^Power + c at the precision of StartRe. `progress`
// hears the steps done now and then and returns false to stop early (the
// orbit is then short); so does setting `stop`.
TReferenceOrbit ComputeOrbit(const TOrbitStart& start, const std::atomic<bool>* stop = nullptr,
                             const std::function<bool(int64_t)>& progress = {});

// The precision of a view's reference: enough bits to resolve a pixel h
// at the centre's magnitude, and 64 more against the drift of rounding
// along the orbit.
mpfr_prec_t ReferencePrecision(long double centreMagnitude, long double pixel);
