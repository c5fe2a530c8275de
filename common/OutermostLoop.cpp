#include "common/OutermostLoop.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QThread>

#include "common/Errors.h"

namespace {
struct TWork {
    QPointer<const QObject> Context;
    std::function<void()> Fn;
};

// Main thread only.
QList<TWork> g_work;
bool g_drainPosted = false;

// Per thread: event handlers on the stack, and whether a drain found itself
// nested and must be posted again once the outermost handler returns.
thread_local int t_depth = 0;
thread_local bool t_deferred = false;

void Drain();

void PostDrain()
{
    if (g_drainPosted || !qApp) return;
    g_drainPosted = true;
    QMetaObject::invokeMethod(qApp, &Drain, Qt::QueuedConnection);
}

void Drain()
{
    g_drainPosted = false;
    if (!InOutermostLoop()) {
        // A nested loop delivered this: the handler that opened it posts the
        // drain again when it returns to the outermost loop.
        t_deferred = true;
        return;
    }
    // Work may queue more work, and a box shown here runs a loop of its own
    // in which more arrives: all of it runs here, in order.
    while (!g_work.isEmpty()) {
        TWork work = g_work.takeFirst();
        if (!work.Context) continue;
        Guarded(work.Fn);
    }
}
}  // namespace

TEventScope::TEventScope() { ++t_depth; }

TEventScope::~TEventScope()
{
    if (--t_depth == 0 && t_deferred) {
        t_deferred = false;
        PostDrain();
    }
}

bool InOutermostLoop() { return t_depth <= 1; }

void RunInOutermostLoop(const QObject* context, std::function<void()> fn)
{
    Q_ASSERT(qApp && QThread::currentThread() == qApp->thread());
    g_work.append(TWork{context, std::move(fn)});
    PostDrain();
}

void DeleteInOutermostLoop(QObject* obj)
{
    RunInOutermostLoop(obj, [obj] { delete obj; });
}
