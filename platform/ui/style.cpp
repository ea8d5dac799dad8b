/*
 * Sets the application's look and draws a small lamp image: applySlateStyle installs the Fusion
 * style and one application-wide palette, and lampIcon paints a 16-pixel circle in one of two
 * colours.
 */
#include "platform/ui/style.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QStyleFactory>

namespace ui {

void applySlateStyle() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette slate;
    slate.setColor(QPalette::Window, QColor(0xD5, 0xDB, 0xE1));
    slate.setColor(QPalette::Button, QColor(0xC8, 0xD0, 0xD8));
    slate.setColor(QPalette::Base, QColor(0xF7, 0xF9, 0xFA));
    slate.setColor(QPalette::AlternateBase, QColor(0xE9, 0xED, 0xF0));
    slate.setColor(QPalette::Highlight, QColor(0x4A, 0x5D, 0x70));
    slate.setColor(QPalette::WindowText, QColor(0x1E, 0x26, 0x2E));
    slate.setColor(QPalette::ButtonText, QColor(0x1E, 0x26, 0x2E));
    slate.setColor(QPalette::Text, QColor(0x1E, 0x26, 0x2E));
    // The colours above go to every group; a disabled item must read as one.
    const QColor dimmed(0x86, 0x8E, 0x96);
    // Only these three text roles get a disabled colour of their own; every other role keeps one
    // colour in all groups.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        slate.setColor(QPalette::Disabled, role, dimmed);
    QApplication::setPalette(slate);
}

QIcon lampIcon(bool lit) {
    QPixmap pixmap(16, 16);
    // The pixmap is cleared to transparent first, so the corners outside the circle show what lies
    // behind the icon.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(lit ? QColor(0, 170, 0) : QColor(150, 150, 150));
    painter.setPen(Qt::darkGray);
    painter.drawEllipse(3, 3, 10, 10);
    return QIcon(pixmap);
}

} // namespace ui
