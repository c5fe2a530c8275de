#include "base/WorkerThread.h"
#include "base/Translation.h"

#include <QCoreApplication>
#include <QEvent>
#include <exception>
#include <new>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace {
// The toolkit's event queue hands an event from the posting thread to the
// main thread under its own lock, which a race detector cannot see.
void HandOver(QEvent* e)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(e);
#endif
    (void)e;
}

void TakeOver(QEvent* e)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(e);
#endif
    (void)e;
}

const QEvent::Type kCallEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kRequestEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kEndedEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
}  // namespace

TWorkerThread::TWorkerThread()
{
    // Runs on the worker, inside the toolkit's end of the thread.
    connect(
        this, &QThread::finished, this, [this] { PostEnded(); }, Qt::DirectConnection);
}

void TWorkerThread::run()
{
    // An exception must never end the program from a thread: the owner
    // hears of it after Ended().
    try {
        Execute();
    } catch (const std::bad_alloc&) {
        FFailure = Tr("WorkerThread", "メモリが足りません");
    } catch (const std::exception& e) {
        FFailure = QString::fromUtf8(e.what());
    }
}

void TWorkerThread::PostEnded()
{
    auto* e = new QEvent(kEndedEvent);
    HandOver(e);
#if defined(__SANITIZE_THREAD__)
    __tsan_release(this);
#endif
    QCoreApplication::postEvent(this, e);
}

bool TWorkerThread::Resume()
{
    start();
    // A body that has already returned counts as started.
    return isRunning() || isFinished();
}

void TWorkerThread::Joined() const
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<TWorkerThread*>(this));
#endif
}

void TWorkerThread::CallInMainThread()
{
    {
        std::lock_guard<std::mutex> lock(FCallMutex);
        FServed = false;
    }
    auto* e = new QEvent(kCallEvent);
    HandOver(e);
    QCoreApplication::postEvent(this, e);
    std::unique_lock<std::mutex> lock(FCallMutex);
    FCallServed.wait(lock, [this] { return FServed; });
}

void TWorkerThread::RequestInMainThread()
{
    auto* e = new QEvent(kRequestEvent);
    HandOver(e);
    QCoreApplication::postEvent(this, e);
}

bool TWorkerThread::event(QEvent* e)
{
    TakeOver(e);
    if (e->type() == kCallEvent) {
        // Releases the worker however the call ends, an error included.
        struct Release {
            TWorkerThread* t;
            ~Release()
            {
                {
                    std::lock_guard<std::mutex> lock(t->FCallMutex);
                    t->FServed = true;
                }
                t->FCallServed.notify_one();
            }
        } release{this};
        {
            // Pairs with the worker's unlock: what it wrote before the call
            // is visible here.
            std::lock_guard<std::mutex> lock(FCallMutex);
        }
        ServeCall();
        return true;
    }
    if (e->type() == kRequestEvent) {
        ServeRequest();
        return true;
    }
    if (e->type() == kEndedEvent) {
        emit Ended();
        return true;
    }
    return QThread::event(e);
}
