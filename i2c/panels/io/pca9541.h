#pragma once
// The panel of the PCA9541 2-to-1 master selector: its three registers, each
// a hex display with a lamp per named bit. A failed write turns Auto Write off.

#include "i2c/core/panel_base.h"
#include "platform/widgets/binding.h"

#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

extern std::array<uint8_t, 2> PCA9541ReceiveBuffer;

class TfrmPCA9541 : public TPanelForm {
    Q_OBJECT
  public:
    explicit TfrmPCA9541(QWidget* parent = nullptr);

    struct Register {
        QLabel* display = nullptr;
        std::vector<QCheckBox*> lamps; // Tag property: the bit's mask
        std::vector<widgets::Binding> changes;
        QPushButton* read = nullptr;
        QPushButton* write = nullptr;
    };
    std::array<Register, 3> regs;
    QComboBox* cmbAddress = nullptr;
    QCheckBox* chbAutoWrite = nullptr;

    // Both show the status; a failed write turns Auto Write off.
    void WriteByte(uint8_t subaddress, uint8_t databyte);
    uint8_t ReadByte(uint8_t subaddress);
    void lampChange(int reg, QCheckBox* lamp);
    void readClick(int reg);
    void writeClick(int reg);

  private:
    uint8_t address() const;
};

extern TfrmPCA9541* frmPCA9541;
