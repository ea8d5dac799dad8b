#pragma once
// The PCT2202 panel (its class and unit are spelled 2022): 16-bit configuration, 12- and 13-bit
// temperatures.

#include "i2c/panels/memory_sensor/lm75_panel.h"

extern Lm75Unit PCT2022Unit; // outlives the form
extern uint8_t& PCT2022Address;
extern std::array<uint8_t, 3>& PCT2022ReceiveBuffer;

class TfrmPCT2022 : public TLm75Panel {
    Q_OBJECT
  public:
    explicit TfrmPCT2022(QWidget* parent = nullptr);
};
extern TfrmPCT2022* frmPCT2022;
