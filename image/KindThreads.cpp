#include "image/KindThreads.h"

#include "deep/DeepImage.h"
#include "deep/DeepRound.h"

void TManderu2Thread::Execute() { RunBand<3, false>(); }
void TManderu3Thread::Execute() { RunBand<4, false>(); }
void TJuliaThread::Execute() { RunBand<2, true>(); }
void TJuliaThread2::Execute() { RunBand<3, true>(); }
void TJuliaThread3::Execute() { RunBand<4, true>(); }

void TDeepThread::Execute()
{
    const TDeepJob& job = *FJob.Deep;
    TDeepRound* round = FJob.Round.get();
    const TViewDelta delta = ViewDelta(job.Offsets);
    std::vector<TPendingPixel> left;
    // Follows the pixel on from `state` and stores what it comes to; one
    // still inside at the limit is kept for the next round, if any.
    auto follow = [&](int32_t x, int32_t y, TPerturbedState& state) {
        const TComplex dc = MapPixelInt(delta, job.Offsets.BottomLeft, FJob.Width, FJob.Height, x, y);
        const TPerturbedEnd end = DeepPixelRun(job, dc, state);
        const int64_t at = int64_t(y) * FJob.Width + x;
        if (FJob.Smooth && end.Count > 0)
            std::atomic_ref<float>(FJob.Smooth[at])
                .store(static_cast<float>(DeepSmoothExtra(job, dc, end.Z)), std::memory_order_relaxed);
        std::atomic_ref<uint32_t>(FJob.Cells[at]).store(end.Count, std::memory_order_relaxed);
        return end.Escaped;
    };
    ForEachColumn([&](int32_t, const TBand& rows, int32_t x) {
        int64_t finished = 0;
        if (!round || round->Fresh()) {
            for (int32_t y = rows.first; y <= rows.last && !Terminated(); ++y, ++finished) {
                TPerturbedState state;
                if (!follow(x, y, state) && round) left.push_back(TPendingPixel{x, y, state});
            }
        } else {
            for (TPendingPixel& p : round->Column(x)) {
                if (p.Y < rows.first || p.Y > rows.last) continue;
                if (Terminated()) break;
                if (!follow(x, p.Y, p.State)) left.push_back(p);
                ++finished;
            }
        }
        if (round) round->Add(left, finished);
    });
}

TManderuThread* NewKindThread(TViewKind kind)
{
    switch (kind) {
    case TViewKind::Manderu: return new TManderuThread(true);
    case TViewKind::Manderu2: return new TManderu2Thread(true);
    case TViewKind::Manderu3: return new TManderu3Thread(true);
    case TViewKind::Julia: return new TJuliaThread(true);
    case TViewKind::Julia2: return new TJuliaThread2(true);
    case TViewKind::Julia3: return new TJuliaThread3(true);
    }
    return new TManderuThread(true);
}
