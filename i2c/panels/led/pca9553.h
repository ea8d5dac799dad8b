#pragma once
// The PCA9553 panel: a 4-LED blinker whose modes show as label columns.

#include "i2c/panels/led/led_blinker_panel.h"

class TfrmPCA9553 : public TLedBlinkerPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9553(QWidget* parent = nullptr);
};
extern TfrmPCA9553* frmPCA9553;
