// Ending the program or closing the expert window while the message editor is
// open on an edit it has not taken: the editor closes first, as its Close
// Editor does, so that "Save changes?" and the file saved cover the edit; an
// editor that cannot take a cell keeps every window open.
#include "tests/spi/spi_expert_fixture.h"
#include "tests/support/editor_exit_paths.h"
#include "tests/support/exit_steps.h"

#include "platform/ui/menu_items.h"
#include "spi/panels/large_flash.h"
#include "spi/panels/memory_menu.h"
#include "spi/tools/message_editor.h"
#include "spi/tools/message_grid.h"
#include "spi/tools/universal_iii.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <ostream>
#include <string>

using serevo::MessageGrid;

namespace {

using Way = EditorExitWay;
using ClosePath = EditorExitPath;

// Message 2's MOSI row in the grid.
constexpr int kRow = 3;

class SerevoEditorExit : public SpiExpertFixture, public ::testing::WithParamInterface<ClosePath> {
  protected:
    void SetUp() override {
        SpiExpertFixture::SetUp();
        if (HasFatalFailure()) return;
        serevo::bindMemoryMenu(*window);
        QAction* item = ui::menuAction(window->mnuDeviceMenu, QStringLiteral("mnu2M"));
        ASSERT_NE(item, nullptr);
        item->trigger();
        ASSERT_EQ(children(), 2);
        flashPanel = qobject_cast<serevo::TfrmLargeFlash*>(
            window->mdiArea->subWindowList().last()->widget());
        ASSERT_NE(flashPanel, nullptr);
    }

    int children() const { return static_cast<int>(window->mdiArea->subWindowList().size()); }

    // Opens the editor on message 2 with two byte cells and types the edit;
    // the last cell's editor is still open, its digits not yet taken.
    void typeInEditor(const EditorEdit& edit) {
        selectRow(kRow);
        doubleClickRow(kRow);
        serevo::TfrmEditor* e = serevo::frmEditor;
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(e->isVisible());
        while (e->spnBytes->value() < 2)
            QTest::keyClick(e->spnBytes, Qt::Key_Up);
        e->edtComments->selectAll();
        QTest::keyClicks(e->edtComments, QString::fromLatin1(edit.notes));
        typeCells(e->grdWrite, 0, QString::fromLatin1(edit.digits));
        ASSERT_NE(cellEditor(e->grdWrite), nullptr);
    }

    void close() {
        switch (GetParam().way) {
        case Way::MainExit:
            window->mnuExit->trigger();
            break;
        case Way::MainCloseBox:
            window->close();
            break;
        case Way::ExpertExit:
            form->mnuExit->trigger();
            break;
        case Way::PanelExit:
            flashPanel->mnuExit->trigger();
            break;
        case Way::ExpertCloseBox:
            form->parentWidget()->close();
            break;
        case Way::ExpertClose:
            form->mnuClose->trigger();
            break;
        case Way::ExpertCloseAll:
            form->mnuCloseAll->trigger();
            break;
        }
        flushDeletes();
    }

    std::string row() const {
        return (text(kRow, MessageGrid::colData) + QStringLiteral(" | ") +
                text(kRow, MessageGrid::colNotes))
            .toStdString();
    }

    static QByteArray savedLine(const EditorEdit& edit) {
        return QByteArray("\r\n0,") + edit.data + ",Comments: " + edit.notes + "\r\n";
    }

