#include "i2c/panels/io/pca9555.h"

#include "platform/widgets/bit_check_box.h"
#include "platform/widgets/hex_edit.h"
#include "i2c/panels/io/register_io.h"
#include "common/adapter/status.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

uint8_t PCA9555Address = 0;
std::array<uint8_t, 3> PCA9555ReceiveBuffer{};
TfrmPCA9555* frmPCA9555 = nullptr;

namespace {

constexpr uint8_t kReadNotSent = stNoHardwareConnected;
constexpr uint8_t kWriteNotSent = stHardwareNotDetected;

constexpr RegisterRowDef kRows[] = {
    {0, RegisterKind::Input, "Input (Registers 1 and 0)", "Port 0", "edtRegister0", "", "", "",
     "FF", "", "", 8, true},
    {1, RegisterKind::Input, "Input (Registers 1 and 0)", "Port 1", "edtRegister1", "", "", "",
     "FF", "", "", 8, true},
    {2, RegisterKind::Output, "Registers 3 and 2", "Output 0", "edtRegister2", "chbReg2", "pnlReg2",
     "2.7 2.6 2.5 2.4 2.3 2.2 2.1 2.0", "FF", "btnRead2", "btnWrite2"},
    {3, RegisterKind::Output, "Registers 3 and 2", "Output 1", "edtRegister3", "chbReg3", "pnlReg3",
     "3.7 3.6 3.5 3.4 3.3 3.2 3.1 3.0", "FF", "btnRead3", "btnWrite3"},
    {4, RegisterKind::Polarity, "Registers 5 and 4", "Polarity 0", "edtPolarity0", "chb4",
     "pnlReg4", "4.7 4.6 4.5 4.4 4.3 4.2 4.1 4.0", "00", "btnRead4", "btnWrite4"},
    {5, RegisterKind::Polarity, "Registers 5 and 4", "Polarity 1", "edtPolarity1", "chb5",
     "pnlReg5", "5.7 5.6 5.5 5.4 5.3 5.2 5.1 5.0", "00", "btnRead5", "btnWrite5"},
    {6, RegisterKind::Configuration, "Registers 7 and 6", "Configuration 0", "edtConfig0", "chb6",
     "pnlReg6", "6.7 6.6 6.5 6.4 6.3 6.2 6.1 6.0", "FF", "btnRead6", "btnWrite6"},
    {7, RegisterKind::Configuration, "Registers 7 and 6", "Configuration 1", "edtConfig1", "chb7",
     "pnlReg7", "7.7 7.6 7.5 7.4 7.3 7.2 7.1 7.0", "FF", "btnRead7", "btnWrite7"},
};

const RegisterPanelDef kPanel{"PCA9535/PCA9555/PCA9539 16-bit I/O Expander", kRows, "chbAutoWrite",
                              true, true};

constexpr uint8_t kAddresses[] = {0x40, 0x42, 0x44, 0x46, 0x48, 0x4A,
                                  0x4C, 0x4E, 0xE8, 0xEA, 0xEC, 0xEE};

struct PairButtons {
    uint8_t first;
    const char* group;
    const char* read;
    const char* readCaption;
    const char* write;
    const char* writeCaption;
};

constexpr PairButtons kPairs[] = {
    {0, "Input (Registers 1 and 0)", "btnInputRead", "Read Inputs", "", ""},
    {2, "Registers 3 and 2", "btnRead23", "Read Reg 2/3", "btnWrite23", "Write Reg 2/3"},
    {4, "Registers 5 and 4", "btnRead45", "Read Reg 4/5", "btnWrite45", "Write Reg 4/5"},
    {6, "Registers 7 and 6", "btnRead67", "Read Reg 6/7", "btnWrite67", "Write Reg 6/7"},
};

} // namespace

TfrmPCA9555::TfrmPCA9555(QWidget* parent) : TRegisterPanel(kPanel, parent) {
    bindFormVariable(frmPCA9555);
    QStringList addresses;
    for (const uint8_t a : kAddresses)
        addresses << QStringLiteral("0x") + widgets::hex2(a);
    cmbAddress = addressList(addresses, -1);
    connect(cmbAddress, &QComboBox::activated, this, &TfrmPCA9555::cmbAddressChange);

    edtRegister0 = row(0).text;
    edtRegister1 = row(1).text;
    edtRegister2 = row(2).edit;
    edtRegister3 = row(3).edit;
    edtPolarity0 = row(4).edit;
    edtPolarity1 = row(5).edit;
    edtConfig0 = row(6).edit;
    edtConfig1 = row(7).edit;
    chbAutoWrite = autoWrite();

    for (const PairButtons& p : kPairs) {
        QVBoxLayout* column = groupButtons(QString::fromUtf8(p.group));
        auto* read = new QPushButton(QString::fromUtf8(p.readCaption), this);
        read->setObjectName(QString::fromUtf8(p.read));
        column->addWidget(read);
        const uint8_t first = p.first;
        connect(read, &QPushButton::clicked, this, [this, first] { wordRead(first); });
        (first == 0   ? btnInputRead
         : first == 2 ? btnRead23
         : first == 4 ? btnRead45
                      : btnRead67) = read;
        if (!*p.write) continue;
        auto* write = new QPushButton(QString::fromUtf8(p.writeCaption), this);
        write->setObjectName(QString::fromUtf8(p.write));
        column->addWidget(write);
        connect(write, &QPushButton::clicked, this, [this, first] { wordWrite(first); });
        (first == 2 ? btnWrite23 : first == 4 ? btnWrite45 : btnWrite67) = write;
    }
    finish();
}

