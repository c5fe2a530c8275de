#pragma once
// The reference orbit of a deep image, computed on a thread of its own
// before the band threads start, so that the window stays responsive and
// can show how far it has come. It works on a copy of the view.

#include <atomic>
#include <memory>
#include <optional>

#include "base/WorkerThread.h"
#include "deep/DeepImage.h"

class TReferenceThread : public TWorkerThread {
    Q_OBJECT
public:
    // With `reference`, the orbit at that offset from the centre (a job that
    // carries on with the pixels of a lower limit).
    TReferenceThread(const TDeepView& view, int32_t w, int32_t h, int32_t maxIter, const TDeepFormula& formula,
                     std::optional<TComplex> reference = std::nullopt);
    // After Ended(): the job, or nullptr when the thread was told to stop or
    // failed (Failure() says why).
    std::shared_ptr<const TDeepJob> Job() const { return FJob; }
    // 0 to 100.
    int32_t Percent() const;

signals:
    // More of the orbit is done; nobody waits.
    void stepped();

protected:
    void Execute() override;
    void ServeRequest() override { emit stepped(); }

private:
    TDeepView FView;
    int32_t FWidth, FHeight, FMaxIter;
    TDeepFormula FFormula;
    std::optional<TComplex> FReference;
    std::atomic<int64_t> FDone{0};
    std::shared_ptr<const TDeepJob> FJob;
};
