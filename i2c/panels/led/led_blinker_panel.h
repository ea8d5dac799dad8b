#pragma once
// The frame the LED blinker and dimmer panels share: two blink generators,
// each a period (prescaler) and a duty (PWM) slider with their read-outs, a
// four-position switch per LED whose position is the LED's 2-bit selector
// field, hex displays of the registers, Auto Write, Write All, Read All and
// Read Input. A chip panel is a LedPanelDef handed to it.

#include "common/adapter/status.h"
#include "i2c/core/panel_base.h"
#include "i2c/panels/led/led_formulas.h"
#include "platform/widgets/binding.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

// Four labels per LED, one per mode, the selected one drawn in its own colour.
struct LedModeColumn {
    // Per LED, the label names by mode value (0-3).
    std::span<const std::array<const char*, 4>> names;
    std::array<const char*, 4> texts; // by mode value
    const char* normal = "black";
    const char* selected = "blue";
    const char* background = ""; // "": the form's
};

// The statuses a transfer whose frame did not go out whole gives.
struct LedNotSent {
    uint8_t writeByte = stNoHardwareConnected;
    uint8_t writeAll = stNoHardwareConnected;
    uint8_t readAll = stNoHardwareConnected;
    uint8_t readInput = stNoHardwareConnected;
};

struct LedPanelDef {
    const char* caption = "";
    int leds = 4;
    int registers = 6;               // the chip's register count; the pointer wraps after the last
    uint8_t psc0 = 1;                // PSC0; PWM0, PSC1, PWM1 and the selectors follow it
    std::span<const uint8_t> inputs; // the input registers
    std::span<const char* const> registerLabels; // per register
    const char* registerGroup = "Registers (hex)";
    int k = 152; // period constant
    led::Format period = {3, 0};
    std::array<led::Format, 2> frequency = {led::Format{3, 0}, led::Format{3, 0}};
    led::Format duty = {2, 0};
    bool dutyInverted = false;
    // Mode texts of lblLED0... by mode value; unused with a mode column.
    std::array<const char*, 4> modeTexts = {"OFF", "ON", "PWM0", "PWM1"};
    const LedModeColumn* modeColumn = nullptr;
    std::span<const uint8_t> addresses;
    int createIndex = 0; // item chosen, and its address taken, at creation; -1: show the unit's
    uint8_t* unitAddress = nullptr;         // program-run address; null: the panel's own
    std::span<uint8_t> unitSelectors = {};  // program-run selector copies; empty: the panel's own
    std::span<const uint8_t> selectorStart; // selector values of a new panel (or program run)
    int periodStart = 0;
    int dutyStart = 128;
    // Read-out texts at creation (period, frequency, duty of PWM0, then of
    // PWM1); null: computed from the sliders.
    std::array<const char*, 6> startTexts = {};
    const char* autoWrite = "btnAutoWrite";
    const char* autoWriteHint = "Enable/disable auto write feature";
    const char* addressHint = "I²C Address Selection";
    const char* ledGroupHint = "";
    // Hints of trbPeriod0, trbPeriod1, trbDC0 and trbDC1 ("": none).
    std::array<const char*, 4> sliderHints = {"Change the period (frequency) of PWM0",
                                              "Change the period (frequency) of PWM1",
                                              "Change the Duty Cyle of PWM0", ""};
    LedNotSent notSent = {};
    bool showBeforeAutoWriteOff =
        false; // a failed write shows its status before Auto Write goes off
    // Read Input: the sub-address written and the bytes read from there.
    uint8_t inputFrom = 0x00;
    uint8_t inputCount = 1;
    bool maximised = false; // the form opens maximised
};

class TLedBlinkerPanel : public TPanelForm {
    Q_OBJECT
  public:
    TLedBlinkerPanel(const LedPanelDef& def, QWidget* parent);
    ~TLedBlinkerPanel() override;

    std::array<QSlider*, 2> trbPeriod{};
    std::array<QSlider*, 2> trbDC{};
    std::array<QLabel*, 2> stcPeriod{};
    std::array<QLabel*, 2> stcFreq{};
    std::array<QLabel*, 2> stcDC{};
    std::vector<QLabel*> edtReg;  // by register
    std::vector<QSlider*> vswLED; // by LED
    std::vector<QLabel*> lblLED;  // by LED, without a mode column
    QComboBox* cmbAddress = nullptr;
    QCheckBox* autoWrite = nullptr;
    QPushButton* btnWriteAll = nullptr;
    QPushButton* btnReadInput = nullptr;
    QPushButton* btnReadAll = nullptr;

    uint8_t address() const { return *address_; }
    uint8_t selector(int index) const { return selectors_[static_cast<size_t>(index)]; }

    // One register; a failure turns Auto Write off.
    void WriteByte(uint8_t reg, uint8_t value);
    void trbPeriodChange(int generator);
    void trbDCChange(int generator);
    void vswLEDChange(int led);
    void btnWriteClick();
    void btnReadClick();
    void btnReadInputClick();
    void btnAutoWriteClick();
    void cmbAddressChange();

  protected:
    // Bindings, MDI child, shown: the end of every chip panel's constructor.
    void finish();

  private:
    int selectorCount() const { return (def_.leds + 3) / 4; }
    uint8_t selectorRegister(int index) const {
        return static_cast<uint8_t>(def_.psc0 + 4 + index);
    }
    void showRegister(uint8_t reg, uint8_t value);
    void showMode(int led, int mode);
    void showStatus(uint8_t status);
    void buildPwm(int generator, QWidget* group);
    QWidget* buildRegisters();
    QWidget* buildLeds();
    QWidget* buildBottom();

    const LedPanelDef def_;
    uint8_t ownAddress_ = 0;
    std::array<uint8_t, 4> ownSelectors_{};
    uint8_t* address_ = &ownAddress_;
    std::span<uint8_t> selectors_;
    std::vector<std::array<QLabel*, 4>> modeLabels_; // by LED, with a mode column
    widgets::Binding writeAllBinding_;
    widgets::Binding readAllBinding_;
    widgets::Binding readInputBinding_;
};
