#pragma once
// The instruction-set block of the SPI memory panels: one edit per opcode
// (read as hex each time an operation uses it) and the buttons that send the
// chip's write enable, write disable, status-register write and read by hand,
// and, where the chip has it, bulk erase.

#include <QGroupBox>

#include <cstdint>
#include <optional>

class QLineEdit;
class QPushButton;

namespace serevo {

struct InstructionSetTexts {
    // Hints of WREN, WRDI, RDSR, WRSR, Read and Write.
    const char* hints[6] = {"Set Write Enable Latch", "Write Disable",    "Read Status Register",
                            "Write Status Register",  "Read Memory Data", "Write Memory Data"};
    bool bulkErase = false;
    const char* bulkEraseLabelHint = "";
    const char* bulkEraseButtonHint = "";
};

class InstructionSet : public QGroupBox {
    Q_OBJECT
  public:
    explicit InstructionSet(const InstructionSetTexts& texts, QWidget* parent = nullptr);

    // The opcode of an edit; nullopt after the error box when its text is not
    // a hex byte.
    static std::optional<uint8_t> opcode(QLineEdit* edit);

    QLineEdit* edtWREN = nullptr;
    QLineEdit* edtWRDI = nullptr;
    QLineEdit* edtRDSR = nullptr;
    QLineEdit* edtWRSR = nullptr;
    QLineEdit* edtReadOpCode = nullptr;
    QLineEdit* edtWriteOpCode = nullptr;
    QLineEdit* edtRDSR_Data = nullptr;
    QLineEdit* edtWRSRdata = nullptr;
    QLineEdit* edtBE = nullptr; // panels with bulk erase only
    QPushButton* btnWriteWREN = nullptr;
    QPushButton* btnWriteWRDI = nullptr;
    QPushButton* btnWriteWRSR = nullptr;
    QPushButton* btnReadRDSR = nullptr;
    QPushButton* btnWriteBE = nullptr;

  public slots:
    void btnWriteWRENClick();
    void btnWriteWRDIClick();
    void btnWriteWRSRClick();
    void btnReadRDSRClick();
    // Write enable, then the bulk-erase opcode; no wait. Like the other
    // buttons it shows only an instruction the adapter did not answer.
    void btnWriteBEClick();

  private:
    void sendOne(QLineEdit* edit);
};

} // namespace serevo
