#pragma once
// A worker thread that reaches the main thread in the two ways the windows
// use: a call that waits until the main thread has run it, and a request
// that does not wait. Both travel as plain events posted to this object,
// which lives in the main thread; the waiting uses a standard mutex and
// condition variable. The main thread never waits for a worker.

#include <QString>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>

class TWorkerThread : public QThread {
    Q_OBJECT
public:
    TWorkerThread();

    // Starts the body. False when the system refused a new thread (too many
    // threads, no memory): the toolkit then only warns, and no Ended()
    // will ever come, so the caller must end the work itself.
    [[nodiscard]] bool Resume();
    void Terminate() { FTerminated.store(true, std::memory_order_relaxed); }
    bool Terminated() const { return FTerminated.load(std::memory_order_relaxed); }

    // Tells a race detector what the toolkit's own (uninstrumented) locks
    // guarantee: everything the worker did happens before Ended() is
    // handled. The done handlers call Joined() first.
    void Joined() const;
    // After Ended(): why the body ended early by an exception (no memory),
    // or empty.
    const QString& Failure() const { return FFailure; }

signals:
    // The body has returned. Emitted in the main thread, from an event the
    // worker posts once it is done with our code. Connect to this rather than
    // to finished(): a queued connection to finished() makes the toolkit read
    // this object's meta-object on the worker after the body, unseen by
    // anything the main thread could wait for before deleting it.
    void Ended();

protected:
    void run() final;
    virtual void Execute() = 0;

    // From the worker: ServeCall() runs in the main thread; returns after it.
    void CallInMainThread();
    // From the worker: ServeRequest() will run in the main thread.
    void RequestInMainThread();

    virtual void ServeCall() {}
    virtual void ServeRequest() {}

    bool event(QEvent* e) override;

private:
    void PostEnded();

    std::atomic<bool> FTerminated{false};
    std::mutex FCallMutex;
    std::condition_variable FCallServed;
    bool FServed = false;
    QString FFailure;
};
