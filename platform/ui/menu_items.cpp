/*
 * Looks up menu items by object name, plain actions before sub-menus, and binds handlers that get
 * the item.
 */
#include "platform/ui/menu_items.h"

#include <QAction>
#include <QMenu>

namespace ui {

QAction* menuAction(QMenu* menu, const QString& name) {
    for (QAction* a : menu->findChildren<QAction*>())
        if (a->objectName() == name) return a;
    for (QMenu* m : menu->findChildren<QMenu*>())
        if (m->objectName() == name) return m->menuAction();
    return nullptr;
}

void bindMenuAction(QMenu* menu, const QString& name, std::function<void(QAction*)> handler) {
    QAction* a = menuAction(menu, name);
    if (!a || !handler) return;
    a->setEnabled(true);
    // The action is the connection's context, so the handler goes when the action is destroyed.
    QObject::connect(a, &QAction::triggered, a, [a, h = std::move(handler)] { h(a); });
}

} // namespace ui
