#include "tests/support/shown_dialogs.h"

#include "tests/support/window_wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QThread>

namespace {

// Shows the window modally over the active one (without a loop of its own)
// and gives it the keyboard, as a window manager does, waits until it has it,
// then closes it as Esc would.
bool showAndClose(QDialog& dialog) {
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    dialog.activateWindow();
    const bool active = QTest::qWaitForWindowActive(&dialog, window_wait::kMs);
    dialog.reject();
    return active;
}

// The program gives its dialogs a widget of the window that asks, as a
// panel passes itself.
QWidget* owner() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : QApplication::activeWindow();
}

} // namespace

ui::Answer ShownDialogs::message(const ui::MessageRequest& request) {
    if (QThread::currentThread() == qApp->thread()) {
        QMessageBox box(QMessageBox::NoIcon, request.caption, request.text, QMessageBox::Ok,
                        owner());
        if (showAndClose(box)) ++shown_;
    }
    return ScriptedResponder::message(request);
}

std::optional<ui::FileDialogResult> ShownDialogs::fileDialog(const ui::FileDialogRequest& request) {
    QFileDialog dialog(owner(), request.setup.title);
    dialog.setAcceptMode(request.kind == ui::FileDialogKind::Save ? QFileDialog::AcceptSave
                                                                  : QFileDialog::AcceptOpen);
    if (showAndClose(dialog)) ++shown_;
    return ScriptedResponder::fileDialog(request);
}

void ShownDialogs::pressAfterAFileDialog(QWidget* opener, QWidget* window, QKeyCombination keys,
                                         QWidget* focus) {
    const int before = shown();
    queueFileCancel();
    QTest::mouseClick(opener, Qt::LeftButton);
    ASSERT_EQ(shown(), before + 1) << "no dialog came up";
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, window_wait::kMs))
        << "the main window did not get the keyboard back";
    if (focus) {
        focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focus);
    } else if (QWidget* had = QApplication::focusWidget()) {
        had->clearFocus();
    }
    QTest::keyClick(focus ? focus : window, keys.key(), keys.keyboardModifiers());
}
