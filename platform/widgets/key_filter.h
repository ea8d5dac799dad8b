#pragma once
// The key preview of the panel forms: of the typed characters only those of
// the filter's set reach a control (0-9, A-F and a-f by default); every other
// printable character is dropped. Keys that type no printable character keep
// their work: control characters (Backspace, Tab, Return, Escape, Delete -
// which the X11 platform sends with the text U+007F), keys without text
// (arrows, Home, End, Delete elsewhere) and Ctrl shortcuts (copy, paste, cut,
// select all, undo).

#include <QObject>

class QKeyEvent;
class QWidget;

namespace widgets {

enum class KeySet {
    Hex,     // 0-9, A-F, a-f
    HexAndS, // the same and S, s
    Digits,  // 0-9
};

bool keyAllowed(const QKeyEvent& event, KeySet set);
bool hexKeyAllowed(const QKeyEvent& event);

// Previews the keys of a widget and of every widget inside it at the time of
// install(), dropping those keyAllowed refuses; watch() adds a widget made
// later (an in-place cell editor).
class KeyFilter : public QObject {
    Q_OBJECT
  public:
    explicit KeyFilter(QWidget* form, KeySet set = KeySet::Hex);
    void install();
    void watch(QWidget* widget);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* form_;
    KeySet set_;
};

using HexKeyFilter = KeyFilter;

} // namespace widgets
