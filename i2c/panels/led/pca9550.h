#pragma once
// The PCA9550 panel: a 2-LED blinker.

#include "i2c/panels/led/led_blinker_panel.h"

class TfrmPCA9550 : public TLedBlinkerPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9550(QWidget* parent = nullptr);
};
extern TfrmPCA9550* frmPCA9550;
