/*
 * Points the named members at the base panel's rows 0 to 3 and its Auto Write box, in expanderRows
 * order.
 */
#include "i2c/panels/io/expander_panel.h"

#include "platform/widgets/hex_edit.h"

TExpanderPanel::TExpanderPanel(const RegisterPanelDef& def, QWidget* parent)
    : TRegisterPanel(def, parent) {
    edtRead = row(0).edit;
    edtOutput = row(1).edit;
    edtPolarity = row(2).edit;
    edtConfig = row(3).edit;
    chbAuto = autoWrite();
}
