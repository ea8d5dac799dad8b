#pragma once
// The I2C expert mode's windows as the shared editor suites drive them
// (tests/support/editor_table_cases.h, editor_exit_cases.h and
// sequence_editor_cases.h).

#include "tests/tools/expert_fixture.h"

#include "i2c/core/main.h"
#include "i2c/tools/message_editor.h"
#include "i2c/tools/message_grid.h"
#include "i2c/tools/sequence.h"
#include "i2c/tools/universal_iii.h"

#include <QAction>
#include <QByteArray>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>

class LintaraEditorProgram : public ExpertFixture {
  protected:
    void openEditorOn(int m) {
        selectRow(m);
        doubleClickRow(m);
        ASSERT_NE(frmEditor, nullptr);
        ASSERT_TRUE(frmEditor->isVisible());
        ASSERT_EQ(EditRow, m);
    }
    expert::MessageEditorBase* editor() const { return frmEditor; }
    QLineEdit* notesEdit() const { return frmEditor->edtNotes; }
    void setNotes(int m, const QString& notes) {
        editRow(m, {QStringLiteral("A0"), false, true, QStringLiteral("5A"), 0, notes});
    }
    QString notesOf(int m) const { return text(m, MessageGrid::colNotes); }
    QString dataOf(int m) const { return text(m, MessageGrid::colData); }
    int messageCount() const { return form->grid()->rows(); }
    void selectMessage(int m) { selectRow(m); }
    // The table's own view, where the keys that open the editor go.
    QWidget* tableView() const { return form->grdData; }
    QAction* command(const char* name) const { return form->findChild<QAction*>(name); }
    static bool& changedMark() { return MessagesChanged; }
    void mainExit() {
        window->mnuExit->trigger();
        afterClose();
    }
    // Forgets the expert window once it is gone.
    void afterClose() {
        flushDeletes();
        if (!frmMessage) form = nullptr;
    }
    bool expertOpen() const { return frmMessage != nullptr; }
    QWidget* expertWindow() const { return frmMessage; }
    void reopenExpert() { form = openExpert(); }
    QWidget* mainWindow() const { return window.get(); }
    QMdiArea* mdiArea() const { return window->mdiArea; }

    // The message line the file holds for message 2 as the exit cases edit it.
    static QByteArray savedLine(const char* data, const char* notes) {
        return QByteArray("\r\nA0,Write,Yes,0,") + data + ",Comments: " + notes + "\r\n";
    }
    // Types into the open editor's first byte cell what it cannot write (S
    // passes its keys); the message its close then shows.
    static QString spoilByteCell() {
        typeCells(frmEditor->grdWrite, 0, QStringLiteral("2S"));
        return QStringLiteral("'2S' is not a valid hexadecimal number.");
    }
    // A panel beside the expert window, opened last, and its File > Exit.
    QWidget* openOtherPanel() {
        clickMenu("mnuPCA9635");
        return window->mdiArea->subWindowList().last()->widget();
    }
    static QAction* exitOf(QWidget* panel) {
        return panel->findChild<QAction*>(QStringLiteral("mnuExit"));
    }

    // Message m a write to A0 of these bytes (hex digits, two a byte), with
    // STOP and no pause, closed with Close Editor.
    void setMessage(int m, const QString& bytes) {
        editRow(m, {QStringLiteral("A0"), false, true, bytes, 0, {}});
    }
    // Each message frame on the wire since clearWire(), in order: a write as
    // its data bytes as the table shows them, a read as "read".
    QStringList sentData() const {
        QStringList sent;
        for (const auto& f : frames()) {
            if (f.size() < 5) continue;
            if (f[1] == 0x20 || f[1] == 0x21)
                sent << QStringLiteral("read");
            else if (f[1] == 0x00 || f[1] == 0x01)
                sent << hexList(std::vector<uint8_t>(f.begin() + 5, f.end()));
        }
        return sent;
    }
    bool wireQuiet() const { return frames().empty(); }
    // The status bar's message, and a status put there as an earlier command would.
    QString barShown() const { return shownStatus(); }
    void showOnBar(uint8_t status) { window->ErrorMessage(status); }
    void clearWire() { adapter->clearLog(); }

    expert::SequenceEditor* sequenceEditor() const { return frmSequenceEditor; }
    QLineEdit* sequenceField() const { return form->edtSequence; }
};
