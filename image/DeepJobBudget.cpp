/*
 * Puts a deep image's job and a frame's buffers on the program's memory budget before any large
 * allocation. The byte estimates feed two refusal checks, which return an empty string or a
 * message with the size in MB, while PrepareDeepJobInBudget really takes the reservation and
 * throws the same text when it cannot. The job it returns carries that reservation with it, so
 * callers have nothing to give back.
 */
#include "image/DeepJobBudget.h"

#include <algorithm>
#include <new>

#include "base/Error.h"
#include "base/Memory.h"
#include "deep/DeepRound.h"
#include "base/Translation.h"

namespace {
QString RefusalText(int32_t maxIter, bool julia)
{
    // Rounded up to whole MB of 2^20 bytes, so one byte over 3 MB is named as 4.
    const uint64_t megabytes = (DeepJobBytes(maxIter, julia) + (uint64_t(1) << 20) - 1) >> 20;
    return Tr("DeepJobBudget", "メモリが足りません。上限 %1 の参照軌道には %2 MB が要ります")
        .arg(maxIter)
        .arg(megabytes);
}

// The job and its share of the budget, freed together.
struct TBudgetedJob {
    // Members are destroyed in reverse order: declared first, the reservation outlives this
    // holder's reference to the job.
    TMemoryReservation Memory;
    std::shared_ptr<const TDeepJob> Job;
};
}  // namespace

QString DeepMemoryRefusal(int32_t maxIter, bool julia)
{
    return FitsInMemory(DeepJobBytes(maxIter, julia)) ? QString() : RefusalText(maxIter, julia);
}

uint64_t FrameBytes(int32_t w, int32_t h, int32_t maxIter, bool julia, bool smooth, int32_t samples)
{
    // A negative side counts as 0, and the product is formed in 64 bits.
    const uint64_t pixels = uint64_t(std::max(w, 0)) * uint64_t(std::max(h, 0));
    const uint64_t all = pixels * uint64_t(std::max(samples, 1)) * uint64_t(std::max(samples, 1));
    // The samples' values, 4 bytes each; the painted image and the saved
    // picture, 4 bytes a pixel each.
    uint64_t bytes = all * (4 + (smooth ? sizeof(float) : 0)) + pixels * 8;
    // Room for every sample to be left at the limit, the most a round can keep.
    if (maxIter > 0) bytes += DeepJobBytes(maxIter, julia) + all * sizeof(TPendingPixel);
    return bytes;
}

QString FrameMemoryRefusal(int32_t w, int32_t h, int32_t maxIter, bool julia, bool smooth, int32_t samples)
{
    const uint64_t bytes = FrameBytes(w, h, maxIter, julia, smooth, samples);
    if (FitsInMemory(bytes)) return QString();
    const uint64_t megabytes = (bytes + (uint64_t(1) << 20) - 1) >> 20;
    if (samples > 1)
        return Tr("DeepJobBudget",
                  "メモリが足りません。1 画素 %1 × %1 のサンプルの %2 × %3 の画像には %4 MB が要ります")
            .arg(samples)
            .arg(w)
            .arg(h)
            .arg(megabytes);
    if (maxIter > 0)
        return Tr("DeepJobBudget", "メモリが足りません。上限 %1 の深いコマ（%2 × %3）には %4 MB が要ります")
            .arg(maxIter)
            .arg(w)
            .arg(h)
            .arg(megabytes);
    return Tr("DeepJobBudget", "メモリが足りません。%1 × %2 のコマには %3 MB が要ります").arg(w).arg(h).arg(megabytes);
}

std::shared_ptr<const TDeepJob> PrepareDeepJobInBudget(const TDeepView& view, int32_t w, int32_t h, int32_t maxIter,
                                                       const TDeepFormula& formula,
                                                       const std::function<bool(int64_t)>& progress,
                                                       const TComplex* reference, TOrbitCache* orbits)
{
    std::optional<TMemoryReservation> share = TMemoryReservation::Take(DeepJobBytes(maxIter, formula.Julia));
    if (!share) throw EFractalError(RefusalText(maxIter, formula.Julia));
    auto held = std::make_shared<TBudgetedJob>();
    held->Memory = std::move(*share);
    try {
        held->Job = PrepareDeepJob(view, w, h, maxIter, formula, progress, reference, orbits);
    } catch (const std::bad_alloc&) {
        throw EFractalError(RefusalText(maxIter, formula.Julia));
    }
    // A stopped preparation returns here; `held` goes out of scope and takes the reservation with
    // it.
    if (!held->Job) return nullptr;
    // Shares ownership of `held`: the reservation goes with the last copy.
    return std::shared_ptr<const TDeepJob>(held, held->Job.get());
}
