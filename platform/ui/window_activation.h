#pragma once
// A window of the program that closes while it has the keyboard hands it back
// to the window it belongs to. A window manager may leave no window active
// when a dialog closes (and without one nothing activates another window):
// the keys typed then still reach the old focus widget of the main window,
// but none of its shortcuts acts.

class QWidget;

namespace ui {

// Set up once by each main window; ends with it.
void returnActivationOnClose(QWidget* mainWindow);

} // namespace ui
