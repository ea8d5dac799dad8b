#pragma once
// Menu items found by their object names, for menus built from tables: an item
// whose handler comes later stands disabled until a handler is bound.

#include <QString>

#include <functional>

class QAction;
class QMenu;

namespace ui {

// The item, or the action of the sub-menu, of that object name anywhere below
// the menu; null when there is none.
QAction* menuAction(QMenu* menu, const QString& name);
// Binds a handler, which gets the clicked item, and enables the item.
void bindMenuAction(QMenu* menu, const QString& name, std::function<void(QAction*)> handler);

} // namespace ui
