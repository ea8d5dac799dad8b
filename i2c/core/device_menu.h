#pragma once
// The Device menu as data: one table of sub-menus, items and separators with
// their captions, names, the form class each item opens and how (once or per
// click). The panels register what their items do next to their own code
// (menu_registry.h); an item whose panel registered nothing stands in the menu
// disabled.

#include <QString>

#include <functional>
#include <span>

class QAction;
class QMenu;

namespace device_menu {

enum class Kind { Menu, Item, Separator };
enum class Creation { None, Once, PerClick };

struct Entry {
    Kind kind = Kind::Item;
    const char* parent = ""; // name of the sub-menu it sits in; "" for the Device menu itself
    const char* name = "";   // object name
    const char* caption = "";
    bool hidden = false;
    const char* handler = ""; // "" when a click does nothing
    const char* formClass = "";
    Creation creation = Creation::None;
    const char* hint = "";
};

std::span<const Entry> entries();
const Entry* find(const QString& name);

// Fills the (empty) Device menu from the table, binding every registered item.
void build(QMenu* deviceMenu);
// The item or sub-menu action of that name, or null.
QAction* action(QMenu* deviceMenu, const QString& name);
// Binds a handler to an item and enables it.
void bind(QMenu* deviceMenu, const QString& name, std::function<void(QAction*)> handler);

// Whether a panel registered the item, and its handler on the action.
bool registered(const QString& item);
void connectRegistered(QAction* action, const QString& item);

} // namespace device_menu
