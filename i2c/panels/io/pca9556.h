#pragma once
// The panel of the 8-bit expanders PCA9556 and PCA9557: transfers through the
// main window's I2C primitives, which show their own status.

#include "i2c/panels/io/expander_panel.h"

#include <cstdint>

class QComboBox;

extern uint8_t PCA9556Address;
extern int32_t PCA9556ReadFailed;

class TfrmPCA9556 : public TExpanderPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9556(QWidget* parent = nullptr);

    QComboBox* cmbAddress = nullptr;

  public slots:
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
