#pragma once
// The frame the constant-current LED driver panels share (16 and 24
// channels): the MODE1 and MODE2 boxes with the one-shot CLRERR, per channel a
// PWM slider and an IREF spin edit, the LED output lists, the group, OFFSET,
// PWMALL and IREFALL controls, the sub-address edits, the LED error flags,
// Auto Write, and Read All / Write All as two block transfers. Each panel
// keeps its own register image and slave address, so panels open side by
// side never change each other's state. A chip panel hands it a table of its
// names and of the rules in which the two panels differ.

#include "i2c/core/panel_base.h"
#include "i2c/panels/led/current_driver_logic.h"
#include "i2c/panels/led/led_panel_parts.h"
#include "platform/widgets/binding.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTableWidget;
class QTabWidget;

namespace widgets {
class HexEdit;
class HexSpinBox;
class HtmlCheckBox;
} // namespace widgets

// What a page of pagRegisters holds.
enum class CurrentPage { Pwm, LedOut, Gain, Gradation, ErrorFlags, Other };
struct CurrentPageDef {
    CurrentPage kind;
    const char* title;
};

struct CurrentDriverDef {
    const char* caption = "";
    cc::CurrentMap map;
    cc::ImageDefaults defaults;
    QStringList (*addresses)() = nullptr;
    std::span<const CurrentPageDef> pages = {};
    // The IREF registers travel in the first block (else in the second).
    bool irefInFirstBlock = true;
    // MODE1 and MODE2 composed from the boxes (else each click sets its bit
    // in the image byte), and MODE2's fixed low bits when composed.
    bool composedModes = false;
    uint8_t mode2Fixed = 0x05;
    // The MODE2 box of EXP_EN (bit 2).
    bool expEn = false;
    // Every failed Auto Write turns Auto Write off (CLRERR excepted); else
    // only those of the sliders and spin edits.
    bool everyFailureTurnsOff = false;
    // Auto Write is held off while a read block is applied.
    bool quietApply = false;
    // The channel duty reads "100 %" at 255.
    bool fullAt255 = false;
    int offsetMax = 15;
    // The reply buffer of the panel's reads (unit state).
    std::span<uint8_t> buffer = {};
    const char* exportHeader = nullptr; // null: no export
    bool hiddenReset = false;           // a hidden Reset button that does nothing
    int errorLists = 1;                 // lstLEDerrors, or lstLEDerrors0 / 1
    const char* mode1Title = "Mode 1 = 0x89";
    const char* mode2Title = "Mode 2 = 0x01";
    const char* writeAllHint = "";
    const char* readAllHint = "";
    // Names of the PWMALL slider and its hex and duty texts.
    const char* pwmAllNames[3] = {"trbPWM_All", "lblPWM", "lblPWM_All"};
    // Captions in which the panels differ.
    const char* sleepStart = "Normal mode";
    const char* sleepClick[2] = {"Low power mode. Oscillator off.", "Normal mode"};
    const char* sleepRead[2] = {"<FONT color=\"#FF0000\">Low power mode (oscillator off)</FONT>",
                                "<FONT color=\"#008000\">Normal mode</FONT>"};
    const char* ochClickOff = "Outputs change on STOP";
    const char* errorRead[2] = {"Open/short detected", "No error"};
    // MODE1 bits 7:5 values 6 and 7; null: the family's texts.
    const char* autoIncrement6 = nullptr;
    const char* autoIncrement7 = nullptr;
};

// A channel's column and its output-gain spin edit.
struct CurrentChannel : led::LedChannel {
    widgets::HexSpinBox* iref = nullptr;
};

class TCurrentDriverPanel : public TPanelForm {
    Q_OBJECT
  public:
    TCurrentDriverPanel(const CurrentDriverDef& def, QWidget* parent);
    ~TCurrentDriverPanel() override;

    const CurrentDriverDef& def() const { return def_; }
    // The panel's register image and slave address.
    const std::vector<uint8_t>& registers() const { return image_; }
    uint8_t address() const { return address_; }

