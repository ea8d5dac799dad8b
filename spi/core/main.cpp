/*
 * Builds and runs the SPI program's main window. FormCreate, called from the constructor, reads
 * the saved splash and warning flags, lays out the MDI area, menus and status bar, and registers
 * the window as the adapter host. The first show runs Initialize, and destruction saves the flags,
 * unregisters the host and closes the adapter link. Supply items and status items change only
 * after sendWhole reports that a command went out whole, and showSpiSetting keeps spiShown_, the
 * status bar and the configuration form in step.
 */
#include "spi/core/main.h"

#include "common/adapter/adapter_menu.h"
#include "common/adapter/frames.h"
#include "common/adapter/status.h"
#include "common/dialogs/about_box.h"
#include "common/dialogs/warning.h"
#include "platform/ui/app_settings.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/menu_items.h"
#include "platform/ui/panel_menus.h"
#include "platform/ui/quit_refusal.h"
#include "platform/ui/screen_fit.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/status_html.h"
#include "platform/ui/style.h"
#include "platform/ui/url_opener.h"
#include "platform/ui/window_activation.h"
#include "spi/core/device_menu.h"
#include "spi/core/spi_config.h"
#include "spi/core/splash.h"
#include "spi/core/transfer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QUrl>

namespace serevo {

// Set by the constructor and cleared by FormDestroy only while it still names this window, so the
// configuration form can test it before calling showSpiSetting.
TfrmMain* frmMain = nullptr;

namespace {

const char* const kUpdateUrl = "https://www.tessmark.example/updates/serevo.html";

const QString kProgram = QStringLiteral("Serevo");

// A missing value counts as true.
bool readFlag(const ui::AppSettings& s, const QString& name) {
    // Example: no ShowWarning key gives true, and a stored false gives false.
    return !s.contains(name) || s.value(name).toBool();
}

QString html(const char* colour, const QString& text) {
    return ui::statusHtml(QLatin1String(colour), text);
}

} // namespace

// frmMain is set before FormCreate runs, so it already names this window while the menus and the
// adapter host are set up.
TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
    frmMain = this;
    FormCreate();
}

TfrmMain::~TfrmMain() {
    FormDestroy();
}

// Both flags start false, so each ends up exactly as readFlag reports; a stored false leaves the
// default in place.
void TfrmMain::GetRegistryData() {
    const ui::AppSettings s(kProgram);
    if (readFlag(s, QStringLiteral("ShowSplash"))) ShowSplash = true;
    if (readFlag(s, QStringLiteral("ShowWarning"))) ShowWarning = true;
}

QString TfrmMain::updateUrl() {
    return QLatin1String(kUpdateUrl);
}

// The flags are read first so startSerevo can test ShowSplash right after construction. The MDI
// area must exist before buildMenus, which hands it to mergeChildMenus. The host is set only after
// the menus and status bar are built.
void TfrmMain::FormCreate() {
    GetRegistryData();
    setWindowTitle(QStringLiteral("Serevo"));
    ui::placeWithinScreen(this, QSize(1024, 700));
    mdiArea = new QMdiArea(this);
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea);
    buildMenus();
    buildStatusBar();
    // The window items follow whether a child is open.
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this] { FormPaint(); });
    adapter::setHost(this);
    // A quit request asks what the main window's close asks, first.
    new ui::QuitThroughWindow(this);
}

