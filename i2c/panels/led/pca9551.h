#pragma once
// The PCA9551 panel: an 8-LED blinker; its address and selector copies last for the program run.

#include "i2c/panels/led/led_blinker_panel.h"

#include <array>
#include <cstdint>

extern uint8_t PCA9551Address;
extern std::array<uint8_t, 2> PCA9551LS;

class TfrmPCA9551 : public TLedBlinkerPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9551(QWidget* parent = nullptr);
};
extern TfrmPCA9551* frmPCA9551;
