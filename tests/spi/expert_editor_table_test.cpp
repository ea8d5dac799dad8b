// The message editor beside the table under it in the SPI expert mode: the
// cases both programs share, on this program's windows.
#include "tests/spi/spi_expert_fixture.h"
#include "tests/support/editor_table_cases.h"

#include "spi/core/main.h"
#include "spi/tools/message_editor.h"
#include "spi/tools/message_grid.h"
#include "spi/tools/universal_iii.h"

#include <QAction>
#include <QLineEdit>

using serevo::MessageGrid;

namespace {

class SerevoEditorTable : public SpiExpertFixture {
  protected:
    // Message m's MOSI row in the grid.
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
    QString notesOf(int m) const { return text(mosiRow(m), MessageGrid::colNotes); }
    int messageCount() const { return form->grid()->rows(); }
    void selectMessage(int m) { selectRow(mosiRow(m)); }
    QAction* command(const char* name) const { return form->findChild<QAction*>(name); }
    static bool& changedMark() { return serevo::DataChanged; }
    void mainExit() {
        window->mnuExit->trigger();
        flushDeletes();
        if (!serevo::frmMessage) form = nullptr;
    }
    bool expertOpen() const { return serevo::frmMessage != nullptr; }
    QWidget* mainWindow() const { return window.get(); }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Serevo, EditorTable, SerevoEditorTable);
