#include "widgets/OutermostLoop.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <climits>
#include <vector>

#include "widgets/Errors.h"

namespace {
struct TWork {
    QPointer<const QObject> Context;
    std::function<void()> Fn;
    int Level;  // the deepest event loop it may run in
};

// Main thread only.
QList<TWork> g_work;
bool g_drainPosted = false;

// Per thread: event handlers on the stack; for each event loop level, the
// lowest depth of a handler seen in it (its base); and the deepest level at
// which waiting work could run, once a handler at that loop's base is done.
thread_local int t_depth = 0;
thread_local std::vector<int> t_base;
thread_local int t_waitingLevel = -1;

// Loop levels as work sees them: a test runs events at level 0 (qWait) and
// 1 (a local loop) alike, as the program does at 1 (its own loop).
int Level() { return std::max(QThread::currentThread()->loopLevel(), 1); }

int Base(int level)
{
    const int raw = QThread::currentThread()->loopLevel();
    int base = INT_MAX;
    // Level 1 stands for the raw levels 0 and 1.
    for (int l = level == 1 ? 0 : level; l <= std::min(raw, level); ++l)
        if (l < int(t_base.size())) base = std::min(base, t_base[size_t(l)]);
    return base;
}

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
    // Work may queue more work, and a box shown here runs a loop of its own
    // in which more arrives: all that may run here runs, in order.
    for (;;) {
        const int level = Level();
        const bool atBase = t_depth == Base(level);
        const auto runnable = std::find_if(g_work.begin(), g_work.end(),
                                           [&](const TWork& w) { return !w.Context || (atBase && level <= w.Level); });
        if (runnable == g_work.end()) break;
        TWork work = *runnable;
        g_work.erase(runnable);
        if (work.Context) Guarded(work.Fn);
    }
    // The rest runs once a handler at the base of a loop it may run in is done.
    for (const TWork& w : g_work) t_waitingLevel = std::max(t_waitingLevel, w.Level);
}

void Queue(const QObject* context, std::function<void()> fn, int level)
{
    Q_ASSERT(qApp && QThread::currentThread() == qApp->thread());
    g_work.append(TWork{context, std::move(fn), level});
    PostDrain();
}
}  // namespace

TEventScope::TEventScope()
{
    ++t_depth;
    const size_t raw = size_t(QThread::currentThread()->loopLevel());
    // Loops deeper than this one have ended: their bases go with them.
    t_base.resize(raw + 1, INT_MAX);
    t_base[raw] = std::min(t_base[raw], t_depth);
}

TEventScope::~TEventScope()
{
    --t_depth;
    if (t_waitingLevel < 0) return;
    const int level = Level();
    if (level <= t_waitingLevel && t_depth == Base(level) - 1) {
        t_waitingLevel = -1;
        PostDrain();
    }
}

void RunInOutermostLoop(const QObject* context, std::function<void()> fn) { Queue(context, std::move(fn), 1); }

void RunAtLoopBase(const QObject* context, std::function<void()> fn) { Queue(context, std::move(fn), Level()); }

int CurrentLoopLevel() { return Level(); }

void DeleteInOutermostLoop(QObject* obj)
{
    RunInOutermostLoop(obj, [obj] { delete obj; });
}
