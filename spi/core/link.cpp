// The SPI program's side of the adapter link: start-up, selecting an adapter
// and its pipes, and the queries that fill the status bar after a change.
#include "spi/core/main.h"

#include "common/adapter/adapter_menu.h"
#include "common/adapter/adapter_watch.h"
#include "common/adapter/frames.h"
#include "common/adapter/spi_frames.h"
#include "common/adapter/transfer.h"
#include "platform/ui/status_bar.h"
#include "spi/core/adapters.h"
#include "spi/core/spi_config.h"
#include "spi/core/transfer.h"

#include <QAction>

#include <array>

namespace serevo {
namespace {

constexpr uint32_t kFirstAdapterWaitSeconds = 2;
// Firmware before this revision is not asked for its supply states again.
constexpr uint8_t kHardwareStatusRevision = 19;

// A reply to cmdGetHardwareInfo: [SCLH, SCLL, 3.3 V state, 5 V state], 0 = on.
constexpr std::size_t kHardwareInfoBytes = 4;

} // namespace

void TfrmMain::Initialize() {
    if (!adapter::openLink(kSerevoAdapters, std::size(kSerevoAdapters),
                           adapter::ReleaseEventText::AsMutex))
        return;
    adapter::waitForFirstAdapter(kFirstAdapterWaitSeconds);
    adapterMenu_->selectFirstAdapter();
}

QList<QAction*> TfrmMain::adapterItems() const {
    return adapterMenu_->items();
}

void TfrmMain::ChooseActiveDevice(int dwDeviceNum) {
    adapter::chooseActiveDevice(*this, dwDeviceNum, kSerevoPipes);
    GetHardwareStatus();
}

void TfrmMain::showAdapterUnknown() {
    for (QAction* supply : {mnu3VPower, mnu5VPower})
        adapter::showSupplyItem(supply, false);
    setStatusItem(sb3V, "clGray", QStringLiteral("3.3V Off"));
    setStatusItem(sb5V, "clGray", QStringLiteral("5.0V Off"));
    setStatusItem(sbFrequency, "clGray", QStringLiteral("1 MHz"));
    setStatusItem(sbMode, "clGray", QStringLiteral("MODE 0"));
    spiShown_.reset();
    if (frmConfig) frmConfig->followAdapter(spiShown_);
}

adapter::SupplyControls TfrmMain::supplyControls() const {
    return {mnu3VPower, mnu5VPower, pnlStatusBar, sb3V, sb5V};
}

TfrmMain::AdapterView TfrmMain::adapterView() const {
    return {adapter::ShownSupplies::read(supplyControls()), pnlStatusBar->itemText(sbFrequency),
            pnlStatusBar->itemText(sbMode), spiShown_};
}

void TfrmMain::showAdapterView(const AdapterView& view) {
    view.supplies.show(supplyControls());
    pnlStatusBar->setItemText(sbFrequency, view.clockText);
    pnlStatusBar->setItemText(sbMode, view.modeText);
    spiShown_ = view.setting;
    if (frmConfig) frmConfig->followAdapter(spiShown_);
}

void TfrmMain::DeviceAttachMessage(bool Attached) {
    shownAdapter_.take(Attached ? hDevice : nullptr);
    if (!Attached) {
        setStatusItem(sbHardware, "clRed", QStringLiteral("Hardware Not Detected"));
        pnlStatusBar->refresh();
        return;
    }
    setStatusItem(sbHardware, "clGreen", QStringLiteral("Hardware Detected"));
    pnlStatusBar->refresh();
    // Only a listed adapter is asked: an attach refresh that runs after the
    // adapter in use was unplugged (refreshes held by a box) finds its
    // handle still set, and the rebuild that follows settles the choice.
    if (!hDevice || adapter::plugNumberOf(hDevice) == 0) return;

    // Each query stops the rest when its frame did not go out; a reply that
    // did not bring the bytes it is read for decides nothing.
    std::array<uint8_t, kHardwareInfoBytes> info{};
    const transfer::Answer infoAnswer = transfer::query(frames::simple(cmdGetHardwareInfo), info);
    if (!infoAnswer.sent) return;
    if (infoAnswer.answered) {
        showSupply(mnu3VPower, sb3V, QStringLiteral("3.3V"), info[2] == 0);
        showSupply(mnu5VPower, sb5V, QStringLiteral("5.0V"), info[3] == 0);
    }
    if (adapter::deviceCount() != 0) {
        std::array<uint8_t, 2> revision{}; // nothing here uses the value
        if (!transfer::query(frames::simple(cmdGetFirmwareRevision), revision).sent) return;
    }
    std::array<uint8_t, 2> config{};
    if (transfer::query(frames::simple(cmdGetSPIConfig), config).answered)
        showSpiSetting(settingOf(config[0]));
    pnlStatusBar->refresh();
}

void TfrmMain::GetHardwareStatus() {
    // Only an adapter in use is asked: a choice that found none, adapters
    // listed or not, leaves the supplies as they are shown.
    if (!adapter::activeHandle()) return;
    std::array<uint8_t, 2> revision{};
    // Byte 0 is the adapter's revision once it came; nothing is none.
    if (!transfer::query(frames::simple(cmdGetFirmwareRevision), revision).answered ||
        revision[0] < kHardwareStatusRevision)
        return;
    std::array<uint8_t, kHardwareInfoBytes> info{};
    if (!transfer::query(frames::simple(cmdGetHardwareInfo), info).answered) return;
    // The Options items as well: the bar and the menu never tell two states.
    showSupply(mnu3VPower, sb3V, QStringLiteral("3.3V"), info[2] == 0);
    showSupply(mnu5VPower, sb5V, QStringLiteral("5.0V"), info[3] == 0);
    pnlStatusBar->refresh();
}

void TfrmMain::UpdateMenu(int ConnectedDevices) {
    adapterMenu_->rebuild(ConnectedDevices);
}

void TfrmMain::mnuDeviceClick(QAction* item) {
    adapterMenu_->mnuDeviceClick(item);
}

void TfrmMain::UpdateControls() {
    showAdapterUnknown();
    shownAdapter_.forget();
    pnlStatusBar->setItemText(sbMessage, QString());
    pnlStatusBar->refresh();
}

} // namespace serevo
