/*
 * Switches the box between a grayed three-state look and a plain two-state checked or unchecked
 * one, setting the caption each time.
 */
#include "platform/widgets/bit_check_box.h"

namespace widgets {

BitCheckBox::BitCheckBox(QWidget* parent) : QCheckBox(parent) {}

void BitCheckBox::setGrayed(const QString& caption) {
    setTristate(true);
    setCheckState(Qt::PartiallyChecked);
    setText(caption);
}

void BitCheckBox::show(bool checked, const QString& caption) {
    setTristate(false);
    setChecked(checked);
    setText(caption);
}

} // namespace widgets
