/*
 * Builds the spin window: a hex spin box from 0 to 255, with the Auto Write box and the register's
 * name label below it. Value changes go to controlChange, finish loads the register's cell, and
 * the window is then placed over its parent.
 */
#include "i2c/tools/spin.h"

#include "platform/widgets/hex_spin_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

QPointer<TfrmSpin> frmSpin;

TfrmSpin::TfrmSpin(int reg, QWidget* parent) : TRegisterEditor(reg, "frmSpin", parent) {
    spnRegister = new widgets::HexSpinBox(this);
    spnRegister->setObjectName(QStringLiteral("spnRegister"));
    spnRegister->setRange(0, 255);
    spnRegister->setMaxLength(4);
    chbUpdate = new QCheckBox(this);
    chbUpdate->setObjectName(QStringLiteral("chbUpdate"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(spnRegister);
    layout->addWidget(chbUpdate);
    layout->addWidget(lblRegName);
    // The value finish sets also passes through here, but change handling is still off at that
    // point, so nothing is stored or written.
    connect(spnRegister, &QSpinBox::valueChanged, this, [this] { controlChange(); });
    finish(chbUpdate, QStringLiteral("Send I²C message when value changed"));
    // Centred on the main window.
    if (parent) move(parent->geometry().center() - rect().center());
}

int TfrmSpin::controlValue() const {
    return spnRegister->value();
}

void TfrmSpin::showValue(int value) {
    spnRegister->setValue(value);
}
