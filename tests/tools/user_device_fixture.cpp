/*
 * Runs each user-device test on a fresh emulated bench. SetUp resets the unit's globals and the
 * stored recent list, attaches a 256-register chip and checks the temporary directory. TearDown
 * fails the test if the responder lists anything as unexpected. The helpers work through the GUI
 * as a user would, using menu actions, mouse clicks on grid cells, F2 and typed keys, and most end
 * by flushing deferred deletions or processing events so that the next step sees the result.
 * ASSERTs inside these void helpers return only from the helper, not from the calling test.
 */
#include "tests/tools/user_device_fixture.h"

#include "i2c/tools/define.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>

void UserDeviceFixture::SetUp() {
    PanelFixture::SetUp();
    // The unit's state outlives the window, and the settings outlive a test.
    DeviceChanged = false;
    MRUList.clear();
    MRUChanged = false;
    // Removes the stored recent list so that one test's files do not reach the next test's window.
    QSettings(QStringLiteral("Tessmark"), QStringLiteral("Lintara")).remove(QStringLiteral("MRUS"));
    emu::RegisterFileLayout layout;
    // Register i holds i XOR 0x5A at power-on; for example, register 0x0F holds 0x55.
    for (int i = 0; i < 256; ++i)
        layout.powerOn.push_back(static_cast<uint8_t>(i ^ 0x5A));
    chip = std::make_shared<emu::RegisterFileSlave>(layout);
    // 0x50 is 0xA0 shifted right one bit, the 7-bit form of the 8-bit address 0xA0.
    adapter->attachSlave(0x50, chip);
    // Every path built by file() lies in this directory.
    ASSERT_TRUE(dir.isValid());
}

void UserDeviceFixture::TearDown() {
    // Nothing left to save: the windows close without asking.
    DeviceChanged = false;
    // The failure message lists every unexpected item, one per line.
    EXPECT_TRUE(responder.unexpected().isEmpty())
        << responder.unexpected().join(u'\n').toStdString();
    PanelFixture::TearDown();
}

TfrmLongI2C* UserDeviceFixture::openDevice() {
    clickMenu("UserDefinableDevice");
    // Read from the global frmLongI2C after the click; SetUp asserts that it is not null.
    device = frmLongI2C;
    return device;
}

void UserDeviceFixture::closeDeviceBy(CloseWay way) {
    switch (way) {
    case CloseWay::Close:
        window->mnuClose->trigger();
        break;
    case CloseWay::CloseAll:
        window->mnuCloseAll->trigger();
        break;
    case CloseWay::Exit:
        window->mnuExit->trigger();
        break;
    case CloseWay::CloseBox:
        // Closes the window's parent widget, which is what the close box acts on.
        device->parentWidget()->close();
        break;
    case CloseWay::MainWindowClose:
        window->close();
        break;
    }
    // Windows closed this way are deleted later; flushing makes the global pointers and window
    // counts current.
    flushDeletes();
}

QStringList UserDeviceFixture::recentCaptions() const {
    QStringList captions;
    for (QAction* a : device->mru)
        if (a->isVisible()) captions << a->text();
    return captions;
}

void UserDeviceFixture::clickCell(int reg) {
    QTableWidget* grid = device->stgMemory;
    // Sixteen registers to a row: register 0x1F is row 1, column 15.
    const QRect cell = grid->visualRect(grid->model()->index(reg / 16, reg % 16));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

void UserDeviceFixture::typeCell(int reg, const QString& text) {
    flushDeletes(); // no editor of an earlier edit is left to find
    clickCell(reg);
    typeIntoCurrentCell(device->stgMemory, text);
}

void UserDeviceFixture::typeDefinitionValue(int row, const QString& text) {
    flushDeletes();
    ASSERT_NE(frmDefine, nullptr);
    QTableWidget* grid = frmDefine->stgDefinition;
    // kValue is the value column of the definition grid.
    grid->setCurrentCell(row, TfrmDefine::kValue);
    typeIntoCurrentCell(grid, text);
}

QLineEdit* UserDeviceFixture::typeWithoutLeaving(QTableWidget* grid, const QString& text) {
    grid->setFocus();
    // F2 opens the current cell's editor.
    QTest::keyClick(grid, Qt::Key_F2);
    // The editor is a QLineEdit child of the viewport; finding none means the cell did not open
    // for editing.
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    if (!editor) return nullptr;
    // Selecting all makes the typed text replace the old value.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    return editor;
}

void UserDeviceFixture::closeWithSaveCancelled(const std::function<void()>& close,
                                               const QString& question, const std::string& name) {
    responder.clear();
    // Yes to the question, then a cancel for the Save As that the Yes leads to.
    responder.queueAnswer(ui::Answer::Yes);
    responder.queueFileCancel();
    close();
    EXPECT_EQ(responder.messageTexts(), QStringList{question}) << name;
    // Every queued answer was used, so the close asked exactly what was expected and nothing more.
    EXPECT_EQ(responder.unusedAnswers(), 0) << name;
}

void UserDeviceFixture::typeIntoCurrentCell(QTableWidget* grid, const QString& text) {
    QLineEdit* editor = typeWithoutLeaving(grid, text);
    ASSERT_NE(editor, nullptr);
    // Return commits the edit and leaves the cell.
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits the edit from its event queue.
    QCoreApplication::processEvents();
}

void UserDeviceFixture::defineRegisters(int count) {
    device->mnuEditCurrentDevice->trigger();
    ASSERT_NE(frmDefine, nullptr);
    frmDefine->edtSpin->setText(QString::number(count));
    click(frmDefine->btnReadCAT);
    flushDeletes();
}

QByteArray UserDeviceFixture::readAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void UserDeviceFixture::writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // On failure, only this helper returns; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
