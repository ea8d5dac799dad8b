/*
 * Sets up the shared LED driver panel for the 4-channel PCA9632 and PCA9633, which both open this
 * one form. The address and the MODE1 and MODE2 copies are globals, and the registration lambda
 * clears them to zero.
 */
#include "i2c/panels/led/pca9633.h"

#include "i2c/core/menu_registry.h"

uint8_t PCA9633Address = 0;
uint8_t PCA9633Mode1 = 0;
uint8_t PCA9633Mode2 = 0;
TfrmPCA9633* frmPCA9633 = nullptr;

namespace {

// keepAutoOnChannels 0b0111 covers bits 0, 1 and 2, which are channels 0 to 2.
const LedDriverDef kPanel{
    .caption = "PCA9632 and PCA9633 Four-bit LED dimmer",
    .map = {.channels = 4},
    .address = LedAddress::UnitByte,
    .unitAddress = &PCA9633Address,
    .mode1 = &PCA9633Mode1,
    .mode2 = &PCA9633Mode2,
    .outneBare = true,
    .ledoutCaption = true,
    // A failed write of channels 0 to 2 only shows its status.
    .keepAutoOnChannels = 0b0111,
};

// Both menu items share one form and write the same 0xC0 into PCA9633Address. They differ only in
// the item name.
const device_menu::Registration kMenu{
    device_menu::once(frmPCA9633),
    {{.item = "mnuPCA9632", .addressByte = &PCA9633Address, .address = 0xC0},
     {.item = "mnuPCA9633", .addressByte = &PCA9633Address, .address = 0xC0}},
    [] {
        PCA9633Address = 0;
        PCA9633Mode1 = 0;
        PCA9633Mode2 = 0;
    }};

} // namespace

TfrmPCA9633::TfrmPCA9633(QWidget* parent) : TLedDriverPanel(kPanel, parent) {
    bindFormVariable(frmPCA9633);
    showAsChild();
}
