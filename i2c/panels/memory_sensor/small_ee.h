#pragma once
// EEPROMs of 16 bytes to 2 KB with one sub-address byte; above 256 bytes each
// block answers at its own slave address. Page writes with the write-time wait.

#include "i2c/panels/memory_sensor/memory_chip_panel.h"

class TfrmSmallEE : public TMemoryChipPanel {
    Q_OBJECT
  public:
    // A new panel, set up and shown in the main window.
    explicit TfrmSmallEE(const MemoryPanelSetup& setup);
    ~TfrmSmallEE() override;

    static const MemoryChipKind& Kind();
};

// The panel created last; empty once any panel of the class goes.
extern TfrmSmallEE* frmSmallEE;