void TfrmPCA9555::cmbAddressChange() {
    const int i = cmbAddress->currentIndex();
    if (i >= 0 && i < static_cast<int>(std::size(kAddresses))) PCA9555Address = kAddresses[i];
}

void TfrmPCA9555::WriteByte(uint8_t subaddress, uint8_t databyte) {
    std::array<uint8_t, 2> reply{};
    const regio::Transfer t = regio::transact(
        regio::writeByteFrame(PCA9555Address, subaddress, databyte), reply, kWriteNotSent, 1);
    showStatus(t.status);
}

void TfrmPCA9555::WriteWord(uint8_t subaddress, uint8_t databyte0, uint8_t databyte1) {
    std::array<uint8_t, 2> reply{};
    const regio::Transfer t =
        regio::transact(regio::writeWordFrame(PCA9555Address, subaddress, databyte0, databyte1),
                        reply, kWriteNotSent, 1);
    showStatus(t.status);
}

uint8_t TfrmPCA9555::ReadByte(uint8_t subaddress) {
    return regio::transact(regio::readFrame(PCA9555Address, subaddress, 1),
                           std::span(PCA9555ReceiveBuffer).first(2), kReadNotSent)
        .status;
}

uint8_t TfrmPCA9555::ReadWord(uint8_t subaddress) {
    return regio::transact(regio::readFrame(PCA9555Address, subaddress, 2), PCA9555ReceiveBuffer,
                           kReadNotSent)
        .status;
}

void TfrmPCA9555::readClick(RegisterRow& r) {
    if (ReadByte(r.def->reg) == stTransmissionSuccessful)
        setRowText(r.def->reg, widgets::hex2(PCA9555ReceiveBuffer[1]));
    showStatus(PCA9555ReceiveBuffer[0]);
}

void TfrmPCA9555::writeClick(RegisterRow& r) {
    uint8_t value = 0;
    if (!rowValue(r, value)) return;
    WriteByte(r.def->reg, value);
}

void TfrmPCA9555::wordRead(uint8_t first) {
    if (ReadWord(first) == stTransmissionSuccessful) {
        // Kept apart: the first text's change may write, and the reply must
        // not be overwritten before the second register is shown.
        const uint8_t low = PCA9555ReceiveBuffer[1];
        const uint8_t high = PCA9555ReceiveBuffer[2];
        const uint8_t status = PCA9555ReceiveBuffer[0];
        setRowText(first, widgets::hex2(low));
        setRowText(static_cast<uint8_t>(first + 1), widgets::hex2(high));
        showStatus(status);
        return;
    }
    showStatus(PCA9555ReceiveBuffer[0]);
}

void TfrmPCA9555::wordWrite(uint8_t first) {
    uint8_t value0 = 0;
    uint8_t value1 = 0;
    if (!rowValue(row(first), value0) || !rowValue(row(static_cast<uint8_t>(first + 1)), value1))
        return;
    WriteWord(first, value0, value1);
}

void TfrmPCA9555::readAllClick() {
    const bool wasAuto = chbAutoWrite->isChecked();
    chbAutoWrite->setChecked(false);
    for (const uint8_t first : {0, 2, 4, 6}) {
        if (ReadWord(first) != stTransmissionSuccessful) break;
        setRowText(first, widgets::hex2(PCA9555ReceiveBuffer[1]));
        setRowText(static_cast<uint8_t>(first + 1), widgets::hex2(PCA9555ReceiveBuffer[2]));
    }
    showStatus(PCA9555ReceiveBuffer[0]);
    chbAutoWrite->setChecked(wasAuto);
}

void TfrmPCA9555::writeAllClick() {
    regio::FirstFailure shown;
    std::array<uint8_t, 2> reply{};
    for (const uint8_t first : {2, 4, 6}) {
        uint8_t value0 = 0;
        uint8_t value1 = 0;
        if (!rowValue(row(first), value0) ||
            !rowValue(row(static_cast<uint8_t>(first + 1)), value1))
            return;
        const regio::Transfer t = regio::transact(
            regio::writeWordFrame(PCA9555Address, first, value0, value1), reply, kWriteNotSent, 1);
        shown.add(t.status);
        if (!t.sent) break;
    }
    showStatus(shown.status());
}
