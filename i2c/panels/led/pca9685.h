#pragma once
// The panel of the 16-channel LED driver with 12-bit PWM: 32 count columns
// (each LED's ON and OFF count with its full bit), ALL_LED_ON / ALL_LED_OFF,
// the PRE_SCALE frequency, MODE1 / MODE2, the sub-call and all-call
// addresses, Read All, Write All, the general-call reset and the register
// export.

#include "i2c/core/panel_base.h"
#include "platform/widgets/binding.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSlider;
class QTabWidget;
class QPushButton;

namespace widgets {
class HexEdit;
class HtmlCheckBox;
} // namespace widgets
namespace led {
struct ModeCaptions;
} // namespace led

// The register image, indexed by register number (0x00-0x45 and PRE_SCALE
// used), and the status of the last transfer: unit state, outliving the form.
extern std::array<uint8_t, 256> PCA9685Registers;
extern uint8_t PCA9685Status;

namespace pca9685 {

constexpr uint8_t kMode1 = 0x00;
constexpr uint8_t kMode2 = 0x01;
constexpr uint8_t kAutoIncrement = 0x20; // MODE1 AI
constexpr uint8_t kFirstLed = 0x06;
constexpr int kColumns = 32;
constexpr uint8_t kImageEnd = 0x46; // registers 0x00-0x45 are read and written as one block
constexpr uint8_t kAllLedOn = 0xFA;
constexpr uint8_t kAllLedOff = 0xFC;
constexpr uint8_t kPreScale = 0xFE;
constexpr uint16_t kFull = 0x1000;

// Register of column t's low byte: 6 + 2t.
constexpr uint8_t columnRegister(int column) {
    return static_cast<uint8_t>(kFirstLed + 2 * column);
}
// The count pair of a position and its full bit.
constexpr uint16_t countValue(int position, bool full) {
    return static_cast<uint16_t>((position & 0xFFF) | (full ? kFull : 0));
}
// hex4 of a pair: "1000".
QString countText(uint16_t value);
// (value and 0xFFF) x 100 / 4096, two decimals and "%": 4095 gives "99.98%".
QString percentText(uint16_t value, QChar separator = QLatin1Char('.'));
// "0x1E" for 30.
QString prescaleText(uint8_t prescale);
// 25 MHz / 4096 / (prescale + 1), rounded, and " Hz": 30 gives "197 Hz".
QString frequencyText(uint8_t prescale);
// The export file: the header line, registers 0x00-0x45, then 0xFA-0xFE.
QByteArray exportText(std::span<const uint8_t, 0x46> head, std::span<const uint8_t, 5> tail);

} // namespace pca9685

// One count column: an ON or OFF count of one LED.
struct CountColumn {
    QLabel* name = nullptr;
    QLabel* value = nullptr;
    QSlider* slider = nullptr;
    QLabel* percent = nullptr;
    QCheckBox* full = nullptr;
};

class TfrmPCA9685 : public TPanelForm {
    Q_OBJECT
  public:
    explicit TfrmPCA9685(QWidget* parent = nullptr);
    ~TfrmPCA9685() override;

    widgets::HexEdit* edtAddress = nullptr;
    QCheckBox* chbAutoWrite = nullptr;
    QPushButton* btnWriteAll = nullptr;
    QPushButton* btnReadAll = nullptr;
    QPushButton* AdvGlowButton2 = nullptr; // the reset
    QTabWidget* pagRegisters = nullptr;
    std::array<CountColumn, pca9685::kColumns> columns;

    QLabel* lblPrescale = nullptr;
    QSlider* trbPrescale = nullptr;
    QLabel* lblFrequency = nullptr;
    QLabel* lblAllOnValue = nullptr;
    QSlider* trbAllOn = nullptr;
    QLabel* lblAllOnPercent = nullptr;
    QCheckBox* chbAll_LED_On = nullptr;
    QLabel* lblAllOffValue = nullptr;
    QSlider* trbAllOff = nullptr;
    QLabel* lblAllOffPercent = nullptr;
    QCheckBox* chbAll_LED_Off = nullptr;

