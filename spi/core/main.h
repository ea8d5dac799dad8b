#pragma once
// The SPI program's main window: an MDI frame with the adapter link, the status
// bar with the SPI clock and mode, the target supplies, and the SPI command
// layer through which the memory panels and the expert mode reach the adapter.

#include "common/adapter/adapter_link.h"
#include "common/adapter/adapter_watch.h"
#include "common/adapter/shown_supplies.h"
#include "common/memory/memory_host.h"
#include "spi/core/spi_config.h"

#include <QMainWindow>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

class AdapterMenu;
class QAction;
class QCloseEvent;
class QMdiArea;
class QMenu;
namespace ui {
class StatusBar;
}

namespace serevo {

class TfrmMain : public QMainWindow, public AdapterHost, public MainWindowMemoryHost<TfrmMain> {
    Q_OBJECT
  public:
    // Status bar items.
    enum StatusItem { sbMessage = 0, sbProgress, sbHardware, sb3V, sb5V, sbFrequency, sbMode };

    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // False until the settings are read.
    bool ShowSplash = false;
    bool ShowWarning = false;

    // Adapter link.
    void Initialize();
    void ChooseActiveDevice(int dwDeviceNum) override;
    void DeviceAttachMessage(bool Attached) override;
    void UpdateMenu(int ConnectedDevices) override;
    void UpdateControls() override;
    void GetHardwareStatus();
    void mnuDeviceClick(QAction* item);

    // SPI command layer. Every primitive sends one frame and reads its reply
    // only when the whole frame went out; a reply shorter than asked is a
    // failure, never data. Buffers smaller than the transfer, and counts that
    // do not fit the frame, are refused before anything is sent.
    //
    // cmdSPIWrite of the first nBytes (at most 251) of WriteData. The number of
    // reply bytes read (1, or 0 when none came); 255 when the frame did not go
    // out whole.
    uint8_t SPI_Write(uint16_t nBytes, std::span<const uint8_t> WriteData);
    // cmdSPIWriteWithOC [OpCode | WriteOpCode, Subaddress, DataByte]; reads the
    // acknowledgement into ReceiveBuffer. Shows and returns 74, or 255 (also in
    // ReceiveBuffer[0]) when the frame did not go out or nothing answered.
    uint8_t SPI_WriteByteOC(uint8_t OpCode, uint8_t WriteOpCode, uint8_t Subaddress,
                            uint8_t DataByte, std::span<uint8_t> ReceiveBuffer);
    // cmdSPIWriteWithOC [OpCode | WriteOpCode, Subaddress, NumBytes (at most 248)
    // bytes of DataPointer]. The frame's length N + 7 when it went out and was
    // acknowledged, else the bytes sent (0 for an unanswered frame); shows 74 or
    // 255 as SPI_WriteByteOC.
    uint8_t SPI_WriteArrayOC(uint8_t OpCode, uint8_t WriteOpCode, uint8_t Subaddress,
                             uint16_t NumBytes, std::span<const uint8_t> DataPointer,
                             std::span<uint8_t> ReceiveBuffer);
    // cmdSPITransfer of N + 2 bytes after [ReadOpCode, Subaddress]: the data land
    // at ReceiveBuffer[2]. 0, or 255 on failure.
    uint8_t SPI_ReadArray(uint8_t ReadOpCode, uint8_t Subaddress, uint16_t NumBytes,
                          std::span<uint8_t> ReceiveBuffer);
    // cmdSPIWriteRead with a two-byte address; WriteBytes counts the address
    // bytes (at most 2). 9 (the frame's length), else the bytes sent (0 also
    // when the reply fell short).
    uint8_t SPI_ReadArrayDB(uint8_t ReadOpCode, uint8_t Highaddress, uint8_t LowAddress,
                            uint16_t WriteBytes, uint16_t ReadBytes,
                            std::span<uint8_t> ReceiveBuffer);
    // cmdSPIWriteRead with a three-byte address (WriteBytes at most 3). 0, or 170
    // on failure.
    uint8_t SPI_ReadArrayTB(uint8_t ReadOpCode, int32_t EEaddress, uint16_t WriteBytes,
                            uint16_t ReadBytes, std::span<uint8_t> ReceiveBuffer);

