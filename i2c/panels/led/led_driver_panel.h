#pragma once
// The frame the PWM LED driver panels share (4, 8, 16 and 24 channels): the
// MODE1 and MODE2 controls, one slider per channel with its hex and duty
// labels, the group dimming/blinking sliders, the LED output lists, the
// sub-address edits, an optional CHASE spin, Auto Write, Read All and Write
// All as block transfers with auto-increment, the family's software reset and
// the register export. A chip panel hands it a table of its own names and of
// the few rules in which the family's panels differ.

#include "common/adapter/status.h"
#include "i2c/core/panel_base.h"
#include "i2c/panels/led/led_driver_logic.h"
#include "i2c/panels/led/led_panel_parts.h"
#include "platform/widgets/binding.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;

namespace widgets {
class HexEdit;
class HtmlCheckBox;
} // namespace widgets

// Where the slave address of each transfer comes from.
enum class LedAddress {
    EditAsTyped, // edtAddress at each use; block transfers take it unmasked
    EditMasked,  // edtAddress at each use, bit 0 cleared for every transfer
    UnitByte,    // the unit's byte, which leaving edtAddress sets
};

struct LedDriverDef {
    const char* caption = "";
    led::RegisterMap map;
    LedAddress address = LedAddress::EditAsTyped;
    uint8_t* unitAddress = nullptr; // UnitByte
    // MODE1 and MODE2 as the panel last set or read them (0x91, 0x05 at
    // creation); null: composed from the check boxes at each write.
    uint8_t* mode1 = nullptr;
    uint8_t* mode2 = nullptr;
    // A register image every control change updates and Write All sends
    // whole; empty: Write All sends what the controls show.
    std::span<uint8_t> image = {};
    // OUTNE list and OUTDRV box, and MODE2 clicks that write at once.
    bool mode2Controls = true;
    bool outneBare = false;     // OUTNE items "00", "01", "10", none chosen in the resource
    bool ledoutCaption = false; // the LED group's caption shows LEDOUT
    // Channels on pages of eight, then the group and LEDOUT pages, with
    // these titles and short LED items; empty: all on one page.
    std::span<const char* const> pages = {};
    const char* resetCaption = "Send";
    const char* exportHeader = nullptr; // null: no export and no panel menu
    int writeAllReply = 1;              // reply bytes Write All reads
    // Channels whose failed Auto Write leaves Auto Write on (bit per channel).
    uint32_t keepAutoOnChannels = 0;
    // Every failed Auto Write turns Auto Write off (MODE1, lists, edits, chase).
    bool everyFailureTurnsOff = false;
    // Caption of the ticked SLEEP box at creation, and when Read All finds
    // SLEEP set; null: that of a ticking click.
    const char* sleepStart = nullptr;
    const char* sleepRead = nullptr;
    const char* outdrvOn = "Totem pole outputs";
    const char* outdrvOff = "Open-drain outputs";
};

class TLedDriverPanel : public TPanelForm {
    Q_OBJECT
  public:
    TLedDriverPanel(const LedDriverDef& def, QWidget* parent);
    ~TLedDriverPanel() override;

    const LedDriverDef& def() const { return def_; }

    widgets::HexEdit* edtAddress = nullptr;
    QCheckBox* chbAutoWrite = nullptr;
    QPushButton* btnReadAll = nullptr;
    QPushButton* btnWriteAll = nullptr;
    QPushButton* btnReset = nullptr;
    QGroupBox* grbMode1 = nullptr;
    QGroupBox* grbMode2 = nullptr;
    QGroupBox* grbLEDOUT = nullptr;
    QLabel* lblAutoIncrement = nullptr;
    widgets::HtmlCheckBox* chbSleep = nullptr;
    widgets::HtmlCheckBox* chbSUB1 = nullptr;
    widgets::HtmlCheckBox* chbSUB2 = nullptr;
    widgets::HtmlCheckBox* chbSUB3 = nullptr;
    widgets::HtmlCheckBox* chbAllCall = nullptr;
    widgets::HtmlCheckBox* chbGroupControl = nullptr;
    widgets::HtmlCheckBox* chbINVRT = nullptr;
    widgets::HtmlCheckBox* chbOCH = nullptr;
    widgets::HtmlCheckBox* chbOUTDRV = nullptr;
    QComboBox* cmbOUTNE = nullptr;
    QSlider* trbGRPPWM = nullptr;
    QSlider* trbGRPFREQ = nullptr;
    QLabel* lblGRPPWM = nullptr;
    QLabel* lblGRPFREQ = nullptr;
    QLabel* edtGRPPWM = nullptr;
    QLabel* edtGRPFREQ = nullptr;
    QSpinBox* spnChase = nullptr;
    QPushButton* btnSendChase = nullptr;
    std::vector<led::LedChannel> channels; // by channel
    std::vector<QComboBox*> ledCombos;     // cmbLED0...
    // edtSUBADR1-3, edtAllCall; each Tag is its register.
    std::vector<widgets::HexEdit*> subaddressEdits;

    // Handlers, named as the panels' own.
    void chbAutoWriteClick();
    void ResetAutoWrite();
    void edtAddressExit();
    void modeBoxClick(widgets::HtmlCheckBox* box);
    void cmbOUTNEChange();
    void trbDCChange(int channel);
    void trbGRPPWMChange();
    void trbGRPFREQChange();
    void spnChaseChange();
    void btnSendChaseClick();
    void cmbLEDOUTChange(int group);
    void edtSUBADRChange(widgets::HexEdit* edit);
    void btnReadAllClick();
    void UpdateControls(std::span<const uint8_t> data);
    void btnWriteAllClick();
    void btnSoftwareResetClick();
    void mnuExportClick();
    // The register image from the controls alone (the export's).
    std::vector<uint8_t> GetRegisterData(bool& ok);

  private:
    void build();
    void buildMode();
    void buildChannels();
    void buildGroup(QWidget* page);
    void buildLedOut(QWidget* page);
    QGroupBox* buildSubaddresses();
    void buildMenu();
    led::LedChannel makeChannel(QWidget* page, int channel);

    // The slave address of the next transfer; false after a conversion error
    // was shown.
    bool slaveAddress(uint8_t& address);
    // One register through the main window, which shows the status; it
    // counts for the command under way (Read All).
    std::optional<uint8_t> writeByte(uint8_t reg, uint8_t value);
    // After an Auto Write: a failure turns Auto Write off where the control's
    // rule (or the panel's) says so.
    void autoWriteFailed(std::optional<uint8_t> status, bool turnsOff);
    void store(uint8_t reg, uint8_t value);
    uint8_t composedMode1() const;
    uint8_t composedMode2Export() const;
    uint8_t ledOut(int group) const;
    void showMode1(uint8_t mode1, bool fromRead);
    void showMode2(uint8_t mode2, bool fromRead);
    void setModeCaption(widgets::HtmlCheckBox* box, bool fromRead);
    void showPowerOn();
    bool eventFilter(QObject* watched, QEvent* event) override;

    const LedDriverDef def_;
    QLabel* outneLabel_ = nullptr;
    widgets::Binding readAllBinding_;
    widgets::Binding writeAllBinding_;
    widgets::Binding resetBinding_;
    widgets::Binding chaseBinding_;
};