void TfrmMain::buildMenus() {
    File1 = menuBar()->addMenu(QStringLiteral("&File"));
    mnuExit = File1->addAction(QStringLiteral("E&xit"), this, &TfrmMain::ExitClick);

    mnuDeviceMenu = menuBar()->addMenu(QStringLiteral("&Device"));
    device_menu::build(mnuDeviceMenu);
    // Looked up by object name among the menus device_menu::build created; a name it did not use
    // leaves the pointer null.
    mnuEEPROMFlash = mnuDeviceMenu->findChild<QMenu*>(QStringLiteral("mnuEEPROMFlash"));
    mnuUniversalModes = mnuDeviceMenu->findChild<QMenu*>(QStringLiteral("mnuUniversalModes"));
    mnuExpert = ui::menuAction(mnuDeviceMenu, QStringLiteral("mnuExpert"));

    mnuOptions = menuBar()->addMenu(QStringLiteral("&Options"));
    mnuConfig =
        mnuOptions->addAction(QStringLiteral("SPI Configuration"), this, &TfrmMain::ConfigClick);
    mnuOptions->addSeparator();
    mnu3VPower =
        mnuOptions->addAction(ui::lampIcon(false), QStringLiteral("Enable 3.3V Output Power"));
    mnu5VPower =
        mnuOptions->addAction(ui::lampIcon(false), QStringLiteral("Enable 5V Output Power"));
    // Checkable, so Qt flips the check mark before triggered fires; the lambdas below rely on that
    // order.
    for (QAction* supply : {mnu3VPower, mnu5VPower})
        supply->setCheckable(true);
    // The handlers set the check marks themselves once the adapter was told, so
    // the menu's own toggle is undone first.
    connect(mnu3VPower, &QAction::triggered, this, [this] {
        // Example: an unchecked (off) item is checked by Qt, unchecked again here, and
        // switchSupply then reads false, so it asks to switch the supply on.
        mnu3VPower->setChecked(!mnu3VPower->isChecked());
        mnu3VPowerClick();
    });
    connect(mnu5VPower, &QAction::triggered, this, [this] {
        mnu5VPower->setChecked(!mnu5VPower->isChecked());
        mnu5VPowerClick();
    });
    mnuOptions->addSeparator();
    mnuUpdate =
        mnuOptions->addAction(QStringLiteral("Update Serevo"), this, &TfrmMain::mnuUpdateClick);
    mnuOptions->addSeparator();
    adapterMenu_ = std::make_unique<AdapterMenu>(mnuOptions, 7, this);
    mnuDevice1 = adapterMenu_->addPlaceholder();

    Window1 = menuBar()->addMenu(QStringLiteral("&Window"));
    WindowCascadeItem =
        Window1->addAction(QStringLiteral("&Cascade"), this, &TfrmMain::WindowCascadeItemClick);
    WindowTileItem =
        Window1->addAction(QStringLiteral("&Tile"), this, &TfrmMain::WindowTileItemClick);
    WindowMinimizeItem = Window1->addAction(QStringLiteral("&Minimize All"), this,
                                            &TfrmMain::WindowMinimizeItemClick);
    // No child window exists yet; FormPaint enables these once one is active.
    DisableMenus();

    mnuAbout = menuBar()->addMenu(QStringLiteral("&About"));
    AboutItem = mnuAbout->addAction(QStringLiteral("&About"), this, &TfrmMain::AboutItemClick);
    ui::mergeChildMenus(menuBar(), File1, mdiArea);
    ui::returnActivationOnClose(this);
}

