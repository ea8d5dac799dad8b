#pragma once
// Quit requests (what the desktop sends when the session ends, or
// QCoreApplication::quit()). Left to Qt, a quit request closes every window in
// no set order: a dialog beside its window could go while the main window then
// stays at the user's word.

#include <QObject>
#include <QPointer>

class QWidget;

namespace ui {

// Refuses a quit request while one lives: created while a window asks its own
// close question. Left to Qt, the quit would pass over the window that is
// asking and end the program whatever the user answers; refused, the answer
// decides: a Cancel keeps everything, an Exit that goes on ends the program
// as it closes the main window.
class QuitRefusal : public QObject {
  public:
    QuitRefusal();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Runs a quit request as the main window's close: its questions first, and
// only when the main window has closed does the request go on to close the
// other windows and end the program. Refused, it leaves every window as it
// was. A request that arrives while a modal box is open (modal_scope.h) is
// refused, as one during a close question is: the box and its answer decide,
// and the request is not kept for later. Lives as long as the main window it
// is made for.
class QuitThroughWindow : public QObject {
  public:
    explicit QuitThroughWindow(QWidget* mainWindow);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> window_;
    bool closing_ = false;
};

} // namespace ui
