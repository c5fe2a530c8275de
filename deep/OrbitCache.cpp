/*
 * Serves reference orbits from a small list under one mutex. A request is first matched against
 * the held orbits by SameStart and length; otherwise ComputeOrbit runs, and CutOrbit trims the
 * result to the steps asked for.
 */
#include "deep/OrbitCache.h"

#include <algorithm>

namespace {
// Equal values at different precisions do not match.
bool Same(const TMpfr& a, const TMpfr& b) { return a.Precision() == b.Precision() && mpfr_equal_p(a.Get(), b.Get()); }
}  // namespace

bool SameStart(const TOrbitStart& a, const TOrbitStart& b)
{
    return a.Power == b.Power && Same(a.StartRe, b.StartRe) && Same(a.StartIm, b.StartIm) && Same(a.AddRe, b.AddRe) &&
           Same(a.AddIm, b.AddIm);
}

TReferenceOrbit CutOrbit(const TReferenceOrbit& held, int64_t steps)
{
    if (held.M() <= steps) return held;  // escaped by then, or exactly as long
    TReferenceOrbit cut;
    // Z_0 to Z_steps are steps + 1 points.
    cut.Z.assign(held.Z.begin(), held.Z.begin() + (steps + 1));
    if (!held.Low.empty()) cut.Low.assign(held.Low.begin(), held.Low.begin() + (steps + 1));
    for (const auto& e : held.NearTwo)
        if (e.first <= steps) cut.NearTwo.push_back(e);
    cut.Escaped = false;  // an escape past the cut is not part of it
    return cut;
}

TReferenceOrbit TOrbitCache::Orbit(const TOrbitStart& start, const std::function<bool(int64_t)>& progress)
{
    // Held during the computation too, so a second thread wanting the same orbit waits and then
    // finds it. `progress` runs under this lock and must not call back into the cache.
    const std::lock_guard lock(FMutex);
    for (const THeld& h : FHeld)
        if (SameStart(h.Start, start) && (h.Orbit.Escaped || h.Orbit.M() >= start.Steps))
            return CutOrbit(h.Orbit, start.Steps);
    const bool hold = FHeld.size() < kHeld;
    TOrbitStart longer = start;
    if (hold) longer.Steps = std::max(start.Steps, FSteps);
    TReferenceOrbit orbit = ComputeOrbit(longer, nullptr, progress);
    ++FComputed;
    const bool complete = orbit.Escaped || orbit.M() >= longer.Steps;
    if (!hold || !complete) return complete ? CutOrbit(orbit, start.Steps) : orbit;
    // The stored start keeps the requested Steps, not the longer count; lookups go by the orbit's
    // own M().
    FHeld.push_back(THeld{start, std::move(orbit)});
    return CutOrbit(FHeld.back().Orbit, start.Steps);
}

int TOrbitCache::Computed() const
{
    const std::lock_guard lock(FMutex);
    return FComputed;
}
