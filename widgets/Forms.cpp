#include "widgets/Forms.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "widgets/Application.h"
#include "widgets/Placement.h"

namespace {
QPointer<QMdiArea> g_mdiArea;
}

QMdiArea* MdiHost() { return g_mdiArea; }

QList<QWidget*> ChildForms()
{
    QList<QWidget*> forms;
    if (!g_mdiArea) return forms;
    QList<QMdiSubWindow*> subs = g_mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    std::reverse(subs.begin(), subs.end());
    for (QMdiSubWindow* sub : subs) {
        if (QWidget* w = sub->widget()) forms.append(w);
    }
    return forms;
}

QMdiSubWindow* AddChildForm(QWidget* form)
{
    if (!g_mdiArea) return nullptr;
    QMdiSubWindow* sub = g_mdiArea->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(form->windowTitle());
    QObject::connect(form, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
    return sub;
}

namespace {
// A window placed at its first, smaller size may reach beyond the visible
// part of the area once sized: it moves to a place inside.
void KeepInsideArea(QMdiSubWindow* sub)
{
    if (!g_mdiArea || !g_mdiArea->isVisible() || sub->isMaximized() || sub->isMinimized()) return;
    QList<QRect> others;
    for (QMdiSubWindow* other : g_mdiArea->subWindowList())
        if (other != sub && other->isVisible() && !other->isMinimized()) others << other->geometry();
    const QPoint place = PlaceInside(g_mdiArea->viewport()->rect(), sub->size(), sub->pos(), others);
    if (place != sub->pos()) sub->move(place);
}
}  // namespace

void SetMdiHost(QMdiArea* area)
{
    g_mdiArea = area;
    if (!area) return;
    // The area hands the focus on to the next window when one closes, also
    // to one scrolled out of sight; a key meant for the window in front
    // (Ctrl+F4, Esc) would then reach a window the user cannot see. The
    // window comes into view instead.
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [area](QMdiSubWindow* sub) {
        if (sub && sub->isVisible() && !sub->geometry().intersects(area->viewport()->rect())) KeepInsideArea(sub);
    });
}

void ShowChildForm(QWidget* form)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    if (!sub) {
        form->show();
        return;
    }
    // The area shows at most one window maximised: the current one.
    QMdiSubWindow* current = g_mdiArea ? g_mdiArea->currentSubWindow() : nullptr;
    if (!current || current == sub || !current->isMaximized()) {
        KeepInsideArea(sub);
        sub->show();
        return;
    }
    // Shown in its normal state first, so that its creator sizes it for its
    // image; maximised once that set-up has run, which keeps that size as
    // the one it is restored to.
    g_mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    sub->show();
    g_mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, false);
    QMetaObject::invokeMethod(
        sub,
        [sub] {
            sub->showMaximized();
            // The new window takes the focus, so that the area does not hand the
            // maximised place back to the window that was active before.
            if (g_mdiArea) g_mdiArea->setActiveSubWindow(sub);
            sub->widget()->setFocus();
        },
        Qt::QueuedConnection);
}

void ActivateChildForm(QWidget* form)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    if (sub && g_mdiArea) g_mdiArea->setActiveSubWindow(sub);
}

TKeepActiveChild::TKeepActiveChild() : FActive(g_mdiArea ? g_mdiArea->currentSubWindow() : nullptr) {}

TKeepActiveChild::~TKeepActiveChild()
{
    if (FActive && g_mdiArea && g_mdiArea->currentSubWindow() != FActive) g_mdiArea->setActiveSubWindow(FActive);
}

void SetClientSize(QWidget* form, int w, int h)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    if (!sub) {
        form->resize(w, h);
        return;
    }
    // The size is that of the normal window, whatever state it shows in now.
    const bool maximised = sub->isMaximized();
    if (maximised) sub->showNormal();
    const QSize frame = sub->size() - form->size();
    form->resize(w, h);
    sub->resize(QSize(w, h) + frame);
    form->resize(w, h);
    if (maximised) {
        sub->showMaximized();
        return;
    }
    // A window larger than the visible area would put its status bar out of
    // sight: it opens as large as the area, and its picture scrolls inside it.
    if (g_mdiArea && g_mdiArea->isVisible()) {
        const QSize visible = g_mdiArea->viewport()->size();
        if (sub->width() > visible.width() || sub->height() > visible.height())
            sub->resize(sub->size().boundedTo(visible));
    }
    KeepInsideArea(sub);
}

bool CloseChildForm(QWidget* form)
{
    // The toolkit's close() also answers true for a close already under way,
    // so the form itself says whether it went through.
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    const bool closed = sub ? sub->close() : form->close();
    auto* child = dynamic_cast<IChildForm*>(form);
    return child ? child->CloseAccepted() : closed;
}

QString UniqueFormName(const QString& designName)
{
    const QWidgetList all = QApplication::allWidgets();
    auto taken = [&](const QString& name) {
        for (QWidget* w : all) {
            if (w->objectName().compare(name, Qt::CaseInsensitive) == 0) return true;
        }
        return false;
    };
    if (!taken(designName)) return designName;
    for (int n = 1;; ++n) {
        const QString candidate = designName + QLatin1Char('_') + QString::number(n);
        if (!taken(candidate)) return candidate;
    }
}

void SetupDialog(QDialog* dialog, const QString& name, const QString& caption, int clientW, int clientH)
{
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    dialog->setFont(FormFont());
    dialog->setFixedSize(clientW, clientH);
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        dialog->move(r.center() - QPoint(clientW / 2, clientH / 2));
    }
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    return b;
}

void SetOkGlyph(QPushButton* button) { button->setIcon(button->style()->standardIcon(QStyle::SP_DialogOkButton)); }

void SetCancelGlyph(QPushButton* button)
{
    button->setIcon(button->style()->standardIcon(QStyle::SP_DialogCancelButton));
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, const QPoint& position)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(position);
    return l;
}

QScrollArea* MakeScrollBox(QWidget* parent, QWidget* content, bool frame)
{
    auto* s = new QScrollArea(parent);
    s->setObjectName(QStringLiteral("ScrollBox1"));
    if (!frame) s->setFrameShape(QFrame::NoFrame);
    s->setWidgetResizable(false);
    s->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    s->setWidget(content);
    return s;
}
