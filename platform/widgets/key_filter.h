#pragma once
// The key preview of the panel forms: of the typed characters only those of
// the filter's set reach a control (0-9, A-F and a-f by default); every other
// printable character is dropped. Keys that type no printable character keep
// their work: control characters (Backspace, Tab, Return, Escape, Delete -
// which the X11 platform sends with the text U+007F), keys without text
// (arrows, Home, End, Delete elsewhere) and Ctrl shortcuts (copy, paste, cut,
// select all, undo).

#include <QObject>
#include <QValidator>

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
// Whether every character of a text is one the set's keys type (control
// characters are keys, never text).
bool textAllowed(const QString& text, KeySet set);

// The same rule for text that arrives without keys (paste, drop, input
// methods): a change whose result holds anything else is refused as a whole,
// the edit keeps its text. Optionally upper-cases what it lets in.
class KeyValidator : public QValidator {
  public:
    KeyValidator(KeySet set, bool upperCase, QObject* parent)
        : QValidator(parent), set_(set), upperCase_(upperCase) {}
    State validate(QString& input, int& position) const override;

  private:
    KeySet set_;
    bool upperCase_;
};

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
