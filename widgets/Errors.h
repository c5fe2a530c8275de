#pragma once
// How errors reach the desktop's user: the application's default handler
// shows an EFractalError's message in a box.

#include <QString>
#include <QStringList>
#include <functional>

#include "base/Error.h"

class QWidget;

// How errors and warnings reach the user: in a box shown from the event
// loop once the caller has returned, so no caller ever runs on after a
// nested loop. Tests replace these to record the messages instead.
using TMessageSink = std::function<void(const QString& text, const QString& caption)>;
void ShowError(const QString& message);
void ShowWarning(const QString& text, const QString& caption);
void SetErrorSink(TMessageSink sink);    // empty restores the message box
void SetWarningSink(TMessageSink sink);  // empty restores the message box
// A list for a box, one item per line: long lists are cut after 20 items
// and end with "ほか N 件", so that the box fits on the screen.
QString ListForBox(const QStringList& items);
// What was done, in a box shown the same way.
void ShowInformation(const QString& text, const QString& caption);
void SetInformationSink(TMessageSink sink);  // empty restores the message box
// A question in a box with the given buttons (texts, the first the one
// that goes ahead); returns the index of the button pressed, or -1 when the
// box was closed without one. It runs a loop of its own: call it only from
// the outermost event loop (RunInOutermostLoop), and trust nothing held
// before it. Tests answer through a sink.
using TQuestionSink = std::function<int(const QString& text, const QString& caption)>;
int AskQuestion(QWidget* parent, const QString& name, const QString& caption, const QString& text,
                const QStringList& buttons);
void SetQuestionSink(TQuestionSink sink);  // empty restores the box

// A box is open or waiting to be shown.
bool MessageBoxesPending();

// Runs a handler as the default error handler would: an EFractalError is
// shown and the program goes on. Used at the top of every event handler so
// that no exception has to unwind through the toolkit.
template <typename F>
void Guarded(F&& handler)
{
    if (const QString message = ErrorOf(handler); !message.isEmpty()) ShowError(message);
}
