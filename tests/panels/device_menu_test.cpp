// The Device menu built from its table: structure, exact captions, which items
// can be clicked.

#include "tests/panels/panel_fixture.h"

#include "i2c/core/device_menu.h"

#include <QAction>
#include <QMenu>

namespace {

using device_menu::Kind;

// Fixture whose item() finds an action anywhere under the window's Device menu by its object name,
// via device_menu::action; the tests read a null result as a name with no row and report that
// name.
class DeviceMenuTest : public PanelFixture {
  protected:
    QAction* item(const char* name) {
        return device_menu::action(window->mnuDeviceMenu, QString::fromLatin1(name));
    }
};

TEST_F(DeviceMenuTest, TopLevelInMenuOrder) {
    QStringList captions;
    QStringList hidden;
    // Separators are recorded as "-", so the expected lists check where they sit. Only the visible
    // flag decides the hidden list, which therefore holds both separators as well as ADC/DAC and
    // the three tool items.
    for (QAction* a : window->mnuDeviceMenu->actions()) {
        const QString text = a->isSeparator() ? QStringLiteral("-") : a->text();
        captions << text;
        if (!a->isVisible()) hidden << text;
    }
    // The order here is the menu's own, not sorted: the device groups come first, then the tools
    // behind separators.
    EXPECT_EQ(captions,
              (QStringList{"ADC/DAC", "EEPROM", "I/O Expanders", "LED Blinkers and Dimmers",
                           "Master Selector (2-to-1 demux)", "Multiplexers/Switches",
                           "Non-volatile Registers", "RAM / FRAM", "Real Time Clocks",
                           "Thermal Management", "Universal Modes", "-", "GPIO Control", "-",
                           "Slave Device", "I2C Monitor"}));
    EXPECT_EQ(hidden,
              (QStringList{"ADC/DAC", "-", "GPIO Control", "-", "Slave Device", "I2C Monitor"}));
    EXPECT_EQ(window->mnuDeviceMenu->toolTip(), "Choose device from this menu");
}

// Object names are matched exactly as they stand, not derived from captions. Submenu holders such
// as PCA8581C and mnuIOexpanders are looked up like plain items.
TEST_F(DeviceMenuTest, CaptionsAreExactDoubleBlanksIncluded) {
    const std::pair<const char*, const char*> cases[] = {
        {"mnuPCA9633", "PCA9633  LED Driver with 8-bit PWM"},
        {"mnuPCA9624", "PCA9624  8-bit 100mA 40V LED Driver with 8-bit PWM"},
        {"mnuPCA9955", "PCA9955 16-channel  Constant Current LED Driver"},
        {"mnuPCA9956A", "PCA9956A  57 mA/20 V constant current LED driver"},
        {"mnuPCT2022", "PCT2202 Ultra Low Power 1°C Digital Temperature Sensor"},
        {"mnuPCA8550", "PCA8550  4-bit Multiplexed/1-Bit Latched 5-Bit"},
        {"mnuPCA6408", "PCA6408A"},
        {"mnu16Byte", "16 x 8 (128 bit)"},
        {"mnuRAM_512K_bit", "64K x 8 (512K bit)"},
        {"UserDefinableDevice", "User Definable Device"},
        {"mnuIOexpanders", "I/O Expanders"},
        {"PCA8581C", "EEPROM"},
    };
    // Captions are compared whole, after UTF-8 decoding, so the degree sign and every doubled
    // blank must match.
    for (const auto& [name, caption] : cases) {
        QAction* a = item(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->text(), QString::fromUtf8(caption)) << name;
    }
}

TEST_F(DeviceMenuTest, OnlyBuiltPanelsAndDoNothingItemsAreEnabled) {
    int enabled = 0;
    for (const device_menu::Entry& e : device_menu::entries()) {
        if (e.kind != Kind::Item) continue;
        QAction* a = item(e.name);
        ASSERT_NE(a, nullptr) << e.name;
        // A hidden action cannot be chosen at all.
        const bool expected =
            !e.hidden && (device_menu::registered(QLatin1String(e.name)) || *e.handler == 0);
        EXPECT_EQ(a->isEnabled(), expected) << e.name;
        // Every item with a handler has its panel or tool now.
        if (*e.handler) {
            EXPECT_TRUE(device_menu::registered(QLatin1String(e.name))) << e.name;
        }
        // The bool adds one per enabled item; the total feeds the lower bound checked at the end.
        enabled += a->isEnabled();
    }
    // These items must each be present and enabled, whatever the table's hidden flags or handlers
    // say.
    for (const char* name :
         {"mnuPCA9534",   "mnuPCA9538",   "mnuPCA9554",  "mnuPCA9554A",   "mnuPCA9536",
          "mnuPCA9537",   "mnuPCA9556",   "mnuPCA9557",  "mnuPCA9535",    "mnuPCA9539",
          "mnuPCA9555",   "mnuPCA9500",   "mnu16Byte",   "mnuRAM_4K_bit", "mnuExpert",
          "mnuPCA9574",   "mnuPCA9502",   "mnuPCA9575",  "mnuPCA9543",    "mnuPCA9549",
          "mnuPCA9540",   "mnuPCA9547",   "mnuPCA9541",  "mnuPCA8550",    "mnuPCA9561",
          "mnuPCA9670",   "mnuPCA9672",   "mnuPCA9674",  "mnuPCA9674A",   "mnuPCF8574",
          "mnuPCF8574A",  "mnuPCA8574",   "mnuPCA8574A", "mnuPCA9671",    "mnuPCA9673",
          "mnuPCA9675",   "mnuPCF8575",   "mnuPCA8575",  "mnuPCA9505",    "mnuPCA9506",
          "mnuPCA9698",   "mnuPCA9632",   "mnuPCA9633",  "mnuPCA9624",    "mnuPCA9634",
          "mnuPCA9622",   "mnuPCA9635",   "mnuPCA9626",  "mnuPCA9685",    "mnuPCA9955",
          "mnuPCA9955A",  "mnuPCA9956A",  "mnuPCA9530",  "mnuPCA9531",    "mnuPCA9551",
          "mnuPCA9532",   "mnuPCA9533",   "mnuPCA9550",  "mnuPCA9552",    "mnuPCA9553",
          "mnuPCA6408",   "mnuPCAL9538",  "mnuPCAL9554", "mnuPCAL6416A",  "mnuPCAL9535A",
          "mnuPCAL9539A", "mnuPCAL9555A", "mnuPCAL6524", "mnuPCF8563",    "mnuSAA1064"}) {
        // A name without its row in the table fails here, named, rather than
        // taking the whole test binary down.
        const QAction* a = item(name);
        EXPECT_NE(a, nullptr) << name << " has no row in the Device menu's table";
        // The null check guards the dereference, so a missing row gives two named failures instead
        // of a crash.
        EXPECT_TRUE(a && a->isEnabled()) << name;
    }
    // The count covers only Item rows of the table, so groups and separators add nothing to it.
    EXPECT_GT(enabled, 12);
}

// Memory sizes hang off the group action's menu(), not the top level. Each submenu has eleven
// sizes, with 64K x 8 last in EEPROM and the 128-bit RAM size first.
TEST_F(DeviceMenuTest, MemorySizesSitInTheirSubMenus) {
    QAction* eepromItem = item("PCA8581C");
    QAction* ramItem = item("mnuRAM");
    ASSERT_NE(eepromItem, nullptr) << "PCA8581C";
    ASSERT_NE(ramItem, nullptr) << "mnuRAM";
    QMenu* eeprom = eepromItem->menu();
    QMenu* ram = ramItem->menu();
    ASSERT_NE(eeprom, nullptr);
    ASSERT_NE(ram, nullptr);
    EXPECT_EQ(eeprom->actions().size(), 11);
    EXPECT_EQ(ram->actions().size(), 11);
    EXPECT_EQ(eeprom->actions().last()->objectName(), "mnu64Kx8");
    EXPECT_EQ(ram->actions().first()->objectName(), "mnuRAM_128_bit");
}

TEST_F(DeviceMenuTest, TheTableNamesEachItemOnce) {
    QStringList names;
    // Rows with an empty name, such as separators, are skipped; every named row must occur exactly
    // once.
    for (const device_menu::Entry& e : device_menu::entries())
        if (*e.name) names << QString::fromLatin1(e.name);
    const qsizetype all = names.size();
    names.removeDuplicates();
    EXPECT_EQ(names.size(), all);
    // find() returns the table row itself, which shows that mnuPCA9539 opens the TfrmPCA9555 form
    // class.
    const device_menu::Entry* row = device_menu::find(QStringLiteral("mnuPCA9539"));
    ASSERT_NE(row, nullptr) << "mnuPCA9539";
    EXPECT_EQ(row->formClass, std::string_view("TfrmPCA9555"));
}

TEST_F(DeviceMenuTest, BindingEnablesAnItem) {
    // A menu of its own holds the disabled item: the test does not depend on
    // which Device-menu items still wait for their panels.
    QMenu menu;
    QAction* a = menu.addAction(QStringLiteral("Scratch"));
    a->setObjectName(QStringLiteral("mnuScratch"));
    a->setEnabled(false);
    QString clicked;
    // bind() finds the action by object name in the given menu, enables it and connects its
    // trigger, so triggering passes the action as sender to the callback.
    device_menu::bind(&menu, QStringLiteral("mnuScratch"),
                      [&](QAction* sender) { clicked = sender->objectName(); });
    EXPECT_TRUE(a->isEnabled());
    a->trigger();
    EXPECT_EQ(clicked, "mnuScratch");
}

} // namespace
