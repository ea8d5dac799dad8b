#pragma once
// The PCA9533 panel: a 4-LED dimmer whose modes show as label columns.

#include "i2c/panels/led/led_blinker_panel.h"

class TfrmPCA9533 : public TLedBlinkerPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9533(QWidget* parent = nullptr);
};
extern TfrmPCA9533* frmPCA9533;
