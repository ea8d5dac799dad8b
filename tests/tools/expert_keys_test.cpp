// The expert mode's menu keys once a dialog has been open and closed: each
// acts while the main window is active, wherever its focus is. On a real X
// server without a window manager (run under xvfb-run); skipped elsewhere.
// There too, the notes edit with the keys and the selection clipboard of X11.
#include "tests/tools/expert_fixture.h"

#include "i2c/tools/message_editor.h"
#include "i2c/tools/message_grid.h"
#include "i2c/tools/universal_iii.h"
#include "tests/support/notes_edit_cases.h"
#include "tests/support/shown_dialogs.h"
#include "tests/support/window_wait.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

class ExpertKeysTest : public ExpertFixture {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs the xcb platform (run under xvfb-run)";
        ExpertFixture::SetUp();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), window_wait::kMs));
    }
    int rows() const { return form->grid()->rows(); }
    // Opens the save dialog from the tool bar and closes it with Esc, then
    // puts the focus on `focus` (nowhere when null) and presses the keys there.
    void pressAfterADialog(ShownDialogs& dialogs, QKeyCombination keys, QWidget* focus) {
        dialogs.pressAfterAFileDialog(form->btnSave, window.get(), keys, focus);
    }
    std::size_t fileDialogs(const ShownDialogs& dialogs, ui::FileDialogKind kind) const {
        std::size_t n = 0;
        for (const ui::FileDialogRequest& r : dialogs.fileDialogs())
            if (r.kind == kind) ++n;
        return n;
    }
};

TEST_F(ExpertKeysTest, EveryMenuKeyActsAfterADialogWhereverTheFocusIs) {
    editRow(1, {QStringLiteral("A0"), false, true, QStringLiteral("11"), 0, {}});
    editRow(2, {QStringLiteral("A0"), false, true, QStringLiteral("22"), 0, {}});
    ShownDialogs dialogs;
    dialogs.setDefaultAnswer(ui::Answer::No);
    QWidget* const table = form->grdData;
    QWidget* const button = form->btnSendOne;

    // Ctrl+S opens the save dialog again.
    const std::size_t saves = fileDialogs(dialogs, ui::FileDialogKind::Save);
    dialogs.queueFileCancel();
    pressAfterADialog(dialogs, Qt::CTRL | Qt::Key_S, table);
    EXPECT_EQ(fileDialogs(dialogs, ui::FileDialogKind::Save), saves + 2);
    // Ctrl+O asks about the changes, then opens the open dialog.
    dialogs.queueFileCancel();
    pressAfterADialog(dialogs, Qt::CTRL | Qt::Key_O, button);
    EXPECT_EQ(fileDialogs(dialogs, ui::FileDialogKind::Open), 1u);
    EXPECT_EQ(dialogs.messageTexts().size(), 1);

    selectRow(1);
    pressAfterADialog(dialogs, Qt::CTRL | Qt::Key_Insert, nullptr);
    EXPECT_EQ(rows(), 9);
    EXPECT_EQ(text(3, MessageGrid::colData), "22");
    pressAfterADialog(dialogs, Qt::CTRL | Qt::Key_Delete, table);
    EXPECT_EQ(rows(), 8);
    EXPECT_EQ(text(2, MessageGrid::colData), "22");

    selectRow(2);
    pressAfterADialog(dialogs, Qt::CTRL | Qt::Key_C, button);
    EXPECT_EQ(MessageClipboard.DataString, "22");
    selectRow(5);
    pressAfterADialog(dialogs, Qt::CTRL | Qt::Key_V, nullptr);
    EXPECT_EQ(text(5, MessageGrid::colData), "22");
    EXPECT_EQ(stored(5, 8), stored(2, 8));

    // Ctrl+N asks about the changes (No) and starts a blank table.
    const qsizetype asked = dialogs.messageTexts().size();
    pressAfterADialog(dialogs, Qt::CTRL | Qt::Key_N, table);
    EXPECT_EQ(dialogs.messageTexts().size(), asked + 1);
    EXPECT_EQ(rows(), 8);
    EXPECT_EQ(text(2, MessageGrid::colData), "");

    // Ctrl+X ends the program.
    pressAfterADialog(dialogs, Qt::CTRL | Qt::Key_X, button);
    flushDeletes();
    EXPECT_EQ(frmMessage, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialogs.unexpected().isEmpty()) << dialogs.unexpected().join('\n').toStdString();
}

// The LED panels' File menu has the other menu key: Exit.
TEST_F(ExpertKeysTest, AnLedPanelsExitKeyActsAfterItsExportDialog) {
    clickMenu("mnuPCA9634");
    QWidget* panel = window->mdiArea->currentSubWindow()->widget();
    ShownDialogs dialogs;
    dialogs.queueFileCancel();
    window->menuBar()->actions().value(0)->menu()->actions().value(0)->trigger();
    ASSERT_EQ(dialogs.shown(), 1);
    ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), window_wait::kMs));
    QWidget* button = panel->findChild<QPushButton*>(QStringLiteral("btnReadAll"));
    ASSERT_NE(button, nullptr);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_X, Qt::ControlModifier);
    flushDeletes();
    EXPECT_EQ(childCount(), 0);
    EXPECT_FALSE(window->isVisible());
}

// X11 binds Redo to Ctrl+Shift+Z only and has a selection clipboard (middle
// button, Ctrl+Shift+Insert): the notes edit still redoes with Ctrl+Y, and
// every paste goes through its filter.
TEST_F(ExpertKeysTest, TheNotesEditFiltersEveryPasteAndUndoesOnX11) {
    selectRow(1);
    doubleClickRow(1);
    ASSERT_NE(frmEditor, nullptr);
    checkNotesEditing(frmEditor->edtNotes);
    checkNotesUndo(frmEditor->edtNotes);
}

} // namespace