void TfrmMain::buildStatusBar() {
    pnlStatusBar = new ui::StatusBar(this);
    // Bold Tahoma where it is installed, else a narrow face of the same size;
    // where neither is, the bar widens an item its text does not fit.
    QFont bold = pnlStatusBar->font();
    bold.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")});
    bold.setBold(true);
    pnlStatusBar->setFont(bold);
    setStatusBar(pnlStatusBar);
    using Style = ui::StatusBar::ItemStyle;
    // Items are added in StatusItem order, so each index is the enum value: 0 sbMessage, 1
    // sbProgress, 2 sbHardware, 3 sb3V, 4 sb5V, 5 sbFrequency, 6 sbMode. Reordering these calls
    // misdirects every status update.
    pnlStatusBar->addItem(250);
    pnlStatusBar->addItem(0, Style::Progress);
    pnlStatusBar->addItem(180, Style::Text,
                          html("clGray", QStringLiteral("Hardware Not Detected")));
    pnlStatusBar->addItem(60, Style::Text, html("clGray", QStringLiteral("3.3V Off")));
    pnlStatusBar->addItem(60, Style::Text, html("clGray", QStringLiteral("5.0V Off")));
    pnlStatusBar->addItem(76, Style::Text, html("clGray", QStringLiteral("100 kHz")));
    pnlStatusBar->addItem(146, Style::Text, html("clGray", QStringLiteral("MODE 0")));
    connect(pnlStatusBar, &ui::StatusBar::panelDblClick, this,
            &TfrmMain::pnlStatusBarPanelDblClick);
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Initialize runs on the first show only; later show events skip it.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TfrmMain::FormShow() {
    Initialize();
}

void TfrmMain::FormDestroy() {
    // The area outlives this part of the window while it is torn down.
    mdiArea->disconnect(this);
    {
        // The block ends the settings object before the host is cleared and the link closed.
        ui::AppSettings s(kProgram);
        s.setValue(QStringLiteral("ShowSplash"), ShowSplash);
        s.setValue(QStringLiteral("ShowWarning"), ShowWarning);
    }
    adapter::setHost(nullptr);
    adapter::closeLink();
    if (frmMain == this) frmMain = nullptr;
}

// Runs on each change of active subwindow, including to none when the last child closes.
void TfrmMain::FormPaint() {
    if (mdiArea->subWindowList().isEmpty())
        DisableMenus();
    else
        EnableMenus();
    pnlStatusBar->refresh();
}

void TfrmMain::setStatusItem(int item, const char* colour, const QString& text) {
    pnlStatusBar->setItemText(item, html(colour, text));
}

void TfrmMain::showSpiSetting(const SpiSetting& setting) {
    const auto clocks = clockChoices();
    // setting.frequency is a button index of the Frequency group; an index outside clockChoices
    // leaves the frequency item empty. Example: {1, 2} shows "4 MHz" and "MODE 2".
    const auto index = static_cast<std::size_t>(setting.frequency);
    setStatusItem(sbFrequency, "clBlue",
                  index < clocks.size() ? QLatin1String(clocks[index].statusText) : QString());
    setStatusItem(sbMode, "clBlue", QStringLiteral("MODE ") + QString::number(setting.mode));
    // Stored before the form is told, so a form that ConfigClick creates later also starts from
    // it; followAdapter leaves a choice the user already made.
    spiShown_ = setting;
    if (frmConfig) frmConfig->followAdapter(spiShown_);
    pnlStatusBar->refresh();
}

void TfrmMain::ErrorMessage(uint8_t Acknowledge) {
    // A code outside the table leaves the message as it was.
    if (const std::optional<StatusText> t = spiStatusText(Acknowledge))
        pnlStatusBar->setItemText(sbMessage, adapter::statusHtml(*t));
    // The redraw happens even when the code is not in the table.
    pnlStatusBar->refresh();
}

void TfrmMain::ResetWarning() {
    pnlStatusBar->setItemText(sbMessage, QString());
    pnlStatusBar->refresh();
}

void TfrmMain::EnableMenus() {
    for (QAction* a : {WindowCascadeItem, WindowTileItem, WindowMinimizeItem})
        a->setEnabled(true);
}

void TfrmMain::DisableMenus() {
    for (QAction* a : {WindowCascadeItem, WindowTileItem, WindowMinimizeItem})
        a->setEnabled(false);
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

void TfrmMain::showSupplyStatus(int statusItem, const QString& name, bool on) {
    setStatusItem(statusItem, on ? "clGreen" : "clRed", name + (on ? " On" : " Off"));
}

void TfrmMain::showSupply(QAction* item, int statusItem, const QString& name, bool on) {
    adapter::showSupplyItem(item, on);
    showSupplyStatus(statusItem, name, on);
}

void TfrmMain::switchSupply(QAction* item, int statusItem, const QString& name, uint8_t onCode,
                            uint8_t offCode) {
    // The warning appears only when switching on (item unchecked) while ShowWarning is set, and
    // anything but Accept returns with nothing sent. The dialog gets the flag's address, and
    // FormDestroy saves whatever value the flag then holds.
    if (ShowWarning && !item->isChecked()) {
        TdlgWarning warning(&ShowWarning, false, this);
        if (ui::execDialog(&warning) != QDialog::Accepted) return;
    }
    // The check mark still shows the state before the click, so on is its opposite.
    const bool on = !item->isChecked();
    // The item follows the supply only when the adapter was told; a command
    // that did not go out leaves it as it was, since the supply may still be on.
    if (sendWhole(frames::simple(static_cast<TAdapterCommand>(on ? onCode : offCode))))
        showSupply(item, statusItem, name, on);
    pnlStatusBar->refresh();
}

void TfrmMain::mnu3VPowerClick() {
    switchSupply(mnu3VPower, sb3V, QStringLiteral("3.3V"), cmd3VPowerOn, cmd3VPowerOff);
}

void TfrmMain::mnu5VPowerClick() {
    switchSupply(mnu5VPower, sb5V, QStringLiteral("5.0V"), cmd5VPowerOn, cmd5VPowerOff);
}

void TfrmMain::ConfigClick() {
    // frmConfig is null once the form has released itself, so a new one is built from the shown
    // setting; an existing one is only brought to the front and keeps its selection.
    if (!frmConfig) frmConfig = new TfrmConfig(spiShown_, this);
    frmConfig->show();
    frmConfig->raise();
    frmConfig->activateWindow();
}

void TfrmMain::pnlStatusBarPanelDblClick(int PanelIndex) {
    // Double-clicks on the supply items take the same warning and send path as the menu; the
    // message, progress and hardware items do nothing.
    switch (PanelIndex) {
    case sb3V:
        mnu3VPowerClick();
        break;
    case sb5V:
        mnu5VPowerClick();
        break;
    case sbFrequency:
    case sbMode:
        ConfigClick();
        break;
    default:
        break;
    }
}

void TfrmMain::mnuUpdateClick() {
    // Changes the whole process's working directory to the program's folder before the browser is
    // opened.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    // Only the browser is pointed at the update page; nothing is fetched here.
    ui::openUrl(QUrl(updateUrl()));
}

void TfrmMain::AboutItemClick() {
    // A new box each time: it asks the adapter active now for its firmware.
    TAboutBox about(QStringLiteral("Serevo"), false, this);
    ui::execDialog(&about);
}

void TfrmMain::ExitClick() {
    // Goes through closeEvent, so an open child can still refuse.
    close();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // A child that refused to close (unsaved data, the user said Cancel) keeps
    // the program and every window open.
    if (!ui::closeAllOrNone(mdiArea)) {
        event->ignore();
        return;
    }
    // Reached only after every child agreed to close; the configuration form is a separate dialog
    // window and closes along with the main window.
    if (frmConfig) frmConfig->close();
    QMainWindow::closeEvent(event);
}

std::unique_ptr<TfrmMain> startSerevo() {
    ui::applySlateStyle();
    auto window = std::make_unique<TfrmMain>();
    // The form starts from whatever shownSpiSetting holds, and with none from its own start of 4
    // MHz and mode 0.
    frmConfig = new TfrmConfig(window->shownSpiSetting(), window.get()); // hidden until asked for
    // ShowSplash was already read by the constructor, so the saved flag decides here.
    if (window->ShowSplash) new TfrmSplash(window->mdiArea); // an MDI child; frees itself
    // The name only: a display name would be appended to every window's
    // title, and each title is its caption exactly.
    QApplication::setApplicationName(QStringLiteral("Serevo"));
    // The caller owns the window and must keep it alive through the event loop; its destructor
    // saves the flags and closes the link.
    return window;
}

} // namespace serevo
