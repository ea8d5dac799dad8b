/*
 * Builds and runs the I2C program's main window: an MDI frame whose File, Device, Options, Window
 * and Help menus, status-bar pop-up and status bar are all built in FormCreate before the window
 * registers itself as the adapter host. On the first show the adapter link is opened, and attach
 * and detach messages then read the hardware info, firmware revision and Ignore Acknowledge
 * setting into the supply, rate and Ignore Acknowledge displays. shownAdapter_ keeps those
 * displays tied to the adapter they came from, through the adapterView, showAdapterView and
 * showAdapterUnknown trio. The I2C transfer methods build frames, exchange them with the active
 * adapter and report each status in the message item. Closing asks every MDI child first and stops
 * if one refuses.
 */
#include "i2c/core/main.h"
#include "common/adapter/adapter_menu.h"

#include "common/adapter/frames.h"
#include "common/adapter/refresh_queue.h"
#include "common/adapter/status.h"
#include "common/adapter/transfer.h"
#include "common/dialogs/about_box.h"
#include "common/dialogs/warning.h"
#include "i2c/core/bitrate.h"
#include "i2c/core/device_menu.h"
#include "i2c/core/shared_buffers.h"
#include "i2c/core/splash.h"
#include "platform/ui/app_settings.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/panel_menus.h"
#include "platform/ui/quit_refusal.h"
#include "platform/ui/screen_fit.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/status_html.h"
#include "platform/ui/style.h"
#include "platform/ui/url_opener.h"
#include "platform/ui/window_activation.h"
#include "platform/ui/window_list.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QUrl>

#include <array>
#include <cmath>

// Set by the constructor and cleared in FormDestroy only while it still points at that window;
// panelHost hands the same pointer to the panels.
TfrmMain* frmMain = nullptr;

PanelHost* panelHost() {
    return frmMain;
}
// Program-wide bus rate, changed by the window only through takeRate; counts of 40 and 40 give
// 8000 / (40 + 40) = 100 kHz, the same formula DeviceAttachMessage uses.
int32_t I2CFrequency = 100;
uint8_t SCLH = 40;
uint8_t SCLL = 40;

namespace {

// The one adapter identity the I2C program takes.
constexpr DkMatch kLintaraAdapter{0x18E4, 0x2004};

// For example, 100 gives "100 kHz", the text the frequency status item shows.
QString frequencyText(int32_t kHz) {
    return QString::number(kHz) + QStringLiteral(" kHz");
}

const char* const kDefaultUpdateUrl = "https://www.tessmark.example/updates/lintara.html";

// The supply items' images: a lit or a dark lamp.
QIcon supplyIcon(bool on) {
    return ui::lampIcon(on);
}

const QString kProgram = QStringLiteral("Lintara");

// A missing value counts as true.
bool readFlag(const ui::AppSettings& s, const QString& name) {
    // FormDestroy stores the flags as 1 or 0; any nonzero number reads as true, so a key that was
    // never written leaves the splash and the warning on.
    return !s.contains(name) || s.value(name).toInt() != 0;
}

} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
    frmMain = this;
    FormCreate();
}

TfrmMain::~TfrmMain() {
    FormDestroy();
}

// After the undo, isChecked still gives the mark as it was before the click, which is why each
// handler takes the negation as the state asked for.
void TfrmMain::checkedByHandler(QAction* item, void (TfrmMain::*handler)()) {
    // The menu toggles the mark before the handler runs; the handler sets it
    // itself, once the adapter was told, so the click's toggle is undone.
    connect(item, &QAction::triggered, this, [this, item, handler] {
        item->setChecked(!item->isChecked());
        (this->*handler)();
    });
}

void TfrmMain::GetRegistryData() {
    const ui::AppSettings s(kProgram);
    ShowSplash = readFlag(s, QStringLiteral("ShowSplash"));
    ShowWarning = readFlag(s, QStringLiteral("ShowWarning"));
}

// Read afresh on every call; the built-in default page is used only when the UpdateURL setting is
// absent.
QString TfrmMain::updateUrl() {
    return ui::AppSettings(kProgram)
        .value(QStringLiteral("UpdateURL"), QString::fromLatin1(kDefaultUpdateUrl))
        .toString();
}

