#pragma once
// The panel of the 16-channel PWM LED drivers PCA9635 and PCA9622.
#include "i2c/panels/led/led_driver_panel.h"

#include <array>
#include <cstdint>

// The register image every control updates and Write All sends whole.
extern std::array<uint8_t, 28> PCA9635Registers;

class TfrmPCA9635 : public TLedDriverPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9635(QWidget* parent = nullptr);
};
extern TfrmPCA9635* frmPCA9635;
