#include "platform/widgets/key_filter.h"

#include <QKeyEvent>
#include <QWidget>

namespace widgets {

namespace {

bool allowedCharacter(char16_t c, KeySet set) {
    if (c == 8 || c == 9 || c == 13 || (c >= '0' && c <= '9')) return true;
    if (set == KeySet::Digits) return false;
    if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) return true;
    return set == KeySet::HexAndS && (c == 'S' || c == 's');
}

} // namespace

bool keyAllowed(const QKeyEvent& event, KeySet set) {
    const QString text = event.text();
    if (text.isEmpty() || event.key() == Qt::Key_Delete) return true;
    for (const QChar c : text)
        if (!allowedCharacter(c.unicode(), set)) return false;
    return true;
}

bool hexKeyAllowed(const QKeyEvent& event) {
    return keyAllowed(event, KeySet::Hex);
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
