#pragma once
// The panel of the 24-channel PWM LED driver PCA9626, with its CHASE register.
#include "i2c/panels/led/led_driver_panel.h"

#include <array>
#include <cstdint>

class TfrmPCA9626 : public TLedDriverPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9626(QWidget* parent = nullptr);
};
extern TfrmPCA9626* frmPCA9626;
