/*
 * A QSpinBox that shows values in base 16 with upper-case digits and no prefix; setMaxLength caps
 * the length of its inner line edit.
 */
#include "platform/widgets/hex_spin_box.h"

#include <QLineEdit>

namespace widgets {

HexSpinBox::HexSpinBox(QWidget* parent) : QSpinBox(parent) {
    setDisplayIntegerBase(16);
}

void HexSpinBox::setMaxLength(int length) {
    lineEdit()->setMaxLength(length);
}

QString HexSpinBox::textFromValue(int value) const {
    return QString::number(value, 16).toUpper();
}

} // namespace widgets
