#pragma once
// The bit window: one register of the user-definable device as eight bit
// digits; a click on a digit toggles it.

#include "i2c/tools/register_editor.h"

#include <QPointer>

#include <array>

class QLineEdit;

class TfrmBits;

// The bit window created last.
extern QPointer<TfrmBits> frmBits;

class TfrmBits : public TRegisterEditor {
    Q_OBJECT
  public:
    TfrmBits(int reg, QWidget* parent);

    // edtDigit7 ... edtDigit0; index = the digit's Tag (its bit).
    std::array<QLineEdit*, 8> edtDigit{};
    QCheckBox* chbBitsUpdate = nullptr;

    void edtDigitClick(QLineEdit* Sender);

  protected:
    int controlValue() const override;
    void showValue(int value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
