#pragma once
// A calculation thread: computes the pixels of one horizontal band of an
// image, and then columns of the other bands that their threads have not
// started. Everything it reads comes with its job, copied before it starts;
// it reaches its calculation only through the worker thread's two ways
// into the main thread.

#include <atomic>
#include <memory>
#include <vector>

#include "base/WorkerThread.h"
#include "core/ColumnShare.h"
#include "core/ComplexType.h"
#include "core/OrbitDistances.h"
#include "core/SmoothCount.h"
#include "core/TwoLanes.h"
#include "core/View.h"

class TCalculation;
class TDeepRound;
struct TDeepJob;

// What the threads of one calculation need, fixed for its whole run.
struct TCalcJob {
    TView View;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t MaxIter = 0;
    TComplex JuliaC = MakeComplex(0.0L, 0.0L);
    uint32_t* Cells = nullptr;  // Width x Height whole escape counts; not owned
    // When set, what the smooth count adds to each escape count (Width x
    // Height, not owned), stored before the count.
    float* Smooth = nullptr;
    // When set (deep images), each escaped pixel's directed distance
    // estimate in pixels as two floats, x and y (2 x Width x Height, not
    // owned); 0 for the others.
    float* Distance = nullptr;
    // A deep image's reference and table, shared by its threads; View then
    // holds the corners as offsets from the reference's centre.
    std::shared_ptr<const TDeepJob> Deep;
    // A deep image's round: the pixels it goes on with, and where it keeps
    // those it leaves at the limit. None: every pixel, nothing kept.
    std::shared_ptr<TDeepRound> Round;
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
    // The columns of every band of the calculation, shared by its threads;
    // this thread's band is FBand. Without one, the thread computes its own
    // rows alone.
    std::shared_ptr<TColumnShare> FShare;
    int32_t FBand = 0;
    // This thread's band's progress as seen by this thread (without a
    // share, the band's progress).
    std::atomic<int32_t> FProgress{0};
    // The band's progress, 0 to 100, whichever thread did its columns.
    int32_t Progress() const { return FShare ? FShare->Percent(FBand) : FProgress.load(std::memory_order_relaxed); }

protected:
    void Execute() override;

    // The band loop, shared by every kind: the pixels column by column, two
    // in flight, each value stored as soon as it is known.
    template <int Power, bool Julia>
    void RunBand();
    template <int Power, bool Julia, bool Smooth>
    void RunBandOf();
    // Every column the share hands this thread, through
    // column(band, rows, x); each counted done once it returns, unless the
    // thread was told to stop.
    template <typename Column>
    void ForEachColumn(Column column);

    // Progress report (waits for the main thread) and repaint request (does
    // not wait); virtual so that the band loop can be observed on its own.
    virtual void ReportProgress() { CallInMainThread(); }
    virtual void RequestRepaint() { RequestInMainThread(); }
    void ServeCall() override;
    void ServeRequest() override;

    // The share this run works from: the calculation's, or one of its own.
    TColumnShare& Share()
    {
        if (!FShare) {
            FShare = std::make_shared<TColumnShare>(std::vector<TBand>{TBand{FFirstRow, FLastRow}}, FJob.Width);
            FBand = 0;
        }
        return *FShare;
    }

    // Once every pixel of a column of `band` is stored: a report at every
    // new percent of that band, a repaint request at every tenth, and 100
    // once its last column is done.
    void ColumnDone(int32_t band)
    {
        TColumnShare& share = *FShare;
        const int32_t done = share.ColumnFinished(band);
        const int32_t w = share.Width();
        Reached(band, static_cast<int32_t>((int64_t(done - 1) * 100) / w));
        if (done == w) Reached(band, 100);
    }
    void Reached(int32_t band, int32_t percent)
    {
        if (!FShare->RaisePercent(band, percent)) return;
        if (band == FBand) FProgress.store(percent, std::memory_order_relaxed);
        ReportProgress();
        if (percent % 10 == 0) RequestRepaint();
    }

private:
    static inline std::atomic<int> FLive{0};
};

template <int Power, bool Julia>
void TManderuThread::RunBand()
{
    if (FJob.Smooth || FJob.Distance) RunBandOf<Power, Julia, true>();
    else RunBandOf<Power, Julia, false>();
}

