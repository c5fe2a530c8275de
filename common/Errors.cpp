/*
 * Converts text to 32-bit integers and passes messages to a replaceable sink or to message boxes
 * shown one at a time. ShowError and ShowWarning prefer their sink; otherwise ShowBox moves the
 * message to the main thread and either opens a box or queues the message behind the open one.
 */
#include "common/Errors.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

bool TryStrToInt(const QString& text, int32_t& value)
{
    const int n = text.size();
    int i = 0;
    bool negative = false;
    if (i < n && text[i] == QLatin1Char('-')) {
        negative = true;
        ++i;
    }
    // Empty text and a lone minus sign both end here.
    if (i == n) return false;
    int64_t v = 0;
    for (; i < n; ++i) {
        const QChar ch = text[i];
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
        v = v * 10 + (ch.unicode() - '0');
        // The limit is one above INT32_MAX so that -2147483648 can pass; the same digits without
        // the sign fail the check after the loop. Stopping here also keeps a long run of digits
        // from overflowing v.
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return false;
    value = static_cast<int32_t>(v);
    return true;
}

int32_t StrToInt(const QString& text)
{
    int32_t v = 0;
    if (!TryStrToInt(text, v)) throw EFractalError(QStringLiteral("'%1' は整数ではありません").arg(text));
    return v;
}

namespace {
TMessageSink g_errorSink;
TMessageSink g_warningSink;

struct TMessage {
    QMessageBox::Icon Icon;
    QString Caption;
    QString Text;
    const char* Name;
    bool operator==(const TMessage& o) const { return Icon == o.Icon && Caption == o.Caption && Text == o.Text; }
};

// Messages that came while a box was open, shown in turn once it closes.
// The same message waiting twice is shown once.
bool g_boxOpen = false;
QList<TMessage> g_waiting;

void ShowBox(const TMessage& message)
{
    if (QThread::currentThread() != qApp->thread()) {
        // Only the main thread shows boxes.
        QMetaObject::invokeMethod(
            qApp, [message] { ShowBox(message); }, Qt::QueuedConnection);
        return;
    }
    // exec below runs a nested event loop, so ShowBox can be entered again while a box is open.
    // Such calls only queue and return, and the outer call's loop shows their messages. The flag
    // and the queue need no lock here because other threads have already been sent away above.
    if (g_boxOpen) {
        if (!g_waiting.contains(message)) g_waiting.append(message);
        return;
    }
    g_boxOpen = true;
    TMessage next = message;
    for (;;) {
        QMessageBox box(next.Icon, next.Caption, next.Text, QMessageBox::Ok);
        box.setObjectName(QString::fromLatin1(next.Name));
        box.exec();
        if (g_waiting.isEmpty()) break;
        next = g_waiting.takeFirst();
    }
    g_boxOpen = false;
}
}  // namespace

void SetErrorSink(TMessageSink sink) { g_errorSink = std::move(sink); }
void SetWarningSink(TMessageSink sink) { g_warningSink = std::move(sink); }

void ShowError(const QString& message)
{
    if (g_errorSink) {
        g_errorSink(message, QString());
        return;
    }
    ShowBox(TMessage{QMessageBox::Critical, QApplication::applicationName(), message, "ErrorBox"});
}

void ShowWarning(const QString& text, const QString& caption)
{
    if (g_warningSink) {
        g_warningSink(text, caption);
        return;
    }
    ShowBox(TMessage{QMessageBox::Warning, caption, text, "WarningBox"});
}
