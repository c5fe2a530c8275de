#pragma once
// Reference orbits computed once and handed out again, whole or as their
// beginning: the deep frames of a zoom share the target's centre at one
// precision and differ only in their limits, so one orbit as long as the
// deepest frame's limit serves them all (two for a Julia set: the centre's
// and the critical one). Qt-free.

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "deep/ReferenceOrbit.h"

class TOrbitCache {
public:
    // `steps`: how far the first orbits asked for are computed, so that the
    // later and longer ones are cut from them.
    explicit TOrbitCache(int64_t steps) : FSteps(steps) {}

    // The orbit from `start`, the same as ComputeOrbit(start) gives. Cut
    // from a held orbit when one has the same start and went at least as
    // far; otherwise computed, and held while fewer than kHeld are. An
    // orbit stopped early is given back short and never held.
    TReferenceOrbit Orbit(const TOrbitStart& start, const std::function<bool(int64_t)>& progress = {});

    // How many orbits were computed (one for a zoom whose centre serves).
    int Computed() const;

    static constexpr size_t kHeld = 2;

private:
    struct THeld {
        TOrbitStart Start;
        TReferenceOrbit Orbit;
    };
    mutable std::mutex FMutex;
    int64_t FSteps;
    std::vector<THeld> FHeld;
    int FComputed = 0;
};

// What a cache holds for the deep frames of a zoom whose deepest limit is
// `limit`: one orbit, or two for a Julia set.
inline uint64_t SharedOrbitBytes(int32_t limit, bool julia)
{
    return (julia ? 2 : 1) * (uint64_t(limit) + 2) * sizeof(TComplex);
}

// Whether two starts give the same orbit: power, values and precisions.
bool SameStart(const TOrbitStart& a, const TOrbitStart& b);

// The orbit `held` (computed from some start with at least `steps` steps
// or escaped before) cut to what ComputeOrbit with `steps` steps gives.
TReferenceOrbit CutOrbit(const TReferenceOrbit& held, int64_t steps);
