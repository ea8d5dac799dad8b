#pragma once
// The print dialog, through the same seam as the other modal windows: the
// program shows QPrintDialog; a test's responder sets the printer up (a PDF
// file) or cancels, so no test waits on a window.

class QPrinter;
class QWidget;

namespace ui {

// True when the user confirmed; the printer is then set up as chosen.
bool printDialog(QWidget* parent, QPrinter& printer);

} // namespace ui
