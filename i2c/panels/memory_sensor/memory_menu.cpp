// The EEPROM and RAM / FRAM items of the Device menu: what each of the 22
// size items sets on its new panel.

#include "i2c/core/menu_registry.h"
#include "i2c/panels/memory_sensor/eeprom.h"
#include "i2c/panels/memory_sensor/large_ram.h"
#include "i2c/panels/memory_sensor/small_ee.h"
#include "i2c/panels/memory_sensor/small_ram.h"

#include <QAction>

#include <vector>

namespace {

// Chooses which of the four panel classes mnuMemoryClick constructs for an item.
enum class MemoryClass { SmallEE, SmallRAM, EEPROM, LargeRAM };

// One Device-menu entry: item is the QAction object name that mnuMemoryClick compares with the
// sender's name, form picks the panel class, and setup is passed to that class's constructor.
struct MemoryItem {
    const char* item;
    const char* handler;
    MemoryClass form;
    MemoryPanelSetup setup;
};

// Setup for the small chips: the start fields are filled explicitly with zeros, and addresses
// stays empty unless a list is given, so the form's own list is used.
MemoryPanelSetup small(int size, const char* caption, const char* to, const char* copyEnd,
                       const char* target, std::vector<const char*> addresses = {}) {
    // Hex digits needed for the highest address: 16 bytes gives 1 digit (F), 128 or 256 bytes give
    // 2 (FF), and 512 to 2048 bytes give 3 (1FF to 7FF).
    const int length = size == 16 ? 1 : size <= 256 ? 2 : 3;
    // fillFrom and copyStart both get the zero string of that width, so 512 bytes gives "000".
    const char* zero = length == 1 ? "0" : length == 2 ? "00" : "000";
    MemoryPanelSetup s;
    s.size = size;
    s.caption = caption;
    s.fillFrom = zero;
    s.fillTo = to;
    s.copyStart = zero;
    s.copyEnd = copyEnd;
    s.targetStart = target;
    s.editLength = length;
    s.copyEndLength = length;
    s.addresses = std::move(addresses);
    return s;
}

// Setup for the large chips: fillFrom stays null so the form's text is used, and addresses stays
// empty. Edits take 3 digits only at 4096 bytes (FFF) and 4 digits otherwise, while copyEndLength
// is always 4.
MemoryPanelSetup large(int size, const char* caption, const char* to, const char* copyEnd,
                       const char* target) {
    MemoryPanelSetup s;
    s.size = size;
    s.caption = caption;
    s.fillTo = to;
    s.copyStart = size == 4096 ? "000" : "0000";
    s.copyEnd = copyEnd;
    s.targetStart = target;
    s.editLength = size == 4096 ? 3 : 4;
    s.copyEndLength = 4;
    // Only the 8192-byte size sets this flag, for both the EEPROM item and the RAM / FRAM item.
    s.wordAddress0000 = size == 8192;
    return s;
}

// Takes the setup by value and returns a copy with the split check box shown; only the 65536-byte
// EEPROM item uses it.
MemoryPanelSetup split(MemoryPanelSetup s) {
    s.showSplit = true;
    return s;
}

// There are 22 items. In each one, fillTo is size-1, copyEnd is the last byte of the lower half
// and target is the first byte of the upper half. For example, 128 bytes gives "7F", "3F" and
// "40". In the small sizes, larger chips get shorter address lists: four entries at 512 bytes, two
// at 1024 and one at 2048.
const std::vector<MemoryItem>& memoryItems() {
    using C = MemoryClass;
    static const std::vector<MemoryItem> items = {
        {"mnu16Byte", "mnu16BClick", C::SmallEE,
         small(16, "16 Byte (128 bit) EEPROM", "F", "7", "8")},
        {"mnu1K", "mnu1KClick", C::SmallEE,
         small(128, "128 Byte (1024 bit) EEPROM", "7F", "3F", "40")},
        {"mnu2K", "mnu2KClick", C::SmallEE,
         small(256, "256 Byte (2048 bit) EEPROM", "FF", "7F", "80")},
        {"mnu4K", "mnu4KClick", C::SmallEE,
         small(512, "512 Byte (4096 bit) EEPROM", "1FF", "0FF", "100", {"A0", "A4", "A8", "AC"})},
        {"mnu8K", "mnu8KClick", C::SmallEE,
         small(1024, "1024 Byte (8192 bit) EEPROM", "3FF", "1FF", "200", {"A0", "A8"})},
        {"mnu16K", "mnu16KClick", C::SmallEE,
         small(2048, "2048 Byte (16384 bit) EEPROM", "7FF", "3FF", "400", {"A0"})},
        {"mnu4Kx8", "mnu4Kx8Click", C::EEPROM,
         large(4096, "4096 Byte (32768 bit) EEPROM", "FFF", "7FF", "800")},
        {"mnu8Kx8", "mnu8Kx8Click", C::EEPROM,
         large(8192, "8192 Byte (64K bit) EEPROM", "1FFF", "FFF", "1000")},
        {"mnu16Kx8", "mnu16Kx8Click", C::EEPROM,
         large(16384, "16384 Byte (128K bit) EEPROM", "3FFF", "1FFF", "2000")},
        {"mnu32Kx8", "mnu32Kx8Click", C::EEPROM,
         large(32768, "32768 Byte (256K bit) EEPROM", "7FFF", "3FFF", "4000")},
        {"mnu64Kx8", "mnu64Kx8Click", C::EEPROM,
         split(large(65536, "65536 Byte (512K bit) EEPROM", "FFFF", "7FFF", "8000"))},
        {"mnuRAM_128_bit", "mnuRAM_128_bitClick", C::SmallRAM,
         small(16, "16 Byte (128 bit) RAM / FRAM", "F", "7", "8")},
        {"mnuRAM_1K_bit", "mnuRAM_1K_bitClick", C::SmallRAM,
         small(128, "128 Byte (1024 bit) RAM / FRAM", "7F", "3F", "40")},
        {"mnuRAM_2K_bit", "mnuRAM_2K_bitClick", C::SmallRAM,
         small(256, "256 Byte (2048 bit) RAM / FRAM", "FF", "7F", "80")},
        {"mnuRAM_4K_bit", "mnuRAM_4K_bitClick", C::SmallRAM,
         small(512, "512 Byte (4096 bit) RAM / FRAM", "1FF", "0FF", "100",
               {"A0", "A4", "A8", "AC"})},
        {"mnuRAM_8K_bit", "mnuRAM_8K_bitClick", C::SmallRAM,
         small(1024, "1024 Byte (8192 bit) RAM / FRAM", "3FF", "1FF", "200", {"A0", "A8"})},
        {"mnuRAM_16K_bit", "mnuRAM_16K_bitClick", C::SmallRAM,
         small(2048, "2048 Byte (16384 bit) RAM / FRAM", "7FF", "3FF", "400", {"A0"})},
        {"mnuRAM_32K_bit", "mnuRAM_32K_bitClick", C::LargeRAM,
         large(4096, "4096 Byte (32768 bit) RAM / FRAM", "FFF", "7FF", "800")},
        {"mnuRAM_64K_bit", "mnuRAM_64K_bitClick", C::LargeRAM,
         large(8192, "8192 Byte (64K bit) RAM / FRAM", "1FFF", "FFF", "1000")},
        {"mnuRAM_128K_bit", "mnuRAM_128K_bitClick", C::LargeRAM,
         large(16384, "16384 Byte (128K bit) RAM / FRAM", "3FFF", "1FFF", "2000")},
        {"mnuRAM_256K_bit", "mnuRAM_256K_bitClick", C::LargeRAM,
         large(32768, "32768 Byte (256K bit) RAM / FRAM", "7FFF", "3FFF", "4000")},
        {"mnuRAM_512K_bit", "mnuRAM_512K_bitClick", C::LargeRAM,
         large(65536, "65536 Byte (512K bit) RAM / FRAM", "FFFF", "7FFF", "8000")},
    };
    // A function-local static is built on the first call, so it already exists when kMenu's
    // initialiser asks for the names. It lives until exit, so the item pointers stay valid.
    return items;
}

// A new panel on every click; the unit's variable holds the newest.
void mnuMemoryClick(QAction* Sender) {
    // The action's object name is searched linearly through the table. A name that is in no item
    // creates no panel and leaves the menus untouched.
    const QString name = Sender->objectName();
    for (const MemoryItem& m : memoryItems()) {
        if (name != QLatin1String(m.item)) continue;
        // Each case overwrites the class's global pointer with the new panel, so only the latest
        // panel of each class is reachable through it.
        switch (m.form) {
        case MemoryClass::SmallEE:
            frmSmallEE = new TfrmSmallEE(m.setup);
            break;
        case MemoryClass::SmallRAM:
            frmSmallRAM = new TfrmSmallRAM(m.setup);
            break;
        case MemoryClass::EEPROM:
            frmEEPROM = new TfrmEEPROM(m.setup);
            break;
        case MemoryClass::LargeRAM:
            frmLargeRAM = new TfrmLargeRAM(m.setup);
            break;
        }
        // The host is asked to refresh its menus only when panelHost returns a host.
        if (PanelHost* host = panelHost()) host->EnableMenus();
        return;
    }
}

// The names come out in table order, one for each item.
std::vector<const char*> memoryItemNames() {
    std::vector<const char*> names;
    for (const MemoryItem& m : memoryItems())
        names.push_back(m.item);
    return names;
}

// Registers every item name with mnuMemoryClick as the shared handler.
const device_menu::Registration kMenu{memoryItemNames(), mnuMemoryClick};

} // namespace