// The adapter host is registered only at the end, after every menu item and status item the
// adapter callbacks touch exists.
void TfrmMain::FormCreate() {
    GetRegistryData();
    setWindowTitle(QStringLiteral("Lintara (64-bit)"));
    ui::placeWithinScreen(this, QSize(1100, 760));
    mdiArea = ui::newMdiArea(this);
    setCentralWidget(mdiArea);

    File1 = menuBar()->addMenu(QStringLiteral("&File"));
    mnuClose = File1->addAction(QStringLiteral("Close"), this, &TfrmMain::mnuCloseClick);
    mnuCloseAll = File1->addAction(QStringLiteral("Close All"), this, &TfrmMain::mnuCloseAllClick);
    File1->addSeparator();
    mnuExit = File1->addAction(QStringLiteral("Exit"), this, &TfrmMain::ExitClick);

    mnuDeviceMenu = menuBar()->addMenu(QStringLiteral("&Device"));
    device_menu::build(mnuDeviceMenu);

    mnuOptions = menuBar()->addMenu(QStringLiteral("Options"));
    mnuOptions->setToolTip(QStringLiteral("Change device, I²C speed"));
    BitRate =
        mnuOptions->addAction(QStringLiteral("I²C Frequency "), this, &TfrmMain::BitRateClick);
    mnuOptions->addSeparator();
    mnu3VPower =
        mnuOptions->addAction(supplyIcon(false), QStringLiteral("Enable 3.3V Output Power"));
    mnu3VPower->setCheckable(true);
    checkedByHandler(mnu3VPower, &TfrmMain::mnu3VPowerClick);
    mnu5VPower = mnuOptions->addAction(supplyIcon(false), QStringLiteral("Enable 5V Output Power"));
    mnu5VPower->setCheckable(true);
    checkedByHandler(mnu5VPower, &TfrmMain::mnu5VPowerClick);
    mnuOptions->addSeparator();
    // Stays disabled until an attached adapter reports firmware revision 25 or later
    // (DeviceAttachMessage).
    mnuIgnoreAck = mnuOptions->addAction(QStringLiteral("Ignore Acknowledge"));
    mnuIgnoreAck->setCheckable(true);
    mnuIgnoreAck->setEnabled(false);
    checkedByHandler(mnuIgnoreAck, &TfrmMain::mnuIgnoreAckClick);
    mnuOptions->addSeparator();
    // AdapterMenu puts the adapter items into Options; mnuDevice1 is the placeholder item it
    // starts with.
    adapterMenu_ = std::make_unique<AdapterMenu>(mnuOptions, 7, this);
    mnuDevice1 = adapterMenu_->addPlaceholder();
    mnuOptions->addSeparator();

    Window1 = menuBar()->addMenu(QStringLiteral("&Window"));
    WindowCascadeItem =
        Window1->addAction(QStringLiteral("Cascade"), this, &TfrmMain::WindowCascadeItemClick);
    WindowTileItem =
        Window1->addAction(QStringLiteral("Tile"), this, &TfrmMain::WindowTileItemClick);
    WindowMinimizeItem = Window1->addAction(QStringLiteral("Minimize All"), this,
                                            &TfrmMain::WindowMinimizeItemClick);
    ui::attachWindowList(Window1, mdiArea);
    // Cascade, Tile, Minimize All, Close and Close All stay disabled until a panel calls
    // EnableMenus.
    DisableMenus();

    mnuHelp = menuBar()->addMenu(QStringLiteral("Help"));
    mnuUpdate =
        mnuHelp->addAction(QStringLiteral("Update Lintara"), this, &TfrmMain::mnuUpdateClick);
    mnuHelp->addSeparator();
    mnuUsersGuide = mnuHelp->addAction(QStringLiteral("Software User's Guide"), this,
                                       &TfrmMain::mnuUsersGuideClick);
    mnuOpenHardwareManual = mnuHelp->addAction(QStringLiteral("Hardware User's Guide"), this,
                                               &TfrmMain::mnuOpenHardwareManualClick);
    mnuQuickStartGuide = mnuHelp->addAction(QStringLiteral("Quick Start Guide"), this,
                                            &TfrmMain::mnuQuickStartGuideClick);
    mnuDLLUsersManual = mnuHelp->addAction(QStringLiteral("DLL User's Manual"), this,
                                           &TfrmMain::mnuDLLUsersManualClick);
    // These two web items get no handler and are hidden below.
    mnuI2CHomePage = mnuHelp->addAction(QStringLiteral("I2C Home Page"));
    mnuLintara_Doc = mnuHelp->addAction(QStringLiteral("Documentation on the web"));
    mnuHelp->addSeparator();
    AboutItem = mnuHelp->addAction(QStringLiteral("&About"), this, &TfrmMain::AboutItemClick);
    for (QAction* manual :
         {mnuUsersGuide, mnuOpenHardwareManual, mnuQuickStartGuide, mnuDLLUsersManual})
        manual->setVisible(true);
    mnuLintara_Doc->setVisible(false);
    mnuI2CHomePage->setVisible(false);
    ui::mergeChildMenus(menuBar(), File1, mdiArea);
    ui::returnActivationOnClose(this);

    // Serves as the status bar's context menu (setPopupMenu below).
    mnuPopUpOptions = new QMenu(this);
    ICFrequency1 =
        mnuPopUpOptions->addAction(QStringLiteral("I²C Frequency"), this, &TfrmMain::BitRateClick);
    mnuPopUpOptions->addSeparator();
    // A pop-up item does what its own mark showed (the click's toggle is the
    // state asked for), even when an adapter change moved the Options items
    // while the pop-up was open.
    Enable33VOutputPower1 = mnuPopUpOptions->addAction(QStringLiteral("Enable 3.3V Output Power"));
    Enable33VOutputPower1->setCheckable(true);
    connect(Enable33VOutputPower1, &QAction::triggered, this, &TfrmMain::switch3V);
    Enable5VOutputPower1 = mnuPopUpOptions->addAction(QStringLiteral("Enable 5V Output Power"));
    Enable5VOutputPower1->setCheckable(true);
    connect(Enable5VOutputPower1, &QAction::triggered, this, &TfrmMain::switch5V);
    // Before showing, the pop-up copies the Options items' marks, so a click on it toggles from
    // the state currently shown.
    connect(mnuPopUpOptions, &QMenu::aboutToShow, this, &TfrmMain::mnuPopUpOptionsPopup);

    pnlStatusBar = new ui::StatusBar(this);
    setStatusBar(pnlStatusBar);
    using Style = ui::StatusBar::ItemStyle;
    // Items are added in the order of the StatusItem enum (message, progress, hardware, 3.3V, 5V,
    // frequency), because setItemText and the double-click handler address them by that index.
    pnlStatusBar->addItem(250);
    pnlStatusBar->addItem(0, Style::Progress);
    pnlStatusBar->addItem(
        180, Style::Text,
        ui::statusHtml(QStringLiteral("clRed"), QStringLiteral("Hardware Not Detected")));
    pnlStatusBar->addItem(60, Style::Text,
                          ui::statusHtml(QStringLiteral("clGray"), QStringLiteral("3.3V Off")));
    pnlStatusBar->addItem(60, Style::Text,
                          ui::statusHtml(QStringLiteral("clGray"), QStringLiteral("5.0V Off")));
    pnlStatusBar->addItem(898, Style::Text,
                          ui::statusHtml(QStringLiteral("clGray"), QStringLiteral("100 kHz")));
    pnlStatusBar->setHint(QStringLiteral("Double-click 3.3V to turn on/off 3.3V power\r\n"
                                         "Double-click 5V to turn on/off 5V power\r\n"
                                         "Double-click the frequency panel to change frequency"));
    pnlStatusBar->setPopupMenu(mnuPopUpOptions);
    connect(pnlStatusBar, &ui::StatusBar::panelDblClick, this,
            &TfrmMain::pnlStatusBarPanelDblClick);

    // Each window starts from the adapter default, matching the grey "100 kHz" text given to the
    // frequency item above.
    I2CFrequency = 100;
    SCLH = 40;
    SCLL = 40;
    adapter::setHost(this);
    // A quit request asks what the main window's close asks, first.
    new ui::QuitThroughWindow(this);
}

