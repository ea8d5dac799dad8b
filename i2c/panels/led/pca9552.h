#pragma once
// The PCA9552 panel: a 16-LED blinker with two input registers.

#include "i2c/panels/led/led_blinker_panel.h"

class TfrmPCA9552 : public TLedBlinkerPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9552(QWidget* parent = nullptr);
};
extern TfrmPCA9552* frmPCA9552;
