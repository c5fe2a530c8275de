#pragma once
// Work that must not run inside a nested event loop. A modal dialog, a
// message box or a processEvents() call runs every other event of the
// program inside the handler that opened it: a box shown there, or an object
// deleted there, pulls the ground from under that handler (a progress
// dialog still inside its own setValue(), say). Such work waits here until
// control is back in the outermost event loop, with no other event handler
// of the main thread below it on the stack.

#include <QObject>
#include <functional>

// Runs fn in the main thread from the outermost event loop, after the work
// queued before it; dropped when context is gone by then. An error that fn
// raises is shown like any handler's.
void RunInOutermostLoop(const QObject* context, std::function<void()> fn);
// Deletes obj from the outermost event loop (deleteLater() would delete it
// inside a nested loop that runs after the call).
void DeleteInOutermostLoop(QObject* obj);
// Whether code runs from the outermost event loop (or outside any event).
bool InOutermostLoop();

// Held by the application's notify() while it delivers an event: the depth
// of event handlers on the stack.
class TEventScope {
public:
    TEventScope();
    ~TEventScope();
    TEventScope(const TEventScope&) = delete;
    TEventScope& operator=(const TEventScope&) = delete;
};
