#pragma once
// RAM / FRAM chips of 16 bytes to 2 KB with one sub-address byte: one write per
// block, without waiting.

#include "i2c/panels/memory_sensor/memory_chip_panel.h"

class TfrmSmallRAM : public TMemoryChipPanel {
    Q_OBJECT
  public:
    // A new panel, set up and shown in the main window.
    explicit TfrmSmallRAM(const MemoryPanelSetup& setup);
    ~TfrmSmallRAM() override;

    static const MemoryChipKind& Kind();
};

// The panel created last; empty once any panel of the class goes.
extern TfrmSmallRAM* frmSmallRAM;
