#pragma once
// Work that must not run inside a nested event loop. A modal dialog, a
// message box or a processEvents() call runs every other event of the
// program inside the handler that opened it: a box shown there, or an object
// deleted there, pulls the ground from under that handler (a progress
// dialog still inside its own setValue(), say). Such work waits here until
// it can run from the base of an event loop, with no event handler of that
// loop below it on the stack, and no deeper than the loop it was asked in.

#include <QObject>
#include <functional>

// Runs fn in the main thread from the outermost event loop (the program's
// own; in a test, the loop the test runs), after the work queued before it;
// dropped when context is gone by then. An error that fn raises is shown
// like any handler's.
void RunInOutermostLoop(const QObject* context, std::function<void()> fn);
// The same from the base of the loop this is called in, or an outer one: a
// message raised by a modal dialog's own handler is shown while the dialog
// is open, above it; one raised anywhere else waits for the outermost loop.
void RunAtLoopBase(const QObject* context, std::function<void()> fn);
// The event loop level code runs in, counted as RunAtLoopBase counts it.
int CurrentLoopLevel();
// Deletes obj from the outermost event loop (deleteLater() would delete it
// inside a nested loop that runs after the call).
void DeleteInOutermostLoop(QObject* obj);

// Held by the application's notify() while it delivers an event: tells which
// handlers are at the base of their event loop.
class TEventScope {
public:
    TEventScope();
    ~TEventScope();
    TEventScope(const TEventScope&) = delete;
    TEventScope& operator=(const TEventScope&) = delete;
};
