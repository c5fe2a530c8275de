#include "deep/DeepImage.h"

#include <algorithm>
#include <cmath>

uint64_t DeepJobBytes(int32_t maxIter)
{
    const uint64_t points = uint64_t(std::max<int32_t>(maxIter, 0)) + 2;
    return points * (sizeof(TComplex) + 2 * sizeof(TBlaStep)) + (uint64_t(1) << 16);
}

std::shared_ptr<const TDeepJob> PrepareDeepJob(const TDeepView& view, int32_t w, int32_t h, int32_t maxIter, int power,
                                               const std::function<bool(int64_t)>& progress)
{
    auto job = std::make_shared<TDeepJob>();
    job->Offsets = view.Offsets;
    job->Width = w;
    job->Height = h;
    job->MaxIter = maxIter;
    job->Power = power;
    TOrbitStart start;
    // Set by the value alone (not by how the centre was made), so that
    // every program computes the same orbit for the same view.
    const mpfr_prec_t bits = CentrePrecision(ViewWidth(view.Offsets));
    start.Power = power;
    start.StartRe = TMpfr(bits);
    start.StartIm = TMpfr(bits);
    start.AddRe = view.CentreRe;
    start.AddIm = view.CentreIm;
    start.Steps = int64_t(maxIter) + 1;
    start.ReserveAll = true;  // counted in DeepJobBytes
    bool stopped = false;
    job->Reference = ComputeOrbit(start, nullptr, [&](int64_t done) {
        if (progress && !progress(done)) stopped = true;
        return !stopped;
    });
    if (stopped) return nullptr;
    // The largest |dc| of any pixel: the farthest corner.
    long double dcMax = 0.0L;
    for (const TComplex& c : {view.Offsets.BottomLeft, view.Offsets.BottomRight, view.Offsets.TopLeft,
                              CSub(CAdd(view.Offsets.BottomRight, view.Offsets.TopLeft), view.Offsets.BottomLeft)})
        dcMax = std::max(dcMax, CHypot(c));
    job->Table = std::make_unique<TBlaTable>(job->Reference, power, kBlaEpsilon, dcMax,
                                             [&] { return !progress || progress(job->Reference.M()); });
    if (!job->Table->Complete()) return nullptr;
    return job;
}
