/*
 * Builds the slider window: a vertical slider from 0 to 255 above the Auto Write box, with the
 * name label hidden. Slider moves feed controlChange, and finish sets the starting value from the
 * register's cell.
 */
#include "i2c/tools/slider.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

QPointer<TfrmSlider> frmSlider;

TfrmSlider::TfrmSlider(int reg, QWidget* parent) : TRegisterEditor(reg, "frmSlider", parent) {
    Slider = new QSlider(Qt::Vertical, this);
    Slider->setObjectName(QStringLiteral("Slider"));
    Slider->setRange(0, 255);
    Slider->setSingleStep(1);
    // A page step of 16 moves one high hex digit per Page Up or Page Down, for example from 0x20
    // to 0x30.
    Slider->setPageStep(16);
    Slider->setMinimumHeight(200);
    chbAuto = new QCheckBox(this);
    chbAuto->setObjectName(QStringLiteral("chbAuto"));
    lblRegName->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Slider, 1, Qt::AlignHCenter);
    layout->addWidget(chbAuto);
    // This is connected before finish sets the first value, and controlChange ignores that value
    // because finish has not yet armed the flag.
    connect(Slider, &QSlider::valueChanged, this, [this] { controlChange(); });
    finish(chbAuto, QStringLiteral("Send I²C message when slider changed"));
}

int TfrmSlider::controlValue() const {
    return Slider->value();
}

void TfrmSlider::showValue(int value) {
    Slider->setValue(value);
}

void TfrmSlider::changeEvent(QEvent* event) {
    TRegisterEditor::changeEvent(event);
    // Repainted on activation and deactivation.
    if (event->type() == QEvent::ActivationChange) Slider->update();
}
