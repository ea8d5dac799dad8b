#pragma once
// The PCT2075 panel: temperature read once or polled, configuration, typed limits and idle time.

#include "i2c/panels/memory_sensor/lm75_panel.h"

extern Lm75Unit PCT2075Unit; // outlives the form
extern uint8_t& PCT2075Address;
extern std::array<uint8_t, 3>& PCT2075ReceiveBuffer;

class TfrmPCT2075 : public TLm75Panel {
    Q_OBJECT
  public:
    explicit TfrmPCT2075(QWidget* parent = nullptr);
};
extern TfrmPCT2075* frmPCT2075;
