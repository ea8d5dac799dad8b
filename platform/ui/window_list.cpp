/*
 * Adds a live list of MDI children to a menu: each aboutToShow removes the items the last showing
 * added and builds new ones from the area, so the list matches the windows open at that moment.
 */
#include "platform/ui/window_list.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include <memory>

namespace ui {
namespace {

// The items this list added; the menu's own items are left alone.
struct ListItems {
    // The pointers are guarded, so the next rebuild skips an item that has already been deleted.
    QList<QPointer<QAction>> actions;
};

void rebuild(QMenu* menu, QMdiArea* area, ListItems& items) {
    for (const QPointer<QAction>& action : items.actions)
        if (action) {
            menu->removeAction(action);
            action->deleteLater();
        }
    items.actions.clear();
    const QList<QMdiSubWindow*> children = area->subWindowList();
    if (children.isEmpty()) return;
    items.actions << menu->addSeparator();
    for (int i = 0; i < children.size(); ++i) {
        QMdiSubWindow* child = children[i];
        // The first nine get a digit to choose them by.
        const QString text = i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(child->windowTitle())
                                   : child->windowTitle();
        QAction* item = menu->addAction(text);
        item->setCheckable(true);
        // For example, with three children and the second active, the separator is followed by "&1
        // A", "&2 B" (checked) and "&3 C".
        item->setChecked(child == area->activeSubWindow());
        QObject::connect(item, &QAction::triggered, area, [area, child = QPointer(child)] {
            if (!child) return;
            if (child->isMinimized()) child->showNormal();
            area->setActiveSubWindow(child);
        });
        items.actions << item;
    }
}

} // namespace

void attachWindowList(QMenu* menu, QMdiArea* area) {
    // This is shared through the lambda's capture, so each rebuild knows which items the one
    // before it added.
    auto items = std::make_shared<ListItems>();
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, area = QPointer(area), items] {
        if (area) rebuild(menu, area, *items);
    });
}

} // namespace ui
