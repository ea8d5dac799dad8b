#pragma once
// The spin edit in hexadecimal: upper-case digits, no prefix, a maximum text
// length. valueChanged is raised only when the value changes, also when it is
// set from code.

#include <QSpinBox>

namespace widgets {

class HexSpinBox : public QSpinBox {
    Q_OBJECT
  public:
    explicit HexSpinBox(QWidget* parent = nullptr);
    void setMaxLength(int length);

  protected:
    QString textFromValue(int value) const override;
};

} // namespace widgets
