/*
 * Runs the escape calculation of an image band on a worker thread and picks the thread that suits
 * a kind. The short bodies hand RunBand a power and whether to iterate a Julia set; the deep one
 * gathers a column's pixels, runs them together against the job's reference and stores the results
 * in the image's buffers. Painting may read those buffers meanwhile, hence the relaxed atomic
 * stores. A TDeepRound, when the job has one, carries unfinished pixels from one iteration limit
 * to the next.
 */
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
    // Deep must be set, as it is dereferenced at once. The round may be null: pixels then start
    // from the beginning and none is kept.
    const TDeepJob& job = *FJob.Deep;
    TDeepRound* round = FJob.Round.get();
    const TViewDelta delta = ViewDelta(job.Offsets);
    // The pixel spacing the distance estimate counts in.
    const long double spacing = CHypot(delta.dx) / FJob.Width;
    std::vector<TPendingPixel> left;
    std::vector<TLanePixel> pixels;
    std::vector<int32_t> rowsOf;
    const std::function<bool()> keepGoing = [this] { return !Terminated(); };
    // A column's pixels are followed together (in lanes where the job
    // runs them); each stores what it comes to, and one still inside at
    // the limit is kept for the next round, if any.
    auto offsetOf = [&](int32_t x, int32_t y) {
        return MapPixelInt(delta, job.Offsets.BottomLeft, FJob.Width, FJob.Height, x, y);
    };
    auto add = [&](int32_t x, int32_t y, const TPerturbedState& state) {
        // pixels and rowsOf grow in step, so rowsOf[i] is the row of pixels[i]. The offset is made
        // relative to the reference, not to the centre.
        pixels.push_back(TLanePixel{CSub(offsetOf(x, y), job.ReferenceOffset), state, {}, false});
        rowsOf.push_back(y);
    };
    ForEachColumn([&](int32_t, const TBand& rows, int32_t x) {
        pixels.clear();
        rowsOf.clear();
        if (!round || round->Fresh()) {
            for (int32_t y = rows.first; y <= rows.last; ++y) add(x, y, TPerturbedState{});
        } else {
            // The column is filtered by row, so that this band takes up just its own pixels, from
            // the state they stopped in.
            for (const TPendingPixel& p : round->Column(x))
                if (p.Y >= rows.first && p.Y <= rows.last) add(x, p.Y, p.State);
        }
        DeepPixelsRun(job, pixels, keepGoing, TDeepPath::Job, TLaneSet::Best, FJob.Distance ? spacing : 0.0L);
        int64_t finished = 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            const TLanePixel& p = pixels[i];
            // A pixel that did not end stores nothing and is not counted as finished.
            if (!p.Ended) continue;
            ++finished;
            const int32_t y = rowsOf[i];
            // 64 bits, since 50000 × 50000 cells already pass the int32_t range.
            const int64_t at = int64_t(y) * FJob.Width + x;
            if (FJob.Smooth && p.End.Count > 0) {
                std::atomic_ref<float>(FJob.Smooth[at])
                    .store(static_cast<float>(DeepSmoothExtra(job, offsetOf(x, y), p.End.Z)),
                           std::memory_order_relaxed);
            }
            if (FJob.Distance) {
                // A pixel that did not escape gets the pair 0, 0, replacing what the buffer held.
                const TPerturbedEnd& end = p.End;
                const TComplex de = end.Escaped
                                        ? DeepDirectedDistance(job, offsetOf(x, y), end.Z, end.Derivative, spacing)
                                        : TComplex{0.0L, 0.0L};
                std::atomic_ref<float>(FJob.Distance[2 * at]).store(float(de.Re), std::memory_order_relaxed);
                std::atomic_ref<float>(FJob.Distance[2 * at + 1]).store(float(de.Im), std::memory_order_relaxed);
            }
            std::atomic_ref<uint32_t>(FJob.Cells[at]).store(p.End.Count, std::memory_order_relaxed);
            if (!p.End.Escaped && !p.End.Inside && round) left.push_back(TPendingPixel{x, y, p.State});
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
