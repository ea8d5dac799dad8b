#pragma once
// The SE97B Temperature Sensor panel.

#include "i2c/panels/memory_sensor/se98_panel.h"

extern Se98Unit SE97Unit; // shared by every panel of the unit, outlives them
extern uint8_t& SE97Address;
extern std::array<uint8_t, 3>& SE97ReceiveBuffer;

class TfrmSE97 : public TSe98Panel {
    Q_OBJECT
  public:
    explicit TfrmSE97(QWidget* parent = nullptr);
};
extern TfrmSE97* frmSE97;