template <int Power, bool Julia, bool Smooth>
void TManderuThread::RunBandOf()
{
    // One column at a time, as the share hands them out: the two lanes run
    // over the column's pixels, which are all stored when they return.
    // Without smooth parts the loop is the same as it has always been: even
    // a test for them, inlined, pushed the lanes' iterates out of the
    // registers.
    struct TColumnSource {
        TManderuThread& thread;
        uint32_t* cells;
        float* smooth;
        float* distance;
        long double h;  // the pixel spacing distance estimates count in
        int32_t w;
        TComplex juliaC;
        TBandMapper map;
        int32_t x = 0, y = 0, last = -1;
        int64_t cell[2] = {0, 0};
        TComplex point[2] = {};

        bool Next(int lane, TComplex& p)
        {
            if (y > last) return false;
            p = map.Point(y);
            if constexpr (Smooth) point[lane] = p;
            cell[lane] = int64_t(y) * w + x;
            ++y;
            return true;
        }

        // The smooth part, from the pixel's first iterate past radius 2, or
        // (none given) from its orbit followed again.
        [[gnu::noinline]] void StoreSmooth(int lane, uint32_t value, const TComplex* escaped)
        {
            const TComplex c = Julia ? juliaC : point[lane];
            const TComplex start = Julia ? point[lane] : MakeComplex(0.0L, 0.0L);
            if (smooth) {
                const TComplex z = escaped ? *escaped : EscapingIterate<Power>(start, c, value);
                std::atomic_ref<float>(smooth[cell[lane]])
                    .store(static_cast<float>(SmoothExtra<Power>(z, c)), std::memory_order_relaxed);
            }
            if (distance) {
                // The orbit again, with its derivative (the loop keeps none),
                // once the column is done: many at once go faster.
                orbits.push_back(TOrbitPixel{start, c, value});
                orbitCells.push_back(cell[lane]);
            }
        }

        std::vector<TOrbitPixel> orbits{};
        std::vector<int64_t> orbitCells{};
        std::vector<TComplex> estimates{};

        // The estimates of the column's escaped pixels, stored before the
        // column counts as done.
        void StoreDistances()
        {
            if (orbits.empty()) return;
            estimates.resize(orbits.size());
            OrbitDistances<Power>(orbits.data(), orbits.size(), h, Julia, estimates.data());
            for (size_t k = 0; k < orbits.size(); ++k) {
                std::atomic_ref<float>(distance[2 * orbitCells[k]])
                    .store(float(estimates[k].Re), std::memory_order_relaxed);
                std::atomic_ref<float>(distance[2 * orbitCells[k] + 1])
                    .store(float(estimates[k].Im), std::memory_order_relaxed);
            }
            orbits.clear();
            orbitCells.clear();
        }

        bool Done(int lane, uint32_t value)
        {
            if constexpr (Smooth) {
                if (value > 0) StoreSmooth(lane, value, nullptr);
            }
            std::atomic_ref<uint32_t>(cells[cell[lane]]).store(value, std::memory_order_relaxed);
            return !thread.Terminated();
        }

        bool Done(int lane, uint32_t value, const long double& re, const long double& im) requires Smooth
        {
            if (value > 0) {
                const TComplex z{re, im};
                StoreSmooth(lane, value, &z);
            }
            std::atomic_ref<uint32_t>(cells[cell[lane]]).store(value, std::memory_order_relaxed);
            return !thread.Terminated();
        }
    };

    TColumnSource source{*this,
                         FJob.Cells,
                         FJob.Smooth,
                         FJob.Distance,
                         CHypot(ViewDelta(FJob.View).dx) / FJob.Width,
                         FJob.Width,
                         FJob.JuliaC,
                         TBandMapper(FJob.View, FJob.Width, FJob.Height, 0, -1)};
    int32_t mapBand = -1;
    ForEachColumn([&](int32_t band, const TBand& rows, int32_t x) {
        if (band != mapBand) {
            source.map = TBandMapper(FJob.View, FJob.Width, FJob.Height, rows.first, rows.last);
            mapBand = band;
        }
        source.map.SetColumn(x);
        source.x = x;
        source.y = rows.first;
        source.last = rows.last;
        escape_detail::TwoLaneValues<Power, Julia>(source, FJob.JuliaC, FJob.MaxIter);
        if constexpr (Smooth) source.StoreDistances();
    });
}

template <typename Column>
void TManderuThread::ForEachColumn(Column column)
{
    TColumnShare& share = Share();
    int32_t band = 0, x = 0;
    while (share.Next(FBand, band, x)) {
        column(band, share.Band(band), x);
        if (Terminated()) return;
        ColumnDone(band);
    }
    if (!Terminated() && share.Width() == 0) Reached(FBand, 100);  // no columns at all
}
