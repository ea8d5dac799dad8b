#pragma once
// How a panel tells the Device menu what its items do. A panel unit holds one
// `device_menu::Registration` at namespace scope: how its form is opened (once
// or per click), the set-up record of each item (what the item sets on the
// panel it opened) and the reset of the unit's state for tests.
//
//   const device_menu::Registration kMenu{
//       device_menu::once(frmPCA9554),
//       {{.item = "mnuPCA9538", .select = {{"cmbAddress", 16}},
//         .addressByte = &PCA9554Address, .address = 0xE0}},
//       [] { PCA9554Address = 0; }};

#include "i2c/core/panel_base.h"
#include "i2c/core/panel_host.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QWidget;

namespace device_menu {

// Creates the panel, or shows the one there is; gives the panel.
struct Opener {
    const char* formClass = "";
    bool perClick = false;
    std::function<TPanelForm*()> open;
};

// A list of the panel and the item it selects.
struct ListChoice {
    const char* list = "cmbAddress";
    int index = 0;
};

// What an item sets on the panel it opened, in this order: window caption,
// hidden controls, (window items on), the address list refilled, list items
// selected, the unit's address byte, a control's text.
struct ItemSetup {
    const char* item = "";
    const char* caption = nullptr;
    std::vector<const char*> hide = {};
    QStringList addresses = {}; // when not empty, cmbAddress is cleared and filled with them
    std::vector<ListChoice> select = {};
    uint8_t* addressByte = nullptr;
    uint8_t address = 0;
    const char* textControl = nullptr; // a QLabel or QLineEdit
    const char* text = nullptr;
};

class Registration {
  public:
    // Items handled by the set-up records.
    Registration(Opener opener, std::vector<ItemSetup> items, std::function<void()> resetUnit = {});
    // Items with a handler of their own (the memory sizes, the tools).
    Registration(std::vector<const char*> items, std::function<void(QAction*)> handler,
                 std::function<void()> resetUnit = {});
};

// The MDI area new panels go into.
QWidget* panelArea();

// A form created once: while its variable is set, a click shows it again.
template <typename Form> Opener once(Form*& variable) {
    return {Form::staticMetaObject.className(), false, [&variable]() -> TPanelForm* {
                if (!variable)
                    variable = new Form(panelArea());
                else
                    variable->bringToFront();
                return variable;
            }};
}

// A new form on every click; the variable holds the newest.
template <typename Form> Opener perClick(Form*& variable) {
    return {Form::staticMetaObject.className(), true, [&variable]() -> TPanelForm* {
                variable = new Form(panelArea());
                return variable;
            }};
}

// What a registered item opens: form class and creation, for checks.
const Opener* openerOf(const QString& item);
// Every item a panel or tool registered, for checks against the menu's table.
QStringList registeredItems();
// Runs every registered unit-state reset (tests start each case from the
// program's start).
void resetUnitState();

} // namespace device_menu
