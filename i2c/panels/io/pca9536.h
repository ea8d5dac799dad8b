#pragma once
// The panel of the 4-bit expanders (PCA9536, PCA9537): no address list, the
// address is the caption of lblAddress, read at every transfer.

#include "i2c/panels/io/expander_panel.h"

#include <array>
#include <cstdint>

extern std::array<uint8_t, 2> PCA9536ReceiveBuffer;

class TfrmPCA9536 : public TExpanderPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9536(QWidget* parent = nullptr);

    // Reads one register into PCA9536ReceiveBuffer, shows and returns the
    // status; a frame not sent gives 255, not shown here.
    uint8_t ReadPCA9536Register(uint8_t RegisterNumber);
};

extern TfrmPCA9536* frmPCA9536;
