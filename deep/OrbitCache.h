#pragma once
// A reference orbit computed once and handed out again, whole or as its
// beginning: the deep frames of a zoom share the target's centre at one
// precision and differ only in their limits, so one orbit as long as the
// deepest frame's limit serves them all. Qt-free.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "deep/ReferenceOrbit.h"

class TOrbitCache {
public:
    // `steps`: how far the first orbit asked for is computed, so that the
    // later and longer ones are cut from it.
    explicit TOrbitCache(int64_t steps) : FSteps(steps) {}

    // The orbit from `start`, the same as ComputeOrbit(start) gives. Cut
    // from the held orbit when that one has the same start and went at
    // least as far; otherwise computed, and held when nothing is held yet.
    // An orbit stopped early is given back short and never held.
    TReferenceOrbit Orbit(const TOrbitStart& start, const std::function<bool(int64_t)>& progress = {});

    // How many orbits were computed (one for a zoom whose centre serves).
    int Computed() const;

private:
    mutable std::mutex FMutex;
    int64_t FSteps;
    std::optional<TOrbitStart> FStart;
    TReferenceOrbit FHeld;
    int FComputed = 0;
};

// Whether two starts give the same orbit: power, values and precisions.
bool SameStart(const TOrbitStart& a, const TOrbitStart& b);

// The orbit `held` (computed from some start with at least `steps` steps
// or escaped before) cut to what ComputeOrbit with `steps` steps gives.
TReferenceOrbit CutOrbit(const TReferenceOrbit& held, int64_t steps);