    QGroupBox* grbMode1 = nullptr;
    QGroupBox* grbMode2 = nullptr;
    widgets::HtmlCheckBox* chbRestart = nullptr;
    widgets::HtmlCheckBox* chbEXTCLK = nullptr;
    QCheckBox* chbAutoIncrement = nullptr;
    widgets::HtmlCheckBox* chbSleep = nullptr;
    widgets::HtmlCheckBox* chbSUB1 = nullptr;
    widgets::HtmlCheckBox* chbSUB2 = nullptr;
    widgets::HtmlCheckBox* chbSUB3 = nullptr;
    widgets::HtmlCheckBox* chbAllCall = nullptr;
    widgets::HtmlCheckBox* chbINVRT = nullptr;
    widgets::HtmlCheckBox* chbOCH = nullptr;
    widgets::HtmlCheckBox* chbOUTDRV = nullptr;
    QComboBox* cmbOUTNE = nullptr;
    // edtSUBADR1-3 and edtAllCall; each Tag is its register.
    std::array<widgets::HexEdit*, 4> subaddressEdits{};

    // Handlers, named as the panel's own.
    void trbDCChange(int column);
    void chbLEDClick(int column);
    void trbAllOnChange();
    void trbAllOffChange();
    void chbAll_LED_OnClick();
    void chbAll_LED_OffClick();
    void trbPrescaleChange();
    void modeBoxClick(widgets::HtmlCheckBox* box);
    void cmbOUTNEChange();
    void edtSUBADRChange(widgets::HexEdit* edit);
    void edtAddressExit();
    void chbAutoWriteClick();
    void btnReadAllClick();
    void btnWriteAllClick();
    void btnSoftwareResetClick();
    void mnuExportClick();
    // Loads the controls from registers 0x00-0x45 as read.
    void UpdateControls(std::span<const uint8_t> data);
    // The export values of 0x00-0x45 and of 0xFA-0xFE from the controls;
    // false after a conversion error was shown.
    bool GetRegisterData(std::array<uint8_t, 0x46>& ReadData1, std::array<uint8_t, 5>& ReadData2);

  private:
    void build();
    QWidget* buildControlPage();
    void buildColumns();
    void buildMode(QWidget* page);

    // The slave address as typed; false after a conversion error was shown.
    bool slaveAddress(uint8_t& address);
    // One register through the main window, which shows the status.
    std::optional<uint8_t> writeRegister(uint8_t reg, uint8_t value);
    // A block through the main window's I2CWriteArray from the register,
    // then its one status byte; the status is shown.
    std::optional<uint8_t> writeBlock(uint8_t reg, std::vector<uint8_t> values);
    std::optional<uint8_t> writeCount(uint8_t reg, uint16_t value);
    void showColumn(int column, uint16_t value);
    void showAllLed(QSlider* slider, QCheckBox* full, QLabel* value, QLabel* percent,
                    bool fromSlider);
    // The captions and bit of a MODE1 / MODE2 box.
    const led::ModeCaptions& captionsOf(const widgets::HtmlCheckBox* box) const;
    std::array<widgets::HtmlCheckBox*, 7> mode1Boxes() const {
        return {chbAllCall, chbSUB3, chbSUB2, chbSUB1, chbSleep, chbEXTCLK, chbRestart};
    }
    void setModeCaption(widgets::HtmlCheckBox* box, bool fromRead);
    void showMode1(uint8_t mode1);
    void showMode2(uint8_t mode2);
    void setAutoWrite(bool on);

    widgets::Binding readAllBinding_;
    widgets::Binding writeAllBinding_;
    widgets::Binding resetBinding_;
};
extern TfrmPCA9685* frmPCA9685;
