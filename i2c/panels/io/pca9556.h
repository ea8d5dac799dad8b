#pragma once
// The panel of the 8-bit expanders PCA9556 and PCA9557: transfers through the
// main window's I2C primitives, which show their own status.

#include "register_panel.h"

#include <cstdint>

class QComboBox;

extern uint8_t PCA9556Address;
extern int32_t PCA9556ReadFailed;

class TfrmPCA9556 : public TRegisterPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9556(QWidget* parent = nullptr);

    QComboBox* cmbAddress = nullptr;
    widgets::HexEdit* edtRead = nullptr;
    widgets::HexEdit* edtOutput = nullptr;
    widgets::HexEdit* edtPolarity = nullptr;
    widgets::HexEdit* edtConfig = nullptr;
    QCheckBox* chbAuto = nullptr;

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
    void edtReadChange();

  protected:
    void readClick(RegisterRow& row) override;
    void writeClick(RegisterRow& row) override;
    void readAllClick() override;
    void writeAllClick() override;

  private:
    void FormCreate();
};

extern TfrmPCA9556* frmPCA9556;
