/*
 * Binds each memory item of the Device menu to a handler that builds a new panel on every click.
 * An item of the large flash class gets a TfrmLargeFlash whose size label comes from the action's
 * data in megabytes. Any other item looks up its preset by item name in a fixed table and hands it
 * to the small, EEPROM or three-byte panel constructor chosen by the item's form class. The helper
 * builders fill SpiPanelSetup fields that the panel base applies after building its widgets.
 */
#include "spi/panels/memory_menu.h"

#include "platform/ui/menu_items.h"
#include "spi/core/device_menu.h"
#include "spi/core/main.h"
#include "spi/panels/eeprom.h"
#include "spi/panels/large_flash.h"
#include "spi/panels/sa3_eeprom.h"
#include "spi/panels/small_ee.h"

#include <QAction>
#include <QLabel>

#include <cstring>

namespace serevo {
namespace {

// Pairs a menu item name with the setup its panel receives; presetOf matches on the name.
struct Preset {
    const char* item;
    SpiPanelSetup setup;
};

// One length serves every fill and copy edit, and From is also the copy start; mnu2K, for example,
// gives length 2, From "00", To "FF", copy end "7F" and target "80".
SpiPanelSetup small(int size, const char* caption, int page, int length, const char* from,
                    const char* to, const char* copyEnd, const char* target) {
    SpiPanelSetup s;
    s.size = size;
    s.caption = caption;
    s.pageIndex = page;
    s.fillLength = s.copyLength = s.copyEndLength = length;
    s.fillFrom = s.copyStart = from;
    s.fillTo = to;
    s.copyEnd = copyEnd;
    s.targetStart = target;
    return s;
}

// Built on small with a null From, so only sizes up to 2048 preset From to "000" and larger chips
// keep the edit as created; 4096 widens only the copy end edit to 4 digits, and only 8192 presets
// the word address.
SpiPanelSetup twoByte(int size, const char* caption, int page, int length, const char* to,
                      const char* copyStart, const char* copyEnd, const char* target) {
    SpiPanelSetup s = small(size, caption, page, length, nullptr, to, copyEnd, target);
    s.copyStart = copyStart;
    if (size <= 2048) s.fillFrom = "000";
    if (size == 4096) s.copyEndLength = 4;
    if (size == 8192) s.wordAddress = "0000";
    return s;
}

// Only the size, caption, a 5-digit fill length and fill To are set; every other text is null and
// the page index is -1, so those controls stay as the panel built them.
SpiPanelSetup threeByte(int size, const char* caption, const char* to) {
    SpiPanelSetup s;
    s.size = size;
    s.caption = caption;
    s.fillLength = 5;
    s.fillTo = to;
    return s;
}

const Preset kPresets[] = {
    {"mnu16B", small(16, "16 Byte (128 bit) EEPROM", 0, 1, "0", "F", "7", "8")},
    {"mnu1K", small(128, "128 Byte (1024 bit) EEPROM", 1, 2, "00", "7F", "3F", "40")},
    {"mnu2K", small(256, "256 Byte (2048 bit) EEPROM", 0, 2, "00", "FF", "7F", "80")},
    {"mnu4K", small(512, "512 Byte (4096 bit) EEPROM", 1, 3, "000", "1FF", "0FF", "100")},
    {"mnu8K", twoByte(1024, "1024 Byte (8192 bit) EEPROM", 1, 3, "3FF", "000", "1FF", "200")},
    {"mnu16K", twoByte(2048, "2048 Byte (16384 bit) EEPROM", 2, 3, "7FF", "000", "3FF", "400")},
    {"mnu4Kx8", twoByte(4096, "4096 Byte (32768 bit) EEPROM", -1, 3, "FFF", "000", "7FF", "800")},
    {"mnu8Kx8", twoByte(8192, "8192 Byte (64K bit) EEPROM", -1, 4, "1FFF", "0000", "FFF", "1000")},
    {"mnu16Kx8",
     twoByte(16384, "16384 Byte (128K bit) EEPROM", -1, 4, "3FFF", "0000", "1FFF", "2000")},
    {"mnu32Kx8",
     twoByte(32768, "32768 Byte (256K bit) EEPROM", -1, 4, "7FFF", "0000", "3FFF", "4000")},
    {"mnu64Kx8",
     twoByte(65536, "65536 Byte (512K bit) EEPROM", -1, 4, "FFFF", "0000", "7FFF", "8000")},
    {"mnu128k", threeByte(131072, "128k Byte (1M bit)", "1FFFF")},
    {"mnu256k", threeByte(262144, "256k Byte (2M bit)", "3FFFF")},
    {"mnu512k", threeByte(524288, "512k Byte (4M bit)", "7FFFF")},
    {"mnu1M", threeByte(1048576, "1M Byte (8M bit)", "FFFFF")},
};

// Linear search by strcmp; nullptr for an unknown name, and then the handler builds no EEPROM
// panel.
const SpiPanelSetup* presetOf(const char* item) {
    for (const Preset& p : kPresets)
        if (std::strcmp(p.item, item) == 0) return &p.setup;
    return nullptr;
}

// A new panel per click; the class's variable holds the newest.
void mnuMemoryClick(const device_menu::MemoryItem& item, QAction* sender) {
    const std::string_view form = item.formClass;
    // Large flash items take no preset from the table.
    if (form == "TfrmLargeFlash") {
        // Shown first, then given its size by the item's tag.
        frmLargeFlash = new TfrmLargeFlash;
        // The megabyte count is widened before multiplying, so the product is formed in 64 bits;
        // data 16 gives 16777216.
        frmLargeFlash->lblDeviceSize->setText(
            QString::number(static_cast<qint64>(sender->data().toInt()) * 1024 * 1024));
    } else if (const SpiPanelSetup* setup = presetOf(item.name)) {
        // Any form class other than these two that has a preset gets the three-byte panel.
        if (form == "TfrmSmallEE")
            frmSmallEE = new TfrmSmallEE(*setup);
        else if (form == "TfrmEEPROM")
            frmEEPROM = new TfrmEEPROM(*setup);
        else
            frm3saEEPROM = new Tfrm3saEEPROM(*setup);
    }
    // Skipped when no main window exists.
    if (frmMain) frmMain->EnableMenus();
}

} // namespace

// Each lambda keeps a reference to its item, so the items must outlive the menu actions.
void bindMemoryMenu(TfrmMain& window) {
    for (const device_menu::MemoryItem& item : device_menu::memoryItems())
        ui::bindMenuAction(window.mnuDeviceMenu, QLatin1String(item.name),
                           [&item](QAction* sender) { mnuMemoryClick(item, sender); });
}

} // namespace serevo
