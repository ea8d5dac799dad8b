#pragma once
// The key preview of the panel forms: only backspace, tab, return, 0-9, A-F and
// a-f reach a control; every other typed character is dropped. Keys that type
// nothing (arrows, function keys) are not characters and pass, and so do
// Delete and Escape.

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
