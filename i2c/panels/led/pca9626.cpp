/*
 * Sets up the PCA9626 24-channel driver through the shared LED driver panel's table. The
 * constructor binds frmPCA9626 and shows the panel as an MDI child.
 */
#include "i2c/panels/led/pca9626.h"

#include "i2c/core/menu_registry.h"

TfrmPCA9626* frmPCA9626 = nullptr;

namespace {

// Five tab titles: three pages of eight PWM channels each, then group/chase control, then LEDOUT.
constexpr const char* kPages[] = {"PWM 0 to 7", "PWM 8 to 15", "PWM 16 to 23",
                                  "Group/Chase Control", "LEDOUT"};

// No copy of the registers: every transfer is composed from the controls.
const LedDriverDef kPanel{
    .caption = "PCA9626 24-bit LED driver",
    .map = {.channels = 24, .chase = true},
    .mode2Controls = false,
    .pages = kPages,
    .resetCaption = "Reset",
    .exportHeader = "PCA9626 Data File",
    .everyFailureTurnsOff = true,
};

// The menu item puts "C0" into edtAddress.
const device_menu::Registration kMenu{
    device_menu::once(frmPCA9626),
    {{.item = "mnuPCA9626", .textControl = "edtAddress", .text = "C0"}}};

} // namespace

TfrmPCA9626::TfrmPCA9626(QWidget* parent) : TLedDriverPanel(kPanel, parent) {
    bindFormVariable(frmPCA9626);
    showAsChild();
}
