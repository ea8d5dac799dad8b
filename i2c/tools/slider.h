#pragma once
// The slider window: one register of the user-definable device on a slider
// from 0 to 255.

#include "i2c/tools/register_editor.h"

#include <QPointer>

class QSlider;

class TfrmSlider;

// The slider window created last.
extern QPointer<TfrmSlider> frmSlider;

class TfrmSlider : public TRegisterEditor {
    Q_OBJECT
  public:
    TfrmSlider(int reg, QWidget* parent);

    QSlider* Slider = nullptr;
    QCheckBox* chbAuto = nullptr;

  protected:
    int controlValue() const override;
    void showValue(int value) override;
    bool readsAddressEdit() const override { return true; }
    void changeEvent(QEvent* event) override;
};
