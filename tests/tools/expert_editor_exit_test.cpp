// Ending the program or closing the expert window while the message editor is
// open on an edit it has not taken: the editor closes first, as its Close
// Editor does, so that "Save changes?" and the file saved cover the edit; an
// editor that cannot take a cell keeps every window open.
#include "tests/support/editor_exit_paths.h"
#include "tests/support/exit_steps.h"
#include "tests/tools/expert_fixture.h"

#include "i2c/core/main.h"
#include "i2c/tools/message_editor.h"
#include "i2c/tools/message_grid.h"
#include "i2c/tools/universal_iii.h"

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

namespace {

std::string fileText(const QString& path) {
    return fileBytes(path).toStdString();
}

using Way = EditorExitWay;
using ClosePath = EditorExitPath;

class LintaraEditorExit : public ExpertFixture, public ::testing::WithParamInterface<ClosePath> {
  protected:
    void SetUp() override {
        ExpertFixture::SetUp();
        if (HasFatalFailure()) return;
        clickMenu("mnuPCA9635");
        ASSERT_EQ(childCount(), 2);
        led = window->mdiArea->subWindowList().last()->widget();
        ASSERT_NE(led.data(), form);
    }

    // Opens the editor on row 2 with two byte cells and types the edit; the
    // last cell's editor is still open, its digits not yet taken.
    void typeInEditor(const EditorEdit& edit) {
        selectRow(2);
        doubleClickRow(2);
        ASSERT_NE(frmEditor, nullptr);
        ASSERT_TRUE(frmEditor->isVisible());
        while (frmEditor->spnBytes->value() < 2)
            QTest::keyClick(frmEditor->spnBytes, Qt::Key_Up);
        typeInto(frmEditor->edtNotes, QString::fromLatin1(edit.notes));
        typeCells(frmEditor->grdWrite, 0, QString::fromLatin1(edit.digits));
        ASSERT_NE(cellEditor(frmEditor->grdWrite), nullptr);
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
            led->findChild<QAction*>(QStringLiteral("mnuExit"))->trigger();
            break;
        case Way::ExpertCloseBox:
            form->subWindow()->close();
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

    std::string row2() const {
        return (text(2, MessageGrid::colData) + QStringLiteral(" | ") +
                text(2, MessageGrid::colNotes))
            .toStdString();
    }

    static std::string savedLine(const EditorEdit& edit) {
        return std::string("\r\nA0,Write,Yes,0,") + edit.data + ",Comments: " + edit.notes + "\r\n";
    }

    QPointer<QWidget> led;
};

// Cancel, twice, each time after a new edit: the question is asked once, the
// edit already in the table as it is asked, and every window stays. Then Yes
// saves the third edit.
TEST_P(LintaraEditorExit, TheOpenEditorsEditIsAskedAboutAndSaved) {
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
        responder.queueAnswer(ui::Answer::Cancel, [&] { asked = row2(); });
        close();
        EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"}) << name;
        EXPECT_EQ(responder.unusedAnswers(), 0) << name;
        const std::string written = std::string(edit.data) + " | " + edit.notes;
        EXPECT_EQ(asked, written) << name;
        EXPECT_TRUE(window->isVisible()) << name;
        ASSERT_EQ(frmMessage, form) << name;
        EXPECT_EQ(row2(), written) << name;
        EXPECT_TRUE(MessagesChanged) << name;
        ASSERT_NE(frmEditor, nullptr) << name;
        EXPECT_FALSE(frmEditor->isVisible()) << name;
        EXPECT_EQ(led.isNull(), !p.panelStays) << name;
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
    EXPECT_NE(fileText(file).find(savedLine(edits[2])), std::string::npos) << fileText(file);
    EXPECT_EQ(frmMessage, nullptr);
    EXPECT_EQ(frmEditor, nullptr);
    EXPECT_EQ(window->isVisible(), !p.endsProgram);
    form = nullptr;
}

// A cell that is not hexadecimal: the editor's message, once, and no window
// closes, although a question would be answered No. Fixed, the cell is saved.
TEST_P(LintaraEditorExit, ACellTheEditorRefusesKeepsEveryWindow) {
    const ClosePath& p = GetParam();
    typeInEditor({"kept", "2S", ""});
    if (HasFatalFailure()) return;
    responder.clear();
    responder.setDefaultAnswer(ui::Answer::No);
    EXPECT_TRUE(loopGoesOnAfter([this] { close(); }));
    EXPECT_EQ(responder.messageTexts(), QStringList{"'2S' is not a valid hexadecimal number."});
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(frmMessage, form);
    ASSERT_NE(frmEditor, nullptr);
    EXPECT_TRUE(frmEditor->isVisible());
    EXPECT_EQ(frmEditor->edtNotes->text(), "kept");
    EXPECT_EQ(row2(), " | ");
    EXPECT_EQ(led.isNull(), !p.panelStays);
    EXPECT_EQ(childCount(), p.panelStays ? 2 : 1);

    typeCells(frmEditor->grdWrite, 0, QStringLiteral("221"));
    const QString file = path(QStringLiteral("fixed.txt"));
    responder.clear();
    responder.queueAnswer(ui::Answer::Yes);
    responder.queueFile(file);
    close();
    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
    EXPECT_NE(fileText(file).find(savedLine({"kept", "", "22,01"})), std::string::npos)
        << fileText(file);
    EXPECT_EQ(frmMessage, nullptr);
    EXPECT_EQ(window->isVisible(), !p.endsProgram);
    form = nullptr;
}

// A Save while the editor is open holds the table without the edit the editor
// has not taken: closing the window then asks again, and Yes saves the edit.
TEST_P(LintaraEditorExit, AnEditNotTakenAtASaveIsAskedAbout) {
    const ClosePath& p = GetParam();
    typeInEditor({"pending", "5D4", "5D,04"});
    if (HasFatalFailure()) return;
    responder.clear();
    responder.queueFile(path(QStringLiteral("early.txt")));
    form->mnuSave->trigger();
    ASSERT_FALSE(MessagesChanged);
    ASSERT_EQ(fileText(path(QStringLiteral("early.txt"))).find("pending"), std::string::npos);

    const QString file = path(QStringLiteral("late.txt"));
    responder.clear();
    responder.queueAnswer(ui::Answer::Yes);
    responder.queueFile(file);
    close();
    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
    EXPECT_NE(fileText(file).find(savedLine({"pending", "", "5D,04"})), std::string::npos)
        << fileText(file);
    EXPECT_EQ(frmMessage, nullptr);
    EXPECT_EQ(window->isVisible(), !p.endsProgram);
    form = nullptr;
}

// An editor open on a saved row, with nothing typed, changes nothing: the
// window closes without a question.
TEST_P(LintaraEditorExit, AnEditorThatChangesNothingAfterASaveAsksNothing) {
    const ClosePath& p = GetParam();
    editRow(2, {QStringLiteral("A0"), false, true, QStringLiteral("5A"), 0, QStringLiteral("old")});
    selectRow(2);
    doubleClickRow(2);
    ASSERT_NE(frmEditor, nullptr);
    ASSERT_TRUE(frmEditor->isVisible());
    responder.clear();
    responder.queueFile(path(QStringLiteral("kept.txt")));
    form->mnuSave->trigger();
    ASSERT_FALSE(MessagesChanged);
    responder.clear();
    responder.setStrictMessages(true);
    close();
    EXPECT_EQ(responder.messageTexts(), QStringList{});
    EXPECT_EQ(frmMessage, nullptr);
    EXPECT_EQ(window->isVisible(), !p.endsProgram);
    form = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Ways, LintaraEditorExit, editorExitPaths(),
                         [](const auto& info) { return std::to_string(info.index); });

class LintaraClosedEditorExit : public ExpertFixture {};

// An editor closed before Exit has written its row: Exit does not write it
// again over what the table has held since.
TEST_F(LintaraClosedEditorExit, AClosedEditorWritesNothingAtExit) {
    editRow(2, {QStringLiteral("A0"), false, true, QStringLiteral("5A"), 0, QStringLiteral("old")});
    ASSERT_NE(frmEditor, nullptr);
    ASSERT_FALSE(frmEditor->isVisible());
    selectRow(2);
    click(form->btnClearRow);
    ASSERT_EQ(text(2, MessageGrid::colData), "");
    const QString file = path(QStringLiteral("cleared.txt"));
    responder.clear();
    responder.queueAnswer(ui::Answer::Yes);
    responder.queueFile(file);
    window->mnuExit->trigger();
    flushDeletes();
    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(fileText(file).find("5A"), std::string::npos) << fileText(file);
    EXPECT_FALSE(window->isVisible());
    form = nullptr;
}

} // namespace
