#pragma once
// Deep pixels four at a time in doubles: the plain steps of perturbation run
// in vector lanes, each lane with its own place on its own orbit; merged
// steps, rebases and the escape test are taken per lane, the merged steps
// and the escape decision with the 80-bit values. A pixel's result depends
// on nothing but its own start: not on its neighbours in the lanes, the
// thread or the instruction set. Qt-free.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "deep/Bla.h"
#include "deep/Perturbation.h"
#include "deep/ReferenceOrbit.h"

// An orbit rounded to doubles, and where on it a merged step may start.
struct TLaneOrbit {
    std::vector<double> Re;
    std::vector<double> Im;
    // The table's scaled |d|^2 below which a merge of 32 steps is valid at
    // index m (its longer merges never have larger radii), else -1: only
    // there do the lanes look for merged steps.
    std::vector<double> Merge;
    double Scale = 1.0;
};

TLaneOrbit MakeLaneOrbit(const TReferenceOrbit& ref, const TBlaTable* table);

// What the lanes follow: the orbits of a Mandelbrot view (Reference alone)
// or of a Julia view (and its critical orbit), each with its table and
// double copy.
struct TLaneOrbits {
    const TReferenceOrbit* Reference = nullptr;
    const TBlaTable* Table = nullptr;
    const TLaneOrbit* Lane = nullptr;
    const TReferenceOrbit* Critical = nullptr;
    const TBlaTable* CriticalTable = nullptr;
    const TLaneOrbit* CriticalLane = nullptr;
    int Power = 2;
    bool Julia = false;
};

// One pixel: dc from the reference, where its orbit stands (a fresh state
// starts at the pixel), and how its run ended (at the limit unless
// End.Escaped).
struct TLanePixel {
    TComplex Dc{0.0L, 0.0L};
    TPerturbedState State;
    TPerturbedEnd End;
    bool Ended = false;  // false: not reached before the stop
};

// The largest relative error of a difference that the lanes carry on
// with: a pixel whose estimate passes it (its orbit passed near 0 so often
// or so closely that the cancellations ate the doubles' bits) is followed
// again in the 80-bit loop from where it started.
inline constexpr double kLaneErrorLimit = 0x1p-31;

enum class TLaneSet { Best, Base, Avx };

// Whether the processor runs TLaneSet::Avx.
bool HasAvxLanes();

// Follows every pixel up to the step `last` (the limit + 1). `keepGoing`
// is asked before each pixel starts; when it says no, the pixels not yet
// ended stay so. With a pixel spacing h > 0 the derivative is tracked too
// (TPerturbedState::dd), in doubles through the plain steps.
void RunLanes(const TLaneOrbits& orbits, int64_t last, std::span<TLanePixel> pixels,
              const std::function<bool()>& keepGoing = {}, TLaneSet set = TLaneSet::Best, long double h = 0.0L);
