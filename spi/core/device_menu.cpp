/*
 * Holds the Device menu's EEPROM and Flash sizes as a constant table in menu order. build() walks
 * that table, adding one disabled action per item with its object name, its tag as data, and a
 * separator where the table marks one. It then adds the Expert item under Universal Modes.
 * memoryItems() hands callers the same table.
 */
#include "spi/core/device_menu.h"

#include <QAction>
#include <QMenu>

namespace serevo::device_menu {
namespace {

// Menu order; separators after the last small EEPROM, the last two-byte-address
// EEPROM and the last three-byte-address EEPROM.
constexpr MemoryItem kMemoryItems[] = {
    {"mnu16B", "16 x 8 (128 bit)", "mnu16BClick", "TfrmSmallEE", 0, false},
    {"mnu1K", "128 x 8 (1 kb)", "mnu1KClick", "TfrmSmallEE", 0, false},
    {"mnu2K", "256 x 8 (2 kb)", "mnu2KClick", "TfrmSmallEE", 0, false},
    {"mnu4K", "512 x 8 (4 kb)", "mnu4KClick", "TfrmSmallEE", 0, true},
    {"mnu8K", "1k x 8 (8 kb)", "mnu8KClick", "TfrmEEPROM", 0, false},
    {"mnu16K", "2k x 8 (16 kb)", "mnu16KClick", "TfrmEEPROM", 0, false},
    {"mnu4Kx8", "4k x 8 (32 kb)", "mnu4Kx8Click", "TfrmEEPROM", 0, false},
    {"mnu8Kx8", "8k x 8 (64 kb)", "mnu8Kx8Click", "TfrmEEPROM", 0, false},
    {"mnu16Kx8", "16k x 8 (128 kb)", "mnu16Kx8Click", "TfrmEEPROM", 0, false},
    {"mnu32Kx8", "32k x 8 (256 kb)", "mnu32Kx8Click", "TfrmEEPROM", 0, false},
    {"mnu64Kx8", "64k x 8 (512 kb)", "mnu64Kx8Click", "TfrmEEPROM", 0, true},
    {"mnu128k", "128k x 8 (1 Mb)", "mnu128kClick", "Tfrm3saEEPROM", 0, false},
    {"mnu256k", "256k x 8 (2 Mb)", "mnu256kClick", "Tfrm3saEEPROM", 0, false},
    {"mnu512k", "512k x 8 (4 Mb)", "mnu512kClick", "Tfrm3saEEPROM", 0, false},
    {"mnu1M", "1M x 8 (8 Mb)", "mnu1MClick", "Tfrm3saEEPROM", 0, true},
    {"mnu2M", "2M x 8 (16 Mb)", "mnuMClick", "TfrmLargeFlash", 2, false},
    {"mnu4M", "4M x 8 (32 Mb)", "mnuMClick", "TfrmLargeFlash", 4, false},
    {"mnu8M", "8M x 8 (64 Mb)", "mnuMClick", "TfrmLargeFlash", 8, false},
    {"mnu16M", "16M x 8 (128 Mb)", "mnuMClick", "TfrmLargeFlash", 16, false},
};

// Captions are read as UTF-8; the action is returned so the caller can set its data.
QAction* addItem(QMenu* menu, const char* name, const char* caption) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QLatin1String(name));
    a->setEnabled(false); // until its panel binds a handler
    return a;
}

} // namespace

// A view of the static table, valid for the whole run.
std::span<const MemoryItem> memoryItems() {
    return kMemoryItems;
}

void build(QMenu* deviceMenu) {
    QMenu* memories = deviceMenu->addMenu(QStringLiteral("EEPROM / Flash"));
    memories->setObjectName(QStringLiteral("mnuEEPROMFlash"));
    for (const MemoryItem& m : kMemoryItems) {
        // The tag goes into the action's data: 2, 4, 8 or 16 for the flash sizes, 0 for the
        // others.
        addItem(memories, m.name, m.caption)->setData(m.tag);
        // The table marks separators after 512 x 8, 64k x 8 and 1M x 8, giving four groups.
        if (m.separatorAfter) memories->addSeparator();
    }
    QMenu* universal = deviceMenu->addMenu(QStringLiteral("Universal Modes"));
    universal->setObjectName(QStringLiteral("mnuUniversalModes"));
    // Expert gets no data, so its data stays an invalid QVariant.
    addItem(universal, "mnuExpert", "Expert");
}

} // namespace serevo::device_menu
