/*
 * Sets up the shared LED driver panel for the 8-channel PCA9624 and PCA9634, which both open this
 * one form. Only the MODE1 and MODE2 copies are globals, and the registration lambda clears them.
 */
#include "i2c/panels/led/pca9634.h"

#include "i2c/core/menu_registry.h"

uint8_t PCA9634Mode1 = 0;
uint8_t PCA9634Mode2 = 0;
TfrmPCA9634* frmPCA9634 = nullptr;

namespace {

// No .address or .unitAddress is given, so no global address byte is tied to this panel.
const LedDriverDef kPanel{
    .caption = "PCA9624/9634 Eight-bit LED drivers",
    .map = {.channels = 8},
    .mode1 = &PCA9634Mode1,
    .mode2 = &PCA9634Mode2,
    .exportHeader = "PCA9624/PCA9634 Data File",
    .writeAllReply = 2,
};

// Each menu item sets its own caption and writes "C0" into edtAddress. Only the PCA9624 item hides
// cmbOUTNE and chbOUTDRV.
const device_menu::Registration kMenu{device_menu::once(frmPCA9634),
                                      {{.item = "mnuPCA9624",
                                        .caption = "PCA9624 8-bit FM+ LED Driver",
                                        .hide = {"cmbOUTNE", "chbOUTDRV"},
                                        .textControl = "edtAddress",
                                        .text = "C0"},
                                       {.item = "mnuPCA9634",
                                        .caption = "PCA9634 8-bit FM+ LED Driver",
                                        .textControl = "edtAddress",
                                        .text = "C0"}},
                                      [] {
                                          PCA9634Mode1 = 0;
                                          PCA9634Mode2 = 0;
                                      }};

} // namespace

TfrmPCA9634::TfrmPCA9634(QWidget* parent) : TLedDriverPanel(kPanel, parent) {
    bindFormVariable(frmPCA9634);
    showAsChild();
}
