#pragma once
// Where a deep pixel's run stands and how it ended. Qt-free.

#include <cstdint>

#include "core/ComplexType.h"
#include "deep/InteriorWatch.h"

namespace perturbation_detail {
// Where the 80-bit test |z|^2 > 4 may be wrong: the escape is then decided
// from the reference's own |Z_m|^2 - 4 where it has one.
inline constexpr long double kDoubtBelow = 4.0L - 0x1p-40L;
inline constexpr long double kDoubtAbove = 4.0L + 0x1p-40L;
}  // namespace perturbation_detail

// Where a pixel's orbit stands: the difference d from Z_m after n steps.
struct TPerturbedState {
    TComplex d{0.0L, 0.0L};
    int64_t m = 0;
    int64_t n = 0;
    int64_t passes = 0;
    bool OnCritical = false;  // a Julia pixel that has gone over to V
    // How far a pixel in lanes of doubles may be off, as a share of its
    // difference; infinite once it has been handed to the 80-bit loop.
    float LaneError = 0.0f;
    // What the pixel's run knows of a cycle its orbit may be caught by.
    TInteriorWatch Watch;
    // The derivative of z by the pixel's parameter (a Mandelbrot set) or by
    // its start (a Julia set) times the pixel spacing: kept by the runs that
    // track it (the distance estimate), 0 in the others.
    TComplex dd{0.0L, 0.0L};
    // How far the 80-bit difference may be off, as a share of itself (as the
    // lanes estimate theirs), and the step it was last raised at.
    double Error = 0.0;
    int64_t ErrorAt = 0;
    // Followed with more bits instead, from its start, in every round.
    bool Precise = false;
};

// The estimate above which an 80-bit run's escape is not trusted and the
// pixel is followed again with more bits. Of the 384 wrong counts among
// the 320 000 pixels of two minibrot views (3e-32 and 1e-30, counts of
// 33 000 to 98 000), the smallest estimate was 2^-36.1.
inline constexpr double kExtendedErrorLimit = 0x1p-37;

// The estimate of d's error, grown by `growth` where a rebase or the
// reference's end cancels part of it, with the roundings of the steps since
// it was last raised (one unit of 2^-64 each, two for the cancelling sum).
inline double RaisedError(double error, int64_t steps, double growth)
{
    return (error + double(steps + 2) * 0x1p-64) * growth;
}
inline double EndError(const TPerturbedState& s) { return s.Error + double(s.n - s.ErrorAt) * 0x1p-64; }

// How a pixel's run ends: escaped, with its count and its first iterate
// past radius 2 (what a smooth count goes on from), or still inside at the
// limit, its state ready to go on under a higher limit and a longer
// reference of the same point.
struct TPerturbedEnd {
    bool Escaped = false;
    uint32_t Count = 0;
    TComplex Z{0.0L, 0.0L};
    // Not escaped, and proven never to: no higher limit changes it.
    bool Inside = false;
    // An escaped run that tracks it: the derivative at Z (see TPerturbedState::dd).
    TComplex Derivative{0.0L, 0.0L};

    static TPerturbedEnd ProvenInside() { return TPerturbedEnd{false, 0, TComplex{0.0L, 0.0L}, true, {}}; }
};
