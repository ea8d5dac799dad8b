#pragma once
// The SPI program's Device menu as data: the "EEPROM / Flash" sizes with the
// panel class each opens, and the expert mode under "Universal Modes". An item
// whose panel is not built yet stands in the menu disabled; binding its
// handler enables it.

#include <span>

class QMenu;

namespace serevo::device_menu {

struct MemoryItem {
    const char* name; // object name
    const char* caption;
    const char* handler;   // the click handler's name
    const char* formClass; // the panel class it creates, a new one per click
    int tag;               // the flash items' size in megabytes, else 0
    bool separatorAfter;
};

std::span<const MemoryItem> memoryItems();

// Fills the (empty) Device menu. The items carry their object names (a
// memory size's name or "mnuExpert"); a panel binds its handler with
// ui::bindMenuAction.
void build(QMenu* deviceMenu);

} // namespace serevo::device_menu
