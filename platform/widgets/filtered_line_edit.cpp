#include "platform/widgets/filtered_line_edit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <utility>

namespace widgets {

FilteredLineEdit::FilteredLineEdit(Filter filter, QWidget* parent)
    : QLineEdit(parent), filter_(std::move(filter)) {
    answerDropsByTake(this, filter_);
}

namespace {

// Ctrl+Y redoes on every system, as on Windows; X11 binds only Ctrl+Shift+Z.
bool isCtrlY(const QKeyEvent& event) {
    return event.key() == Qt::Key_Y && event.modifiers() == Qt::ControlModifier;
}

} // namespace

void FilteredLineEdit::keyPressEvent(QKeyEvent* event) {
    if (isCtrlY(*event)) {
        if (!isReadOnly()) redo();
        event->accept();
        return;
    }
    if (!isReadOnly() && event->matches(QKeySequence::Paste)) {
        // Ctrl+Shift+Insert pastes the selection where the system has one,
        // as QLineEdit does.
        const bool selection = event->key() == Qt::Key_Insert &&
                               event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               QGuiApplication::clipboard()->supportsSelection();
        pasteFrom(selection ? QClipboard::Selection : QClipboard::Clipboard);
        event->accept();
        return;
    }
    // QLineEdit inserts the text of a key that types a printable character.
    const QString typed = event->text();
    if (!isReadOnly() && !typed.isEmpty() && typed.front().isPrint()) {
        const QString kept = filter_(typed);
        if (kept != typed) {
            event->accept();
            if (kept.isEmpty()) return;
            QKeyEvent filtered(event->type(), event->key(), event->modifiers(),
                               event->nativeScanCode(), event->nativeVirtualKey(),
                               event->nativeModifiers(), kept, event->isAutoRepeat(),
                               static_cast<quint16>(event->count()));
            QLineEdit::keyPressEvent(&filtered);
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void FilteredLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    const QString kept = filter_(commit);
    if (kept == commit) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->setAccepted(filtered.isAccepted());
}

void FilteredLineEdit::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData kept;
    kept.setText(filter_(data->text()));
    QDropEvent filtered(event->position(), event->possibleActions(), &kept, event->buttons(),
                        event->modifiers());
    filtered.setDropAction(event->dropAction());
    endUndoStep();
    QLineEdit::dropEvent(&filtered);
    endUndoStep();
    event->setDropAction(filtered.dropAction());
    event->setAccepted(filtered.isAccepted());
}

void FilteredLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void FilteredLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // Its Paste goes through the filter too. Qt has connected it by name.
    for (QAction* action : menu->actions()) {
        const bool paste = disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
                           disconnect(action, &QAction::triggered, this, &QLineEdit::paste);
        if (paste)
            connect(action, &QAction::triggered, this,
                    [this] { pasteFrom(QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void FilteredLineEdit::pasteFrom(QClipboard::Mode mode) {
    if (isReadOnly()) return;
    // A paste of which nothing is taken changes nothing, a selection included.
    const QString kept = filter_(QGuiApplication::clipboard()->text(mode));
    if (kept.isEmpty()) return;
    endUndoStep();
    insert(kept);
    endUndoStep();
}

void FilteredLineEdit::endUndoStep() {
    // QLineEdit ends an undo step when its cursor moves (and when it removes
    // a selection, which an insertion over one does first); text inserted from
    // code would otherwise join the typing next to it in one step.
    if (hasSelectedText() || text().isEmpty()) return;
    const int at = cursorPosition();
    setCursorPosition(at > 0 ? at - 1 : at + 1);
    setCursorPosition(at);
}

} // namespace widgets
