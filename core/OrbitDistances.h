#pragma once
// Distance estimates of many 80-bit pixels at once: their orbits followed
// again with their derivatives in doubles, four pixels a step (one
// pixel's chain waits on its own multiplications; four hide that wait).
// Every lane does plain IEEE multiplications and additions, so the bits
// are those of the one-pixel loop on every build. Qt-free.

#include <cstddef>
#include <cstdint>

#include "core/DistanceEstimate.h"

// A pixel whose estimate is wanted: its start (Julia) or 0, its point
// (Mandelbrot) or the constant, and its 80-bit count (> 0).
struct TOrbitPixel {
    TComplex Start;
    TComplex C;
    uint32_t Count;
};

namespace orbit_detail {

typedef double TPair __attribute__((vector_size(16)));
typedef long long TPairMask __attribute__((vector_size(16)));

// One step of two orbits and their derivatives; `early` marks an orbit
// that was past radius 2 before it.
template <int Power>
[[gnu::always_inline]] inline void Step(TPair& zr, TPair& zi, TPair& dr, TPair& di, const TPair cr, const TPair ci,
                                        TPair& norm, TPairMask& early, const TPair hq)
{
    const TPair four{4.0, 4.0};
    early |= norm > four;
    DerivativeStep<Power>(zr, zi, dr, di, cr, ci, hq);
    norm = zr * zr + zi * zi;
}

// The lanes of four orbits, in two pairs: the width every x86-64 has, so
// that the compiler keeps them in registers.
struct TQuadOrbits {
    TPair Zr[2], Zi[2], Dr[2], Di[2], Cr[2], Ci[2], Norm[2];
    TPairMask Early[2];
};

// `steps` steps of the four orbits, in registers (the caller refills its
// lanes in memory).
template <int Power>
inline void Steps(TQuadOrbits& o, const TPair hq, uint32_t steps)
{
    TPair zr0 = o.Zr[0], zi0 = o.Zi[0], dr0 = o.Dr[0], di0 = o.Di[0], n0 = o.Norm[0];
    TPair zr1 = o.Zr[1], zi1 = o.Zi[1], dr1 = o.Dr[1], di1 = o.Di[1], n1 = o.Norm[1];
    TPairMask e0 = o.Early[0], e1 = o.Early[1];
    const TPair cr0 = o.Cr[0], ci0 = o.Ci[0], cr1 = o.Cr[1], ci1 = o.Ci[1];
    for (uint32_t s = 0; s < steps; ++s) {
        Step<Power>(zr0, zi0, dr0, di0, cr0, ci0, n0, e0, hq);
        Step<Power>(zr1, zi1, dr1, di1, cr1, ci1, n1, e1, hq);
    }
    o.Zr[0] = zr0, o.Zi[0] = zi0, o.Dr[0] = dr0, o.Di[0] = di0, o.Norm[0] = n0, o.Early[0] = e0;
    o.Zr[1] = zr1, o.Zi[1] = zi1, o.Dr[1] = dr1, o.Di[1] = di1, o.Norm[1] = n1, o.Early[1] = e1;
}
}  // namespace orbit_detail

// The estimate of every pixel into out[k]; a pixel whose doubles' orbit
// leaves radius 2 at another step than its count, or a spacing too small
// for doubles, takes the 80-bit orbit.
template <int Power>
inline void OrbitDistances(const TOrbitPixel* pixels, size_t n, long double h, bool julia, TComplex* out)
{
    using namespace orbit_detail;
    if (!(h >= kDoubleOrbitSpacing)) {
        for (size_t k = 0; k < n; ++k)
            out[k] = EightyBitDirectedDistance<Power>(pixels[k].Start, pixels[k].C, pixels[k].Count, h, julia);
        return;
    }
    constexpr int kLanes = 4;
    TQuadOrbits o{};
    size_t pixel[kLanes];        // the lane's pixel, n for none
    uint32_t left[kLanes] = {};  // steps still to make
    const double hd = julia ? 0.0 : double(h);
    size_t next = 0;
    auto load = [&](int lane) {
        const int p = lane / 2, q = lane % 2;
        pixel[lane] = next;
        o.Norm[p][q] = 0.0;
        o.Early[p][q] = 0;
        if (next == n) {
            left[lane] = UINT32_MAX;
            o.Zr[p][q] = o.Zi[p][q] = o.Dr[p][q] = o.Di[p][q] = o.Cr[p][q] = o.Ci[p][q] = 0.0;
            return;
        }
        const TOrbitPixel& start = pixels[next++];
        o.Zr[p][q] = double(start.Start.Re);
        o.Zi[p][q] = double(start.Start.Im);
        o.Dr[p][q] = julia ? double(h) : 0.0;
        o.Di[p][q] = 0.0;
        o.Cr[p][q] = double(start.C.Re);
        o.Ci[p][q] = double(start.C.Im);
        left[lane] = start.Count + 1;
    };
    auto finish = [&](int lane) {
        const int p = lane / 2, q = lane % 2;
        const size_t k = pixel[lane];
        const TOrbitPixel& done = pixels[k];
        const double dr = o.Dr[p][q], di = o.Di[p][q];
        if (o.Early[p][q] || !(o.Norm[p][q] > 4.0) || !__builtin_isfinite(dr) || !__builtin_isfinite(di))
            out[k] = EightyBitDirectedDistance<Power>(done.Start, done.C, done.Count, h, julia);
        else out[k] = DirectedDistance<Power>(TComplex{o.Zr[p][q], o.Zi[p][q]}, TComplex{dr, di}, done.C, h, julia);
    };
    for (int lane = 0; lane < kLanes; ++lane) load(lane);
    const TPair hq{hd, hd};
    for (;;) {
        uint32_t steps = UINT32_MAX;
        for (int lane = 0; lane < kLanes; ++lane)
            if (left[lane] < steps) steps = left[lane];
        if (steps == UINT32_MAX) return;
        Steps<Power>(o, hq, steps);
        for (int lane = 0; lane < kLanes; ++lane) {
            if (left[lane] == UINT32_MAX) continue;
            left[lane] -= steps;
            if (left[lane] > 0) continue;
            finish(lane);
            load(lane);
        }
    }
}
