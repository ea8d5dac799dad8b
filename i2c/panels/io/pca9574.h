#pragma once
// The panel of the PCA9574 8-bit expander: eight registers as a list of
// groups, Read All and Write All in one transfer each with the chip's
// auto-increment flag, and the general-call software reset.

#include "i2c/panels/io/register_list_panel.h"

#include <array>
#include <cstdint>

extern std::array<uint8_t, 9> PCA9574ReceiveBuffer;

class TfrmPCA9574 : public TRegisterListPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9574(QWidget* parent = nullptr);

    QPushButton* btnSoftwareReset = nullptr;

    // Count registers from RegisterNumber on (the flag set for two or more);
    // shows nothing. The status.
    uint8_t ReadPCA9574Register(uint8_t RegisterNumber, uint8_t Count);
    // Shows the status.
    void WritePCA9574Register(uint8_t RegisterNumber, uint8_t DataByte);
    void btnSoftwareResetClick();

  protected:
    void btnRegReadClick(ListGroup& g) override;
    void btnRegWriteClick(ListGroup& g) override;
    void chbRegisterClick(ListGroup& g) override;
    void edtRegChange(ListGroup& g, int port) override;
    void btnReadAllClick() override;
    void btnWriteAllClick() override;
};

extern TfrmPCA9574* frmPCA9574;