// FormShow runs only on the first show, so the link is opened once even if the window is hidden
// and shown again.
void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TfrmMain::FormShow() {
    Initialize();
}

// Saves the two flags as 1 or 0 for readFlag, then deletes the frequency dialog, clears the host
// and only then closes the link.
void TfrmMain::FormDestroy() {
    {
        ui::AppSettings s(kProgram);
        s.setValue(QStringLiteral("ShowSplash"), ShowSplash ? 1 : 0);
        s.setValue(QStringLiteral("ShowWarning"), ShowWarning ? 1 : 0);
    }
    delete frmBitrate;
    adapter::setHost(nullptr);
    adapter::closeLink();
    if (frmMain == this) frmMain = nullptr;
}

void TfrmMain::Initialize() {
    // Stops when the link cannot be opened for the one adapter identity; otherwise the first
    // adapter already listed becomes the active one.
    if (!adapter::openLink(&kLintaraAdapter, 1)) return;
    // The kit may already have reported adapters.
    adapterMenu_->selectFirstAdapter();
}

QList<QAction*> TfrmMain::adapterItems() const {
    return adapterMenu_->items();
}

void TfrmMain::ChooseActiveDevice(int dwDeviceNum) {
    adapter::chooseActiveDevice(*this, dwDeviceNum, adapter::kI2cAdapterPipes);
}

