#pragma once
// The SE98(A) Temperature Sensor panel.

#include "i2c/panels/memory_sensor/se98_panel.h"

extern Se98Unit SE98Unit; // shared by every panel of the unit, outlives them
extern uint8_t& SE98Address;
extern std::array<uint8_t, 3>& SE98ReceiveBuffer;

class TfrmSE98 : public TSe98Panel {
    Q_OBJECT
  public:
    explicit TfrmSE98(QWidget* parent = nullptr);
};
extern TfrmSE98* frmSE98;
