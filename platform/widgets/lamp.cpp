/*
 * A fixed-size round indicator sized from the font height; setLit repaints only when the state
 * changes.
 */
#include "platform/widgets/lamp.h"

#include <QPainter>

#include <algorithm>

namespace widgets {

Lamp::Lamp(QWidget* parent, QColor litColour) : QWidget(parent), litColour_(litColour) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

void Lamp::setLit(bool lit) {
    if (lit == lit_) return;
    lit_ = lit;
    update();
}

QSize Lamp::sizeHint() const {
    // A 14-pixel font height gives a 20x20 lamp.
    const int side = fontMetrics().height() + 6;
    return {side, side};
}

void Lamp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Two pixels less than the shorter side and centred, leaving room for the outline; a 20x16
    // widget draws a 14-pixel circle at (3,1).
    const int side = std::min(width(), height()) - 2;
    const QRectF round((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    // Dark is the same colour, dimmed, so the lamp reads as off, not as absent.
    p.setBrush(lit_ ? litColour_ : litColour_.darker(400));
    p.setPen(QPen(palette().color(QPalette::Dark), 1));
    p.drawEllipse(round);
}

} // namespace widgets
