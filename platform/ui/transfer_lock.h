#pragma once
// A widget switched off for the length of a transfer, and on again on every
// way out, without losing its place at the front.
//
// Switching off the widget that holds its window's focus takes the focus
// away: the window is left with none, or the focus moves on along the
// window's tab chain, out of the panel into another MDI child. An active
// main window that has lost its focus gives it to the first control of its
// tab chain, so another child comes to the front with its menus (at once, or
// when the user next activates the window). The focus goes back to where it
// was once the widget is on again.

#include <QPointer>

class QWidget;

namespace ui {

class TransferLock {
  public:
    explicit TransferLock(QWidget* widget);
    ~TransferLock();
    TransferLock(const TransferLock&) = delete;
    TransferLock& operator=(const TransferLock&) = delete;

  private:
    QPointer<QWidget> widget_;
    QPointer<QWidget> focus_; // the window's focus it held, if any
};

} // namespace ui
