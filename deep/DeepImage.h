#pragma once
// What every band thread of a deep image shares, computed once before they
// start: the reference orbit at the view's centre and the table of merged
// steps. Each pixel is then followed on its own, with no dependence on the
// thread that computes it. Qt-free.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "deep/Bla.h"
#include "deep/DeepView.h"
#include "deep/Perturbation.h"
#include "deep/ReferenceOrbit.h"

struct TDeepJob {
    TReferenceOrbit Reference;
    // Where the reference lies from the view's centre: 0 unless the
    // centre's own orbit escapes too soon to serve.
    TComplex ReferenceOffset{0.0L, 0.0L};
    std::unique_ptr<TBlaTable> Table;
    TView Offsets;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t MaxIter = 0;
    int Power = 2;
};

// The allowed relative error of a merged step: counts equal to plain
// perturbation's.
inline constexpr long double kBlaEpsilon = 0x1p-64L;

// The most memory a job of this limit holds: per iteration one point of the
// orbit and fewer than two merged steps of the table (about 260 bytes).
uint64_t DeepJobBytes(int32_t maxIter);

// The reference orbit and the table for a w x h image of the view. `progress`
// hears the orbit's steps now and then and returns false to stop; the job is
// then incomplete (nullptr).
std::shared_ptr<const TDeepJob> PrepareDeepJob(const TDeepView& view, int32_t w, int32_t h, int32_t maxIter, int power,
                                               const std::function<bool(int64_t)>& progress = {});

// The count of the pixel at offset dc from the centre.
inline uint32_t DeepPixelValue(const TDeepJob& job, const TComplex& centreOffset)
{
    const TComplex dc = CSub(centreOffset, job.ReferenceOffset);
    switch (job.Power) {
    case 3: return PerturbedMandelbrotValue<3>(job.Reference, dc, job.MaxIter, job.Table.get());
    case 4: return PerturbedMandelbrotValue<4>(job.Reference, dc, job.MaxIter, job.Table.get());
    default: return PerturbedMandelbrotValue<2>(job.Reference, dc, job.MaxIter, job.Table.get());
    }
}
