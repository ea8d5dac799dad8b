#pragma once
// The panel of the non-volatile register chips: the single-byte PCA8550 and
// PCA9559 (data bits and a latched bit), and the PCA9560 and PCA9561 with
// EEPROM bytes, their multiplexer input and the MUX_OUT source command.

#include "i2c/core/panel_base.h"
#include "platform/widgets/binding.h"

#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace widgets {
class HexEdit;
} // namespace widgets

extern uint8_t PCA8550Address, PCA9559Address, PCA9560Address, PCA9561Address;
extern uint8_t PCA8550Data, PCA9559Data;
extern std::array<uint8_t, 2> PCA8550ReceiveBuffer;

class TfrmPCA8550 : public TPanelForm {
    Q_OBJECT
  public:
    explicit TfrmPCA8550(QWidget* parent = nullptr);

    // A single-byte chip's group (0: PCA8550, 1: PCA9559).
    struct DataGroup {
        std::vector<QCheckBox*> bits; // bit 0 first; Tag property: the mask
        std::vector<widgets::Binding> clicks;
        QLabel* data = nullptr;
        QCheckBox* autoWrite = nullptr;
        QPushButton* read = nullptr;
        QPushButton* write = nullptr;
    };
    std::array<DataGroup, 2> dataGroups;

    QComboBox* cmbPCA9559Address = nullptr;
    QComboBox* cmbPCA9561Address = nullptr;
    QComboBox* cmbPCA9560Address = nullptr;
    std::array<widgets::HexEdit*, 4> edtEE{};
    std::array<widgets::HexEdit*, 2> edt9560EE{};
    QLabel* edtMuxIn = nullptr;
    QLabel* edtPCA9560 = nullptr;
    QComboBox* cmbSpecial = nullptr;
    QComboBox* cmbPCa9560Special = nullptr;

    // The transfers; each shows its status.
    uint8_t WriteOneByte(uint8_t Address, uint8_t CommandByte);
    uint8_t WriteByte(uint8_t Address, uint8_t SubAddress, uint8_t DataByte);
    uint8_t ReadByte(uint8_t Address, uint8_t SubAddress);

    void dataClick(int group, QCheckBox* box);
    void dataRead(int group);
    void dataWrite(int group);
    void btnReadPCA9560Click();
    void btnWritePCA9560Click();
};

extern TfrmPCA8550* frmPCA8550;
