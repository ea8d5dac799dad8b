#include "i2c/panels/io/pca9554.h"

#include "platform/widgets/bit_check_box.h"
#include "platform/widgets/hex_edit.h"
#include "i2c/panels/io/register_io.h"
#include "common/adapter/status.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

uint8_t PCA9554Address = 0;
std::array<uint8_t, 2> PCA9554ReceiveBuffer{};
TfrmPCA9554* frmPCA9554 = nullptr;

namespace {

constexpr uint8_t kNotSent = stNoHardwareConnected;

constexpr auto kRows = expanderRows({});

const RegisterPanelDef kPanel{"PCA9534/PCA9538/PCA9554/PCA9554A I/O Expanders", kRows};

const QStringList kAddresses = {"0x40", "0x42", "0x44", "0x46", "0x48", "0x4A", "0x4C",
                                "0x4E", "0x70", "0x72", "0x74", "0x76", "0x78", "0x7A",
                                "0x7C", "0x7E", "0xE0", "0xE2", "0xE4", "0xE6"};

} // namespace

TfrmPCA9554::TfrmPCA9554(QWidget* parent) : TExpanderPanel(kPanel, parent) {
    bindFormVariable(frmPCA9554);
    cmbAddress = addressList(kAddresses, 0);
    // Only the user's choice is a change; an index set from code is not.
    connect(cmbAddress, &QComboBox::activated, this, &TfrmPCA9554::cmbAddressChange);
    finish();
}

void TfrmPCA9554::cmbAddressChange() {
    bool ok = false;
    const uint32_t address = cmbAddress->currentText().toUInt(&ok, 0);
    if (ok) PCA9554Address = static_cast<uint8_t>(address);
}

void TfrmPCA9554::ReadByte(uint8_t Register) {
    regio::transact(regio::readFrame(PCA9554Address, Register, 1), PCA9554ReceiveBuffer, kNotSent);
}

void TfrmPCA9554::readClick(RegisterRow& r) {
    widgets::Detached guard(r.readBinding);
    ReadByte(r.def->reg);
    if (PCA9554ReceiveBuffer[0] == stTransmissionSuccessful) {
        r.edit->setText(widgets::hex2(PCA9554ReceiveBuffer[1]));
        if (r.def->reg == 0) Reg0Update(PCA9554ReceiveBuffer[1]);
    }
    showStatus(PCA9554ReceiveBuffer[0]);
}

void TfrmPCA9554::writeClick(RegisterRow& r) {
    widgets::Detached guard(r.writeBinding);
    uint8_t value = 0;
    if (!rowValue(r, value)) return;
    regio::transact(regio::writeByteFrame(PCA9554Address, r.def->reg, value), PCA9554ReceiveBuffer,
                    kNotSent, 1);
    showStatus(PCA9554ReceiveBuffer[0]);
}

void TfrmPCA9554::readAllClick() {
    withAutoWriteOff([this] {
        for (uint8_t reg = 0; reg <= 3; ++reg) {
            ReadByte(reg);
            if (PCA9554ReceiveBuffer[0] != stTransmissionSuccessful) break;
            row(reg).edit->setText(widgets::hex2(PCA9554ReceiveBuffer[1]));
            if (reg == 0) Reg0Update(PCA9554ReceiveBuffer[1]);
        }
    });
    showStatus(PCA9554ReceiveBuffer[0]);
}

void TfrmPCA9554::writeAllClick() {
    regio::FirstFailure shown;
    for (uint8_t reg = 1; reg <= 3; ++reg) {
        uint8_t value = 0;
        if (!rowValue(row(reg), value)) return;
        const regio::Transfer t = regio::transact(regio::writeByteFrame(PCA9554Address, reg, value),
                                                  PCA9554ReceiveBuffer, kNotSent, 1);
        shown.add(t.status);
        if (!t.sent) break;
    }
    showStatus(shown.status());
}
