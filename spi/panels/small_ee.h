#pragma once
// The panel of small SPI EEPROMs with one address byte (16 to 512 bytes). The
// 512-byte part is two blocks of 256: its ninth address bit travels in bit 3
// of the read and write opcodes.

#include "spi/panels/spi_memory_panel.h"

#include <QPointer>

namespace serevo {

class TfrmSmallEE : public TSpiMemoryPanel {
    Q_OBJECT
  public:
    explicit TfrmSmallEE(const SpiPanelSetup& setup);

  public slots:
    void btnReadClick() override;
    void btnWriteClick() override;
    void btnReadOneClick() override;
    void btnWriteOneClick() override;
    void btnVerifyClick() override;

  protected:
    void FormActivate() override;

  private:
    uint8_t Verify(uint8_t op);
    // Bytes of one block: the whole chip up to 256.
    std::size_t blockSize() const;
};

extern QPointer<TfrmSmallEE> frmSmallEE;

} // namespace serevo
