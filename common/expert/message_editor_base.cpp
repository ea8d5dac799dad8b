#include "common/expert/message_editor_base.h"

#include <QCloseEvent>

namespace expert {

void MessageEditorBase::btnCloseClick() {
    close();
}

void MessageEditorBase::reject() {
    close();
}

void MessageEditorBase::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void MessageEditorBase::closeEvent(QCloseEvent* event) {
    // Not QDialog's: that would reject, and reject closes.
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

} // namespace expert
