#pragma once
// The programs' visual style: Qt's Fusion style with a slate palette of our own.

namespace ui {

// Sets the style and palette for the whole application.
void applySlateStyle();

} // namespace ui
