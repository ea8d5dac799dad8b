#pragma once
// The spin window: one register of the user-definable device in a
// hexadecimal spin edit from 0 to FF.

#include "i2c/tools/register_editor.h"

#include <QPointer>

namespace widgets {
class HexSpinBox;
}

class TfrmSpin;

// The spin window created last.
extern QPointer<TfrmSpin> frmSpin;

class TfrmSpin : public TRegisterEditor {
    Q_OBJECT
  public:
    TfrmSpin(int reg, QWidget* parent);

    widgets::HexSpinBox* spnRegister = nullptr;
    QCheckBox* chbUpdate = nullptr;

  protected:
    int controlValue() const override;
    void showValue(int value) override;
};
