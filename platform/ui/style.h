#pragma once
// The programs' visual style: Qt's Fusion style with a slate palette of our own.

#include <QIcon>

namespace ui {

// Sets the style and palette for the whole application.
void applySlateStyle();

// The image of a switch item such as a supply: a lit or a dark lamp.
QIcon lampIcon(bool lit);

} // namespace ui