    QComboBox* cmbAddress = nullptr;
    QCheckBox* chbAutoWrite = nullptr;
    QPushButton* btnReadAll = nullptr;
    QPushButton* btnWriteAll = nullptr;
    QPushButton* btnReset = nullptr;
    QGroupBox* grbMode1 = nullptr;
    QGroupBox* grbMode2 = nullptr;
    QLabel* lblAutoIncrement = nullptr;
    widgets::HtmlCheckBox* chbSleep = nullptr;
    widgets::HtmlCheckBox* chbSUB1 = nullptr;
    widgets::HtmlCheckBox* chbSUB2 = nullptr;
    widgets::HtmlCheckBox* chbSUB3 = nullptr;
    widgets::HtmlCheckBox* chbAllCall = nullptr;
    widgets::HtmlCheckBox* chbOverTemp = nullptr;
    widgets::HtmlCheckBox* chbError = nullptr;
    widgets::HtmlCheckBox* chbGroupControl = nullptr;
    widgets::HtmlCheckBox* chbOCH = nullptr;
    widgets::HtmlCheckBox* chbEXP_EN = nullptr;
    QPushButton* btnCLRERR = nullptr;
    QPushButton* btnReadMode2 = nullptr;
    QTabWidget* pagRegisters = nullptr;
    QSlider* trbGRPPWM = nullptr;
    QSlider* trbGRPFREQ = nullptr;
    QLabel* lblGRPPWM = nullptr;
    QLabel* lblGRPFREQ = nullptr;
    QLabel* edtGRPPWM = nullptr;
    QLabel* edtGRPFREQ = nullptr;
    QSpinBox* spnOffset = nullptr;
    QLabel* lblOffset = nullptr;
    QSlider* trbPWMAll = nullptr;
    QLabel* lblPWMAllHex = nullptr;
    QLabel* lblPWMAllDuty = nullptr;
    widgets::HexSpinBox* spnIREFALL = nullptr;
    QPushButton* btnErrorFlags = nullptr;
    std::vector<QTableWidget*> errorLists; // lstLEDerrors...
    std::vector<CurrentChannel> channels;  // the panel's own, by channel
    std::vector<QComboBox*> ledCombos;     // cmbLED0...
    // edtSUBADR1-3, edtAllCall; each Tag is its register.
    std::vector<widgets::HexEdit*> subaddressEdits;

    // Handlers, named as the panels' own.
    void cmbAddressChange();
    void chbAutoWriteClick();
    void ResetAutoWrite();
    void modeBoxClick(widgets::HtmlCheckBox* box);
    void btnCLRERRClick();
    void btnReadMode2Click();
    void btnErrorFlagsClick();
    void trbDCChange(int channel);
    void spnIREFChange(int channel);
    void trbGRPPWMChange();
    void trbGRPFREQChange();
    void spnOffsetChange();
    void trbPWM_AllChange();
    void spnIREFALLChange();
    void cmbLEDOUTChange(int group);
    void edtSUBADRChange(widgets::HexEdit* edit);
    void btnReadAllClick();
    void btnWriteAllClick();
    void UpdateControls1(std::span<const uint8_t> data);
    void UpdateControls2(std::span<const uint8_t> data);
    void mnuExportClick();
    // The export record from the controls alone.
    std::vector<uint8_t> GetRegisterData(bool& ok);

  protected:
    // Stores a register's new value in the image and, with Auto Write on,
    // writes it; a failure turns Auto Write off when `turnsOff` (or the
    // panel's rule) says so.
    void change(uint8_t reg, uint8_t value, bool turnsOff);
    std::vector<uint8_t>& image() { return image_; }
    // The page a chip fills itself (gradation), and what it shows of the
    // second read block.
    virtual QWidget* buildOwnPage(QWidget* parent);
    virtual void showSecondBlock();
    // The end of every chip panel's constructor: the controls, key filter,
    // MDI child.
    void finish();

  private:
    void build();
    QWidget* buildMode();
    QWidget* buildSubaddresses();
    void buildPages();
    QWidget* pwmPage(int first);
    QWidget* ledOutPage();
    QWidget* gainPage();
    QWidget* errorPage(QWidget* parent);
    QWidget* otherPage();

    // One register through the main window; the status counts for the
    // command under way (Read All, Read Error Flags).
    uint8_t writeByte(uint8_t reg, uint8_t value);
    uint8_t mode2Bit(const widgets::HtmlCheckBox* box) const;
    void showModeCaption(widgets::HtmlCheckBox* box, bool fromRead);
    void showMode1(uint8_t value);
    void showMode2(uint8_t value);
    uint8_t composedMode1() const;
    uint8_t composedMode2() const;
    uint8_t ledOut(int group) const;
    QString autoIncrementText(uint8_t mode1) const;
    QTableWidget* errorList(int led, int& row) const;
    void readBlocks();
    void readErrorFlags();
    // One block of the image to the chip: the frame and a status reply.
    uint8_t writeBlock(uint8_t first, int count);

    const CurrentDriverDef def_;
    std::vector<uint8_t> image_;
    uint8_t address_ = 0;
    widgets::Binding readAllBinding_;
    widgets::Binding writeAllBinding_;
    widgets::Binding readMode2Binding_;
    widgets::Binding errorFlagsBinding_;
};
