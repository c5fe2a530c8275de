#include "widgets/Errors.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <algorithm>
#include <optional>

#include "widgets/OutermostLoop.h"
#include "base/Translation.h"

namespace {
TQuestionSink g_questionSink;
TMessageSink g_errorSink;
TMessageSink g_warningSink;
TMessageSink g_informationSink;

struct TMessage {
    QMessageBox::Icon Icon;
    QString Caption;
    QString Text;
    const char* Name;
    int Level = 1;  // the deepest event loop it may show in
    bool operator==(const TMessage& o) const { return Icon == o.Icon && Caption == o.Caption && Text == o.Text; }
};

// Boxes are never shown inside the code that raised them: a box runs a
// nested event loop, in which threads end, sequences step and windows are
// deleted under that code. Messages queue here and are shown one after the
// other from the base of an event loop, never from one nested deeper than
// where they were raised (a processEvents() inside a handler, another box's
// loop opened meanwhile): one raised in the program's own loop waits for it,
// one raised by a modal dialog's own handler shows above the dialog. The
// same message already waiting or showing is not queued twice.
bool g_boxOpen = false;
QList<TMessage> g_waiting;
std::optional<TMessage> g_showing;

void ShowWaiting()
{
    if (g_boxOpen) return;  // the open box's loop shows the rest after it
    g_boxOpen = true;
    for (;;) {
        // Those that may show in this loop; the others wait for an outer one.
        const int level = CurrentLoopLevel();
        const auto next =
            std::find_if(g_waiting.begin(), g_waiting.end(), [level](const TMessage& m) { return level <= m.Level; });
        if (next == g_waiting.end()) break;
        g_showing = *next;
        g_waiting.erase(next);
        QMessageBox box(g_showing->Icon, g_showing->Caption, g_showing->Text, QMessageBox::Ok);
        box.setObjectName(QString::fromLatin1(g_showing->Name));
        box.exec();
    }
    g_showing.reset();
    g_boxOpen = false;
}

void ShowBox(TMessage message)
{
    if (!qApp) return;
    if (QThread::currentThread() != qApp->thread()) {
        // Only the main thread keeps the queue.
        QMetaObject::invokeMethod(
            qApp, [message] { ShowBox(message); }, Qt::QueuedConnection);
        return;
    }
    if (g_showing == message || g_waiting.contains(message)) return;
    message.Level = CurrentLoopLevel();
    g_waiting.append(message);
    RunAtLoopBase(qApp, &ShowWaiting);
}
}  // namespace

bool MessageBoxesPending() { return g_boxOpen || !g_waiting.isEmpty(); }

void SetErrorSink(TMessageSink sink) { g_errorSink = std::move(sink); }
void SetWarningSink(TMessageSink sink) { g_warningSink = std::move(sink); }
QString ListForBox(const QStringList& items)
{
    constexpr int kListed = 20;
    const qsizetype more = items.size() - kListed;
    if (more <= 0) return items.join(QLatin1Char('\n'));
    return (items.mid(0, kListed) << Tr("Errors", "ほか %1 件").arg(more)).join(QLatin1Char('\n'));
}

void SetInformationSink(TMessageSink sink) { g_informationSink = std::move(sink); }

void ShowInformation(const QString& text, const QString& caption)
{
    if (g_informationSink) {
        g_informationSink(text, caption);
        return;
    }
    ShowBox(TMessage{QMessageBox::Information, caption, text, "InformationBox"});
}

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

void SetQuestionSink(TQuestionSink sink) { g_questionSink = std::move(sink); }

int AskQuestion(QWidget* parent, const QString& name, const QString& caption, const QString& text,
                const QStringList& buttons)
{
    if (g_questionSink) return g_questionSink(text, caption);
    // Owned by the top-level window: a child window that asks may be closed
    // and deleted while the box is open, and would take the box along.
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent ? parent->window() : nullptr);
    box.setObjectName(name);
    QList<QAbstractButton*> added;
    for (qsizetype i = 0; i < buttons.size(); ++i)
        added << box.addButton(buttons[i], i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
    // Enter does not lose anything: the safe answer is the default.
    if (auto* safe = qobject_cast<QPushButton*>(added.value(1))) box.setDefaultButton(safe);
    box.exec();
    return int(added.indexOf(box.clickedButton()));
}
