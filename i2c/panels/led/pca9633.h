#pragma once
// The panel of the 4-channel PWM LED drivers PCA9632 and PCA9633.
#include "i2c/panels/led/led_driver_panel.h"

#include <array>
#include <cstdint>

// The chip's write address, set by the Device menu and by leaving the address
// edit; MODE1 and MODE2 as the panel last set or read them. Outlive the form.
extern uint8_t PCA9633Address;
extern uint8_t PCA9633Mode1;
extern uint8_t PCA9633Mode2;

class TfrmPCA9633 : public TLedDriverPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9633(QWidget* parent = nullptr);
};
extern TfrmPCA9633* frmPCA9633;
