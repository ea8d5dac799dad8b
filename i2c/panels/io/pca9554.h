#pragma once
// The panel of the 8-bit expanders with four registers whose address comes
// from a list (PCA9534, PCA9538, PCA9554, PCA9554A).

#include "register_panel.h"

#include <array>
#include <cstdint>

class QComboBox;
class QLineEdit;

extern uint8_t PCA9554Address;
extern std::array<uint8_t, 2> PCA9554ReceiveBuffer;

class TfrmPCA9554 : public TRegisterPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9554(QWidget* parent = nullptr);

    QComboBox* cmbAddress = nullptr;
    widgets::HexEdit* edtRead = nullptr;
    widgets::HexEdit* edtOutput = nullptr;
    widgets::HexEdit* edtPolarity = nullptr;
    widgets::HexEdit* edtConfig = nullptr;
    QCheckBox* chbAuto = nullptr;

    // Reads one register into PCA9554ReceiveBuffer; shows nothing.
    void ReadByte(uint8_t Register);

  public slots:
    void btnReg0ReadClick() { readClick(row(0)); }
    void btnReg1ReadClick() { readClick(row(1)); }
    void btnReg2ReadClick() { readClick(row(2)); }
    void btnReg3ReadClick() { readClick(row(3)); }
    void btnReg1WriteClick() { writeClick(row(1)); }
    void btnReg2WriteClick() { writeClick(row(2)); }
    void btnReg3WriteClick() { writeClick(row(3)); }
    void btnReadAllClick() { readAllClick(); }
    void btnWriteAllClick() { writeAllClick(); }
    void cmbAddressChange();

  protected:
    void readClick(RegisterRow& row) override;
    void writeClick(RegisterRow& row) override;
    void readAllClick() override;
    void writeAllClick() override;

  private:
    // The input row shows the byte read and keeps it in its edit's Tag.
    void Reg0Update(uint8_t value);
};

extern TfrmPCA9554* frmPCA9554;
