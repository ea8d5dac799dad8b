#pragma once
// The panel of the PCA9502's GPIO port: four registers at the sub-addresses
// 0x50, 0x58, 0x60 and 0x70, each a group of the register-list frame.

#include "i2c/panels/io/register_list_panel.h"

#include <array>
#include <cstdint>

extern std::array<uint8_t, 2> PCA9502ReceiveBuffer;

class TfrmPCA9502 : public TRegisterListPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9502(QWidget* parent = nullptr);

    // Through the main window's read, which shows the status. The status.
    uint8_t ReadPCA9574Register(uint8_t RegisterNumber);
    // Shows the status.
    void WritePCA9574Register(uint8_t RegisterNumber, uint8_t DataByte);

  protected:
    void btnRegReadClick(ListGroup& g) override;
    void btnRegWriteClick(ListGroup& g) override;
    void chbRegisterClick(ListGroup& g) override;
    void edtRegChange(ListGroup& g, int port) override;
    void btnReadAllClick() override;
    void btnWriteAllClick() override;
};

extern TfrmPCA9502* frmPCA9502;
