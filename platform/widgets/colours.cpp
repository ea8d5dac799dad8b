/*
 * Derives a disabled colour by averaging each channel with the disabled window colour, and gives a
 * role its colour in all three palette groups.
 */
#include "platform/widgets/colours.h"

#include <QGuiApplication>

namespace widgets {

QColor dimmed(const QColor& colour) {
    const QColor window = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Window);
    // The average rounds up; for example, 0 and 213 give 107.
    const auto half = [](int a, int b) { return (a + b + 1) / 2; };
    return QColor(half(colour.red(), window.red()), half(colour.green(), window.green()),
                  half(colour.blue(), window.blue()), colour.alpha());
}

void setRoleColour(QPalette& palette, QPalette::ColorRole role, const QColor& colour) {
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
    palette.setColor(QPalette::Disabled, role, dimmed(colour));
}

} // namespace widgets
