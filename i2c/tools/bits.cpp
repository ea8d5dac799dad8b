/*
 * Shows one register as eight read-only one-character edits, with bit 7 on the left; a left mouse
 * release on a digit flips it. TRegisterEditor takes the value through controlValue whenever a
 * digit's text changes and shows a value through showValue.
 */
#include "i2c/tools/bits.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

QPointer<TfrmBits> frmBits;

TfrmBits::TfrmBits(int reg, QWidget* parent) : TRegisterEditor(reg, "frmBits", parent) {
    setToolTip(QStringLiteral("Click on bits to toggle value"));
    auto* digits = new QHBoxLayout;
    for (int bit = 7; bit >= 0; --bit) {
        auto* edit = new QLineEdit(QStringLiteral("0"), this);
        edit->setObjectName(QStringLiteral("edtDigit%1").arg(bit));
        edit->setReadOnly(true);
        edit->setMaxLength(1);
        edit->setAlignment(Qt::AlignCenter);
        edit->setFixedWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 3);
        // The array index and the Tag are both the bit number, not the position, so edtDigit[7] is
        // the leftmost edit.
        edit->setProperty("Tag", bit);
        edit->installEventFilter(this);
        edtDigit[std::size_t(bit)] = edit;
        digits->addWidget(edit);
    }
    chbBitsUpdate = new QCheckBox(this);
    chbBitsUpdate->setObjectName(QStringLiteral("chbBitsUpdate"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(digits);
    layout->addWidget(chbBitsUpdate);
    layout->addWidget(lblRegName);
    // Any digit's change recomputes the value.
    for (QLineEdit* edit : edtDigit)
        connect(edit, &QLineEdit::textChanged, this, [this] { controlChange(); });
    finish(chbBitsUpdate, QStringLiteral("Send I²C message when value changed"));
}

int TfrmBits::controlValue() const {
    int value = 0;
    // Digits are read from bit 7 down, each shifted in at the bottom: a 1 in bits 7 and 0 only
    // gives 0x81; any text but "1" counts as 0.
    for (int bit = 7; bit >= 0; --bit)
        value = value << 1 | (edtDigit[std::size_t(bit)]->text() == QLatin1String("1") ? 1 : 0);
    return value;
}

void TfrmBits::showValue(int value) {
    for (int bit = 0; bit < 8; ++bit)
        edtDigit[std::size_t(bit)]->setText((value >> bit) & 1 ? QStringLiteral("1")
                                                               : QStringLiteral("0"));
}

void TfrmBits::edtDigitClick(QLineEdit* Sender) {
    // Any text other than "0" turns into "0", so the digit toggles.
    Sender->setText(Sender->text() == QLatin1String("0") ? QStringLiteral("1")
                                                         : QStringLiteral("0"));
}

bool TfrmBits::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched);
            edit && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            edtDigitClick(edit);
    }
    // The event always goes on to the base, so the edit's own handling is unchanged.
    return TRegisterEditor::eventFilter(watched, event);
}