    QPointer<serevo::TfrmLargeFlash> flashPanel;
};

// Cancel, twice, each time after a new edit: the question is asked once, the
// edit already in the table as it is asked, and every window stays. Then Yes
// saves the third edit.
TEST_P(SerevoEditorExit, TheOpenEditorsEditIsAskedAboutAndSaved) {
    const ClosePath& p = GetParam();
    const EditorEdit edits[] = {
        {"first", "5A1", "5A,01"}, {"second", "5B2", "5B,02"}, {"third", "5C3", "5C,03"}};
    for (int round = 0; round < 2; ++round) {
        const EditorEdit& edit = edits[round];
        const std::string name = "Cancel " + std::to_string(round + 1);
        typeInEditor(edit);
        if (HasFatalFailure()) return;
        responder.clear();
        std::string asked;
        responder.queueAnswer(ui::Answer::Cancel, [&] { asked = row(); });
        close();
        EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"}) << name;
        EXPECT_EQ(responder.unusedAnswers(), 0) << name;
        const std::string written = std::string(edit.data) + " | " + edit.notes;
        EXPECT_EQ(asked, written) << name;
        EXPECT_TRUE(window->isVisible()) << name;
        ASSERT_EQ(serevo::frmMessage, form) << name;
        EXPECT_EQ(row(), written) << name;
        EXPECT_TRUE(serevo::DataChanged) << name;
        ASSERT_NE(serevo::frmEditor, nullptr) << name;
        EXPECT_FALSE(serevo::frmEditor->isVisible()) << name;
        EXPECT_EQ(flashPanel.isNull(), !p.panelStays) << name;
    }

    typeInEditor(edits[2]);
    if (HasFatalFailure()) return;
    const QString file = path(QStringLiteral("saved.txt"));
    responder.clear();
    responder.queueAnswer(ui::Answer::Yes);
    responder.queueFile(file);
    close();
    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
    EXPECT_EQ(responder.unusedAnswers(), 0);
    EXPECT_TRUE(fileBytes(file).contains(savedLine(edits[2]))) << fileBytes(file).toStdString();
    EXPECT_EQ(serevo::frmMessage, nullptr);
    EXPECT_EQ(serevo::frmEditor, nullptr);
    EXPECT_EQ(window->isVisible(), !p.endsProgram);
    form = nullptr;
}

// A Save while the editor is open holds the table without the edit the editor
// has not taken: closing the window then asks again, and Yes saves the edit.
TEST_P(SerevoEditorExit, AnEditNotTakenAtASaveIsAskedAbout) {
    const ClosePath& p = GetParam();
    typeInEditor({"pending", "5D4", "5D,04"});
    if (HasFatalFailure()) return;
    responder.clear();
    responder.queueFile(path(QStringLiteral("early.txt")));
    form->mnuSave->trigger();
    ASSERT_FALSE(serevo::DataChanged);
    ASSERT_FALSE(fileBytes(path(QStringLiteral("early.txt"))).contains("pending"));

    const QString file = path(QStringLiteral("late.txt"));
    responder.clear();
    responder.queueAnswer(ui::Answer::Yes);
    responder.queueFile(file);
    close();
    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
    EXPECT_TRUE(fileBytes(file).contains(savedLine({"pending", "", "5D,04"})))
        << fileBytes(file).toStdString();
    EXPECT_EQ(serevo::frmMessage, nullptr);
    EXPECT_EQ(window->isVisible(), !p.endsProgram);
    form = nullptr;
}

// A cell that is not a byte: the editor's message, once, and no window
// closes, although a question would be answered No. Fixed, the cell is saved.
TEST_P(SerevoEditorExit, ACellTheEditorRefusesKeepsEveryWindow) {
    const ClosePath& p = GetParam();
    typeInEditor({"kept", "2", ""});
    if (HasFatalFailure()) return;
    // The cell's keys let hex digits only in; a cell holding something else
    // still keeps the editor open.
    serevo::frmEditor->grdWrite->item(0, 1)->setText(QStringLiteral("2G"));
    responder.clear();
    responder.setDefaultAnswer(ui::Answer::No);
    EXPECT_TRUE(loopGoesOnAfter([this] { close(); }));
    EXPECT_EQ(responder.messageTexts(), QStringList{"'2G' is not a valid hexadecimal number."});
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(serevo::frmMessage, form);
    ASSERT_NE(serevo::frmEditor, nullptr);
    EXPECT_TRUE(serevo::frmEditor->isVisible());
    EXPECT_EQ(serevo::frmEditor->edtComments->text(), "kept");
    EXPECT_EQ(row(), " | ");
    EXPECT_EQ(flashPanel.isNull(), !p.panelStays);
    EXPECT_EQ(children(), p.panelStays ? 2 : 1);

    typeCells(serevo::frmEditor->grdWrite, 0, QStringLiteral("221"));
    const QString file = path(QStringLiteral("fixed.txt"));
    responder.clear();
    responder.queueAnswer(ui::Answer::Yes);
    responder.queueFile(file);
    close();
    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
    EXPECT_TRUE(fileBytes(file).contains(savedLine({"kept", "", "22,01"})))
        << fileBytes(file).toStdString();
    EXPECT_EQ(serevo::frmMessage, nullptr);
    EXPECT_EQ(window->isVisible(), !p.endsProgram);
    form = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Ways, SerevoEditorExit, editorExitPaths(),
                         [](const auto& info) { return std::to_string(info.index); });

class SerevoClosedEditorExit : public SpiExpertFixture {};

// An editor closed before Exit has written its message: Exit does not write
// it again over what the table has held since.
TEST_F(SerevoClosedEditorExit, AClosedEditorWritesNothingAtExit) {
    editMessage(kRow, QStringLiteral("5A"), 0, QStringLiteral("old"));
    ASSERT_NE(serevo::frmEditor, nullptr);
    ASSERT_FALSE(serevo::frmEditor->isVisible());
    ASSERT_EQ(text(kRow, MessageGrid::colData), "5A");
    selectRow(kRow);
    click(form->btnClearRow);
    ASSERT_EQ(text(kRow, MessageGrid::colData), "");
    const QString file = path(QStringLiteral("cleared.txt"));
    responder.clear();
    responder.queueAnswer(ui::Answer::Yes);
    responder.queueFile(file);
    window->mnuExit->trigger();
    flushDeletes();
    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_FALSE(fileBytes(file).contains("5A")) << fileBytes(file).toStdString();
    EXPECT_FALSE(window->isVisible());
    form = nullptr;
}

} // namespace
