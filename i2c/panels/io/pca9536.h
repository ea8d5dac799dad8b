#pragma once
// The panel of the 4-bit expanders (PCA9536, PCA9537): no address list, the
// address is the caption of lblAddress, read at every transfer.

#include "register_panel.h"

#include <array>
#include <cstdint>

class QLabel;

extern std::array<uint8_t, 2> PCA9536ReceiveBuffer;

class TfrmPCA9536 : public TRegisterPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9536(QWidget* parent = nullptr);

    QLabel* lblAddress = nullptr;
    widgets::HexEdit* edtRead = nullptr;
    widgets::HexEdit* edtOutput = nullptr;
    widgets::HexEdit* edtPolarity = nullptr;
    widgets::HexEdit* edtConfig = nullptr;
    QCheckBox* chbAuto = nullptr;

    // Reads one register into PCA9536ReceiveBuffer, shows and returns the
    // status; a frame not sent gives 255, not shown here.
    uint8_t ReadPCA9536Register(uint8_t RegisterNumber);

  public slots:
    void btnReg0ReadClick() { readClick(row(0)); }
    void btnReg1ReadClick() { readClick(row(1)); }
    void btnReg2ReadClick() { readClick(row(2)); }
    void btnReg3ReadClick() { readClick(row(3)); }
    void btnReg1WriteClick() { writeClick(row(1)); }
    void btnReg2WriteClick() { writeClick(row(2)); }
    void btnReg3WriteClick() { writeClick(row(3)); }
    void btnReadAllClick() { readAllClick(); }
    void btnWriteAllClick() { writeAllClick(); }

  protected:
    void readClick(RegisterRow& row) override;
    void writeClick(RegisterRow& row) override;
    void readAllClick() override;
    void writeAllClick() override;

  private:
    uint8_t address() const;
    void Reg0Update(uint8_t value);
};

extern TfrmPCA9536* frmPCA9536;
