/*
 * Gives the register-row edit its behaviour. setKeys installs a key validator that upper-cases
 * what it lets in, and answerDropsByTake makes drops answer by what the edit takes. A textChanged
 * hook compares each text with the last one, so `changed` fires only on a real change. Focus
 * events raise `entered`, and `exited` only for a move within the same panel. parseHex, hex2 and
 * padHexText convert between the edit's text and numbers.
 */
#include "platform/widgets/hex_edit.h"

#include "platform/widgets/drop_answer.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QValidator>

namespace widgets {

HexEdit::HexEdit(QWidget* parent, KeySet keys) : QLineEdit(parent) {
    setKeys(keys);
    answerDropsByTake(this);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        // last_ starts empty, so a first empty text raises nothing; each other new text is
        // recorded and announced once.
        if (text == last_) return;
        last_ = text;
        emit changed();
    });
}

void HexEdit::setKeys(KeySet keys) {
    // The old validator is deleted only after the new one is set, so the edit never points at a
    // deleted validator; const_cast because validator() returns a const pointer.
    QValidator* before = const_cast<QValidator*>(validator());
    setValidator(new KeyValidator(keys, true, this));
    delete before;
}

namespace {

// The panel a widget sits in: its MDI child window, else its top-level window.
QWidget* panelOf(QWidget* widget) {
    // Walks up the parents and the nearest QMdiSubWindow wins: an edit in an MDI child inside the
    // main window maps to the child, not the main window.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w)) return w;
    return widget ? widget->window() : nullptr;
}

} // namespace

void HexEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit entered();
}

void HexEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Only a move to another control of the same panel leaves the edit: a
    // context menu, a menu, a switch to another panel or window does not.
    switch (event->reason()) {
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
    case Qt::ActiveWindowFocusReason:
        return;
    default:
        break;
    }
    QWidget* next = QApplication::focusWidget();
    // No focus widget, the edit itself, or a widget of another panel means the focus did not move
    // on within this panel.
    if (!next || next == this || panelOf(next) != panelOf(this)) return;
    emit exited();
}

bool parseHex(const QString& text, uint32_t& value) {
    // At most 8 digits fit 32 bits, so the shift never loses a digit; "1aF" gives 0x1, then 0x1A,
    // then 0x1AF.
    if (text.isEmpty() || text.size() > 8) return false;
    uint32_t result = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        uint32_t digit = 0;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        else if (u >= 'a' && u <= 'f')
            digit = u - 'a' + 10;
        else
            return false;
        result = result << 4 | digit;
    }
    // value is written only on success, so a failed parse leaves the caller's value as it was.
    value = result;
    return true;
}

QString hex2(uint8_t value) {
    // Base 16, width 2 and '0' fill: 10 becomes "0a", then "0A".
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QString padHexText(const QString& text, const QString& emptyText) {
    if (text.isEmpty()) return emptyText;
    // "7" becomes "07".
    if (text.size() == 1) return QLatin1Char('0') + text;
    return text;
}

} // namespace widgets
