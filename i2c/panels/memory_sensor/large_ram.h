#pragma once
// RAM / FRAM chips of 4 KB to 64 KB with two sub-address bytes: 256-byte block
// writes without waiting.

#include "i2c/panels/memory_sensor/memory_chip_panel.h"

class TfrmLargeRAM : public TMemoryChipPanel {
    Q_OBJECT
  public:
    // A new panel, set up and shown in the main window.
    explicit TfrmLargeRAM(const MemoryPanelSetup& setup);
    ~TfrmLargeRAM() override;

    static const MemoryChipKind& Kind();
};

// The panel created last; empty once any panel of the class goes.
extern TfrmLargeRAM* frmLargeRAM;
