#pragma once
// EEPROMs of 4 KB to 64 KB with two sub-address bytes: page writes with the
// write-time wait, and the split mode of the 64 KB part built from two 32 KB halves.

#include "i2c/panels/memory_sensor/memory_chip_panel.h"

class TfrmEEPROM : public TMemoryChipPanel {
    Q_OBJECT
  public:
    // A new panel, set up and shown in the main window.
    explicit TfrmEEPROM(const MemoryPanelSetup& setup);
    ~TfrmEEPROM() override;

    static const MemoryChipKind& Kind();
};

// The panel created last; empty once any panel of the class goes.
extern TfrmEEPROM* frmEEPROM;
