#pragma once
// The key preview of the panel forms: of the typed characters only 0-9, A-F
// and a-f reach a control; every other printable character is dropped. Keys
// that type no printable character keep their work: control characters
// (Backspace, Tab, Return, Escape, Delete - which the X11 platform sends with
// the text U+007F), keys without text (arrows, Home, End, Delete elsewhere) and
// Ctrl shortcuts (copy, paste, cut, select all, undo).

#include <QObject>

class QKeyEvent;
class QWidget;

namespace widgets {

bool hexKeyAllowed(const QKeyEvent& event);

// Previews the keys of a widget and of every widget inside it at the time of
// the call, dropping those hexKeyAllowed refuses.
class HexKeyFilter : public QObject {
    Q_OBJECT
  public:
    explicit HexKeyFilter(QWidget* form);
    void install();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* form_;
};

} // namespace widgets
