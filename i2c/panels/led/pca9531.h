#pragma once
// The PCA9531 panel: an 8-LED dimmer; its address and selector copies last for the program run.

#include "i2c/panels/led/led_blinker_panel.h"

#include <array>
#include <cstdint>

extern uint8_t PCA9531Address;
extern std::array<uint8_t, 2> PCA9531LS;

class TfrmPCA9531 : public TLedBlinkerPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9531(QWidget* parent = nullptr);
};
extern TfrmPCA9531* frmPCA9531;
