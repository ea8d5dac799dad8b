/*
 * Character rules shared by the key filter and the validator. allowedCharacter always admits
 * control characters and 0-9, then hex letters unless the set is Digits, and S/s only for HexAndS.
 * keyAllowed applies the rule to a key's text and lets Ctrl shortcuts through. textAllowed applies
 * it to text but refuses control characters. KeyFilter drops refused key presses on each widget it
 * is installed on.
 */
#include "platform/widgets/key_filter.h"

#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace widgets {

namespace {

bool allowedCharacter(char16_t c, KeySet set) {
    // 127 is DEL; control characters always pass, so editing keys keep working.
    const bool control = c < 32 || c == 127;
    if (control || (c >= '0' && c <= '9')) return true;
    if (set == KeySet::Digits) return false;
    if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) return true;
    return set == KeySet::HexAndS && (c == 'S' || c == 's');
}

} // namespace

bool keyAllowed(const QKeyEvent& event, KeySet set) {
    // Ctrl with Alt is AltGr on some systems, which types characters.
    const Qt::KeyboardModifiers mods = event.modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) return true;
    const QString text = event.text();
    // A key with no text, such as an arrow, passes, because all_of is true on an empty range.
    return std::all_of(text.begin(), text.end(),
                       [set](QChar c) { return allowedCharacter(c.unicode(), set); });
}

bool hexKeyAllowed(const QKeyEvent& event) {
    return keyAllowed(event, KeySet::Hex);
}

bool textAllowed(const QString& text, KeySet set) {
    return std::all_of(text.begin(), text.end(), [set](QChar c) {
        const char16_t u = c.unicode();
        return u >= 32 && u != 127 && allowedCharacter(u, set);
    });
}

QValidator::State KeyValidator::validate(QString& input, int&) const {
    if (!textAllowed(input, set_)) return Invalid;
    // The upper-cased input replaces the caller's text, so the edit shows upper case.
    if (upperCase_) input = input.toUpper();
    return Acceptable;
}

KeyFilter::KeyFilter(QWidget* form, KeySet set) : QObject(form), form_(form), set_(set) {}

void KeyFilter::install() {
    form_->installEventFilter(this);
    for (QWidget* child : form_->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void KeyFilter::watch(QWidget* widget) {
    widget->installEventFilter(this);
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && !keyAllowed(*static_cast<QKeyEvent*>(event), set_))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace widgets
