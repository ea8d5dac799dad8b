#pragma once
// The panel of the PCA9955, a 16-channel constant-current LED driver: every
// control writes its own register at once while Auto Write is on (brightness,
// output gain, LED output states, group dimming or blinking, the output delay
// offset, the all-output values, the mode bits and the call addresses), and
// MODE2 can be read back for the over-temperature and fault-test state.

#include "i2c/core/panel_base.h"
#include "i2c/panels/led/led_panel_parts.h"
#include "platform/widgets/binding.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace widgets {
class HexEdit;
class HtmlCheckBox;
} // namespace widgets

// The unit's copy of registers 0x00-0x45: every control stores the value it
// writes, the mode boxes change single bits of MODE1 and MODE2.
extern std::array<uint8_t, 0x46> PCA9955Registers;

class TfrmPCA9955 : public TPanelForm {
    Q_OBJECT
  public:
    explicit TfrmPCA9955(QWidget* parent = nullptr);
    ~TfrmPCA9955() override;

    widgets::HexEdit* edtAddress = nullptr;
    QCheckBox* chbAutoWrite = nullptr;
    QGroupBox* grbMode1 = nullptr;
    QGroupBox* grbMode2 = nullptr;
    QLabel* lblAutoIncrement = nullptr;
    widgets::HtmlCheckBox* chbSleep = nullptr;
    widgets::HtmlCheckBox* chbSUB1 = nullptr;
    widgets::HtmlCheckBox* chbSUB2 = nullptr;
    widgets::HtmlCheckBox* chbSUB3 = nullptr;
    widgets::HtmlCheckBox* chbAllCall = nullptr;
    widgets::HtmlCheckBox* chbOverTemp = nullptr;
    widgets::HtmlCheckBox* chbGroupControl = nullptr;
    widgets::HtmlCheckBox* chbOCH = nullptr;
    widgets::HtmlCheckBox* chbFault = nullptr;
    QPushButton* btnReadMode2 = nullptr;
    // edtSUBADR1-3, edtAllCall; each Tag is its register.
    std::array<widgets::HexEdit*, 4> subaddressEdits{};
    QTabWidget* pagRegisters = nullptr;
    std::vector<led::LedChannel> channels; // PWM0-PWM15
    std::vector<QSpinBox*> irefSpins;      // spnIREF0-spnIREF15
    std::vector<QComboBox*> ledCombos;     // cmbLED0-cmbLED15
    QSlider* trbGRPPWM = nullptr;
    QSlider* trbGRPFREQ = nullptr;
    QSlider* trbPWM_All = nullptr;
    QLabel* lblGRPPWM = nullptr;
    QLabel* edtGRPPWM = nullptr;
    QLabel* lblGRPFREQ = nullptr;
    QLabel* edtGRPFREQ = nullptr;
    QLabel* lblPWM = nullptr;
    QLabel* lblPWM_All = nullptr;
    QSpinBox* spnOffset = nullptr;
    QLabel* lblOffset = nullptr;
    QSpinBox* spnIREFALL = nullptr;

    // Handlers, named as the panel's own.
    void trbDCChange(int channel);
    void spnIREFChange(QSpinBox* spin);
    void spnIREFALLChange();
    void spnOffsetChange();
    void trbGRPPWMChange();
    void trbGRPFREQChange();
    void trbPWM_AllChange();
    void cmbLEDOUTChange(int group);
    void modeBoxClick(widgets::HtmlCheckBox* box);
    void edtSUBADRChange(widgets::HexEdit* edit);
    void btnReadMode2Click();
    void edtAddressExit();
    void chbAutoWriteClick();

  private:
    void buildTop(QWidget* panel);
    void buildModes(QWidget* panel);
    void buildPages(QWidget* panel);
    void buildGain(QWidget* page);
    void buildLedOut(QWidget* page);
    void buildOther(QWidget* page);
    widgets::HtmlCheckBox* modeBox(QGroupBox* group, const char* name, bool clickable = true);

    // One register through the main window, which shows the status; nothing
    // (no status) when the address cannot be converted.
    std::optional<uint8_t> writeByte(uint8_t reg, uint8_t value);
    // Stores the value and, with Auto Write on, writes it; a failure turns
    // Auto Write off where the control's rule says so.
    void store(uint8_t reg, uint8_t value, bool failureTurnsOff);
    void ResetAutoWrite();
    // A slider's hex and percent texts, then its register stored and written.
    void dutySlider(const QSlider* slider, QLabel* hex, QLabel* duty, const char* suffix,
                    uint8_t reg);

    widgets::Binding readMode2Binding_;
};
extern TfrmPCA9955* frmPCA9955;