void TfrmMain::setStatusItem(int item, const char* colour, const QString& text) {
    pnlStatusBar->setItemText(item, ui::statusHtml(QLatin1String(colour), text));
}

// On shows green "3.3V On", off shows red "3.3V Off"; grey appears only in showAdapterUnknown, for
// a supply whose state is not known.
void TfrmMain::showSupply(QAction* item, int statusItem, const QString& name, bool on) {
    adapter::showSupplyItem(item, on);
    setStatusItem(statusItem, on ? "clGreen" : "clRed", name + (on ? " On" : " Off"));
}

// One of the three callbacks handed to shownAdapter_: supplies shown grey Off, Ignore Acknowledge
// unchecked and disabled, rate reset to 40/40 = 100 kHz in grey.
void TfrmMain::showAdapterUnknown() {
    for (QAction* supply : {mnu3VPower, mnu5VPower})
        adapter::showSupplyItem(supply, false);
    setStatusItem(sb3V, "clGray", QStringLiteral("3.3V Off"));
    setStatusItem(sb5V, "clGray", QStringLiteral("5.0V Off"));
    // A greyed item is unchecked: it shows no state of any adapter.
    mnuIgnoreAck->setChecked(false);
    mnuIgnoreAck->setEnabled(false);
    takeRate(40, 40, 100);
    setStatusItem(sbFrequency, "clGray", frequencyText(I2CFrequency));
}

adapter::SupplyControls TfrmMain::supplyControls() const {
    return {mnu3VPower, mnu5VPower, pnlStatusBar, sb3V, sb5V};
}

// Snapshot of what is displayed, for shownAdapter_ to restore with showAdapterView; the rate text
// is copied as it stands, so its colour comes back with it.
TfrmMain::AdapterView TfrmMain::adapterView() const {
    return {adapter::ShownSupplies::read(supplyControls()),
            pnlStatusBar->itemText(sbFrequency),
            SCLH,
            SCLL,
            I2CFrequency,
            mnuIgnoreAck->isEnabled(),
            mnuIgnoreAck->isChecked()};
}

void TfrmMain::showAdapterView(const AdapterView& view) {
    view.supplies.show(supplyControls());
    takeRate(view.high, view.low, view.kHz);
    pnlStatusBar->setItemText(sbFrequency, view.rateText);
    mnuIgnoreAck->setEnabled(view.ignoreAckEnabled);
    mnuIgnoreAck->setChecked(view.ignoreAckChecked);
}

// The globals and an open frequency dialog change together; without a dialog only the globals
// change.
void TfrmMain::takeRate(uint8_t high, uint8_t low, int32_t kHz) {
    SCLH = high;
    SCLL = low;
    I2CFrequency = kHz;
    if (frmBitrate) frmBitrate->followProgramRate();
}

