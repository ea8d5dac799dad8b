#pragma once
// The panel of the I2C switches (PCA9543A, PCA9545A, PCA9546A,
// PCA9548A/PCA9549): one group per chip with its control byte, channel boxes
// and, where the chip has them, interrupt lamps.

#include "i2c/core/panel_base.h"
#include "i2c/panels/io/chip_group.h"

#include <array>
#include <cstdint>
#include <vector>

extern uint8_t PCA9543Address, PCA9545Address, PCA9546Address, PCA9548Address;
extern uint8_t PCA9543ControlByte, PCA9545ControlByte, PCA9546ControlByte, PCA9548ControlByte;

class TfrmPCA9543 : public TPanelForm {
    Q_OBJECT
  public:
    explicit TfrmPCA9543(QWidget* parent = nullptr);

    // One per chip, in the order PCA9543A, PCA9545A, PCA9546A, PCA9548A.
    struct Chip {
        chipui::ChipGroup ui;
        std::vector<QCheckBox*> channels;
    };
    std::array<Chip, 4> chips;

    // Shows the status.
    void WriteOneByte(uint8_t Address, uint8_t Control);
    void btnPCA954xReadClick(int tag);
    void btnPCA9543WriteClick(int tag);
    void channelClick(int tag, QCheckBox* box);
    void SetCheckBoxes(int DeviceType, uint8_t Control);
};

extern TfrmPCA9543* frmPCA9543;
