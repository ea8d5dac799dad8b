#pragma once
// The Device menu as data: one table of sub-menus, items and separators with
// their captions, names, the form class each item opens, how (once or per
// click) and what its handler sets. Items whose panel is not built yet stand
// in the menu disabled; binding a handler enables them.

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
    const char* sets = ""; // what the handler sets on the panel
    const char* hint = "";
    void (*run)(QAction* Sender) = nullptr; // null: not built yet (or nothing to do)
};

std::span<const Entry> entries();
const Entry* find(const QString& name);

// Fills the (empty) Device menu from the table.
void build(QMenu* deviceMenu);
// The item or sub-menu action of that name, or null.
QAction* action(QMenu* deviceMenu, const QString& name);
// Binds a handler to an item and enables it (for panels built apart).
void bind(QMenu* deviceMenu, const QString& name, std::function<void(QAction*)> handler);

// The handlers of the built panels; each takes the clicked item.
void mnuPCA9536Click(QAction* Sender);
void mnuPCA9554Click(QAction* Sender);
void mnuPCA9556Click(QAction* Sender);
void mnuPCA9555Click(QAction* Sender);

} // namespace device_menu
