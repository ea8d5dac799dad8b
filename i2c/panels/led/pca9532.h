#pragma once
// The PCA9532 panel: a 16-LED dimmer with two input registers.

#include "i2c/panels/led/led_blinker_panel.h"

class TfrmPCA9532 : public TLedBlinkerPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9532(QWidget* parent = nullptr);
};
extern TfrmPCA9532* frmPCA9532;
