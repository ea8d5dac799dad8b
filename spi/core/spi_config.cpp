/*
 * Holds the SPI clock table, the conversion from a read-back configuration byte to a dialog
 * setting, and the SPI Configuration dialog. The dialog starts from the main window's known
 * setting, and until the user clicks a button followAdapter keeps it in step; each show also
 * re-reads the adapter's byte when an adapter is active. OK sends the configuration byte and then
 * the clock, and updates the status bar only if both went out whole. OK, Cancel, Esc and close all
 * release the form, which clears frmConfig so the next demand builds a fresh one.
 */
#include "spi/core/spi_config.h"

#include "common/adapter/adapter_link.h"
#include "common/adapter/adapter_watch.h"
#include "common/adapter/spi_frames.h"
#include "common/adapter/transfer.h"
#include "platform/widgets/html_radio_group.h"
#include "spi/core/main.h"
#include "spi/core/transfer.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace serevo {

TfrmConfig* frmConfig = nullptr;

namespace {

// The buttons in their order; read-back codes 0 to 3 select buttons 1 to 4.
constexpr ClockChoice kClockChoices[] = {
    {"6 MHz", spi_frames::clock6MHz, "6 MHz"},
    {"4 MHz", spi_frames::clock4MHz, "4 MHz"},
    {"1 MHz", spi_frames::clock1MHz, "1 MHz"},
    {"250 kHz", spi_frames::clock250kHz, "250 KHz"},
    {"125 kHz", spi_frames::clock125kHz, "125 KHz"},
};

// Button i stands for mode i: showSetting selects by mode, and btnOKClick sends the index as the
// mode.
const QStringList kModeItems = {
    QStringLiteral("<B>Mode 0:</B> SCLK is low when idle.<BR>Data is sampled on the rising edge "
                   "of the clock and changes on the falling edge. "),
    QStringLiteral("<B>Mode 1:</B> SCLK is low when idle.<BR>Data is sampled on the falling edge "
                   "of the clock and changes on the rising edge."),
    QStringLiteral("<B>Mode 2:</B> SCLK is high when idle.<BR>Data is sampled on the falling edge "
                   "of the clock and changes on the rising edge."),
    QStringLiteral("<B>Mode 3:</B> SCLK is high when idle.<BR>Data is sampled on the rising edge "
                   "of the clock and changes on the falling edge."),
};

} // namespace

std::span<const ClockChoice> clockChoices() {
    return kClockChoices;
}

// Linear search by code; a code above clock125kHz's is refused even if listed, and none is what
// settingOf turns into button 1.
std::optional<int> frequencyIndexOf(uint8_t clockCode) {
    for (std::size_t i = 0; i < std::size(kClockChoices); ++i)
        if (kClockChoices[i].code == clockCode && clockCode <= spi_frames::clock125kHz)
            return static_cast<int>(i);
    return std::nullopt;
}

QString clockStatusText(uint8_t clockCode) {
    const std::optional<int> index = frequencyIndexOf(clockCode);
    return index ? QLatin1String(kClockChoices[*index].statusText) : QString();
}

// Example: a byte whose clock code is not accepted gives frequency 1 (4 MHz) together with the
// byte's mode.
SpiSetting settingOf(uint8_t configuration) {
    return {
        frequencyIndexOf(spi_frames::clockCodeOf(configuration)).value_or(SpiSetting{}.frequency),
        spi_frames::modeOf(configuration)};
}

TfrmConfig::TfrmConfig(const std::optional<SpiSetting>& known, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("SPI Configuration"));
    // A dialog border without the border icons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QStringList frequencies;
    for (const ClockChoice& c : kClockChoices)
        frequencies << QLatin1String(c.item);
    rdgFrequency = new widgets::HtmlRadioGroup(QStringLiteral("Frequency"), frequencies, 5, this);
    // These starting picks are replaced by followAdapter at the end of the constructor.
    rdgFrequency->setItemIndex(1);
    grbSPI_Mode = new widgets::HtmlRadioGroup(QStringLiteral("SPI Mode"), kModeItems, 1, this);
    grbSPI_Mode->setItemIndex(0);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(btnOK, &QPushButton::clicked, this, &TfrmConfig::btnOKClick);
    // A button's click (mouse, its text, the keyboard) is the user's choice;
    // a selection the program makes is none.
    for (const widgets::HtmlRadioGroup* group : {rdgFrequency, grbSPI_Mode})
        for (int i = 0; group->button(i); ++i)
            connect(group->button(i), &QAbstractButton::clicked, this,
                    [this] { chosenByUser_ = true; });
    connect(btnCancel, &QPushButton::clicked, this, &TfrmConfig::btnCancelClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rdgFrequency);
    layout->addWidget(grbSPI_Mode);
    layout->addLayout(buttons);
    adjustSize();
    // chosenByUser_ is still false here, so the known setting, or the start when none, is always
    // shown.
    followAdapter(known);
}

TfrmConfig::~TfrmConfig() {
    // Cleared only if it still names this form, so a newer form created after release keeps the
    // global.
    if (frmConfig == this) frmConfig = nullptr;
}

void TfrmConfig::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Unlike the main window's Initialize, this runs on every show.
    FormShow();
}

void TfrmConfig::FormShow() {
    // As with no adapter while none is in use (the one picked is gone).
    if (!adapter::activeHandle()) return;
    std::array<uint8_t, 1> reply{};
    // A reply that did not come leaves the selection as it was.
    if (!transfer::query(frames::simple(cmdGetSPIConfig), reply).answered) return;
    // Sets the buttons directly, without checking chosenByUser_, so the read-back replaces an
    // earlier choice of the user's; the status bar is not updated from it.
    showSetting(settingOf(reply[0]));
}

void TfrmConfig::showSetting(const SpiSetting& setting) {
    rdgFrequency->setItemIndex(setting.frequency);
    grbSPI_Mode->setItemIndex(setting.mode);
}

void TfrmConfig::followAdapter(const std::optional<SpiSetting>& setting) {
    if (!chosenByUser_) showSetting(setting.value_or(SpiSetting{}));
}

void TfrmConfig::btnOKClick() {
    // An itemIndex of -1, with no button selected, falls back to the first button or mode 0.
    const int frequency = std::max(0, rdgFrequency->itemIndex());
    const int mode = std::max(0, grbSPI_Mode->itemIndex());
    const ClockChoice& clock = kClockChoices[static_cast<std::size_t>(frequency)];
    // The clock goes out only after the whole configuration did, and the
    // status bar follows only what the adapter took whole.
    if (sendWhole(spi_frames::configure(spi_frames::configurationByte(mode, clock.code))) &&
        sendWhole(spi_frames::setFrequency(clock.code)) && frmMain)
        frmMain->showSpiSetting({frequency, mode});
    // Released whether or not the adapter took the setting, so a failed OK also closes the form.
    release();
}

void TfrmConfig::btnCancelClick() {
    release();
}

void TfrmConfig::reject() {
    btnCancelClick();
}

void TfrmConfig::release() {
    if (frmConfig == this) frmConfig = nullptr;
    hide();
    // Deferred because this runs inside a button's clicked handler; deleting at once would destroy
    // the sender while its signal is still being delivered.
    deleteLater();
}

} // namespace serevo
