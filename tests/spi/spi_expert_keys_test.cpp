// The SPI expert mode's menu keys once a dialog has been open and closed:
// each acts while the main window is active, wherever its focus is. On a real
// X server without a window manager (run under xvfb-run); skipped elsewhere.
// There too, the notes edit with the keys and the selection clipboard of X11.
#include "tests/spi/spi_expert_fixture.h"

#include "spi/tools/message_editor.h"
#include "spi/tools/message_grid.h"
#include "spi/tools/universal_iii.h"
#include "tests/support/notes_edit_cases.h"
#include "tests/support/shown_dialogs.h"
#include "tests/support/window_wait.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using serevo::MessageGrid;

namespace {

class SpiExpertKeys : public SpiExpertFixture {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs the xcb platform (run under xvfb-run)";
        SpiExpertFixture::SetUp();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), window_wait::kMs));
    }
    int gridRows() const { return form->grdData->model()->rowCount(); }
    // Opens the save dialog from the tool bar and closes it with Esc, then
    // puts the focus on `focus` (nowhere when null) and presses the keys there.
    void pressAfterADialog(ShownDialogs& dialogs, QKeyCombination keys, QWidget* focus) {
        dialogs.pressAfterAFileDialog(form->btnSave, window.get(), keys, focus);
    }
};

TEST_F(SpiExpertKeys, EveryMenuKeyActsAfterADialogWhereverTheFocusIs) {
    editMessage(1, QStringLiteral("0102"));
    editMessage(3, QStringLiteral("0304"));
    ShownDialogs dialogs;
    QWidget* const table = form->grdData;
    QWidget* const button = form->btnSendOne;
    const int rows = gridRows();

    selectRow(1);
    pressAfterADialog(dialogs, Qt::CTRL | Qt::Key_Insert, table);
    EXPECT_EQ(gridRows(), rows + 2);
    EXPECT_EQ(text(5, MessageGrid::colData), "03,04");
    pressAfterADialog(dialogs, Qt::CTRL | Qt::Key_Delete, nullptr);
    EXPECT_EQ(gridRows(), rows);
    EXPECT_EQ(text(3, MessageGrid::colData), "03,04");

    selectRow(3);
    pressAfterADialog(dialogs, Qt::CTRL | Qt::Key_C, button);
    EXPECT_EQ(serevo::RowClipboard.DataString, "03,04");
    selectRow(7);
    pressAfterADialog(dialogs, Qt::CTRL | Qt::Key_V, nullptr);
    EXPECT_EQ(text(7, MessageGrid::colData), "03,04");

    selectRow(7);
    pressAfterADialog(dialogs, Qt::SHIFT | Qt::Key_Delete, button);
    EXPECT_EQ(text(7, MessageGrid::colData), "");
    EXPECT_EQ(text(3, MessageGrid::colData), "03,04");
    EXPECT_TRUE(dialogs.unexpected().isEmpty()) << dialogs.unexpected().join('\n').toStdString();
}

// X11 binds Redo to Ctrl+Shift+Z only and has a selection clipboard (middle
// button, Ctrl+Shift+Insert): the notes edit still redoes with Ctrl+Y, and
// every paste goes through its filter.
TEST_F(SpiExpertKeys, TheNotesEditFiltersEveryPasteAndUndoesOnX11) {
    selectRow(1);
    doubleClickRow(1);
    ASSERT_NE(serevo::frmEditor, nullptr);
    checkNotesEditing(serevo::frmEditor->edtComments);
    checkNotesUndo(serevo::frmEditor->edtComments);
}

} // namespace
