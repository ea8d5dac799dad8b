#pragma once
// The panel of the 8-bit expanders PCA9556 and PCA9557: transfers through the
// main window's I2C primitives, which show their own status.

#include "i2c/panels/io/expander_panel.h"

#include <cstdint>

extern uint8_t PCA9556Address;
extern int32_t PCA9556ReadFailed;

class TfrmPCA9556 : public TExpanderPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9556(QWidget* parent = nullptr);

  public slots:
    void edtReadChange();

  protected:
    Read readRegister(uint8_t reg) override;
    void readAllClick() override;
};

extern TfrmPCA9556* frmPCA9556;