// Fills the supply, rate and Ignore Acknowledge displays from the attached adapter; each query
// that is not answered leaves its part of the display as shownAdapter_ set it.
void TfrmMain::DeviceAttachMessage(bool Attached) {
    // shownAdapter_ is told which adapter is shown (null on detach) before anything is read from
    // it.
    shownAdapter_.take(Attached ? hDevice : nullptr);
    if (!Attached) {
        setStatusItem(sbHardware, "clRed", QStringLiteral("Hardware Not Detected"));
        pnlStatusBar->refresh();
        return;
    }
    setStatusItem(sbHardware, "clGreen", QStringLiteral("Hardware Detected"));
    // Only a listed adapter is asked: an attach refresh that runs after the
    // adapter in use was unplugged (refreshes held by a box) finds its
    // handle still set, and the rebuild that follows settles the choice.
    if (hDevice && adapter::plugNumberOf(hDevice) != 0) {
        // A query whose reply did not bring the bytes it is read for decides
        // nothing; the hardware reply's bytes after its fourth tell nothing
        // shown.
        std::array<uint8_t, 5> reply{};
        const transfer::Answer info = transfer::query(frames::simple(cmdGetHardwareInfo), reply);
        // If the info query was not even sent, no further query is made.
        if (info.sent) {
            if (info.answered) {
                // Counts of 0 and 0 give no rate: the adapter's default, 100 kHz.
                if (reply[0] + reply[1] > 0)
                    takeRate(reply[0], reply[1],
                             static_cast<int32_t>(std::nearbyint(8000.0 / (reply[0] + reply[1]))));
                else
                    takeRate(40, 40, 100);
                setStatusItem(sbFrequency, "clBlue", frequencyText(I2CFrequency));
                // A zero byte means the supply is on.
                showSupply(mnu3VPower, sb3V, QStringLiteral("3.3V"), reply[2] == 0);
                showSupply(mnu5VPower, sb5V, QStringLiteral("5.0V"), reply[3] == 0);
            }
            // Both later replies land in the first two bytes of the shared receive buffer; only
            // byte 0 is read.
            const std::span<uint8_t> twoBytes = std::span(PCA9955AReceiveBuffer).first(2);
            if (transfer::query(frames::simple(cmdGetFirmwareRevision), twoBytes).answered)
                mnuIgnoreAck->setEnabled(PCA9955AReceiveBuffer[0] >= 25);
            // A disabled item is kept unchecked, and the adapter's own setting is read only when
            // the item is enabled.
            if (!mnuIgnoreAck->isEnabled()) mnuIgnoreAck->setChecked(false);
            if (mnuIgnoreAck->isEnabled() &&
                transfer::query(frames::simple(cmdI2CGetIgnoreAck), twoBytes).answered)
                mnuIgnoreAck->setChecked(PCA9955AReceiveBuffer[0] != 0);
        }
    }
    pnlStatusBar->refresh();
}

// Returns every adapter display to the unknown state, drops what shownAdapter_ remembered and
// clears the message item.
void TfrmMain::UpdateControls() {
    showAdapterUnknown();
    shownAdapter_.forget();
    pnlStatusBar->setItemText(sbMessage, QString());
    pnlStatusBar->refresh();
}

void TfrmMain::UpdateMenu(int ConnectedDevices) {
    adapterMenu_->rebuild(ConnectedDevices);
}

void TfrmMain::mnuDeviceClick(QAction* item) {
    adapterMenu_->mnuDeviceClick(item);
}

// The status comes from a two-byte reply; it is shown in the message item and also returned to the
// caller.
uint8_t TfrmMain::I2CWriteByte(uint8_t Address, uint8_t Subaddress, uint8_t DataByte) {
    std::array<uint8_t, 2> reply{};
    const uint8_t status = transfer::exchange(frames::i2cWriteByte(Address, Subaddress, DataByte),
                                              reply, stHardwareNotDetected, 1)
                               .status;
    ErrorMessage(status);
    return status;
}

// Goes through the array path with a count of 1, so the buffer needs two bytes: the status and the
// data byte.
void TfrmMain::I2CReadByte(uint8_t Address, uint8_t Subaddress, std::span<uint8_t> ReceiveBuffer) {
    I2CReadArray(Address, Subaddress, 1, ReceiveBuffer);
}

