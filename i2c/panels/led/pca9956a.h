#pragma once
// The panel of the PCA9956A 24-channel constant-current LED driver, with its
// register export. One panel at a time.

#include "i2c/panels/led/current_driver_panel.h"

#include <array>
#include <cstdint>

extern std::array<uint8_t, 65> PCA9956AReceiveBuffer;

class TfrmPCA9956A : public TCurrentDriverPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9956A(QWidget* parent = nullptr);
};
extern TfrmPCA9956A* frmPCA9956A;
