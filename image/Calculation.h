#pragma once
// One calculation of a fractal image: one thread per horizontal band, their
// progress text and their end. The threads get their job by value, so a
// calculation runs without any window; a window listens to its signals.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "image/CalcThread.h"

class TCalculation : public QObject {
    Q_OBJECT
public:
    // Makes one suspended thread of the right kind.
    using TThreadFactory = std::function<TManderuThread*()>;

    explicit TCalculation(QObject* parent = nullptr);
    ~TCalculation() override;

    // Splits the rows into bands, one thread each, every thread resumed
    // before the next is made. Does nothing while a calculation runs; a
    // thread count below 1 is refused with an error.
    void Start(const TCalcJob& job, int32_t threadCount, const TThreadFactory& newThread);
    // Tells every thread to stop after its current pixel; does not wait.
    void Stop();
    bool Running() const { return FCalcThreads != nullptr; }
    // The threads still registered, in band order; none when not running.
    const std::vector<TManderuThread*>* Threads() const { return FCalcThreads.get(); }
    // "スレッドN:P%  " for every registered thread below 100 %.
    QString ProgressText() const;
    // The whole image's progress, 0 to 100: every band weighs the same.
    int32_t Percent() const;

signals:
    // A thread's whole percentage changed; that thread waits until this returns.
    void progressChanged(const QString& text);
    // A thread asks for the image to be repainted; nobody waits.
    void repaintRequested();
    // The last thread has ended, complete or stopped.
    void finished();
    // The system refused a thread: the calculation stops, the bands computed
    // so far stay, and finished() follows.
    void startFailed(const QString& message);

private:
    friend class TManderuThread;
    void ThreadDone(TManderuThread* thread);
    void StartFailed(TManderuThread* thread);
    // The calculation ends once no thread is left in it.
    void EndIfNoThreads();

    std::unique_ptr<std::vector<TManderuThread*>> FCalcThreads;
    std::shared_ptr<TColumnShare> FShare;  // the running calculation's columns
    bool FFailureSaid = false;
    friend struct TCalculationTestAccess;
};
