#pragma once
// How a pixel's count becomes the level (0..1) at which the channel curves
// are read. Standard is the level images have always had; Fit stretches the
// logarithm of the counts an image holds between two of its quantiles, so
// that the few dozen counts of a deep view span the whole curves; Cycle
// turns ln(count + offset) round with a fixed period from a phase, the same
// in every frame of a zoom (an offset far above the low counts keeps them
// in few turns: a zoom's calm start). A count of 0 (a pixel that stopped at the limit) has level 0 in
// every mode. Qt-free, header only.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/ColorChannel.h"

enum class TLevelMode : int32_t { Standard = 0, Fit = 1, Cycle = 2 };

struct TLevelMap {
    TLevelMode Mode = TLevelMode::Standard;
    long double Low = 0.0L;     // Fit: ln of the count at level 0
    long double High = 0.0L;    // Fit: ln of the count at level 1
    long double Period = 1.0L;  // Cycle: the growth of ln(count + Offset) over one turn
    long double Offset = 0.0L;  // Cycle: added to the count first
    long double Phase = 0.0L;   // Cycle: turns added, 0 to 1

    friend bool operator==(const TLevelMap&, const TLevelMap&) = default;
};

inline long double LevelOf(const TLevelMap& map, long double count)
{
    if (map.Mode == TLevelMode::Standard) return ValueLevel(count);
    if (!(count > 0.0L)) return 0.0L;
    if (map.Mode == TLevelMode::Fit) {
        const long double log = std::log(count);
        if (!(map.High > map.Low)) return 0.0L;  // one count only: no range to stretch
        return std::clamp((log - map.Low) / (map.High - map.Low), 0.0L, 1.0L);
    }
    if (!(map.Period > 0.0L)) return 0.0L;
    const long double turns = std::log(count + map.Offset) / map.Period + map.Phase;
    return turns - std::floor(turns);
}

// The Fit mapping of `counts`: ln of the counts at the quantiles `low` and
// `high` (0..1) of those above 0; Low = High = 0 when none is. Reorders
// `counts`. Linear in their number.
template <typename T>
TLevelMap FitLevels(std::vector<T>& counts, double low, double high)
{
    TLevelMap map;
    map.Mode = TLevelMode::Fit;
    const auto escaped = std::partition(counts.begin(), counts.end(), [](T c) { return c > T(0); });
    const size_t n = size_t(escaped - counts.begin());
    if (n == 0) return map;
    auto at = [&](double q) {
        const size_t k = std::min(n - 1, size_t(std::clamp(q, 0.0, 1.0) * double(n - 1)));
        std::nth_element(counts.begin(), counts.begin() + k, escaped);
        return std::log(static_cast<long double>(counts[k]));
    };
    map.Low = at(low);
    map.High = at(high);
    return map;
}

// How an image's counts are coloured besides its channel curves: the level
// mode with its parameters, and whether the smooth count stands in for the
// escape count. The Standard mode without smoothing gives exactly the
// colours images have always had.
// Light over the colours from the distance estimate: slopes lit from an
// angle and an elevation (the estimate's direction as the surface's
// downhill, away from the set), and a glow that darkens the boundary by
// its distance in pixels, so that the same settings look alike at any depth.
struct TShading {
    bool Slopes = false;
    double Angle = 45.0;      // degrees, the light's direction in the plane (0: from the right, counter-clockwise)
    double Elevation = 45.0;  // degrees above the plane, 0 to 90
    double Strength = 0.5;    // 0 to 1
    bool Glow = false;
    double GlowStrength = 0.5;  // 0 to 1: how dark the boundary itself
    double GlowWidth = 2.0;     // pixels: how far the darkening reaches (e-fold)

    bool Any() const { return Slopes || Glow; }
    friend bool operator==(const TShading&, const TShading&) = default;
};

struct TColoring {
    TLevelMode Mode = TLevelMode::Standard;
    bool Smooth = false;
    // Fit: the quantiles of the escaped pixels' counts at levels 0 and 1.
    // The lowest count itself at 0, so that only pixels inside take the
    // colour of level 0 (black with the default curves) in any number; a
    // few far above the rest would squeeze the others into a sliver, so the
    // top is a quantile.
    double FitLow = 0.0;
    double FitHigh = 0.98;
    double Period = 0.125;  // Cycle: the growth of ln(count + Offset) over one turn
    double Offset = 0.0;    // Cycle: 0 or more
    double Phase = 0.0;     // Cycle: turns, 0 to 1
    TShading Shading;

    friend bool operator==(const TColoring&, const TColoring&) = default;
};

// What deep images start with: colours stretched over the smooth counts present.
inline constexpr TColoring kDeepColoring{TLevelMode::Fit, true, 0.0, 0.98, 0.125, 0.0, 0.0, {}};

// A zoom's colours that flow: a cycle of ln(count + n0), n0 the target's
// lowest count, its period putting `turns` turns between the target's low
// and high counts (the Fit map `fit` of the target's image, ln of both).
// Every frame colours a count alike, so the bands move with the set; the
// shallow frames' counts, all far below n0, lie within a turn or two, so
// the zoom starts calm. Keeps the phase; a target of one count keeps the
// period.
inline void FlowCycle(const TLevelMap& fit, double turns, TColoring& c)
{
    c.Mode = TLevelMode::Cycle;
    if (!(fit.High >= fit.Low) || !(fit.Low >= 0.0L)) return;  // nothing escaped
    const long double low = std::exp(fit.Low), high = std::exp(fit.High);
    c.Offset = double(low);
    if (high > low) c.Period = double(std::log((low + high) / (2.0L * low)) / turns);
}
