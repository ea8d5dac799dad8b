#pragma once
// The panel of SPI EEPROMs with three address bytes (128 KB to 1 MB): a hex
// grid only, block reads with a progress bar, page writes with the write time
// after each, byte transfers, Verify and bulk erase; files as .bin or .csv.

#include "spi/panels/spi_memory_panel.h"

#include <QPointer>

namespace serevo {

class Tfrm3saEEPROM : public TSpiMemoryPanel {
    Q_OBJECT
  public:
    explicit Tfrm3saEEPROM(const SpiPanelSetup& setup);

  public slots:
    void btnReadClick() override;
    void btnWriteClick() override;
    void btnReadOneClick() override;
    void btnWriteOneClick() override;
    void btnVerifyClick() override;

  private:
    uint8_t Verify(uint8_t op);
};

extern QPointer<Tfrm3saEEPROM> frm3saEEPROM;

} // namespace serevo
