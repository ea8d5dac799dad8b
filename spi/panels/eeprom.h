#pragma once
// The panel of SPI EEPROMs with two address bytes (1 to 64 KB): block reads of
// 256 bytes, page writes with the write time after each, byte transfers and
// Verify against the grid.

#include "spi/panels/spi_memory_panel.h"

#include <QPointer>

namespace serevo {

class TfrmEEPROM : public TSpiMemoryPanel {
    Q_OBJECT
  public:
    explicit TfrmEEPROM(const SpiPanelSetup& setup);

  public slots:
    void btnReadClick() override;
    void btnWriteClick() override;
    void btnReadOneClick() override;
    void btnWriteOneClick() override;
    void btnVerifyClick() override;

  private:
    uint8_t Verify(uint8_t op);
};

// The panel created last.
extern QPointer<TfrmEEPROM> frmEEPROM;

} // namespace serevo
