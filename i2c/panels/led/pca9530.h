#pragma once
// The PCA9530 panel: a 2-LED dimmer; its address and selector copy last for the program run.

#include "i2c/panels/led/led_blinker_panel.h"

#include <array>
#include <cstdint>

extern uint8_t PCA9530Address;
extern std::array<uint8_t, 1> PCA9530LS;

class TfrmPCA9530 : public TLedBlinkerPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9530(QWidget* parent = nullptr);
};
extern TfrmPCA9530* frmPCA9530;
