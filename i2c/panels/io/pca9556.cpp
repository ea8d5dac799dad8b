#include "i2c/panels/io/pca9556.h"

#include "platform/widgets/bit_check_box.h"
#include "platform/widgets/hex_edit.h"
#include "i2c/core/main.h"
#include "common/adapter/status.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include <array>

uint8_t PCA9556Address = 0;
int32_t PCA9556ReadFailed = 0;
TfrmPCA9556* frmPCA9556 = nullptr;

namespace {

constexpr auto kRows = expanderRows({"XX", "00", "F0", "FF"});

const RegisterPanelDef kPanel{"PCA9556 / PCA9557 I/O Expanders", kRows};

} // namespace

TfrmPCA9556::TfrmPCA9556(QWidget* parent) : TExpanderPanel(kPanel, parent) {
    bindFormVariable(frmPCA9556);
    cmbAddress = addressList({"0x30", "0x32", "0x34", "0x36", "0x38", "0x3A", "0x3C", "0x3E"}, -1);
    connect(cmbAddress, &QComboBox::activated, this, &TfrmPCA9556::cmbAddressChange);
    // Nothing is known of the inputs until they are read.
    for (widgets::BitCheckBox* box : row(0).boxes)
        box->setGrayed(QStringLiteral("Undefined"));
    connect(edtRead, &widgets::HexEdit::changed, this, &TfrmPCA9556::edtReadChange);
    finish();
    FormCreate();
}

void TfrmPCA9556::FormCreate() {
    cmbAddress->setCurrentIndex(0);
    PCA9556Address = 0x30;
}

void TfrmPCA9556::cmbAddressChange() {
    const int i = cmbAddress->currentIndex();
    if (i >= 0 && i <= 7) PCA9556Address = static_cast<uint8_t>(0x30 + 2 * i);
}

void TfrmPCA9556::edtReadChange() {
    if (edtRead->text().size() != 2) return;
    uint8_t value = 0;
    if (!rowValue(row(0), value)) return;
    showInBoxes(row(0), value);
}

void TfrmPCA9556::readClick(RegisterRow& r) {
    std::array<uint8_t, 2> buffer{};
    frmMain->I2CReadByte(PCA9556Address, r.def->reg, buffer);
    if (buffer[0] != stTransmissionSuccessful) {
        PCA9556ReadFailed = 1;
        return;
    }
    r.edit->setText(widgets::hex2(buffer[1]));
}

void TfrmPCA9556::writeClick(RegisterRow& r) {
    widgets::Detached guard(r.writeBinding);
    uint8_t value = 0;
    if (!rowValue(r, value)) return;
    frmMain->I2CWriteByte(PCA9556Address, r.def->reg, value);
}

void TfrmPCA9556::readAllClick() {
    withAutoWriteOff([this] {
        PCA9556ReadFailed = 0;
        for (uint8_t reg = 0; reg <= 3; ++reg) {
            readClick(row(reg));
            if (PCA9556ReadFailed) break;
        }
    });
}

void TfrmPCA9556::writeAllClick() {
    for (uint8_t reg = 1; reg <= 3; ++reg) {
        RegisterRow& r = row(reg);
        widgets::Detached guard(r.writeBinding);
        uint8_t value = 0;
        if (!rowValue(r, value)) return;
        if (frmMain->I2CWriteByte(PCA9556Address, reg, value) != stTransmissionSuccessful) return;
    }
}