    // Status bar.
    void ErrorMessage(uint8_t Acknowledge) override;
    void ResetWarning() override;
    void EnableMenus();
    void DisableMenus();
    // sbFrequency and sbMode in blue: the clock's text and "MODE " + mode,
    // the active adapter's setting; an untouched SPI Configuration dialog
    // follows it.
    void showSpiSetting(const SpiSetting& setting);
    // The setting the status bar shows; none while it is not known.
    const std::optional<SpiSetting>& shownSpiSetting() const { return spiShown_; }

    ui::StatusBar* pnlStatusBar = nullptr;
    QMdiArea* mdiArea = nullptr;

    QMenu* File1 = nullptr;
    QAction* mnuExit = nullptr;

    QMenu* mnuDeviceMenu = nullptr;
    QMenu* mnuEEPROMFlash = nullptr;
    QMenu* mnuUniversalModes = nullptr;
    QAction* mnuExpert = nullptr;

    QMenu* mnuOptions = nullptr;
    QAction* mnuConfig = nullptr;
    QAction* mnu3VPower = nullptr;
    QAction* mnu5VPower = nullptr;
    QAction* mnuUpdate = nullptr;
    QAction* mnuDevice1 = nullptr;

    QMenu* Window1 = nullptr;
    QAction* WindowCascadeItem = nullptr;
    QAction* WindowTileItem = nullptr;
    QAction* WindowMinimizeItem = nullptr;

    QMenu* mnuAbout = nullptr;
    QAction* AboutItem = nullptr;

    // The adapter items of the Options menu, in list order.
    QList<QAction*> adapterItems() const;

    // Where "Update Serevo" points the browser.
    static QString updateUrl();

  public slots:
    void ExitClick();
    void ConfigClick();
    void mnu3VPowerClick();
    void mnu5VPowerClick();
    void mnuUpdateClick();
    void AboutItemClick();
    void pnlStatusBarPanelDblClick(int PanelIndex);
    void WindowCascadeItemClick();
    void WindowTileItemClick();
    void WindowMinimizeItemClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void FormPaint();
    void GetRegistryData();
    void buildMenus();
    void buildStatusBar();
    void setStatusItem(int item, const char* colour, const QString& text);
    // A supply's Options item (check mark and lamp) and its status item.
    void showSupplyStatus(int statusItem, const QString& name, bool on);
    void showSupply(QAction* item, int statusItem, const QString& name, bool on);
    void switchSupply(QAction* item, int statusItem, const QString& name, uint8_t onCode,
                      uint8_t offCode);
    // Supplies and SPI setting as not known: what shows until an adapter
    // answers, so that nothing of another adapter stays on show.
    void showAdapterUnknown();
    // What the window shows of the active adapter: the supplies (items and
    // status items) and the SPI setting.
    struct AdapterView {
        adapter::ShownSupplies supplies;
        QString clockText, modeText;
        std::optional<SpiSetting> setting;
    };
    AdapterView adapterView() const;
    void showAdapterView(const AdapterView& view);
    adapter::SupplyControls supplyControls() const;

    std::unique_ptr<AdapterMenu> adapterMenu_;
    // The SPI setting the status bar shows; none while it is not known.
    std::optional<SpiSetting> spiShown_;
    // The adapter whose state the status bar and the supply items show.
    adapter::ShownAdapter<AdapterView> shownAdapter_{
        [this] { return adapterView(); }, [this] { showAdapterUnknown(); },
        [this](const AdapterView& view) { showAdapterView(view); }};
    bool shown_ = false;
};

extern TfrmMain* frmMain;

// Start-up: sets the style, creates the main window, the SPI Configuration
// form (hidden) and, when asked for, the quick-start window; the caller shows
// the window and runs the event loop.
std::unique_ptr<TfrmMain> startSerevo();

} // namespace serevo
