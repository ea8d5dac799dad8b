#pragma once
// The panel of the I2C multiplexers (PCA9540B, PCA9542A, PCA9544A, PCA9547):
// one group per chip with its control byte, a channel list of which at most
// one item is on and, where the chip has them, interrupt lamps.

#include "i2c/core/panel_base.h"
#include "i2c/panels/io/chip_group.h"

#include <array>
#include <cstdint>

class QButtonGroup;

extern uint8_t PCA9542Address, PCA9544Address, PCA9547Address;

class TfrmPCA954x : public TPanelForm {
    Q_OBJECT
  public:
    explicit TfrmPCA954x(QWidget* parent = nullptr);

    // One per chip, in the order PCA9540B, PCA9542A, PCA9544A, PCA9547.
    struct Chip {
        chipui::ChipGroup ui;
        QGroupBox* channelBox = nullptr;  // the radio group
        QButtonGroup* channels = nullptr; // ids: item index, 0 "No channel"
    };
    std::array<Chip, 4> chips;

    // The selected item of a chip's channel list; -1: none.
    int selectedChannelItem(int tag) const;

    // Shows the status.
    void WriteByte(uint8_t Address, uint8_t Control);
    void btnPCA954xReadClick(int tag);
    void btnWriteClick(int tag);
    void rdgChannelSelectClick(int tag, int item);
};

extern TfrmPCA954x* frmPCA954x;
