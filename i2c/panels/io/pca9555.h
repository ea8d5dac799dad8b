#pragma once
// The panel of the 16-bit expanders (PCA9535, PCA9539, PCA9555): eight
// registers in four pairs, read and written one by one or a pair at a time.

#include "i2c/panels/io/register_panel.h"

#include <array>
#include <cstdint>

class QLabel;

extern uint8_t PCA9555Address;
extern std::array<uint8_t, 3> PCA9555ReceiveBuffer;

class TfrmPCA9555 : public TRegisterPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9555(QWidget* parent = nullptr);

    QLabel* edtRegister0 = nullptr;
    QLabel* edtRegister1 = nullptr;
    widgets::HexEdit* edtRegister2 = nullptr;
    widgets::HexEdit* edtRegister3 = nullptr;
    widgets::HexEdit* edtPolarity0 = nullptr;
    widgets::HexEdit* edtPolarity1 = nullptr;
    widgets::HexEdit* edtConfig0 = nullptr;
    widgets::HexEdit* edtConfig1 = nullptr;
    QCheckBox* chbAutoWrite = nullptr;
    QPushButton* btnInputRead = nullptr;
    QPushButton* btnRead23 = nullptr;
    QPushButton* btnRead45 = nullptr;
    QPushButton* btnRead67 = nullptr;
    QPushButton* btnWrite23 = nullptr;
    QPushButton* btnWrite45 = nullptr;
    QPushButton* btnWrite67 = nullptr;

    // The register helpers; the writes show their status, the reads return it.
    void WriteByte(uint8_t subaddress, uint8_t databyte);
    void WriteWord(uint8_t subaddress, uint8_t databyte0, uint8_t databyte1);
    uint8_t ReadByte(uint8_t subaddress);
    uint8_t ReadWord(uint8_t subaddress);

  public slots:
    void btnReadInputClick() { wordRead(0); }
    void btnRead23Click() { wordRead(2); }
    void btnRead45Click() { wordRead(4); }
    void btnRead67Click() { wordRead(6); }
    void btnWrite23Click() { wordWrite(2); }
    void btnWrite45Click() { wordWrite(4); }
    void btnWrite67Click() { wordWrite(6); }
    void btnReadAllClick() { readAllClick(); }
    void btnWriteAllClick() { writeAllClick(); }

  protected:
    void readAllClick() override;
    void writeAllClick() override;

  private:
    void wordRead(uint8_t first);
    void wordWrite(uint8_t first);
};

extern TfrmPCA9555* frmPCA9555;
