// The definition dialog and the Edit Register dialog.
#include "tests/tools/user_device_fixture.h"

#include "i2c/tools/define.h"
#include "i2c/tools/edit_cell.h"
#include "tests/support/exit_steps.h"
#include "tests/support/quit_under_box.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

class UserDeviceDialogsTest : public UserDeviceFixture {
  protected:
    void SetUp() override {
        UserDeviceFixture::SetUp();
        ASSERT_NE(openDevice(), nullptr);
    }
};

// Each pair is input then the expected result: empty or all-blank text and a leading blank give
// "FF", a trailing blank is dropped and the digit padded ("5 " to "05"), and a single digit with
// no blank stays one digit ("A").
TEST(ValidHexCheckTest, Cases) {
    const std::pair<const char*, const char*> cases[] = {{"", "FF"},   {"  ", "FF"}, {" 5", "FF"},
                                                         {"5 ", "05"}, {"A", "A"},   {"3C", "3C"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ValidHexCheck(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

// A new definition starts from defaults: address AE, 256 registers, each FF and "Undefined
// Register". The vertical header shows each row's register in two hex digits (row 10 is "0A").
TEST_F(UserDeviceDialogsTest, DefineNewDevice) {
    device->mnuDefine->trigger();
    ASSERT_NE(frmDefine, nullptr);
    EXPECT_EQ(frmDefine->windowTitle(), QStringLiteral("Define New Device"));
    EXPECT_EQ(frmDefine->edtAddress->text(), QStringLiteral("AE"));
    EXPECT_EQ(frmDefine->edtName->text(), QStringLiteral("New Device"));
    EXPECT_EQ(frmDefine->edtSpin->text(), QStringLiteral("256"));
    EXPECT_EQ(frmDefine->edtFill->text(), QStringLiteral("00"));
    EXPECT_EQ(frmDefine->registerCount(), 256);
    EXPECT_EQ(frmDefine->value(255), QStringLiteral("FF"));
    EXPECT_EQ(frmDefine->description(255), QStringLiteral("Undefined Register"));
    EXPECT_EQ(frmDefine->stgDefinition->verticalHeaderItem(10)->text(), QStringLiteral("0A"));
    // While the definition dialog is open, the device window's Long I2C and Edit menus are
    // disabled.
    EXPECT_FALSE(device->mnuLongI2C->isEnabled());
    EXPECT_FALSE(device->mnuEdit->isEnabled());

    // A count of 18 gives registers 0 to 0x11, so MaxRegister becomes 17 and the memory grid needs
    // two rows.
    frmDefine->edtSpin->setText(QStringLiteral("18"));
    // A blank description for register 17 is stored as "Undefined Register", and the values "7 "
    // and "3" are stored padded as "07" and "03".
    frmDefine->setDescription(17, QString());
    frmDefine->setValue(17, QStringLiteral("7 "));
    frmDefine->setValue(16, QStringLiteral("3"));
    // btnReadCAT works as the dialog's OK button: it applies the definition and the dialog is
    // deleted.
    click(frmDefine->btnReadCAT);
    flushDeletes();
    EXPECT_EQ(frmDefine, nullptr);
    EXPECT_TRUE(device->mnuLongI2C->isEnabled());
    EXPECT_EQ(device->windowTitle(), QStringLiteral("New Device"));
    EXPECT_EQ(device->edtAddress->text(), QStringLiteral("AE"));
    EXPECT_EQ(DeviceAddress, 0xAE);
    EXPECT_EQ(MaxRegister, 17);
    EXPECT_EQ(device->registerRows(), 2);
    EXPECT_EQ(device->cellText(17), QStringLiteral("07"));
    EXPECT_EQ(device->cellText(16), QStringLiteral("03"));
    // Register 18 is past MaxRegister, so its cell is blank.
    EXPECT_EQ(device->cellText(18), QString());
    EXPECT_EQ(RegisterDescriptions[17], QStringLiteral("Undefined Register"));
    EXPECT_EQ(device->stgMemory->item(1, 2)->background().color(), QColor(Qt::lightGray));
    EXPECT_TRUE(DeviceChanged);
}

// Editing the current device fills the dialog from the device window: the name comes from the
// window title, the count from the defined registers, and the values and descriptions from the
// cells and RegisterDescriptions.
TEST_F(UserDeviceDialogsTest, EditCurrentDeviceStartsFromTheDevice) {
    defineRegisters(3);
    device->setWindowTitle(QStringLiteral("Sensor"));
    device->setCellText(2, QStringLiteral("5A"));
    RegisterDescriptions[2] = QStringLiteral("Mode");
    DeviceChanged = false;
    device->mnuEditCurrentDevice->trigger();
    ASSERT_NE(frmDefine, nullptr);
    EXPECT_EQ(frmDefine->windowTitle(), QStringLiteral("Edit Current Device"));
    EXPECT_EQ(frmDefine->edtName->text(), QStringLiteral("Sensor"));
    EXPECT_EQ(frmDefine->edtSpin->text(), QStringLiteral("3"));
    EXPECT_EQ(frmDefine->registerCount(), 3);
    EXPECT_EQ(frmDefine->value(2), QStringLiteral("5A"));
    EXPECT_EQ(frmDefine->description(2), QStringLiteral("Mode"));
    // Cancel closes the dialog with DeviceChanged still false and the Edit menu enabled again.
    click(frmDefine->btnCancel);
    flushDeletes();
    EXPECT_EQ(frmDefine, nullptr);
    EXPECT_FALSE(DeviceChanged);
    EXPECT_TRUE(device->mnuEdit->isEnabled());
}

// The dialog's address is only applied by OK. Typing an odd address makes it even at once ("93"
// becomes "92"), while DeviceAddress keeps 0xA0 until OK is pressed.
TEST_F(UserDeviceDialogsTest, TheAddressIsTakenOnlyOnOK) {
    typeInto(device->edtAddress, QStringLiteral("A0"));
    device->mnuEditCurrentDevice->trigger();
    typeInto(frmDefine->edtAddress, QStringLiteral("93"));
    EXPECT_EQ(frmDefine->edtAddress->text(), QStringLiteral("92"));
    EXPECT_EQ(DeviceAddress, 0xA0);
    click(frmDefine->btnCancel);
    flushDeletes();
    EXPECT_EQ(DeviceAddress, 0xA0);
    EXPECT_EQ(device->edtAddress->text(), QStringLiteral("A0"));

    device->mnuEditCurrentDevice->trigger();
    typeInto(frmDefine->edtAddress, QStringLiteral("7"));
    // Leaving the edit pads the single digit, and the padded "07" is odd, so it becomes "06".
    leave(frmDefine->edtAddress);
    // "07" is made even at once.
    EXPECT_EQ(frmDefine->edtAddress->text(), QStringLiteral("06"));
    // Typing "93" again gives "92", which OK then copies to DeviceAddress and to the device
    // window's address edit.
    typeInto(frmDefine->edtAddress, QStringLiteral("93"));
    click(frmDefine->btnReadCAT);
    flushDeletes();
    EXPECT_EQ(DeviceAddress, 0x92);
    EXPECT_EQ(device->edtAddress->text(), QStringLiteral("92"));
}

TEST_F(UserDeviceDialogsTest, EscapeInAFilteredEditCancels) {
    device->mnuEditCurrentDevice->trigger();
    frmDefine->edtName->setText(QStringLiteral("Changed"));
    // Escape in the address edit cancels the whole dialog, so the name typed before it never
    // reaches the window title.
    QTest::keyClick(frmDefine->edtAddress, Qt::Key_Escape);
    flushDeletes();
    EXPECT_EQ(frmDefine, nullptr);
    EXPECT_EQ(device->windowTitle(), QStringLiteral("User Definable Device"));
    EXPECT_TRUE(device->mnuLongI2C->isEnabled());
}

TEST_F(UserDeviceDialogsTest, TheRegisterCountIsChecked) {
    device->mnuEditCurrentDevice->trigger();
    // 300 and 0 are both refused, each with its own message wording, and the count stays 256.
    frmDefine->edtSpin->setText(QStringLiteral("300"));
    frmDefine->edtSpin->setText(QStringLiteral("0"));
    EXPECT_EQ(responder.messageTexts(),
              (QStringList{QStringLiteral("Please enter an integer between 1 and 256"),
                           QStringLiteral("Please enter a number between 1 and 256")}));
    EXPECT_EQ(frmDefine->registerCount(), 256);
    // OK does not take a count the edit refused.
    frmDefine->edtSpin->setText(QStringLiteral("999"));
    click(frmDefine->btnReadCAT);
    flushDeletes();
    ASSERT_NE(frmDefine, nullptr);
    EXPECT_EQ(MaxRegister, 255);
    EXPECT_FALSE(DeviceChanged);
    // Lowering the count to 2 leaves the current row on the last remaining row, row 1.
    frmDefine->edtSpin->setText(QStringLiteral("2"));
    EXPECT_EQ(frmDefine->registerCount(), 2);
    EXPECT_EQ(frmDefine->stgDefinition->currentRow(), 1);
    click(frmDefine->btnCancel);
}

TEST_F(UserDeviceDialogsTest, TheSpinButtonAddsAndRemovesRows) {
    device->mnuEditCurrentDevice->trigger();
    // Up at the maximum of 256 does nothing.
    click(frmDefine->spnRegisters->up);
    EXPECT_EQ(frmDefine->edtSpin->text(), QStringLiteral("256"));
    frmDefine->edtSpin->setText(QStringLiteral("2"));
    // Row 2 is past a count of 2, so after the up press it shows the defaults FF and "Undefined
    // Register".
    frmDefine->setValue(2, QString());
    frmDefine->setDescription(2, QString());
    click(frmDefine->spnRegisters->up);
    EXPECT_EQ(frmDefine->edtSpin->text(), QStringLiteral("3"));
    EXPECT_EQ(frmDefine->value(2), QStringLiteral("FF"));
    EXPECT_EQ(frmDefine->description(2), QStringLiteral("Undefined Register"));
    // Three downs from 3 go 3, 2, 1 and then stay at 1, the lower bound.
    click(frmDefine->spnRegisters->down);
    click(frmDefine->spnRegisters->down);
    click(frmDefine->spnRegisters->down);
    EXPECT_EQ(frmDefine->edtSpin->text(), QStringLiteral("1"));
    EXPECT_EQ(frmDefine->registerCount(), 1);
    click(frmDefine->btnCancel);
}

TEST_F(UserDeviceDialogsTest, FillAsksOnceAndSetsEveryValue) {
    device->mnuEditCurrentDevice->trigger();
    // Each fill value asks first. No leaves every value as it was (row 0 stays FF), and Yes sets
    // all 256 rows to the fill.
    responder.queueAnswer(ui::Answer::No);
    typeInto(frmDefine->edtFill, QStringLiteral("3C"));
    EXPECT_EQ(frmDefine->value(0), QStringLiteral("FF"));
    responder.queueAnswer(ui::Answer::Yes);
    typeInto(frmDefine->edtFill, QStringLiteral("00"));
    EXPECT_EQ(responder.messageTexts(),
              (QStringList{QStringLiteral("Are you sure you want to set all the values to 3C?"),
                           QStringLiteral("Are you sure you want to set all the values to 00?")}));
    for (int row = 0; row < 256; ++row)
        ASSERT_EQ(frmDefine->value(row), QStringLiteral("00"));
    // A fill edit left empty goes back to "00".
    frmDefine->edtFill->clear();
    leave(frmDefine->edtFill);
    EXPECT_EQ(frmDefine->edtFill->text(), QStringLiteral("00"));
    click(frmDefine->btnCancel);
}

// A quit request while the Fill question's real box is open: refused under
// it, the answer decides (Yes fills, No leaves the values), and the dialog,
// the device window and the program stay. Each answer twice.
TEST_F(UserDeviceDialogsTest, AQuitUnderTheFillQuestionIsRefused) {
    // dialog is a guarded pointer, so if the dialog were deleted during a round the check would
    // fail instead of crashing.
    device->mnuEditCurrentDevice->trigger();
    const QPointer<TfrmDefine> dialog(frmDefine);
    ASSERT_FALSE(dialog.isNull());
    const QString before = dialog->value(0);
    ASSERT_NE(before, QStringLiteral("3C"));
    const RealBoxes real;
    const struct {
        const char* fill;
        QMessageBox::StandardButton answer;
    } rounds[] = {{"3C", QMessageBox::No},
                  {"3C", QMessageBox::No},
                  {"3E", QMessageBox::Yes},
                  {"3F", QMessageBox::Yes}};
    // expected follows the last round answered Yes. The two No rounds leave the starting value,
    // then 3E and 3F replace it in turn.
    QString expected = before;
    for (const auto& round : rounds) {
        const QString fill = QLatin1String(round.fill);
        if (round.answer == QMessageBox::Yes) expected = fill;
        // The callback answers the question box with this round's button.
        QuitUnderBox quit([&round](QWidget* box) {
            qobject_cast<QMessageBox*>(box)->button(round.answer)->click();
        });
        // The fill is typed inside loopGoesOnAfter, which must report that the event loop keeps
        // running after the quit request made under the box.
        EXPECT_TRUE(loopGoesOnAfter([&] { typeInto(dialog->edtFill, fill); })) << round.fill;
        flushDeletes();
        EXPECT_TRUE(quit.shown()) << round.fill;
        EXPECT_TRUE(quit.outlivedTheQuit()) << round.fill;
        EXPECT_FALSE(quit.openedAnother()) << round.fill;
        EXPECT_TRUE(window->isVisible()) << round.fill;
        ASSERT_NE(frmLongI2C, nullptr) << round.fill;
        EXPECT_TRUE(frmLongI2C->isVisible()) << round.fill;
        ASSERT_FALSE(dialog.isNull()) << round.fill;
        EXPECT_TRUE(dialog->isVisible()) << round.fill;
        EXPECT_EQ(dialog->value(0), expected) << round.fill;
        EXPECT_EQ(dialog->value(255), expected) << round.fill;
    }
    click(dialog->btnCancel);
}

TEST_F(UserDeviceDialogsTest, AValueCellIsCompletedWhenLeft) {
    device->mnuEditCurrentDevice->trigger();
    QTableWidget* grid = frmDefine->stgDefinition;
    // F2 opens the cell editor on the Value column of row 4, and Return commits it. processEvents
    // lets the commit complete before the value is read.
    grid->setCurrentCell(4, TfrmDefine::kValue);
    QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("c"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The typed "c" is stored upper-cased and padded as "0C".
    EXPECT_EQ(frmDefine->value(4), QStringLiteral("0C"));
    click(frmDefine->btnCancel);
}

// The Edit Register dialog keeps the register it was opened for. Moving the selection to register
// 9 while it is open does not change where OK stores.
TEST_F(UserDeviceDialogsTest, EditRegisterStoresIntoItsOwnRegister) {
    device->setCellText(5, QStringLiteral("12"));
    RegisterDescriptions[5] = QStringLiteral("Old");
    clickCell(5);
    device->mnuEditCurrentCell->trigger();
    TfrmEditCell* dialog = frmEditCell;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit Register"));
    EXPECT_EQ(dialog->lblRegister->text(), QStringLiteral("Register 0x05"));
    EXPECT_EQ(dialog->edtDefault->text(), QStringLiteral("12"));
    EXPECT_EQ(dialog->edtDescription->text(), QStringLiteral("Old"));
    // While Edit Register is open, the device window's Edit menu is disabled.
    EXPECT_FALSE(device->mnuEdit->isEnabled());
    typeInto(dialog->edtDefault, QStringLiteral("7"));
    dialog->edtDescription->setText(QStringLiteral("Mode"));
    clickCell(9); // the selection moves on while the dialog is open
    click(dialog->btnOK);
    flushDeletes();
    EXPECT_EQ(frmEditCell, nullptr);
    // "7" is stored padded as "07". Register 9 keeps its default FF and "Undefined Register".
    EXPECT_EQ(device->cellText(5), QStringLiteral("07"));
    EXPECT_EQ(device->cellText(9), QStringLiteral("FF"));
    EXPECT_EQ(RegisterDescriptions[5], QStringLiteral("Mode"));
    EXPECT_EQ(RegisterDescriptions[9], QStringLiteral("Undefined Register"));
    EXPECT_TRUE(DeviceChanged);
    EXPECT_TRUE(device->mnuEdit->isEnabled());
    clickCell(5);
    // The status panel shows the register as 0x plus two hex digits, followed by its new
    // description.
    EXPECT_EQ(device->pnlRegister->text(), QStringLiteral("0x05: Mode"));
}

TEST_F(UserDeviceDialogsTest, EditRegisterOfAnUndefinedCell) {
    // With 20 registers, only 0 to 0x13 are defined, so 0x1E is an undefined cell and no dialog
    // opens.
    defineRegisters(20);
    clickCell(0x1E);
    device->mnuEditCurrentCell->trigger();
    EXPECT_EQ(frmEditCell, nullptr);
    EXPECT_EQ(responder.messageTexts(),
              QStringList{QStringLiteral("Cannot edit an undefined cell")});
}

// The hex edits of the device window and its dialogs take only hex digits,
// typed or pasted: a paste with anything else is refused as a whole, the
// edit keeps its text and nothing acts on it.
TEST_F(UserDeviceDialogsTest, HexEditsTakeOnlyHexDigitsFromAnySource) {
    device->setCellText(0, QStringLiteral("12"));
    device->mnuEditCurrentDevice->trigger();
    ASSERT_NE(frmDefine, nullptr);
    const struct {
        const char* name;
        std::function<QLineEdit*()> edit;
    } edits[] = {
        {"device address", [&] { return static_cast<QLineEdit*>(device->edtAddress); }},
        {"definition address", [&] { return static_cast<QLineEdit*>(frmDefine->edtAddress); }},
        {"definition fill", [&] { return static_cast<QLineEdit*>(frmDefine->edtFill); }},
        {"register value",
         [&] {
             // One dialog of the device at a time: the definition dialog goes
             // first.
             if (frmDefine) {
                 // No fill: the values are the device's cells still.
                 EXPECT_EQ(frmDefine->value(0), QStringLiteral("12"));
                 for (int row = 1; row < 256; ++row)
                     EXPECT_EQ(frmDefine->value(row), QStringLiteral("FF")) << row;
                 click(frmDefine->btnCancel);
                 flushDeletes();
             }
             if (!frmEditCell) {
                 clickCell(0);
                 device->mnuEditCurrentCell->trigger();
             }
             return frmEditCell ? static_cast<QLineEdit*>(frmEditCell->edtDefault) : nullptr;
         }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        QLineEdit* edit = e.edit();
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        const QString before = edit->text();
        responder.clear();
        // Each paste contains a non-hex character, including " 5" with its leading blank, so the
        // edit's text stays as it was before the paste.
        for (const char* pasted : {"ZZ", "Q?", "X1", " 5"}) {
            QApplication::clipboard()->setText(QLatin1String(pasted));
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(edit->text(), before) << pasted;
        }
        // Typed non-hex keys are refused as well.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Z?"));
        EXPECT_EQ(edit->text(), before);
        EXPECT_TRUE(responder.messageTexts().isEmpty()); // no fill was offered
        // Hex digits pass, upper-cased.
        responder.queueAnswer(ui::Answer::No); // the fill's question, where asked
        // The queued No answers the fill question in the definition fill edit. responder.clear()
        // afterwards drops it if no edit asked.
        QApplication::clipboard()->setText(QStringLiteral("c4"));
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), QStringLiteral("C4"));
        responder.clear();
    }
    // C4 is even, so the device window's address edit keeps it and sets DeviceAddress.
    EXPECT_EQ(DeviceAddress, 0xC4);
    // OK in Edit Register stores the pasted C4 into cell 0, the register it was opened for.
    click(frmEditCell->btnOK);
    flushDeletes();
    EXPECT_EQ(device->cellText(0), QStringLiteral("C4"));
}

} // namespace
