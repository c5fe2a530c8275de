/*
 * Runs the orbit preparation away from the main thread: its callback stores the progress in an
 * atomic that Percent reads, asks the main thread to emit stepped, and returns false once
 * termination is requested.
 */
#include "image/ReferenceThread.h"

#include "image/DeepJobBudget.h"

TReferenceThread::TReferenceThread(const TDeepView& view, int32_t w, int32_t h, int32_t maxIter,
                                   const TDeepFormula& formula, std::optional<TComplex> reference)
    : FView(view), FWidth(w), FHeight(h), FMaxIter(maxIter), FFormula(formula), FReference(reference)
{
}

int32_t TReferenceThread::Percent() const
{
    // Widened before the addition, so the largest limit cannot overflow and a limit of 0 still
    // divides by 1.
    return static_cast<int32_t>(FDone.load(std::memory_order_relaxed) * 100 / (int64_t(FMaxIter) + 1));
}

void TReferenceThread::Execute()
{
    // A refusal or a failed allocation reaches the window through Failure().
    FJob = PrepareDeepJobInBudget(
        FView, FWidth, FHeight, FMaxIter, FFormula,
        [this](int64_t done) {
            FDone.store(done, std::memory_order_relaxed);
            RequestInMainThread();
            return !Terminated();
        },
        FReference ? &*FReference : nullptr);
}
