#include "platform/widgets/key_filter.h"

#include <QKeyEvent>
#include <QWidget>

namespace widgets {

namespace {

bool allowedCharacter(char16_t c) {
    return c == 8 || c == 9 || c == 13 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') ||
           (c >= 'a' && c <= 'f');
}

} // namespace

bool hexKeyAllowed(const QKeyEvent& event) {
    const QString text = event.text();
    // Delete and Escape act before any character is typed (a cell editor
    // still deletes, a dialog still cancels).
    if (text.isEmpty() || event.key() == Qt::Key_Delete || event.key() == Qt::Key_Escape)
        return true;
    for (const QChar c : text)
        if (!allowedCharacter(c.unicode())) return false;
    return true;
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
