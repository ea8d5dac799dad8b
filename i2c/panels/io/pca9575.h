#pragma once
// The panel of the PCA9575 16-bit expander: sixteen registers in eight port
// pairs, one group of the register-list frame per pair, each pair read and
// written in one transfer.

#include "i2c/panels/io/register_list_panel.h"

#include <array>
#include <cstdint>

extern std::array<uint8_t, 17> PCA9575ReceiveBuffer;

class TfrmPCA9575 : public TRegisterListPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9575(QWidget* parent = nullptr);

    // Count + 1 registers from the register byte on, through the main
    // window's read, which shows the status. The status.
    uint8_t ReadPCA9575Register(uint8_t RegisterNumber, uint8_t Count);
    // The pair of group RegisterNumber; shows the status.
    void WritePCA9575Registers(uint8_t RegisterNumber, std::array<uint8_t, 2> DataByte);

  protected:
    void btnRegReadClick(ListGroup& g) override;
    void btnRegWriteClick(ListGroup& g) override;
    void chbRegisterClick(ListGroup& g) override;
    void edtRegChange(ListGroup& g, int port) override;
    void btnReadAllClick() override;
    void btnWriteAllClick() override;

  private:
    // The pair shown in the group (group 2: two bits of each port).
    void showPair(ListGroup& g, uint8_t port0, uint8_t port1);
};

extern TfrmPCA9575* frmPCA9575;
