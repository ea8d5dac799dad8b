#pragma once
// The panel of the SAA1064 four-digit LED display driver: the control register
// (dynamic mode, digit pairs, segment test, segment current) and the four
// digit registers, one box per segment; Auto Write of the register a change
// touched, Write All of the five registers in one block, Read Status, and
// the settings kept in a small data file (File menu: Open, Save As..).

#include "i2c/core/panel_base.h"
#include "platform/widgets/binding.h"

#include <array>
#include <cstdint>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLCDNumber;
class QPushButton;
class QSlider;

namespace ui {
class PanelMenus;
}
namespace widgets {
class Lamp;
}

// Unit state: the slave address (bit 0 clear) and the register the last
// control change touched (0 control, 1 to 4 a digit), which Auto Write writes.
extern uint8_t SAA1064Address;
extern uint8_t SAA1064Subaddress;

class TfrmSAA1064 : public TPanelForm {
    Q_OBJECT
  public:
    explicit TfrmSAA1064(QWidget* parent = nullptr);
    ~TfrmSAA1064() override;

    std::array<QGroupBox*, 4> grbDigit{}; // digit 1 to 4
    std::array<QLabel*, 4> edtDigit{};
    std::array<std::array<QCheckBox*, 8>, 4> chbDigit{}; // by digit, then bit
    QGroupBox* grbControl = nullptr;
    QLabel* edtControl = nullptr;
    std::array<QCheckBox*, 4> chbControl{};
    QSlider* trbBright = nullptr;
    QLCDNumber* ledCurrent = nullptr;
    QLabel* lblCurrent = nullptr;
    QGroupBox* grbWrite = nullptr;
    QPushButton* btnWrite = nullptr;
    QPushButton* btnRead = nullptr;
    widgets::Lamp* ledStatus = nullptr;
    QGroupBox* grbAuto = nullptr;
    QCheckBox* chbEnabled = nullptr;
    QGroupBox* grbAddress = nullptr;
    QComboBox* cmbAddress = nullptr;
    ui::PanelMenus* mnuFile = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuClose = nullptr;
    QAction* mnuCloseAll = nullptr;
    QAction* mnuExit = nullptr;

    // Register 0 (control) or 1 to 4 (digits) as the panel holds it.
    uint8_t registerValue(int reg) const { return registers_[static_cast<size_t>(reg)]; }

    void chbControlClick(QCheckBox* sender);
    // chbDigit1Click to chbDigit4Click: digit 1 to 4.
    void chbDigitClick(int digit, QCheckBox* sender);
    void trbBrightChange();
    void SAAI2CDigit();
    void chbEnabledClick();
    void cmbAddressChange();
    void btnWriteClick();
    void btnReadClick();
    void mnuOpenExecute();
    void mnuSaveAsClick();

  protected:
    void FormActivate() override;

  private:
    void buildMenu();
    QGroupBox* buildDigit(int digit);
    QGroupBox* buildControl();
    QWidget* buildSide();
    void showRegister(int reg);
    void showCurrent(int code);
    // Every control in line with the registers, no handler run, nothing written.
    void showAll();
    void autoWriteOff();

    std::array<uint8_t, 5> registers_{}; // control, digits 1 to 4
    widgets::Binding brightBinding_;
    widgets::Binding writeBinding_;
    widgets::Binding readBinding_;
};
extern TfrmSAA1064* frmSAA1064;
