/*
 * Describes the 16-channel PWM driver panel entirely as data for TLedDriverPanel. That data covers
 * the caption, the channel count, the address mode, where MODE1 and MODE2 sit in the 28-byte
 * image, the four tab captions, and the texts for reset, export and the mode states. A menu
 * registration adds two entries that open the same form. The PCA9622 entry hides the OUTNE and
 * OUTDRV controls, both entries preset the address to C0, and registration also zeroes the image.
 */
#include "i2c/panels/led/pca9635.h"

#include "i2c/core/menu_registry.h"

// MODE1 and MODE2 are the image's first two bytes, as kPanel's mode pointers show.
std::array<uint8_t, 28> PCA9635Registers{};
TfrmPCA9635* frmPCA9635 = nullptr;

namespace {

constexpr const char* kPages[] = {" PWM 0 to 7 ", "PWM 8 to 15", "Group Control", "   LEDOUT   "};

const LedDriverDef kPanel{
    .caption = "PCA9622/9635 Sixteen-bit LED drivers",
    .map = {.channels = 16},
    .address = LedAddress::EditMasked,
    .mode1 = &PCA9635Registers[0],
    .mode2 = &PCA9635Registers[1],
    .image = PCA9635Registers,
    .pages = kPages,
    .resetCaption = "Reset",
    .exportHeader = "PCA9622/PCA9635 Data File",
    .sleepStart = "<FONT color=\"#FF0000\">Low power mode (oscillator off)</FONT>",
    .sleepRead = "<FONT color=\"#FF0000\">Low power mode (oscillator off)</FONT>",
    .outdrvOn = "Outputs are totem-pole",
    .outdrvOff = "Outputs are open-drain",
};

// Both items share one form variable; the last argument zeroes the register image.
const device_menu::Registration kMenu{device_menu::once(frmPCA9635),
                                      {{.item = "mnuPCA9622",
                                        .caption = "PCA9622 16-bit FM+ LED Driver",
                                        .hide = {"cmbOUTNE", "chbOUTDRV"},
                                        .textControl = "edtAddress",
                                        .text = "C0"},
                                       {.item = "mnuPCA9635",
                                        .caption = "PCA9635 16-bit FM+ LED Driver",
                                        .textControl = "edtAddress",
                                        .text = "C0"}},
                                      [] { PCA9635Registers = {}; }};

} // namespace

// All behaviour comes from TLedDriverPanel and kPanel; this form only binds its variable and shows
// itself.
TfrmPCA9635::TfrmPCA9635(QWidget* parent) : TLedDriverPanel(kPanel, parent) {
    bindFormVariable(frmPCA9635);
    showAsChild();
}