// Byte 0 of ReceiveBuffer gets the status and the data follows it: a read of 16 bytes needs at
// least 17; an empty buffer returns at once, with no message, since no status can be written.
void TfrmMain::I2CReadArray(uint8_t Address, uint8_t Subaddress, int32_t NumBytes,
                            std::span<uint8_t> ReceiveBuffer) {
    if (ReceiveBuffer.empty()) return;
    // The count travels in 16 bits and the reply must fit the caller's buffer.
    if (NumBytes < 0 || NumBytes > 0xFFFF || ReceiveBuffer.size() < size_t(NumBytes) + 1) {
        ReceiveBuffer[0] = stHardwareNotDetected;
        ErrorMessage(stHardwareNotDetected);
        return;
    }
    const auto frame = frames::i2cReadArray(Address, Subaddress, static_cast<uint16_t>(NumBytes));
    // Only the first NumBytes + 1 bytes go to the exchange, and byte 0 afterwards holds the status
    // shown below.
    transfer::exchange(frame, ReceiveBuffer.first(size_t(NumBytes) + 1), stHardwareNotDetected);
    ErrorMessage(ReceiveBuffer[0]);
}

// Returns 0 without writing when frames builds no frame; otherwise returns UsbWrite's count, cast
// to 16 bits, and shows no status message.
uint16_t TfrmMain::I2CWriteArray(uint8_t address, uint8_t subaddress, uint16_t NumBytes,
                                 std::span<const uint8_t> DataPointer) {
    const std::vector<uint8_t> frame =
        frames::i2cWriteArray(address, subaddress, NumBytes, DataPointer);
    if (frame.empty()) return 0;
    return static_cast<uint16_t>(UsbWrite(static_cast<int32_t>(frame.size()), frame.data()));
}

// The message item is repainted at once so the status shows while the caller carries on.
void TfrmMain::ErrorMessage(uint8_t Acknowledge) {
    pnlStatusBar->setItemText(sbMessage, adapter::statusHtml(i2cStatusText(Acknowledge)));
    pnlStatusBar->refresh();
}

void TfrmMain::ResetWarning() {
    pnlStatusBar->setItemText(sbMessage, QString());
    pnlStatusBar->refresh();
}

void TfrmMain::EnableMenus() {
    setWindowItemsEnabled(true);
}

void TfrmMain::DisableMenus() {
    setWindowItemsEnabled(false);
}

// The File menu's Close items share the Window items' enabled state, since all of them act on MDI
// children.
void TfrmMain::setWindowItemsEnabled(bool enabled) {
    for (QAction* a :
         {WindowCascadeItem, WindowTileItem, WindowMinimizeItem, mnuClose, mnuCloseAll})
        a->setEnabled(enabled);
}

void TfrmMain::WindowCascadeItemClick() {
    mdiArea->cascadeSubWindows();
}

void TfrmMain::WindowTileItemClick() {
    mdiArea->tileSubWindows();
}

void TfrmMain::WindowMinimizeItemClick() {
    ui::minimizeAll(mdiArea);
}

// The Window items are disabled only once the last child has closed.
void TfrmMain::mnuCloseClick() {
    mdiArea->closeActiveSubWindow();
    if (mdiArea->subWindowList().isEmpty()) DisableMenus();
}

void TfrmMain::mnuCloseAllClick() {
    // A window that refused keeps its Window items.
    if (ui::closeAll(mdiArea)) DisableMenus();
}

// The warning appears only when switching on while ShowWarning is set; the dialog gets the flag's
// address, and any result but 1 cancels with nothing sent.
void TfrmMain::switchSupply(QAction* item, int statusItem, const QString& name,
                            TAdapterCommandPair codes, bool on) {
    if (ShowWarning && on) {
        TdlgWarning warning(&ShowWarning, true, this);
        if (ui::execDialog(&warning) != 1) {
            pnlStatusBar->refresh();
            return;
        }
    }
    // A command that did not go out leaves the item and the status item as
    // they were, a supply shown as not known included: the adapter told
    // nothing new.
    if (transfer::send(frames::simple(on ? codes.on : codes.off)))
        showSupply(item, statusItem, name, on);
    pnlStatusBar->refresh();
}

void TfrmMain::switch3V(bool on) {
    switchSupply(mnu3VPower, sb3V, QStringLiteral("3.3V"), {cmd3VPowerOn, cmd3VPowerOff}, on);
}

void TfrmMain::switch5V(bool on) {
    switchSupply(mnu5VPower, sb5V, QStringLiteral("5.0V"), {cmd5VPowerOn, cmd5VPowerOff}, on);
}

