// The message editor beside the table under it in the I2C expert mode: the
// cases both programs share, on this program's windows.
#include "tests/support/editor_table_cases.h"
#include "tests/tools/expert_fixture.h"

#include "i2c/core/main.h"
#include "i2c/tools/message_editor.h"
#include "i2c/tools/message_grid.h"
#include "i2c/tools/universal_iii.h"

#include <QAction>
#include <QLineEdit>

namespace {

class LintaraEditorTable : public ExpertFixture {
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
    int messageCount() const { return form->grid()->rows(); }
    void selectMessage(int m) { selectRow(m); }
    QAction* command(const char* name) const { return form->findChild<QAction*>(name); }
    static bool& changedMark() { return MessagesChanged; }
    void mainExit() {
        window->mnuExit->trigger();
        flushDeletes();
        if (!frmMessage) form = nullptr;
    }
    bool expertOpen() const { return frmMessage != nullptr; }
    QWidget* mainWindow() const { return window.get(); }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Lintara, EditorTable, LintaraEditorTable);
