// Auto Write off, as a user turns it off on each panel that has it: a click
// changes what the panel shows and sends nothing.

#include "tests/panels/panel_fixture.h"

#include "i2c/panels/io/pca8550.h"
#include "i2c/panels/io/pca9543.h"
#include "i2c/panels/io/pca9575.h"
#include "i2c/panels/io/pca9698.h"
#include "platform/widgets/bit_check_box.h"
#include "platform/widgets/hex_edit.h"
#include "tests/emulator/chips/bus_switches.h"
#include "tests/emulator/chips/forty_bit_expanders.h"
#include "tests/emulator/chips/non_volatile.h"
#include "tests/emulator/chips/register_lists.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabBar>
#include <QTest>

#include <functional>

namespace {

// One panel that has Auto Write: the menu item that opens it, a factory for its emulated chip and
// the chip's address, and getters for the box, the user's click and the shown text. Each getter is
// a function because the panel exists only after its menu item opens it.
struct Case {
    const char* name;
    const char* menu;
    std::function<std::shared_ptr<emu::I2cSlave>()> chip;
    uint8_t address;
    std::function<QCheckBox*()> autoWrite;
    std::function<void()> click; // the user's click, Auto Write off
    std::function<QString()> shown;
    const char* expected; // what the panel then shows
    const char* offCaption = "Auto Write Off";
};

class AutoWriteOffTest : public PanelFixture {};

TEST_F(AutoWriteOffTest, AClickChangesThePanelAndSendsNothing) {
    // The lambdas reach each panel through its form global, so each one runs only after the menu
    // click for its own case.
    const Case cases[] = {
        {"switch channel", "mnuPCA9545", [] { return emu::makePca9545(); }, 0xE0,
         [] { return frmPCA9543->chips[1].ui.autoWrite; },
         [] { click(frmPCA9543->chips[1].channels[2]); },
         [] { return frmPCA9543->chips[1].ui.display->text(); }, "04"},
        {"PCA8550 data bit", "mnuPCA9560", [] { return emu::makePca8550(); }, 0x9C,
         [] { return child<QCheckBox>(frmPCA8550, "chb8550AutoWrite"); },
         [] { click(child<QCheckBox>(frmPCA8550, "chbMuxDataB")); },
         [] { return child<QLabel>(frmPCA8550, "edt8550Data")->text(); }, "02"},
        {"PCA9575 item", "mnuPCA9575", [] { return emu::makePca9575(); }, 0x40,
         [] { return frmPCA9575->chbAuto; }, [] { click(frmPCA9575->group(5).items[15]); },
         [] { return child<widgets::HexEdit>(frmPCA9575, "edtReg5_0")->text(); }, "01"},
        {"PCA9698 bit box", "mnuPCA9698", [] { return emu::makePca9698(); }, 0x42,
         [] { return frmPCA9698->btnAutoWrite; },
         [] {
             // The bit box is on the third tab page, so a click on that tab shows the page before
             // the box is ticked.
             QTabBar* tabs = frmPCA9698->AdvTabSet;
             QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
             tick(frmPCA9698->kinds[4].boxes[3]); // MSK3 of bank 1
         },
         [] { return frmPCA9698->kinds[4].edits[1]->text(); }, "F7",
         "Auto Write On"}, // this box has no caption of its state
    };
    for (const Case& c : cases) {
        attach(c.chip(), c.address);
        clickMenu(c.menu);
        QCheckBox* autoWrite = c.autoWrite();
        ASSERT_NE(autoWrite, nullptr) << c.name;
        // Every panel must open with Auto Write on; otherwise the click below would turn it on
        // instead of off.
        ASSERT_TRUE(autoWrite->isChecked()) << c.name;
        click(autoWrite);
        ASSERT_FALSE(autoWrite->isChecked()) << c.name;
        EXPECT_EQ(autoWrite->text(), c.offCaption) << c.name;
        // The log is cleared after Auto Write goes off, so only frames caused by the user's click
        // are left to check.
        adapter->clearLog();
        const QString before = c.shown();
        c.click();
        // The text must both change and equal the expected value, so a panel that already showed
        // that value still fails.
        EXPECT_NE(c.shown(), before) << c.name;
        EXPECT_EQ(c.shown(), c.expected) << c.name;
        EXPECT_TRUE(frames().empty()) << c.name;
    }
}

} // namespace