// Here isChecked is the mark before the click (checkedByHandler undid the toggle, and a status-bar
// double-click changes no mark), so its negation is the state asked for.
void TfrmMain::mnu3VPowerClick() {
    switch3V(!mnu3VPower->isChecked());
}

void TfrmMain::mnu5VPowerClick() {
    switch5V(!mnu5VPower->isChecked());
}

void TfrmMain::mnuIgnoreAckClick() {
    const bool on = !mnuIgnoreAck->isChecked();
    // The adapter's one-byte reply (not looked at) is the sign it took the
    // switch: without it the mark stays as the adapter may still be.
    const transfer::Result result = transfer::exchange(
        frames::ignoreAck(on), std::span(PCA9955AReceiveBuffer).first(1), stHardwareNotDetected);
    // A missing reply, or one of any other length, shows hardware not detected in the message
    // item.
    if (result.sent && result.received == 1)
        mnuIgnoreAck->setChecked(on);
    else
        ErrorMessage(stHardwareNotDetected);
}

// A single frequency dialog is created on first use and reused after that; FormDestroy deletes it.
void TfrmMain::BitRateClick() {
    if (!frmBitrate) frmBitrate = new TfrmBitrate(this);
    frmBitrate->show();
    frmBitrate->raise();
    frmBitrate->activateWindow();
}

// Only the 3.3V, 5V and frequency items react to a double-click; the others are ignored.
void TfrmMain::pnlStatusBarPanelDblClick(int PanelIndex) {
    switch (PanelIndex) {
    case sb3V:
        mnu3VPowerClick();
        break;
    case sb5V:
        mnu5VPowerClick();
        break;
    case sbFrequency:
        BitRateClick();
        break;
    default:
        break;
    }
}

void TfrmMain::mnuPopUpOptionsPopup() {
    Enable33VOutputPower1->setChecked(mnu3VPower->isChecked());
    Enable5VOutputPower1->setChecked(mnu5VPower->isChecked());
}

void TfrmMain::mnuUpdateClick() {
    // Only the browser is pointed at the update page; nothing is fetched here.
    ui::openUrl(QUrl(updateUrl()));
}

// Manuals are opened from the Documentation folder beside the executable; the file's existence is
// not checked here.
void TfrmMain::openManual(const char* file) {
    ui::openUrl(QUrl::fromLocalFile(QCoreApplication::applicationDirPath() +
                                    QStringLiteral("/Documentation/") + QLatin1String(file)));
}

void TfrmMain::mnuUsersGuideClick() {
    openManual("LintaraDLL_Software_Users_Manual.pdf");
}
void TfrmMain::mnuOpenHardwareManualClick() {
    openManual("LintaraDLL_Installation_Hardware_Manual.pdf");
}
void TfrmMain::mnuQuickStartGuideClick() {
    openManual("LintaraDLL_Quick_Start_Guide.pdf");
}
void TfrmMain::mnuDLLUsersManualClick() {
    openManual("LintaraDLL_DLL-Users_Manual.pdf");
}

void TfrmMain::AboutItemClick() {
    TAboutBox about(QStringLiteral("Lintara"), true, this);
    ui::execDialog(&about);
}

void TfrmMain::ExitClick() {
    // Closing the window closes the panels first, each asked once.
    close();
}

// The frequency dialog is closed only once every child has agreed to close.
void TfrmMain::closeEvent(QCloseEvent* event) {
    // A child that refused to close (unsaved data, the user said Cancel) keeps
    // the program and every window open.
    if (!ui::closeAllOrNone(mdiArea)) {
        event->ignore();
        return;
    }
    if (frmBitrate) frmBitrate->close();
    QMainWindow::closeEvent(event);
}

// The style is applied before the window is built; the splash is created only when the ShowSplash
// setting, read in the constructor, allows it.
std::unique_ptr<TfrmMain> startLintara() {
    ui::applySlateStyle();
    auto window = std::make_unique<TfrmMain>();
    if (window->ShowSplash) new TfrmSplash(window->mdiArea); // an MDI child; frees itself
    // The name only: a display name would be added to every window title.
    QApplication::setApplicationName(QStringLiteral("Lintara"));
    return window;
}
