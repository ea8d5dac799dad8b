#pragma once
// The panel of the 8-channel PWM LED drivers PCA9634 and PCA9624.
#include "i2c/panels/led/led_driver_panel.h"

#include <array>
#include <cstdint>

// MODE1 and MODE2 as the panel last set or read them; outlive the form.
extern uint8_t PCA9634Mode1;
extern uint8_t PCA9634Mode2;

class TfrmPCA9634 : public TLedDriverPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9634(QWidget* parent = nullptr);
};
extern TfrmPCA9634* frmPCA9634;
