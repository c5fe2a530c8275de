#include "app/WindowMenu.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <algorithm>

#include "fractal/Manderu.h"
#include "base/Translation.h"

void CascadeKeepingSizes(QMdiArea* area)
{
    // The toolkit's cascade gives every window one size; a sequence window
    // became a stub. Here each keeps its own (as much of it as fits), one
    // title bar further down and right than the one below it, the active
    // one on top.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder))
        if (sub->isVisible() && !sub->isMinimized()) windows << sub;
    if (windows.isEmpty()) return;
    const int step = std::max(windows[0]->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows[0]), 16);
    const QSize visible = area->viewport()->size();
    QPoint at(0, 0);
    for (QMdiSubWindow* sub : windows) {
        if (sub->isMaximized()) sub->showNormal();
        // Back to the top left once the next window would start below the area.
        if (at.y() + step > visible.height() || at.x() + step > visible.width()) at = QPoint(0, 0);
        sub->move(at);
        // One that would reach past the area keeps what fits: its status bar
        // stays in sight and its picture scrolls inside it.
        const QSize room(visible.width() - at.x(), visible.height() - at.y());
        if (sub->width() > room.width() || sub->height() > room.height()) sub->resize(sub->size().boundedTo(room));
        sub->raise();
        at += QPoint(step, step);
    }
    if (QMdiSubWindow* active = area->currentSubWindow()) active->raise();
}

QMenu* MakeWindowMenu(QMdiArea* area, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("WindowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QMdiArea> host(area);
    QAction* tile = menu->addAction(Tr("WindowMenu", "並べて表示"), area, [host] {
        if (host) host->tileSubWindows();
    });
    tile->setObjectName(QStringLiteral("mnuTile"));
    QAction* cascade = menu->addAction(Tr("WindowMenu", "重ねて表示"), area, [host] {
        if (host) CascadeKeepingSizes(host);
    });
    cascade->setObjectName(QStringLiteral("mnuCascade"));
    const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
    tile->setEnabled(!windows.isEmpty());
    cascade->setEnabled(!windows.isEmpty());
    if (!windows.isEmpty()) menu->addSeparator();
    QMdiSubWindow* active = area->currentSubWindow();
    for (QMdiSubWindow* sub : windows) {
        // A caption's own '&' is text, not an accelerator.
        QString caption = sub->windowTitle();
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Thirty windows of one dive differ by their depth.
        // A Julia window's constant tells apart the windows of one depth.
        if (auto* image = dynamic_cast<TfrmManderu*>(sub->widget())) {
            const QString constant = image->JuliaConstantText();
            caption += constant.isEmpty()
                           ? Tr("WindowMenu", "  (倍率 %1)").arg(image->MagnificationText())
                           : Tr("WindowMenu", "  (倍率 %1  定数 %2)").arg(image->MagnificationText(), constant);
        }
        const QPointer<QMdiSubWindow> target(sub);
        QAction* item = menu->addAction(caption, area, [host, target] {
            if (!host || !target) return;  // closed while the menu was open
            if (target->isMinimized()) target->showNormal();
            host->setActiveSubWindow(target);
        });
        item->setObjectName(QStringLiteral("mnuWindow"));
        // Only the active one carries a mark; the others show no empty box.
        item->setCheckable(sub == active);
        item->setChecked(sub == active);
    }
    return menu;
}

void InstallWindowMenu(QMdiArea* area)
{
    // A scroll area handles its viewport's context menu events itself and
    // reports positions in viewport coordinates.
    area->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(area, &QWidget::customContextMenuRequested, area, [area](const QPoint& pos) {
        // A click a window left unhandled reaches the area too.
        for (QMdiSubWindow* sub : area->subWindowList())
            if (sub->isVisible() && sub->geometry().contains(pos)) return;
        // Shown without a loop of its own: the handler returns at once.
        MakeWindowMenu(area, area)->popup(area->viewport()->mapToGlobal(pos));
    });
}
