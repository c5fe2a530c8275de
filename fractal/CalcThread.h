#pragma once
// A calculation thread: computes the pixels of one horizontal band of an
// image. Everything it reads comes with its job, copied before it starts;
// it reaches its calculation only through the worker thread's two ways
// into the main thread.

#include <atomic>

#include "common/WorkerThread.h"
#include "complex/ComplexType.h"
#include "fractal/View.h"

class TCalculation;

// What the threads of one calculation need, fixed for its whole run.
struct TCalcJob {
    TView View;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t MaxIter = 0;
    TComplex JuliaC = MakeComplex(0.0L, 0.0L);
    uint32_t* Cells = nullptr;  // Width x Height whole escape counts; not owned
};

class TManderuThread : public TWorkerThread {
    Q_OBJECT
public:
    explicit TManderuThread(bool createSuspended);
    ~TManderuThread() override { --FLive; }
    static int LiveCount() { return FLive.load(); }  // objects not yet released

    TCalcJob FJob;
    int32_t FFirstRow = 0;
    int32_t FLastRow = -1;
    TCalculation* FOwner = nullptr;
    std::atomic<int32_t> FProgress{0};

protected:
    void Execute() override;

    // The band loop, shared by every kind; Step maps a pixel's plane point to
    // its stored value.
    template <typename Step>
    void RunBand(Step step);

    // Progress report (waits for the main thread) and repaint request (does
    // not wait); virtual so that the band loop can be observed on its own.
    virtual void ReportProgress() { CallInMainThread(); }
    virtual void RequestRepaint() { RequestInMainThread(); }
    void ServeCall() override;
    void ServeRequest() override;

private:
    static inline std::atomic<int> FLive{0};
};

template <typename Step>
void TManderuThread::RunBand(Step step)
{
    const int32_t w = FJob.Width;
    TBandMapper map(FJob.View, w, FJob.Height, FFirstRow, FLastRow);
    uint32_t* cells = FJob.Cells;
    for (int32_t x = 0; x < w; ++x) {
        map.SetColumn(x);
        for (int32_t y = FFirstRow; y <= FLastRow; ++y) {
            const uint32_t v = step(map.Point(y));
            std::atomic_ref<uint32_t>(cells[int64_t(y) * w + x]).store(v, std::memory_order_relaxed);
            if (Terminated()) return;
        }
        const int32_t p = static_cast<int32_t>((int64_t(x) * 100) / w);
        if (p != FProgress.load(std::memory_order_relaxed)) {
            FProgress.store(p, std::memory_order_relaxed);
            ReportProgress();
            if (p % 10 == 0) RequestRepaint();
        }
    }
    FProgress.store(100, std::memory_order_relaxed);
    ReportProgress();
    RequestRepaint();
}
