#include "pca9556.h"

#include "bit_check_box.h"
#include "hex_edit.h"
#include "main.h"
#include "status.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include <array>

uint8_t PCA9556Address = 0;
int32_t PCA9556ReadFailed = 0;
TfrmPCA9556* frmPCA9556 = nullptr;

namespace {

constexpr RegisterRowDef kRows[] = {
    {0, RegisterKind::Input, "Register 0", "Input", "edtRead", "chbReg0", "pnlReg0",
     "I7 I6 I5 I4 I3 I2 I1 I0", "XX", "btnReg0Read", ""},
    {1, RegisterKind::Output, "Register 1", "Output", "edtOutput", "chbReg1", "pnlReg1",
     "O7 O6 O5 O4 O3 O2 O1 O0", "00", "btnReg1Read", "btnReg1Write"},
    {2, RegisterKind::Polarity, "Register 2", "Polarity", "edtPolarity", "chbReg2", "pnlReg2",
     "N7 N6 N5 N4 N3 N2 N1 N0", "F0", "btnReg2Read", "btnReg2Write"},
    {3, RegisterKind::Configuration, "Register 3", "Configuration", "edtConfig", "chbReg3",
     "pnlReg3", "C7 C6 C5 C4 C3 C2 C1 C0", "FF", "btnReg3Read", "btnReg3Write"},
};

const RegisterPanelDef kPanel{"PCA9556 / PCA9557 I/O Expanders", kRows};

} // namespace

TfrmPCA9556::TfrmPCA9556(QWidget* parent) : TExpanderPanel(kPanel, parent) {
    bindFormVariable(frmPCA9556);
    cmbAddress = new QComboBox(this);
    cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
    for (const char* a : {"0x30", "0x32", "0x34", "0x36", "0x38", "0x3A", "0x3C", "0x3E"})
        cmbAddress->addItem(QString::fromLatin1(a));
    cmbAddress->setCurrentIndex(-1);
    addressBar()->addWidget(new QLabel(QStringLiteral("Slave Address"), this));
    addressBar()->addWidget(cmbAddress);
    addressBar()->addStretch();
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
