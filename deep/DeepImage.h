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
#include "deep/Lanes.h"
#include "deep/OrbitCache.h"
#include "deep/Perturbation.h"
#include "core/DistanceEstimate.h"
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
    // Whether the pixels run in lanes of doubles (decided from the view
    // alone), and the orbits rounded to doubles for them.
    bool Lanes = false;
    TLaneOrbit ReferenceLane;
    TLaneOrbit CriticalLane;
};

// The allowed relative error of a merged step: counts equal to plain
// perturbation's.
inline constexpr long double kBlaEpsilon = 0x1p-64L;

// The most memory a job of this limit holds: per iteration one point of the
// orbit, fewer than two merged steps of the table and the orbit's copy in
// doubles (280 bytes), twice that for a Julia set's two orbits.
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

// The pixel at dc from the job's reference, followed from `state` up to the
// job's limit in 80 bits. A state that has taken no step yet starts at the
// pixel.
// With a pixel spacing h > 0, the derivative is tracked too (the distance
// estimate's, TPerturbedState::dd).
inline TPerturbedEnd DeepPixelRunFromReference(const TDeepJob& job, const TComplex& dc, TPerturbedState& state,
                                               long double h = 0.0L)
{
    const int64_t last = int64_t(job.MaxIter) + 1;
    if (job.Formula.Julia) {
        if (state.n == 0) {
            state.d = dc;
            state.dd = TComplex{h, 0.0L};
        }
        const TJuliaOrbits orbits{&job.Reference, job.Table.get(), &job.Critical, job.CriticalTable.get()};
        if (h > 0.0L) {
            switch (job.Formula.Power) {
            case 3: return ContinuePerturbedJuliaWithDerivative<3>(orbits, dc, last, state, h);
            case 4: return ContinuePerturbedJuliaWithDerivative<4>(orbits, dc, last, state, h);
            default: return ContinuePerturbedJuliaWithDerivative<2>(orbits, dc, last, state, h);
            }
        }
        switch (job.Formula.Power) {
        case 3: return ContinuePerturbedJulia<3>(orbits, dc, last, state);
        case 4: return ContinuePerturbedJulia<4>(orbits, dc, last, state);
        default: return ContinuePerturbedJulia<2>(orbits, dc, last, state);
        }
    }
    const TBlaTable* table = job.Table.get();
    if (h > 0.0L) {
        switch (job.Formula.Power) {
        case 3: return ContinuePerturbedWithDerivative<3>(job.Reference, dc, last, table, state, h);
        case 4: return ContinuePerturbedWithDerivative<4>(job.Reference, dc, last, table, state, h);
        default: return ContinuePerturbedWithDerivative<2>(job.Reference, dc, last, table, state, h);
        }
    }
    switch (job.Formula.Power) {
    case 3: return ContinuePerturbed<3>(job.Reference, dc, last, table, state);
    case 4: return ContinuePerturbed<4>(job.Reference, dc, last, table, state);
    default: return ContinuePerturbed<2>(job.Reference, dc, last, table, state);
    }
}

// The same for the pixel at offset `centreOffset` from the centre.
inline TPerturbedEnd DeepPixelRun(const TDeepJob& job, const TComplex& centreOffset, TPerturbedState& state)
{
    return DeepPixelRunFromReference(job, CSub(centreOffset, job.ReferenceOffset), state);
}

// The smallest pixel whose views run in lanes of doubles: the differences
// from the reference, and their products with the orbit's values, stay in
// the doubles' normal range (down to 2^-1022).
inline constexpr long double kLanesMinPixel = 0x1p-1010L;

// How a job's pixels are followed: as the job says, or (for comparisons)
// one way or the other.
enum class TDeepPath { Job, Extended, Lanes };

// The pixels, each with its offset from the job's reference in Dc and its
// state, followed up to the job's limit; those still unended when
// `keepGoing` says no stay so.
// With a pixel spacing h > 0 they track the derivative too.
void DeepPixelsRun(const TDeepJob& job, std::span<TLanePixel> pixels, const std::function<bool()>& keepGoing = {},
                   TDeepPath path = TDeepPath::Job, TLaneSet set = TLaneSet::Best, long double h = 0.0L);

// The count of the pixel at offset dc from the centre.
inline uint32_t DeepPixelValue(const TDeepJob& job, const TComplex& centreOffset)
{
    TPerturbedState state;
    return DeepPixelRun(job, centreOffset, state).Count;
}

// The distance estimate in pixels of an escaped pixel at offset dc from the
// centre, from its first iterate past radius 2 and the derivative there
// (times the pixel spacing h).
inline TComplex DeepDirectedDistance(const TDeepJob& job, const TComplex& centreOffset, TComplex z, TComplex derivative,
                                     long double h)
{
    const bool julia = job.Formula.Julia;
    const TComplex c = julia ? job.Formula.JuliaC : CAdd(job.Centre, centreOffset);
    switch (job.Formula.Power) {
    case 3: return DirectedDistance<3>(z, derivative, c, h, julia);
    case 4: return DirectedDistance<4>(z, derivative, c, h, julia);
    default: return DirectedDistance<2>(z, derivative, c, h, julia);
    }
}
inline double DeepDistance(const TDeepJob& job, const TComplex& centreOffset, TComplex z, TComplex derivative,
                           long double h)
{
    return static_cast<double>(CHypot(DeepDirectedDistance(job, centreOffset, z, derivative, h)));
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
