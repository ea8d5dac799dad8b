/*
 * Builds the device menu from one ordered table of submenus, items and separators, and opens
 * device panels when some of those items are clicked. build walks kEntries in order and places
 * each entry under the submenu named as its parent. It gives each named action the entry's name as
 * its object name, which find, action and bind later use to look it up. Items with a run function
 * are wired at build time, while items with a handler name but no run stay disabled until bind
 * attaches one. The click handlers either open a form once and reuse it, or, for the memory sizes,
 * make a new panel on every click from a fixed setup; each ends by calling frmMain->EnableMenus.
 */
#include "i2c/core/device_menu.h"

#include "i2c/core/main.h"
#include "i2c/panels/io/pca9536.h"
#include "i2c/panels/io/pca9554.h"
#include "i2c/panels/io/pca9555.h"
#include "i2c/panels/io/pca9556.h"
#include "i2c/panels/memory_sensor/eeprom.h"
#include "i2c/panels/memory_sensor/large_ram.h"
#include "i2c/panels/memory_sensor/small_ee.h"
#include "i2c/panels/memory_sensor/small_ram.h"
#include "i2c/tools/long_i2c.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>

#include <map>

namespace device_menu {

// Opens the memory panel of the clicked size (table below).
void mnuMemoryClick(QAction* Sender);
// Declared ahead of kEntries so the User Definable Device entry can name it as its run function;
// its body comes after the other handlers.
void mnuCustomClick(QAction* Sender);

namespace {

// A submenu entry; other entries place themselves under it by giving its name as their parent.
// Only the ADC/DAC submenu passes hidden as true, and build applies that to the submenu's action,
// so the whole branch is unseen.
constexpr Entry menu(const char* parent, const char* name, const char* caption,
                     bool hidden = false) {
    return Entry{Kind::Menu, parent, name, caption, hidden};
}

// An item entry whose handler is a name, not code; what build does depends on run. With run null
// and a non-empty handler name, the item is built disabled. With an empty handler name it is
// enabled and inert. With run set it is enabled and connected. sets is text stored in the entry
// that build never reads, and the hint slot is always empty here, so build gives items no status
// tip.
constexpr Entry item(const char* parent, const char* name, const char* caption, const char* handler,
                     const char* formClass, Creation creation, const char* sets,
                     void (*run)(QAction*) = nullptr) {
    return Entry{Kind::Item, parent,   name, caption, false, handler,
                 formClass,  creation, sets, "",      run};
}

// Separators have an empty name, so find never returns one and build sets no object name on them;
// both separators in the table are hidden.
constexpr Entry separator(const char* parent, bool hidden) {
    return Entry{Kind::Separator, parent, "", "", hidden};
}

// Hidden items whose handlers do nothing.
constexpr Entry hiddenItem(const char* name, const char* caption) {
    // Built with an empty parent, so build puts these at the top level of the device menu, and
    // with hidden true, so they are never shown there; the remaining fields keep their defaults.
    return Entry{Kind::Item, "", name, caption, true};
}

// Menu order; captions exactly as shown, double blanks included.
const Entry kEntries[] = {
    menu("", "mnuADC_DAC", "ADC/DAC", true),
    item("mnuADC_DAC", "mnuPCF8591", "PCF8591", "", "", Creation::None, "no handler"),
    item("mnuADC_DAC", "mnuPCA9691", "PCA9691", "", "", Creation::None, "no handler"),
    menu("", "PCA8581C", "EEPROM"),
    item("PCA8581C", "mnu16Byte", "16 x 8 (128 bit)", "mnu16BClick", "TfrmSmallEE",
         Creation::PerClick, "a 16-byte image", mnuMemoryClick),
    item("PCA8581C", "mnu1K", "128 x 8 (1K bit)", "mnu1KClick", "TfrmSmallEE", Creation::PerClick,
         "a 128-byte image", mnuMemoryClick),
    item("PCA8581C", "mnu2K", "256 x 8 (2K bit)", "mnu2KClick", "TfrmSmallEE", Creation::PerClick,
         "a 256-byte image", mnuMemoryClick),
    item("PCA8581C", "mnu4K", "512 x 8 (4K bit)", "mnu4KClick", "TfrmSmallEE", Creation::PerClick,
         "a 512-byte image", mnuMemoryClick),
    item("PCA8581C", "mnu8K", "1K x 8 (8K bit)", "mnu8KClick", "TfrmSmallEE", Creation::PerClick,
         "a 1024-byte image", mnuMemoryClick),
    item("PCA8581C", "mnu16K", "2K x 8 (16K bit)", "mnu16KClick", "TfrmSmallEE", Creation::PerClick,
         "a 2048-byte image", mnuMemoryClick),
    item("PCA8581C", "mnu4Kx8", "4K x 8 (32K bit)", "mnu4Kx8Click", "TfrmEEPROM",
         Creation::PerClick, "a 4096-byte image", mnuMemoryClick),
    item("PCA8581C", "mnu8Kx8", "8K x 8 (64K bit)", "mnu8Kx8Click", "TfrmEEPROM",
         Creation::PerClick, "a 8192-byte image", mnuMemoryClick),
    item("PCA8581C", "mnu16Kx8", "16K x 8 (128K bit)", "mnu16Kx8Click", "TfrmEEPROM",
         Creation::PerClick, "a 16384-byte image", mnuMemoryClick),
    item("PCA8581C", "mnu32Kx8", "32K x 8 (256K bit)", "mnu32Kx8Click", "TfrmEEPROM",
         Creation::PerClick, "a 32768-byte image", mnuMemoryClick),
    item("PCA8581C", "mnu64Kx8", "64K x 8 (512K bit)", "mnu64Kx8Click", "TfrmEEPROM",
         Creation::PerClick, "a 65536-byte image", mnuMemoryClick),
    menu("", "mnuIOexpanders", "I/O Expanders"),
    menu("mnuIOexpanders", "mnu4bitIO", "4-bit I/O Expanders"),
    item("mnu4bitIO", "mnuPCA9536", "PCA9536", "mnuPCA9536Click", "TfrmPCA9536", Creation::Once,
         "lblAddress caption \"0x82\" for mnuPCA9536, \"0x92\" for mnuPCA9537", mnuPCA9536Click),
    item("mnu4bitIO", "mnuPCA9537", "PCA9537", "mnuPCA9536Click", "TfrmPCA9536", Creation::Once,
         "lblAddress caption \"0x82\" for mnuPCA9536, \"0x92\" for mnuPCA9537", mnuPCA9536Click),
    menu("mnuIOexpanders", "mnu8bitIO", "8-bit I/O Expanders"),
    item("mnu8bitIO", "mnuPCA6408", "PCA6408A", "mnuPCA6408Click", "TfrmPCAL9538A", Creation::Once,
         "nothing"),
    item("mnu8bitIO", "mnuPCAL9538", "PCAL9538", "mnuPCA6408Click", "TfrmPCAL9538A", Creation::Once,
         "nothing"),
    item("mnu8bitIO", "mnuPCAL9554", "PCAL9554", "mnuPCA6408Click", "TfrmPCAL9538A", Creation::Once,
         "nothing"),
    item("mnu8bitIO", "mnuPCA8574", "PCA8574", "mnuPCA8574Click", "TfrmPCA9670", Creation::PerClick,
         "caption \"PCA8574 8-bit IO Expander\"; hides grbDeviceID and grbSoftwareReset; "
         "cmbAddress filled from PCF8574AddressList, item 0"),
    item("mnu8bitIO", "mnuPCA8574A", "PCA8574A", "mnuPCA8574AClick", "TfrmPCA9670",
         Creation::PerClick,
         "caption \"PCA8574A 8-bit IO Expander\"; hides both group boxes; PCF8574AAddressList, "
         "item 0"),
    item("mnu8bitIO", "mnuPCA9500", "PCA9500", "", "", Creation::None, "nothing happens"),
    item("mnu8bitIO", "mnuPCA9501", "PCA9501", "", "", Creation::None, "nothing happens"),
    item("mnu8bitIO", "mnuPCA9502", "PCA9502", "mnuPCA9502Click", "TfrmPCA9502", Creation::PerClick,
         "nothing"),
    item("mnu8bitIO", "mnuPCA9534", "PCA9534", "mnuPCA9554Click", "TfrmPCA9554", Creation::Once,
         "by the clicked item's name: mnuPCA9538 → PCA9554Address 0xE0 and cmbAddress item 16; "
         "mnuPCA9554 → 0x40 and item 0; mnuPCA9554A and mnuPCA9534 → 0x70 and item 8",
         mnuPCA9554Click),
    item("mnu8bitIO", "mnuPCA9538", "PCA9538", "mnuPCA9554Click", "TfrmPCA9554", Creation::Once,
         "by the clicked item's name: mnuPCA9538 → PCA9554Address 0xE0 and cmbAddress item 16; "
         "mnuPCA9554 → 0x40 and item 0; mnuPCA9554A and mnuPCA9534 → 0x70 and item 8",
         mnuPCA9554Click),
    item("mnu8bitIO", "mnuPCA9554", "PCA9554", "mnuPCA9554Click", "TfrmPCA9554", Creation::Once,
         "by the clicked item's name: mnuPCA9538 → PCA9554Address 0xE0 and cmbAddress item 16; "
         "mnuPCA9554 → 0x40 and item 0; mnuPCA9554A and mnuPCA9534 → 0x70 and item 8",
         mnuPCA9554Click),
    item("mnu8bitIO", "mnuPCA9554A", "PCA9554A", "mnuPCA9554Click", "TfrmPCA9554", Creation::Once,
         "by the clicked item's name: mnuPCA9538 → PCA9554Address 0xE0 and cmbAddress item 16; "
         "mnuPCA9554 → 0x40 and item 0; mnuPCA9554A and mnuPCA9534 → 0x70 and item 8",
         mnuPCA9554Click),
    item("mnu8bitIO", "mnuPCA9556", "PCA9556", "mnuPCA9556Click", "TfrmPCA9556", Creation::Once,
         "nothing", mnuPCA9556Click),
    item("mnu8bitIO", "mnuPCA9557", "PCA9557", "mnuPCA9556Click", "TfrmPCA9556", Creation::Once,
         "nothing", mnuPCA9556Click),
    item("mnu8bitIO", "mnuPCA9574", "PCA9574", "mnuPCA9574Click", "TfrmPCA9574", Creation::PerClick,
         "nothing"),
    item("mnu8bitIO", "mnuPCA9670", "PCA9670", "mnuPCA9670Click", "TfrmPCA9670", Creation::PerClick,
         "caption \"PCA9670 8-bit IO Expander\"; PCA9670AddressList (64 entries), item 0"),
    item("mnu8bitIO", "mnuPCA9672", "PCA9672", "mnuPCA9672Click", "TfrmPCA9670", Creation::PerClick,
         "caption \"PCA9672 8-bit I/O Expander\"; PCA9672AddressList (16), item 0"),
    item("mnu8bitIO", "mnuPCA9674", "PCA9674", "mnuPCA9674Click", "TfrmPCA9670", Creation::PerClick,
         "caption \"PCA9674 8-bit I/O Expander\"; PCA9670AddressList (64), item 0"),
    item("mnu8bitIO", "mnuPCA9674A", "PCA9674A", "mnuPCA9674AClick", "TfrmPCA9670",
         Creation::PerClick,
         "caption \"PCA9674A 8-bit I/O Expander\"; PCA9674AAddressList (62), item 0"),
    item("mnu8bitIO", "mnuPCF8574", "PCF8574", "mnuPCF8574Click", "TfrmPCA9670", Creation::PerClick,
         "caption \"PCF8574 8-bit I/O Expander\"; hides both group boxes; PCF8574AddressList (8), "
         "item 0"),
    item("mnu8bitIO", "mnuPCF8574A", "PCF8574A", "mnuPCF8574AClick", "TfrmPCA9670",
         Creation::PerClick,
         "caption \"PCF8574A 8-bit I/O Expander\"; hides both group boxes; PCF8574AAddressList "
         "(8), item 0"),
    menu("mnuIOexpanders", "mnu16bitIO", "16-bit I/O Expanders"),
    item("mnu16bitIO", "mnuPCA8575", "PCA8575", "mnuPCA8575Click", "TfrmPCA9671",
         Creation::PerClick,
         "caption \"PCA8575 16-bit I/O Expander\"; hides grbDeviceID and grbSoftwareReset; "
         "PCF8575AddressList (8), item 0"),
    item("mnu16bitIO", "mnuPCA9535", "PCA9535", "mnuPCA9555Click", "TfrmPCA9555", Creation::Once,
         "mnuPCA9539 → cmbAddress item 8 and PCA9555Address 0xE8; the others → item 0 and 0x40",
         mnuPCA9555Click),
    item("mnu16bitIO", "mnuPCA9539", "PCA9539", "mnuPCA9555Click", "TfrmPCA9555", Creation::Once,
         "mnuPCA9539 → cmbAddress item 8 and PCA9555Address 0xE8; the others → item 0 and 0x40",
         mnuPCA9555Click),
    item("mnu16bitIO", "mnuPCA9555", "PCA9555", "mnuPCA9555Click", "TfrmPCA9555", Creation::Once,
         "mnuPCA9539 → cmbAddress item 8 and PCA9555Address 0xE8; the others → item 0 and 0x40",
         mnuPCA9555Click),
    item("mnu16bitIO", "mnuPCA9575", "PCA9575", "mnuPCA9575Click", "TfrmPCA9575",
         Creation::PerClick, "nothing"),
    item("mnu16bitIO", "mnuPCA9671", "PCA9671", "mnuPCA9671Click", "TfrmPCA9671",
         Creation::PerClick,
         "caption \"PCA9671 16-bit I/O Expander\"; PCA9671AddressList (64), item 0"),
    item("mnu16bitIO", "mnuPCA9673", "PCA9673", "mnuPCA9673Click", "TfrmPCA9671",
         Creation::PerClick,
         "caption \"PCA9673 16-bit I/O Expander\"; PCA9673AddressList (16), item 0"),
    item("mnu16bitIO", "mnuPCA9675", "PCA9675", "mnuPCA9675Click", "TfrmPCA9671",
         Creation::PerClick,
         "caption \"PCA9675 16-bit I/O Expander\"; PCA9671AddressList (64), item 0"),
    item("mnu16bitIO", "mnuPCAL6416A", "PCAL6416A", "mnuPCAL9555AClick", "TfrmPCAL9555A",
         Creation::Once, "nothing"),
    item("mnu16bitIO", "mnuPCAL9535A", "PCAL9535A", "mnuPCAL9555AClick", "TfrmPCAL9555A",
         Creation::Once, "nothing"),
    item("mnu16bitIO", "mnuPCAL9539A", "PCAL9539A", "mnuPCAL9555AClick", "TfrmPCAL9555A",
         Creation::Once, "nothing"),
    item("mnu16bitIO", "mnuPCAL9555A", "PCAL9555A", "mnuPCAL9555AClick", "TfrmPCAL9555A",
         Creation::Once, "nothing"),
    item("mnu16bitIO", "mnuPCF8575", "PCF8575", "mnuPCF8575Click", "TfrmPCA9671",
         Creation::PerClick,
         "caption \"PCF8575 16-bit I/O Expander\"; PCF8575AddressList (8), item 0; hides both "
         "group boxes"),
    menu("mnuIOexpanders", "mnu24bitIO", "24-bit I/O Expanders"),
    item("mnu24bitIO", "mnuPCAL6524", "PCAL6524", "mnuPCAL6524Click", "TfrmPCAL6524",
         Creation::Once, "nothing"),
    menu("mnuIOexpanders", "mnu40bitIO", "40-bit I/O Expanders"),
    item("mnu40bitIO", "mnuPCA9505", "PCA9505", "mnuPCA9505Click", "TfrmPCA9698", Creation::Once,
         "cmbAddress cleared and filled with \"0x40\", \"0x42\", \"0x44\", \"0x46\", \"0x48\", "
         "\"0x4A\", \"0x4C\", \"0x4E\"; item 0 selected"),
    item("mnu40bitIO", "mnuPCA9506", "PCA9506", "mnuPCA9505Click", "TfrmPCA9698", Creation::Once,
         "cmbAddress cleared and filled with \"0x40\", \"0x42\", \"0x44\", \"0x46\", \"0x48\", "
         "\"0x4A\", \"0x4C\", \"0x4E\"; item 0 selected"),
    item("mnu40bitIO", "mnuPCA9698", "PCA9698", "mnuPCA9698Click", "TfrmPCA9698", Creation::Once,
         "nothing"),
    menu("", "mnuLEDBlinkers", "LED Blinkers and Dimmers"),
    menu("mnuLEDBlinkers", "mnuLED2bit", "2-bit Devices"),
    item("mnuLED2bit", "mnuPCA9530", "PCA9530 LED Dimmer with 8-bit PWM", "mnuPCA9530Click",
         "TfrmPCA9530", Creation::Once, "nothing"),
    item("mnuLED2bit", "mnuPCA9550", "PCA9550 LED Blinker with 8-bit PWM", "mnuPCA9550Click",
         "TfrmPCA9550", Creation::Once, "nothing"),
    menu("mnuLEDBlinkers", "mnuLED4bit", "4-bit Devices"),
    item("mnuLED4bit", "mnuPCA9533", "PCA9533 LED Dimmer with 8-bit PWM", "mnuPCA9533Click",
         "TfrmPCA9533", Creation::Once, "nothing"),
    item("mnuLED4bit", "mnuPCA9553", "PCA9553 LED Blinker with 8-bit PWM", "mnuPCA9553Click",
         "TfrmPCA9553", Creation::Once, "nothing"),
    item("mnuLED4bit", "mnuPCA9632", "PCA9632 Low-power LED Driver with 8-bit PWM",
         "mnuPCA9633Click", "TfrmPCA9633", Creation::Once, "PCA9633Address := 0xC0"),
    item("mnuLED4bit", "mnuPCA9633", "PCA9633  LED Driver with 8-bit PWM", "mnuPCA9633Click",
         "TfrmPCA9633", Creation::Once, "PCA9633Address := 0xC0"),
    menu("mnuLEDBlinkers", "mnuLED8bit", "8-bit Devices"),
    item("mnuLED8bit", "mnuPCA9531", "PCA9531 8-bit LED Dimmer with 8-bit PWM", "mnuPCA9531Click",
         "TfrmPCA9531", Creation::Once, "cmbAddress item 0; PCA9531Address := 0xC0"),
    item("mnuLED8bit", "mnuPCA9551", "PCA9551 8-bit LED Blinker with 8-bit PWM", "mnuPCA9551Click",
         "TfrmPCA9551", Creation::Once, "nothing"),
    item("mnuLED8bit", "mnuPCA9624", "PCA9624  8-bit 100mA 40V LED Driver with 8-bit PWM",
         "mnuPCA9624Click", "TfrmPCA9634", Creation::Once,
         "caption \"PCA9624 8-bit FM+ LED Driver\"; hides cmbOUTNE and chbOUTDRV; edtAddress "
         "\"C0\""),
    item("mnuLED8bit", "mnuPCA9634", "PCA9634  8-bit LED Driver with 8-bit PWM", "mnuPCA9634Click",
         "TfrmPCA9634", Creation::Once,
         "caption \"PCA9634 8-bit FM+ LED Driver\"; edtAddress \"C0\""),
    menu("mnuLEDBlinkers", "mnuLED16bit", "16-bit Devices"),
    item("mnuLED16bit", "mnuPCA9532", "PCA9532  16-bit LED Dimmer with 8-bit PWM",
         "mnuPCA9532Click", "TfrmPCA9532", Creation::Once, "nothing"),
    item("mnuLED16bit", "mnuPCA9552", "PCA9552 16-bit LED Blinker with 8-bit PWM",
         "mnuPCA9552Click", "TfrmPCA9552", Creation::Once, "nothing"),
    item("mnuLED16bit", "mnuPCA9622", "PCA9622  16-bit 100mA 40V LED Driver with 8-bit PWM",
         "mnuPCA9622Click", "TfrmPCA9635", Creation::Once,
         "caption \"PCA9622 16-bit FM+ LED Driver\"; hides cmbOUTNE and chbOUTDRV; edtAddress "
         "\"C0\""),
    item("mnuLED16bit", "mnuPCA9635", "PCA9635  16-bit LED Driver with 8-bit PWM",
         "mnuPCA9635Click", "TfrmPCA9635", Creation::Once,
         "caption \"PCA9635 16-bit FM+ LED Driver\"; edtAddress \"C0\""),
    item("mnuLED16bit", "mnuPCA9685", "PCA9685  16-channel LED Driver with 12-bit PWM",
         "mnuPCA9685Click", "TfrmPCA9685", Creation::Once, "edtAddress \"C0\""),
    item("mnuLED16bit", "mnuPCA9955", "PCA9955 16-channel  Constant Current LED Driver",
         "mnuPCA9955Click", "TfrmPCA9955", Creation::Once, "nothing"),
    item("mnuLED16bit", "mnuPCA9955A", "PCA9955A 16-channel  Constant Current LED Driver",
         "mnuPCA9955AClick", "TfrmPCA9955A", Creation::PerClick, "nothing"),
    menu("mnuLEDBlinkers", "mnuLED24bit", "24-bit Devices"),
    item("mnuLED24bit", "mnuPCA9626", "PCA9626  100mA 40V LED Driver with 8-bit PWM",
         "mnuPCA9626Click", "TfrmPCA9626", Creation::Once, "edtAddress \"C0\""),
    item("mnuLED24bit", "mnuPCA9956A", "PCA9956A  57 mA/20 V constant current LED driver",
         "mnuPCA9956AClick", "TfrmPCA9956A", Creation::Once, "nothing"),
    menu("mnuLEDBlinkers", "mnuLEDDriver", "LED Driver"),
    item("mnuLEDDriver", "mnuSAA1064", "SAA1064 LED Driver", "mnuSAA1064Click", "TfrmSAA1064",
         Creation::Once, "nothing"),
    menu("", "mnuMasterSelector", "Master Selector (2-to-1 demux)"),
    item("mnuMasterSelector", "mnuPCA9541", "PCA9541", "mnuPCA9541Click", "TfrmPCA9541",
         Creation::Once, "cmbAddress item 0"),
    menu("", "mnuMux", "Multiplexers/Switches"),
    item("mnuMux", "mnuPCA9540", "PCA9540B  2-Channel Multiplexer", "mnuPCA9544Click",
         "TfrmPCA954x", Creation::Once, "nothing"),
    item("mnuMux", "mnuPCA9542", "PCA9542A  2-Channel Multiplexer with Interrupt Logic",
         "mnuPCA9544Click", "TfrmPCA954x", Creation::Once, "nothing"),
    item("mnuMux", "mnuPCA9544", "PCA9544A  4-Channel Multiplexer with Interrupt Logic",
         "mnuPCA9544Click", "TfrmPCA954x", Creation::Once, "nothing"),
    item("mnuMux", "mnuPCA9547", "PCA9547 8-Channel Multiplexer", "mnuPCA9544Click", "TfrmPCA954x",
         Creation::Once, "nothing"),
    item(
        "mnuMux", "mnuPCA9543", "PCA9543A  2-Channel Switch with Interrupt Logic",
        "mnuPCA9543Click", "TfrmPCA9543", Creation::Once,
        "cmbPCA9543Address item 1; cmbPCA9545Address, cmbPCA9546Address, cmbPCA9548Address item 0"),
    item(
        "mnuMux", "mnuPCA9545", "PCA9545A  4-Channel Switch with Interrupt Logic",
        "mnuPCA9543Click", "TfrmPCA9543", Creation::Once,
        "cmbPCA9543Address item 1; cmbPCA9545Address, cmbPCA9546Address, cmbPCA9548Address item 0"),
    item(
        "mnuMux", "mnuPCA9546", "PCA9546A  4-Channel Switch", "mnuPCA9543Click", "TfrmPCA9543",
        Creation::Once,
        "cmbPCA9543Address item 1; cmbPCA9545Address, cmbPCA9546Address, cmbPCA9548Address item 0"),
    item(
        "mnuMux", "mnuPCA9548", "PCA9548A 8-Channel Switch", "mnuPCA9543Click", "TfrmPCA9543",
        Creation::Once,
        "cmbPCA9543Address item 1; cmbPCA9545Address, cmbPCA9546Address, cmbPCA9548Address item 0"),
    item(
        "mnuMux", "mnuPCA9549", "PCA9549 Octal Bus Switch", "mnuPCA9543Click", "TfrmPCA9543",
        Creation::Once,
        "cmbPCA9543Address item 1; cmbPCA9545Address, cmbPCA9546Address, cmbPCA9548Address item 0"),
    menu("", "mnuNonVolatile", "Non-volatile Registers"),
    item("mnuNonVolatile", "mnuPCA8550", "PCA8550  4-bit Multiplexed/1-Bit Latched 5-Bit",
         "mnuPCA8550Click", "TfrmPCA8550", Creation::Once, "nothing"),
    item("mnuNonVolatile", "mnuPCA9559", "PCA9559  5-bit Multiplexed/1-Bit Latched 6-Bit",
         "mnuPCA8550Click", "TfrmPCA8550", Creation::Once, "nothing"),
    item("mnuNonVolatile", "mnuPCA9560", "PCA9560  Dual 5-bit Multiplexed 1-Bit Latched",
         "mnuPCA8550Click", "TfrmPCA8550", Creation::Once, "nothing"),
    item("mnuNonVolatile", "mnuPCA9561", "PCA9561  Quad 6-bit Multiplexed", "mnuPCA8550Click",
         "TfrmPCA8550", Creation::Once, "nothing"),
    menu("", "mnuRAM", "RAM / FRAM"),
    item("mnuRAM", "mnuRAM_128_bit", "16 x 8 (128 bit)", "mnuRAM_128_bitClick", "TfrmSmallRAM",
         Creation::PerClick, "a 16-byte image", mnuMemoryClick),
    item("mnuRAM", "mnuRAM_1K_bit", "128 x 8 (1K bit)", "mnuRAM_1K_bitClick", "TfrmSmallRAM",
         Creation::PerClick, "a 128-byte image", mnuMemoryClick),
    item("mnuRAM", "mnuRAM_2K_bit", "256 x 8 (2K bit)", "mnuRAM_2K_bitClick", "TfrmSmallRAM",
         Creation::PerClick, "a 256-byte image", mnuMemoryClick),
    item("mnuRAM", "mnuRAM_4K_bit", "512 x 8 (4K bit)", "mnuRAM_4K_bitClick", "TfrmSmallRAM",
         Creation::PerClick, "a 512-byte image", mnuMemoryClick),
    item("mnuRAM", "mnuRAM_8K_bit", "1K x 8 (8K bit)", "mnuRAM_8K_bitClick", "TfrmSmallRAM",
         Creation::PerClick, "a 1024-byte image", mnuMemoryClick),
    item("mnuRAM", "mnuRAM_16K_bit", "2K x 8 (16K bit)", "mnuRAM_16K_bitClick", "TfrmSmallRAM",
         Creation::PerClick, "a 2048-byte image", mnuMemoryClick),
    item("mnuRAM", "mnuRAM_32K_bit", "4K x 8 (32K bit)", "mnuRAM_32K_bitClick", "TfrmLargeRAM",
         Creation::PerClick, "a 4096-byte image", mnuMemoryClick),
    item("mnuRAM", "mnuRAM_64K_bit", "8K x 8 (64K bit)", "mnuRAM_64K_bitClick", "TfrmLargeRAM",
         Creation::PerClick, "a 8192-byte image", mnuMemoryClick),
    item("mnuRAM", "mnuRAM_128K_bit", "16K x 8 (128K bit)", "mnuRAM_128K_bitClick", "TfrmLargeRAM",
         Creation::PerClick, "a 16384-byte image", mnuMemoryClick),
    item("mnuRAM", "mnuRAM_256K_bit", "32K x 8 (256K bit)", "mnuRAM_256K_bitClick", "TfrmLargeRAM",
         Creation::PerClick, "a 32768-byte image", mnuMemoryClick),
    item("mnuRAM", "mnuRAM_512K_bit", "64K x 8 (512K bit)", "mnuRAM_512K_bitClick", "TfrmLargeRAM",
         Creation::PerClick, "a 65536-byte image", mnuMemoryClick),
    menu("", "RealTimeClocks1", "Real Time Clocks"),
    item("RealTimeClocks1", "mnuPCF8563", "PCF8563", "mnuPCF8563Click", "TfrmPCF8563",
         Creation::Once, "nothing"),
    menu("", "mnuThermal", "Thermal Management"),
    item("mnuThermal", "mnuLM75A", "LM75A  Digital Temperature Sensor", "mnuLM75AClick",
         "TfrmLM75A", Creation::Once, "nothing"),
    item("mnuThermal", "mnuLM75B", "LM75B  Digital Temperature Sensor", "mnuLM75AClick",
         "TfrmLM75A", Creation::Once, "nothing"),
    item("mnuThermal", "mnuNE1617A", "NE1617(A)  Temperature monitor", "mnuNE1617AClick",
         "TfrmNE1617", Creation::Once, "nothing"),
    item("mnuThermal", "mnuPCT2022", "PCT2202 Ultra Low Power 1°C Digital Temperature Sensor",
         "mnuPCT2022Click", "TfrmPCT2022", Creation::Once, "nothing"),
    item("mnuThermal", "mnuPCT2075", "PCT2075 1°C Digital Temperature Sensor", "mnuPCT2075Click",
         "TfrmPCT2075", Creation::Once, "nothing"),
    item("mnuThermal", "mnuSA56004", "SA56004 1°C Digital Temperature Sensor", "mnuSA56004Click",
         "TfrmSA56004", Creation::Once, "nothing"),
    item("mnuThermal", "SE97DDRMemoryModuleTemperatureSensorwithSPD1",
         "SE97B DDR Memory Module Temperature Sensor with SPD",
         "SE97DDRMemoryModuleTemperatureSensorwithSPD1Click", "TfrmSE97", Creation::PerClick,
         "nothing"),
    item("mnuThermal", "mnuSE98", "SE98A SO-DIMM Temperature Sensor", "mnuSE98Click", "TfrmSE98",
         Creation::Once, "nothing"),
    menu("", "mnuUniversal", "Universal Modes"),
    item("mnuUniversal", "mnuExpert", "Expert Mode", "mnuExpertClick", "TfrmMessage",
         Creation::Once, "nothing"),
    item("mnuUniversal", "UserDefinableDevice", "User Definable Device", "mnuCustomClick",
         "TfrmLongI2C", Creation::Once, "nothing", mnuCustomClick),
    separator("", true),
    hiddenItem("mnuGPIO", "GPIO Control"),
    separator("", true),
    hiddenItem("mnuSlaveDevice", "Slave Device"),
    hiddenItem("I2CMonitor1", "I2C Monitor"),
};

// The panels' own address choices, by the name of the item clicked.
struct AddressChoice {
    // The exact object name of the clicked item; choose compares it with ==, so mnuPCA9554 does
    // not match mnuPCA9554A.
    const char* item;
    // The index to select in the panel's address combo box.
    int index;
    // The value stored into the panel's global address variable along with that selection.
    uint8_t address;
};

} // namespace

// Returns the whole table in menu order, hidden entries and separators included, as a read-only
// view over static storage that stays valid for the life of the program.
std::span<const Entry> entries() {
    return kEntries;
}

// Linear search by object name that returns the first match. Entries with an empty name (the
// separators) are skipped, so searching for an empty string returns null rather than a separator;
// an unknown name also returns null.
const Entry* find(const QString& name) {
    for (const Entry& e : kEntries)
        if (*e.name && name == QLatin1String(e.name)) return &e;
    return nullptr;
}

// Fills deviceMenu from kEntries in one pass. Order matters: a submenu must come earlier in the
// table than its children, because parentOf only knows menus already created. A child whose parent
// is empty or not yet in the map lands directly on deviceMenu. Each call appends, so calling build
// twice would add a second copy of every entry.
void build(QMenu* deviceMenu) {
    deviceMenu->setObjectName(QStringLiteral("mnuDeviceMenu"));
    deviceMenu->setToolTip(QStringLiteral("Choose device from this menu"));
    deviceMenu->setStatusTip(QStringLiteral("Choose device from this menu"));
    deviceMenu->setToolTipsVisible(true);
    // The submenus created so far, keyed by their name; only Kind::Menu entries add to it.
    std::map<QString, QMenu*> menus;
    // Falls back to the top-level menu for an empty or unknown parent name, as for the hidden
    // GPIO, Slave Device and I2C Monitor items.
    const auto parentOf = [&](const Entry& e) {
        const auto it = menus.find(QLatin1String(e.parent));
        return it == menus.end() ? deviceMenu : it->second;
    };
    for (const Entry& e : kEntries) {
        QMenu* parent = parentOf(e);
        QAction* a = nullptr;
        switch (e.kind) {
        case Kind::Menu: {
            // Captions go through fromUtf8 because some contain non-ASCII text, such as the degree
            // sign in the thermal items.
            QMenu* sub = parent->addMenu(QString::fromUtf8(e.caption));
            // The submenu itself carries the name so action can find it through
            // findChildren<QMenu*>; the map entry lets later children attach to it.
            sub->setObjectName(QLatin1String(e.name));
            // The submenu's action stands in for it in the common steps below, so the name and
            // hidden flag are applied to that action.
            a = sub->menuAction();
            menus[QLatin1String(e.name)] = sub;
            break;
        }
        // Separators get the entry's hidden flag too; both in the table are hidden, so the hidden
        // items placed after them show no stray divider line.
        case Kind::Separator:
            a = parent->addSeparator();
            break;
        case Kind::Item:
            a = parent->addAction(QString::fromUtf8(e.caption));
            // A handler not built yet keeps the item off; an item with no
            // handler at all is there to click and does nothing.
            a->setEnabled(*e.handler == 0 || e.run != nullptr);
            // The lambda captures the action and the function pointer, and passing a as the
            // context object ties the connection to the action's lifetime. The action is handed to
            // run so that shared handlers such as mnuPCA9554Click can tell which item was clicked
            // by its object name.
            if (e.run) QObject::connect(a, &QAction::triggered, a, [a, run = e.run] { run(a); });
            break;
        }
        // Separators keep Qt's empty object name; every other action gets the table name that
        // find, action and bind rely on.
        if (*e.name) a->setObjectName(QLatin1String(e.name));
        // Only entries with a non-empty hint get a status tip, and item always stores an empty
        // hint.
        if (*e.hint) a->setStatusTip(QString::fromUtf8(e.hint));
        // Visibility comes only from the entry's hidden flag and is independent of whether the
        // action is enabled.
        a->setVisible(!e.hidden);
    }
}

// Searches every descendant action first, then every descendant submenu, and returns the first one
// with the given object name, or null if there is none. Either way, a submenu's name yields that
// submenu's menu action.
QAction* action(QMenu* deviceMenu, const QString& name) {
    for (QAction* a : deviceMenu->findChildren<QAction*>())
        if (a->objectName() == name) return a;
    for (QMenu* m : deviceMenu->findChildren<QMenu*>())
        if (m->objectName() == name) return m->menuAction();
    return nullptr;
}

// Attaches a handler to the named action after build and enables it, even if build left it
// disabled. A missing name or an empty std::function does nothing. Each call adds one more
// connection, so binding the same name twice runs both handlers on each click, and an item that
// already has a run function keeps that as well.
void bind(QMenu* deviceMenu, const QString& name, std::function<void(QAction*)> handler) {
    QAction* a = action(deviceMenu, name);
    if (!a || !handler) return;
    a->setEnabled(true);
    // The handler is moved into the lambda, so the function object lives as long as the connection
    // does.
    QObject::connect(a, &QAction::triggered, a, [a, h = std::move(handler)] { h(a); });
}

namespace {

// Creates the form into its variable while it is unset, else brings the one
// there is to the front; then the window items go on.
template <typename Form> Form* openOnce(Form*& variable) {
    // The variable is taken by reference, so the first call stores the new form in the unit-wide
    // pointer and later calls see it; the new form is parented to the main window's MDI area.
    if (!variable)
        variable = new Form(frmMain->mdiArea);
    else
        variable->bringToFront();
    // Runs on both paths, so the window items are refreshed whether the form was made or only
    // raised.
    frmMain->EnableMenus();
    // Returned so callers can set up the form after it exists, which they do on every click,
    // including when an existing form was only raised.
    return variable;
}

// Takes the first choice whose item equals the clicked name, selects its index in list and stores
// its address. With no match, both the combo box and the address keep their current values. For
// example, mnuPCA9538 selects item 16 and sets 0xE0.
void choose(QComboBox* list, uint8_t& address, const QString& item,
            std::span<const AddressChoice> choices) {
    for (const AddressChoice& c : choices)
        if (item == QLatin1String(c.item)) {
            list->setCurrentIndex(c.index);
            address = c.address;
            return;
        }
}

} // namespace

// Shared by the PCA9536 and PCA9537 items. The label is rewritten on every click, so an open panel
// switches between the two. mnuPCA9537 shows 0x92, and any other name, including mnuPCA9536, shows
// 0x82.
void mnuPCA9536Click(QAction* Sender) {
    TfrmPCA9536* form = openOnce(frmPCA9536);
    form->lblAddress->setText(Sender->objectName() == QLatin1String("mnuPCA9537")
                                  ? QStringLiteral("0x92")
                                  : QStringLiteral("0x82"));
}

void mnuPCA9554Click(QAction* Sender) {
    // Four item names map to three addresses, because mnuPCA9534 and mnuPCA9554A share index 8 and
    // 0x70. Matching is exact, so the order of the rows does not change the result.
    static constexpr AddressChoice kChoices[] = {{"mnuPCA9538", 16, 0xE0},
                                                 {"mnuPCA9534", 8, 0x70},
                                                 {"mnuPCA9554A", 8, 0x70},
                                                 {"mnuPCA9554", 0, 0x40}};
    TfrmPCA9554* form = openOnce(frmPCA9554);
    // PCA9554Address is written through a reference to the global, and only after the form exists,
    // so that its combo box can be set.
    choose(form->cmbAddress, PCA9554Address, Sender->objectName(), kChoices);
}

// Only opens or raises the panel; the PCA9556 and PCA9557 items give the same result, and nothing
// is set per item.
void mnuPCA9556Click(QAction*) {
    openOnce(frmPCA9556);
}

void mnuPCA9555Click(QAction* Sender) {
    // mnuPCA9535 and mnuPCA9555 differ only in name and both give index 0 and 0x40; mnuPCA9539
    // gives index 8 and 0xE8.
    static constexpr AddressChoice kChoices[] = {
        {"mnuPCA9539", 8, 0xE8}, {"mnuPCA9535", 0, 0x40}, {"mnuPCA9555", 0, 0x40}};
    TfrmPCA9555* form = openOnce(frmPCA9555);
    choose(form->cmbAddress, PCA9555Address, Sender->objectName(), kChoices);
}

// Shows the user-definable device, creating it only when there is none.
void mnuCustomClick(QAction*) {
    openUserDefinableDevice();
}

// ---- Memory panels: what each of the 22 size items sets on its new panel.

namespace {

// Which form class a memory item opens: the small classes for sizes up to 2048 bytes and the
// others for 4096 and above, each split into EEPROM and RAM / FRAM.
enum class MemoryClass { SmallEE, SmallRAM, EEPROM, LargeRAM };

// One row of the memory table; mnuMemoryClick matches item against the clicked action's object
// name and uses form and setup.
struct MemoryItem {
    const char* item;
    const char* handler;
    MemoryClass form;
    MemoryPanelSetup setup;
};

// Setup for the small panels, whose addresses are hex strings of a fixed width. fillFrom and
// copyStart are zero at that width, and copyEnd and targetStart split the image into halves. For
// example, 128 bytes copies 00 to 3F onto 40.
MemoryPanelSetup small(int size, const char* caption, const char* to, const char* copyEnd,
                       const char* target, std::vector<const char*> addresses = {}) {
    // The width is 1 digit for 16 bytes, 2 up to 256 and 3 above, enough for the top address: 16
    // gives F, 256 gives FF and 2048 gives 7FF. At 512 the width is 3, so fillTo 1FF fits and
    // copyEnd arrives already padded as 0FF.
    const int length = size == 16 ? 1 : size <= 256 ? 2 : 3;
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
    // Extra address choices, empty unless the caller passes some; the 512, 1024 and 2048 byte
    // sizes pass four, two and one.
    s.addresses = std::move(addresses);
    return s;
}

// Setup for the large panels. fillFrom is left at the setup's default. copyStart and the edit
// width use 3 digits for 4096 bytes (top address FFF) and 4 digits for larger sizes (top FFFF at
// 65536), while the copy-end width is 4 in every case.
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
    // True only for the 8192-byte size, in both the EEPROM and the RAM / FRAM lists.
    s.wordAddress0000 = size == 8192;
    return s;
}

// Takes the setup by value and returns it with showSplit set; it is used only for the 65536-byte
// EEPROM, not for the RAM / FRAM of the same size.
MemoryPanelSetup split(MemoryPanelSetup s) {
    s.showSplit = true;
    return s;
}

// Built once, on the first call, as a function-local static that every later click shares. It
// holds eleven EEPROM rows, then eleven RAM / FRAM rows, each pairing an item name with its form
// class and a ready setup. The halves follow size / 2; for example, 4096 bytes copies 000 to 7FF
// onto 800.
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
    return items;
}

} // namespace

// Finds the row whose item equals the clicked object name and constructs a new panel of that row's
// class from its setup, passing no parent. A name that is not in the table does nothing, and
// EnableMenus is not called in that case.
void mnuMemoryClick(QAction* Sender) {
    const QString name = Sender->objectName();
    for (const MemoryItem& m : memoryItems()) {
        if (name != QLatin1String(m.item)) continue;
        // A new panel on every click; the unit's variable holds the newest.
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
        // Called after the new panel exists so the window items reflect it; the return then stops
        // the search at the first matching row.
        frmMain->EnableMenus();
        return;
    }
}

} // namespace device_menu
