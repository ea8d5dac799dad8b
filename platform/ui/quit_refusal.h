#pragma once
// Refuses a quit request (what the desktop sends when the session ends) while
// one lives: created while a window asks its own close question. Left to Qt,
// the quit would pass over the window that is asking and end the program
// whatever the user answers; refused, the answer decides: a Cancel keeps
// everything, an Exit that goes on ends the program as it closes the main
// window.

#include <QObject>

namespace ui {

class QuitRefusal : public QObject {
  public:
    QuitRefusal();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace ui
