#pragma once
// The SPI expert mode's windows as the shared editor suites drive them
// (tests/support/editor_table_cases.h, editor_exit_cases.h and
// sequence_editor_cases.h): message m is the MOSI row 2m - 1 of the grid.

#include "tests/spi/spi_expert_fixture.h"

#include "platform/ui/menu_items.h"
#include "spi/core/main.h"
#include "spi/panels/large_flash.h"
#include "spi/panels/memory_menu.h"
#include "spi/tools/message_editor.h"
#include "spi/tools/message_grid.h"
#include "spi/tools/sequence.h"
#include "spi/tools/universal_iii.h"

#include <QAction>
#include <QByteArray>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>

class SerevoEditorProgram : public SpiExpertFixture {
  protected:
    static int mosiRow(int m) { return 2 * m - 1; }

    void openEditorOn(int m) {
        selectRow(mosiRow(m));
        doubleClickRow(mosiRow(m));
        ASSERT_NE(serevo::frmEditor, nullptr);
        ASSERT_TRUE(serevo::frmEditor->isVisible());
        ASSERT_EQ(serevo::frmEditor->message(), m);
    }
    expert::MessageEditorBase* editor() const { return serevo::frmEditor; }
    QLineEdit* notesEdit() const { return serevo::frmEditor->edtComments; }
    void setNotes(int m, const QString& notes) {
        editMessage(mosiRow(m), QStringLiteral("5A"), 0, notes);
    }
    QString notesOf(int m) const { return text(mosiRow(m), serevo::MessageGrid::colNotes); }
    QString dataOf(int m) const { return text(mosiRow(m), serevo::MessageGrid::colData); }
    int messageCount() const { return form->grid()->rows(); }
    void selectMessage(int m) { selectRow(mosiRow(m)); }
    QWidget* tableView() const { return form->grdData; }
    QAction* command(const char* name) const { return form->findChild<QAction*>(name); }
    static bool& changedMark() { return serevo::DataChanged; }
    void mainExit() {
        window->mnuExit->trigger();
        afterClose();
    }
    void afterClose() {
        flushDeletes();
        if (!serevo::frmMessage) form = nullptr;
    }
    bool expertOpen() const { return serevo::frmMessage != nullptr; }
    QWidget* expertWindow() const { return serevo::frmMessage; }
    void reopenExpert() { form = openExpert(); }
    QWidget* mainWindow() const { return window.get(); }
    QMdiArea* mdiArea() const { return window->mdiArea; }

    static QByteArray savedLine(const char* data, const char* notes) {
        return QByteArray("\r\n0,") + data + ",Comments: " + notes + "\r\n";
    }
    // The cells' keys let hex digits only in: a cell holding something else
    // comes some other way, and still keeps the editor open.
    static QString spoilByteCell() {
        typeCells(serevo::frmEditor->grdWrite, 0, QStringLiteral("2"));
        serevo::frmEditor->grdWrite->item(0, 1)->setText(QStringLiteral("2G"));
        return QStringLiteral("'2G' is not a valid hexadecimal number.");
    }
    QWidget* openOtherPanel() {
        serevo::bindMemoryMenu(*window);
        QAction* item = ui::menuAction(window->mnuDeviceMenu, QStringLiteral("mnu2M"));
        if (!item) return nullptr;
        item->trigger();
        return window->mdiArea->subWindowList().last()->widget();
    }
    static QAction* exitOf(QWidget* panel) {
        auto* flash = qobject_cast<serevo::TfrmLargeFlash*>(panel);
        return flash ? flash->mnuExit : nullptr;
    }

    // Message m a transfer of these bytes (hex digits, two a byte), no pause,
    // closed with Close Editor.
    void setMessage(int m, const QString& bytes) { editMessage(mosiRow(m), bytes); }
    // The MOSI bytes of each transfer on the wire since clearWire(), in order,
    // as the table shows them.
    QStringList sentData() const {
        QStringList sent;
        for (const Bytes& f : transfers())
            if (f.size() >= 4) sent << hexList(std::vector<uint8_t>(f.begin() + 4, f.end()));
        return sent;
    }
    bool wireQuiet() const { return adapter->frames().empty(); }
    void clearWire() { adapter->clearLog(); }

    expert::SequenceEditor* sequenceEditor() const { return serevo::frmSequenceEditor; }
    // The status bar's message, and a status put there as an earlier command would.
    QString barShown() const { return shown(); }
    void showOnBar(uint8_t status) { window->ErrorMessage(status); }
    QLineEdit* sequenceField() const { return form->edtSequence; }
};
