/*
 * Configures the shared current-driver panel for a 16-channel LED driver by supplying its
 * addresses, tab pages, register map, start values and the read/write hints, all through kPanel.
 * The panel also adds one page of its own, a gradation page, which the frame builds among its
 * pages. That page works on the frame's register image and writes through change. A new panel is
 * created on each menu click.
 */
#include "i2c/panels/led/pca9955a.h"

#include "i2c/core/menu_registry.h"
#include "i2c/panels/io/register_panel.h"
#include "i2c/panels/led/gradation_page.h"

// Bound by bindFormVariable in each new panel's constructor.
TfrmPCA9955A* frmPCA9955A = nullptr;

namespace {

// Two ranges, so the addresses from 0xD0 to 0xDE and 0xFC, 0xFE never appear in the list.
QStringList addresses() {
    // 0xD0-0xDE and 0xFC, 0xFE are reserved addresses of the chip.
    return addressRange(0x02, 0xCE) + addressRange(0xE0, 0xFA);
}

constexpr CurrentPageDef kPages[] = {
    {CurrentPage::Pwm, " PWM 0 to 7 "},
    {CurrentPage::Pwm, "PWM 8 to 15"},
    {CurrentPage::LedOut, "LEDOUT"},
    {CurrentPage::Gain, "Output Gain"},
    {CurrentPage::Gradation, "Gradation Control"},
    {CurrentPage::Other, "Other"},
};

// The buffer named here is the shared PCA9955AReceiveBuffer, which the menu registration's lambda
// clears.
const CurrentDriverDef kPanel{
    .caption = "PCA9955A  16-channel Fm+ I2C-bus 57 mA/20 V constant current LED driver",
    .map = {.channels = 16, .gradation = 23},
    .defaults = {.mode1 = 0x89, .mode2 = 0x01, .subaddress = 0xEC},
    .addresses = addresses,
    .pages = kPages,
    .irefInFirstBlock = true,
    .expEn = true,
    .fullAt255 = true,
    .offsetMax = 15,
    .buffer = PCA9955AReceiveBuffer,
    .writeAllHint = "Write registers 0x00 through 0x43 (not PWMALL and IREFALL)",
    .readAllHint = "Read registers 0x00 through 0x43, and 0x46-0x49",
};

const device_menu::Registration kMenu{device_menu::perClick(frmPCA9955A),
                                      {{.item = "mnuPCA9955A"}},
                                      [] { PCA9955AReceiveBuffer = {}; }};

} // namespace

// bindFormVariable runs before finish.
TfrmPCA9955A::TfrmPCA9955A(QWidget* parent) : TCurrentDriverPanel(kPanel, parent) {
    bindFormVariable(frmPCA9955A);
    finish();
}

QWidget* TfrmPCA9955A::buildOwnPage(QWidget* parent) {
    // Built while the frame builds its pages: the image is already there.
    gradation = new TGradationPage(
        image(), [this](uint8_t reg, uint8_t value) { change(reg, value, false); }, parent);
    return gradation;
}

// Redraws the gradation page from the image when the frame shows its second register block.
void TfrmPCA9955A::showSecondBlock() {
    gradation->showImage();
}
