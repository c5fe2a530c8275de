#pragma once
// What every band thread of a deep image shares, computed once before they
// start: the reference orbit at the view's centre and the table of merged
// steps (for a Julia set also the critical orbit and its table). Each pixel
// is then followed on its own, with no dependence on the thread that
// computes it. Qt-free.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "deep/Bla.h"
#include "deep/DeepView.h"
#include "deep/OrbitCache.h"
#include "deep/Perturbation.h"
#include "core/SmoothCount.h"
#include "deep/ReferenceOrbit.h"

// What a deep view iterates: z^Power + c, with c the pixel's point
// (Mandelbrot sets) or the constant JuliaC and z_0 the pixel's point
// (Julia sets).
struct TDeepFormula {
    int Power = 2;
    bool Julia = false;
    TComplex JuliaC{0.0L, 0.0L};
};

struct TDeepJob {
    TReferenceOrbit Reference;
    // Where the reference lies from the view's centre: 0 unless the
    // centre's own orbit escapes too soon to serve.
    TComplex ReferenceOffset{0.0L, 0.0L};
    std::unique_ptr<TBlaTable> Table;
    TView Offsets;
    // The centre to 80 bits: past radius 2 an orbit needs no more of it
    // (the smooth counts).
    TComplex Centre{0.0L, 0.0L};
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t MaxIter = 0;
    TDeepFormula Formula;
    // Julia sets: the critical orbit (from 0, at the reference's precision)
    // that pixels go over to, and its table.
    TReferenceOrbit Critical;
    std::unique_ptr<TBlaTable> CriticalTable;
};

// The allowed relative error of a merged step: counts equal to plain
// perturbation's.
inline constexpr long double kBlaEpsilon = 0x1p-64L;

// The most memory a job of this limit holds: per iteration one point of the
// orbit and fewer than two merged steps of the table (about 260 bytes),
// twice that for a Julia set's two orbits.
uint64_t DeepJobBytes(int32_t maxIter, bool julia);

// The reference orbit and the table for a w x h image of the view. `progress`
// hears the orbit's steps now and then and returns false to stop; the job is
// then incomplete (nullptr). With `reference`, the orbit is the one at that
// offset from the centre (a job that carries on where one of a lower limit
// stopped needs the same reference), else the first of a few that serves.
// With `orbits`, orbits come from there (the frames of a zoom share one).
std::shared_ptr<const TDeepJob> PrepareDeepJob(const TDeepView& view, int32_t w, int32_t h, int32_t maxIter,
                                               const TDeepFormula& formula,
                                               const std::function<bool(int64_t)>& progress = {},
                                               const TComplex* reference = nullptr, TOrbitCache* orbits = nullptr);

// The pixel at offset dc from the centre, followed from `state` up to the
// job's limit. A state that has taken no step yet starts at the pixel.
inline TPerturbedEnd DeepPixelRun(const TDeepJob& job, const TComplex& centreOffset, TPerturbedState& state)
{
    const TComplex dc = CSub(centreOffset, job.ReferenceOffset);
    const int64_t last = int64_t(job.MaxIter) + 1;
    if (job.Formula.Julia) {
        if (state.n == 0) state.d = dc;
        const TJuliaOrbits orbits{&job.Reference, job.Table.get(), &job.Critical, job.CriticalTable.get()};
        switch (job.Formula.Power) {
        case 3: return ContinuePerturbedJulia<3>(orbits, last, state);
        case 4: return ContinuePerturbedJulia<4>(orbits, last, state);
        default: return ContinuePerturbedJulia<2>(orbits, last, state);
        }
    }
    switch (job.Formula.Power) {
    case 3: return ContinuePerturbed<3>(job.Reference, dc, last, job.Table.get(), state);
    case 4: return ContinuePerturbed<4>(job.Reference, dc, last, job.Table.get(), state);
    default: return ContinuePerturbed<2>(job.Reference, dc, last, job.Table.get(), state);
    }
}

// The count of the pixel at offset dc from the centre.
inline uint32_t DeepPixelValue(const TDeepJob& job, const TComplex& centreOffset)
{
    TPerturbedState state;
    return DeepPixelRun(job, centreOffset, state).Count;
}

// What the smooth count adds to the count of an escaped pixel at offset dc
// from the centre, from its first iterate past radius 2.
inline long double DeepSmoothExtra(const TDeepJob& job, const TComplex& centreOffset, TComplex z)
{
    const TComplex c = job.Formula.Julia ? job.Formula.JuliaC : CAdd(job.Centre, centreOffset);
    switch (job.Formula.Power) {
    case 3: return SmoothExtra<3>(z, c);
    case 4: return SmoothExtra<4>(z, c);
    default: return SmoothExtra<2>(z, c);
    }
}
