#pragma once
// The LM75A / LM75B panel: the LM75 sensor panel without polling, idle time or typed limits.

#include "i2c/panels/memory_sensor/lm75_panel.h"

extern Lm75Unit LM75AUnit; // outlives the form
extern uint8_t& LM75AAddress;
extern std::array<uint8_t, 3>& LM75AReceiveBuffer;

class TfrmLM75A : public TLm75Panel {
    Q_OBJECT
  public:
    explicit TfrmLM75A(QWidget* parent = nullptr);
};
extern TfrmLM75A* frmLM75A;
