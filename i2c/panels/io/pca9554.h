#pragma once
// The panel of the 8-bit expanders with four registers whose address comes
// from a list (PCA9534, PCA9538, PCA9554, PCA9554A).

#include "i2c/panels/io/expander_panel.h"

#include <array>
#include <cstdint>

extern uint8_t PCA9554Address;
extern std::array<uint8_t, 2> PCA9554ReceiveBuffer;

class TfrmPCA9554 : public TExpanderPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9554(QWidget* parent = nullptr);

    // Reads one register into PCA9554ReceiveBuffer; shows nothing.
    void ReadByte(uint8_t Register);
};

extern TfrmPCA9554* frmPCA9554;
