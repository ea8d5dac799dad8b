#include "tests/support/shown_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QThread>

namespace {

// Shows the window over the active one and gives it the keyboard, as a
// window manager does, waits until it has it, then closes it as Esc would.
bool showAndClose(QDialog& dialog) {
    dialog.show();
    dialog.activateWindow();
    const bool active = QTest::qWaitForWindowActive(&dialog);
    dialog.reject();
    return active;
}

} // namespace

ui::Answer ShownDialogs::message(const ui::MessageRequest& request) {
    if (QThread::currentThread() == qApp->thread()) {
        QMessageBox box(QMessageBox::NoIcon, request.caption, request.text, QMessageBox::Ok,
                        QApplication::activeWindow());
        if (showAndClose(box)) ++shown_;
    }
    return ScriptedResponder::message(request);
}

std::optional<ui::FileDialogResult> ShownDialogs::fileDialog(const ui::FileDialogRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.setup.title);
    dialog.setAcceptMode(request.kind == ui::FileDialogKind::Save ? QFileDialog::AcceptSave
                                                                  : QFileDialog::AcceptOpen);
    if (showAndClose(dialog)) ++shown_;
    return ScriptedResponder::fileDialog(request);
}
