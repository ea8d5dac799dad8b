#include "platform/widgets/key_filter.h"

#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace widgets {

namespace {

bool allowedCharacter(char16_t c) {
    const bool control = c < 32 || c == 127;
    return control || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

} // namespace

bool hexKeyAllowed(const QKeyEvent& event) {
    // Ctrl with Alt is AltGr on some systems, which types characters.
    const Qt::KeyboardModifiers mods = event.modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) return true;
    const QString text = event.text();
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return allowedCharacter(c.unicode()); });
}

HexKeyFilter::HexKeyFilter(QWidget* form) : QObject(form), form_(form) {}

void HexKeyFilter::install() {
    form_->installEventFilter(this);
    for (QWidget* child : form_->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool HexKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && !hexKeyAllowed(*static_cast<QKeyEvent*>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace widgets
