#pragma once
// Colours a widget of ours gives a palette role of its own (a coloured
// caption, a coloured field). Set for every group alike, a disabled control
// would be drawn exactly like an enabled one; here the disabled group gets
// the same hue dimmed, as every other disabled control is.

#include <QColor>
#include <QPalette>

namespace widgets {

// The colour as a disabled control shows it: its hue kept, faded halfway
// into the window colour.
QColor dimmed(const QColor& colour);

// The role in the active and inactive groups, and dimmed in the disabled one.
void setRoleColour(QPalette& palette, QPalette::ColorRole role, const QColor& colour);

} // namespace widgets
