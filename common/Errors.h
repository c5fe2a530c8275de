#pragma once
// The program's one error type: it carries the Japanese message that the
// application's default handler shows in a message box.

#include <QString>
#include <QStringList>

class QWidget;
#include <exception>
#include <new>
#include <functional>

class EFractalError : public std::exception {
public:
    explicit EFractalError(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// Integer conversion of text: decimal digits with an optional minus sign,
// within 32 bits; anything else fails with the conversion error.
int32_t StrToInt(const QString& text);
// The same without the error: false for a text that is not an integer.
bool TryStrToInt(const QString& text, int32_t& value);

// How errors and warnings reach the user: in a box shown from the event
// loop once the caller has returned, so no caller ever runs on after a
// nested loop. Tests replace these to record the messages instead.
using TMessageSink = std::function<void(const QString& text, const QString& caption)>;
void ShowError(const QString& message);
void ShowWarning(const QString& text, const QString& caption);
void SetErrorSink(TMessageSink sink);    // empty restores the message box
void SetWarningSink(TMessageSink sink);  // empty restores the message box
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

// Runs work and returns the message of the error it raised, or an empty
// text when it raised none.
template <typename F>
QString ErrorOf(F&& work)
{
    try {
        work();
    } catch (const EFractalError& e) {
        return e.Message();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("メモリが足りません");
    }
    return QString();
}

// Runs a handler as the default error handler would: an EFractalError is
// shown and the program goes on. Used at the top of every event handler so
// that no exception has to unwind through the toolkit.
template <typename F>
void Guarded(F&& handler)
{
    if (const QString message = ErrorOf(handler); !message.isEmpty()) ShowError(message);
}
