#pragma once
// A calculation thread: computes the pixels of one horizontal band of an
// image. Everything it reads comes with its job, copied before it starts;
// it reaches its calculation only through the worker thread's two ways
// into the main thread.

#include <atomic>
#include <memory>

#include "common/WorkerThread.h"
#include "complex/ComplexType.h"
#include "fractal/TwoLanes.h"
#include "fractal/View.h"

class TCalculation;
struct TDeepJob;

// What the threads of one calculation need, fixed for its whole run.
struct TCalcJob {
    TView View;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t MaxIter = 0;
    TComplex JuliaC = MakeComplex(0.0L, 0.0L);
    uint32_t* Cells = nullptr;  // Width x Height whole escape counts; not owned
    // A deep image's reference and table, shared by its threads; View then
    // holds the corners as offsets from the reference's centre.
    std::shared_ptr<const TDeepJob> Deep;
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

    // The band loop, shared by every kind: the band's pixels column by
    // column, two in flight, each value stored as soon as it is known.
    template <int Power, bool Julia>
    void RunBand();

    // Progress report (waits for the main thread) and repaint request (does
    // not wait); virtual so that the band loop can be observed on its own.
    virtual void ReportProgress() { CallInMainThread(); }
    virtual void RequestRepaint() { RequestInMainThread(); }
    void ServeCall() override;
    void ServeRequest() override;

    // Progress once column x is stored: a report at every new percent, and
    // a repaint request at every tenth.
    void ColumnDone(int32_t x)
    {
        const int32_t p = static_cast<int32_t>((int64_t(x) * 100) / FJob.Width);
        if (p != FProgress.load(std::memory_order_relaxed)) {
            FProgress.store(p, std::memory_order_relaxed);
            ReportProgress();
            if (p % 10 == 0) RequestRepaint();
        }
    }

private:
    static inline std::atomic<int> FLive{0};
};

template <int Power, bool Julia>
void TManderuThread::RunBand()
{
    // Hands the lanes the band's pixels in column order, stores each value,
    // and counts a column done once every pixel in it is stored: a lane may
    // still hold a pixel of an earlier column than the other's.
    struct TBandSource {
        TManderuThread& thread;
        TBandMapper map;
        uint32_t* cells;
        int32_t w, first, last;
        int64_t rows, count;
        int64_t next = 0;  // the next pixel to hand out, in column order
        int32_t x = 0, y = 0;
        int64_t index[2] = {0, 0};
        uint32_t* cell[2] = {nullptr, nullptr};
        bool inFlight[2] = {false, false};
        int32_t columnsDone = 0;
        int64_t nextColumnEnd;

        explicit TBandSource(TManderuThread& t)
            : thread(t),
              map(t.FJob.View, t.FJob.Width, t.FJob.Height, t.FFirstRow, t.FLastRow),
              cells(t.FJob.Cells),
              w(t.FJob.Width),
              first(t.FFirstRow),
              last(t.FLastRow),
              rows(t.FLastRow >= t.FFirstRow ? int64_t(t.FLastRow) - t.FFirstRow + 1 : 0),
              count(rows * t.FJob.Width),
              y(t.FFirstRow),
              nextColumnEnd(rows)
        {
            if (count > 0) map.SetColumn(0);
        }

        bool Next(int lane, TComplex& point)
        {
            if (next == count) return false;
            if (y > last) {
                y = first;
                map.SetColumn(++x);
            }
            point = map.Point(y);
            index[lane] = next++;
            cell[lane] = cells + (int64_t(y) * w + x);
            inFlight[lane] = true;
            ++y;
            return true;
        }

        bool Done(int lane, uint32_t value)
        {
            std::atomic_ref<uint32_t>(*cell[lane]).store(value, std::memory_order_relaxed);
            inFlight[lane] = false;
            if (thread.Terminated()) return false;
            const int64_t frontier = inFlight[lane ^ 1] ? index[lane ^ 1] : next;
            while (nextColumnEnd <= frontier && columnsDone < w) {
                thread.ColumnDone(columnsDone++);
                nextColumnEnd += rows;
            }
            return true;
        }
    };

    TBandSource source(*this);
    escape_detail::TwoLaneValues<Power, Julia>(source, FJob.JuliaC, FJob.MaxIter);
    if (Terminated()) return;
    // The columns after the last pixel, and every column of an empty band.
    while (source.columnsDone < FJob.Width) ColumnDone(source.columnsDone++);
    FProgress.store(100, std::memory_order_relaxed);
    ReportProgress();
    RequestRepaint();
}
