#pragma once
// A round signal lamp, lit or dark, as panels show a chip's flag. It takes no
// input; only the program switches it.

#include <QColor>
#include <QWidget>

namespace widgets {

class Lamp : public QWidget {
    Q_OBJECT
  public:
    explicit Lamp(QWidget* parent = nullptr, QColor litColour = QColor(0x00, 0xE0, 0x00));

    bool isLit() const { return lit_; }
    void setLit(bool lit);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor litColour_;
    bool lit_ = false;
};

} // namespace widgets
