#pragma once
// The I2C program's main window: an MDI frame with the adapter link, the
// status bar and the I2C transfer methods every panel uses.

#include "common/adapter/adapter_link.h"
#include "common/adapter/adapter_watch.h"
#include "common/adapter/frames.h"
#include "common/adapter/shown_supplies.h"
#include "common/memory/memory_host.h"
#include "i2c/core/panel_host.h"

#include <QMainWindow>

#include <cstdint>
#include <memory>
#include <span>

class AdapterMenu;
class QAction;
class QMdiArea;
class QMenu;
class QCloseEvent;
namespace ui {
class StatusBar;
}

// Bus rate as last read back from the adapter or set by the user.
extern int32_t I2CFrequency; // kHz
extern uint8_t SCLH;         // 125 ns ticks
extern uint8_t SCLL;

struct TAdapterCommandPair {
    TAdapterCommand on;
    TAdapterCommand off;
};

class TfrmMain : public QMainWindow,
                 public AdapterHost,
                 public MainWindowMemoryHost<TfrmMain>,
                 public PanelHost {
    Q_OBJECT
  public:
    // Status bar items.
    enum StatusItem { sbMessage = 0, sbProgress, sbHardware, sb3V, sb5V, sbFrequency };

    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    bool ShowSplash = true;
    bool ShowWarning = true;

    // Adapter link.
    void Initialize();
    void ChooseActiveDevice(int dwDeviceNum) override;
    void DeviceAttachMessage(bool Attached) override;
    void UpdateMenu(int ConnectedDevices) override;
    void UpdateControls() override;
    void mnuDeviceClick(QAction* item);

    // I2C transfers on the active adapter.
    uint8_t I2CWriteByte(uint8_t Address, uint8_t Subaddress, uint8_t DataByte) override;
    void I2CReadByte(uint8_t Address, uint8_t Subaddress,
                     std::span<uint8_t> ReceiveBuffer) override;
    uint16_t I2CWriteArray(uint8_t address, uint8_t subaddress, uint16_t NumBytes,
                           std::span<const uint8_t> DataPointer) override;
    void I2CReadArray(uint8_t Address, uint8_t Subaddress, int32_t NumBytes,
                      std::span<uint8_t> ReceiveBuffer) override;

    // Status bar.
    void ErrorMessage(uint8_t Acknowledge) override;
    void ResetWarning() override;
    void EnableMenus() override;
    void DisableMenus() override;

    // What the panels use of the main window.
    QMdiArea* panelArea() override { return mdiArea; }
    MemoryHost* panelMemoryHost() override { return this; }

    ui::StatusBar* pnlStatusBar = nullptr;
    QMdiArea* mdiArea = nullptr;

    QMenu* File1 = nullptr;
    QAction* mnuClose = nullptr;
    QAction* mnuCloseAll = nullptr;
    QAction* mnuExit = nullptr;

    QMenu* mnuOptions = nullptr;
    QAction* BitRate = nullptr;
    QAction* mnu3VPower = nullptr;
    QAction* mnu5VPower = nullptr;
    QAction* mnuIgnoreAck = nullptr;
    QAction* mnuDevice1 = nullptr;

    QMenu* mnuDeviceMenu = nullptr;

    QMenu* Window1 = nullptr;
    QAction* WindowCascadeItem = nullptr;
    QAction* WindowTileItem = nullptr;
    QAction* WindowMinimizeItem = nullptr;

    QMenu* mnuHelp = nullptr;
    QAction* mnuUpdate = nullptr;
    QAction* mnuUsersGuide = nullptr;
    QAction* mnuOpenHardwareManual = nullptr;
    QAction* mnuQuickStartGuide = nullptr;
    QAction* mnuDLLUsersManual = nullptr;
    QAction* mnuI2CHomePage = nullptr;
    QAction* mnuLintara_Doc = nullptr;
    QAction* AboutItem = nullptr;

    QMenu* mnuPopUpOptions = nullptr;
    QAction* ICFrequency1 = nullptr;
    QAction* Enable33VOutputPower1 = nullptr;
    QAction* Enable5VOutputPower1 = nullptr;

    // The adapter items of the Options menu, in list order.
    QList<QAction*> adapterItems() const;

  public slots:
    void ExitClick();
    void BitRateClick();
    void mnu3VPowerClick();
    void mnu5VPowerClick();
    void mnuIgnoreAckClick();
    void mnuUpdateClick();
    void mnuUsersGuideClick();
    void mnuOpenHardwareManualClick();
    void mnuQuickStartGuideClick();
    void mnuDLLUsersManualClick();
    void AboutItemClick();
    void pnlStatusBarPanelDblClick(int PanelIndex);
    void mnuPopUpOptionsPopup();
    void WindowCascadeItemClick();
    void WindowTileItemClick();
    void WindowMinimizeItemClick();
    void mnuCloseClick();
    void mnuCloseAllClick();

    // Where "Update Lintara" points the browser (setting UpdateURL).
    static QString updateUrl();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void setStatusItem(int item, const char* colour, const QString& text);
    void showSupply(QAction* item, int statusItem, const QString& name, bool on);
    // What the window shows of the active adapter: the supplies (items and
    // status items), the rate and Ignore Acknowledge.
    struct AdapterView {
        adapter::ShownSupplies supplies;
        QString rateText;
        uint8_t high = 40, low = 40;
        int32_t kHz = 100;
        bool ignoreAckEnabled = false;
        bool ignoreAckChecked = false;
    };
    AdapterView adapterView() const;
    void showAdapterView(const AdapterView& view);
    adapter::SupplyControls supplyControls() const;
    // What the window shows of an adapter before anything is read from it.
    void showAdapterUnknown();
    // Makes the counts the program's rate; an untouched Frequency dialog follows.
    void takeRate(uint8_t high, uint8_t low, int32_t kHz);
    // on: the state the user asked for, as the item picked showed it.
    void switchSupply(QAction* item, int statusItem, const QString& name, TAdapterCommandPair codes,
                      bool on);
    void switch3V(bool on);
    void switch5V(bool on);
    void GetRegistryData();
    void setWindowItemsEnabled(bool enabled);
    void checkedByHandler(QAction* item, void (TfrmMain::*handler)());
    void openManual(const char* file);

    std::unique_ptr<AdapterMenu> adapterMenu_;
    bool shown_ = false;
    // The adapter whose state the supplies, the rate and Ignore Acknowledge
    // show.
    adapter::ShownAdapter<AdapterView> shownAdapter_{
        [this] { return adapterView(); }, [this] { showAdapterUnknown(); },
        [this](const AdapterView& view) { showAdapterView(view); }};
};

extern TfrmMain* frmMain;

// Sets the style, creates the main window and, when asked for, the quick-start
// window; the caller shows the window and runs the event loop.
std::unique_ptr<TfrmMain> startLintara();
