/*
 * Prepares a deep image's job on a thread of its own. The progress callback stores the step count,
 * requests the main thread and ends the work once the thread is told to terminate; the outcome is
 * left in FJob or, after a caught failure, as text in FError.
 */
#include "fractal/ReferenceThread.h"

#include <new>

#include "common/Error.h"
#include "fractal/DeepJobBudget.h"

TReferenceThread::TReferenceThread(const TDeepView& view, int32_t w, int32_t h, int32_t maxIter, int power)
    : FView(view), FWidth(w), FHeight(h), FMaxIter(maxIter), FPower(power)
{
}

int32_t TReferenceThread::Percent() const
{
    // The added one keeps the divisor above zero at limit 0; 500 steps of limit 999 give 50.
    return static_cast<int32_t>(FDone.load(std::memory_order_relaxed) * 100 / (int64_t(FMaxIter) + 1));
}

void TReferenceThread::Execute()
{
    // Nothing may escape a thread: a failure reaches the window as a message.
    try {
        FJob = PrepareDeepJobInBudget(FView, FWidth, FHeight, FMaxIter, FPower, [this](int64_t done) {
            FDone.store(done, std::memory_order_relaxed);
            RequestInMainThread();
            return !Terminated();
        });
    } catch (const EFractalError& e) {
        FError = e.Message();
    } catch (const std::bad_alloc&) {
        FError = QStringLiteral("メモリが足りないため、参照軌道を計算できませんでした");
    }
}
