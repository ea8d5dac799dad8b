// The user-definable device window: opening, its start state, selection,
// editing, Reset Grid and closing.
#include "tests/tools/user_device_fixture.h"

#include "i2c/panels/memory_sensor/memory_chip_panel.h"
#include "i2c/tools/slider.h"
#include "i2c/tools/spin.h"
#include "platform/widgets/hex_spin_box.h"
#include "tests/support/close_all_steps.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include <string>
#include <vector>

namespace {

using UserDeviceWindowTest = UserDeviceFixture;

TEST_F(UserDeviceWindowTest, OpensOnceMaximisedWithItsStartState) {
    // These values stand in for an earlier device; the checks at the end show that opening puts
    // MaxRegister back to 255 and empties DefinitionFileName, and the address edit shows A0
    // whatever DeviceAddress held before.
    DeviceAddress = 0x44;
    MaxRegister = 3;
    DefinitionFileName = QStringLiteral("old.def");
    ASSERT_NE(openDevice(), nullptr);
    // A second open must reuse the window already open: the child count stays at 1 and frmLongI2C
    // still points to the first device.
    openDevice();
    EXPECT_EQ(childCount(), 1);
    EXPECT_EQ(frmLongI2C, device);
    EXPECT_TRUE(device->subWindow()->isMaximized());
    EXPECT_EQ(device->windowTitle(), QStringLiteral("User Definable Device"));
    EXPECT_TRUE(window->WindowCascadeItem->isEnabled());
    // Sixteen rows of sixteen columns cover registers 0x00 to 0xFF, and each header is a single
    // hex digit, so column 10 reads A and row 15 reads F.
    EXPECT_EQ(device->stgMemory->rowCount(), 16);
    EXPECT_EQ(device->stgMemory->horizontalHeaderItem(10)->text(), QStringLiteral("A"));
    EXPECT_EQ(device->stgMemory->verticalHeaderItem(15)->text(), QStringLiteral("F"));
    // ASSERT stops at the first wrong cell rather than reporting up to 256 failures.
    for (int reg = 0; reg < 256; ++reg)
        ASSERT_EQ(device->cellText(reg), QStringLiteral("FF"));
    EXPECT_EQ(device->pnlRegister->text(), QStringLiteral("0x00: Undefined Register"));
    EXPECT_EQ(device->edtAddress->text(), QStringLiteral("A0"));
    EXPECT_FALSE(device->chbOneAtATime->isChecked());
    EXPECT_EQ(MaxRegister, 255);
    EXPECT_TRUE(DefinitionFileName.isEmpty());
    EXPECT_EQ(CurrentRegister, 0);
    EXPECT_FALSE(DeviceChanged);
}

TEST_F(UserDeviceWindowTest, SelectionFollowsClicksAndKeys) {
    openDevice();
    // Row and column are the register's hex digits plus one: 0x3C gives 3 + 1 = 4 and 0xC + 1 =
    // 13.
    clickCell(0x3C);
    EXPECT_EQ(CurrentRow, 4);
    EXPECT_EQ(CurrentCol, 13);
    EXPECT_EQ(CurrentRegister, 0x3C);
    EXPECT_EQ(device->pnlRegister->text(), QStringLiteral("0x3C: Undefined Register"));
    // Right steps one register (0x3C to 0x3D) and Down steps a whole row of sixteen (0x3D to
    // 0x4D).
    QTest::keyClick(device->stgMemory, Qt::Key_Right);
    EXPECT_EQ(CurrentRegister, 0x3D);
    QTest::keyClick(device->stgMemory, Qt::Key_Down);
    EXPECT_EQ(CurrentRegister, 0x4D);
}

TEST_F(UserDeviceWindowTest, EditingACellMarksTheDeviceChanged) {
    openDevice();
    // One typed digit is padded to two (7 becomes 07), an emptied cell reads FF, and lower-case
    // hex is shown in upper case (bc becomes BC).
    typeCell(5, QStringLiteral("7"));
    EXPECT_EQ(device->cellText(5), QStringLiteral("07"));
    EXPECT_TRUE(DeviceChanged);
    typeCell(6, QString());
    EXPECT_EQ(device->cellText(6), QStringLiteral("FF"));
    typeCell(7, QStringLiteral("bc"));
    EXPECT_EQ(device->cellText(7), QStringLiteral("BC"));
}

TEST_F(UserDeviceWindowTest, OnlyHexKeysReachTheControls) {
    openDevice();
    device->edtAddress->clear();
    // Of z, g, -, 9, space and c, only 9 and c are hex digits, so the edit holds 9C, upper-cased.
    QTest::keyClicks(device->edtAddress, QStringLiteral("zg-9 c"));
    EXPECT_EQ(device->edtAddress->text(), QStringLiteral("9C"));
}

TEST_F(UserDeviceWindowTest, EscapeCancelsACellEdit) {
    openDevice();
    clickCell(9);
    QTableWidget* grid = device->stgMemory;
    // F2 opens the table's own line-edit editor inside the viewport; selectAll and then typing 1
    // replace the FF in it.
    QTest::keyClick(grid, Qt::Key_F2);
    // A QPointer, because cancelling may delete the editor; the check after flushDeletes accepts
    // either a deleted editor or a hidden one.
    const QPointer<QLineEdit> editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("1"));
    QTest::keyClick(editor, Qt::Key_Escape); // reaches the editor through the key filter
    flushDeletes();
    EXPECT_TRUE(!editor || !editor->isVisible());
    EXPECT_EQ(device->cellText(9), QStringLiteral("FF"));
}

TEST_F(UserDeviceWindowTest, ResetGridStartsOverWhenConfirmed) {
    openDevice();
    // Narrow the grid to 20 registers (MaxRegister 19) and give the device a title, a description,
    // a cell value, a file name and an open slider, so the reset has state to undo.
    defineRegisters(20);
    device->setWindowTitle(QStringLiteral("Sensor"));
    RegisterDescriptions[3] = QStringLiteral("Mode");
    device->setCellText(3, QStringLiteral("12"));
    DefinitionFileName = QStringLiteral("x.def");
    clickCell(3);
    click(device->btnSlider);
    ASSERT_NE(frmSlider, nullptr);

    // A No must leave everything as it was, including the 20-register limit and the open slider.
    responder.queueAnswer(ui::Answer::No);
    device->mnuResetGrid->trigger();
    EXPECT_EQ(MaxRegister, 19);
    EXPECT_NE(frmSlider, nullptr);

    responder.queueAnswer(ui::Answer::Yes);
    device->mnuResetGrid->trigger();
    EXPECT_EQ(responder.messageTexts().back(),
              QStringLiteral("Are you sure you want to reset the grid?"));
    EXPECT_EQ(frmSlider, nullptr);
    flushDeletes();
    // A null frmSlider is not enough; once the deferred deletes have run, no top-level widget
    // named frmSlider may remain.
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(), [](QWidget* w) {
        return w->objectName() == QLatin1String("frmSlider");
    }));
    // A reset gives the title Unknown Device, not the User Definable Device title that a fresh
    // open shows.
    EXPECT_EQ(device->windowTitle(), QStringLiteral("Unknown Device"));
    EXPECT_EQ(MaxRegister, 255);
    EXPECT_EQ(device->registerRows(), 16);
    EXPECT_EQ(device->cellText(3), QStringLiteral("FF"));
    EXPECT_EQ(device->cellText(255), QStringLiteral("FF"));
    EXPECT_EQ(RegisterDescriptions[3], QStringLiteral("Undefined Register"));
    EXPECT_FALSE(DeviceChanged);
    EXPECT_TRUE(DefinitionFileName.isEmpty());
    EXPECT_EQ(device->pnlRegister->text(), QStringLiteral("0x00: Undefined Register"));
}

TEST_F(UserDeviceWindowTest, ClosingAsksToSaveAChangedDevice) {
    openDevice();
    // The open slider must close together with the device.
    click(device->btnSlider);
    DeviceChanged = true;
    responder.queueAnswer(ui::Answer::No);
    device->mnuClose->trigger();
    flushDeletes();
    EXPECT_EQ(responder.messageTexts(),
              QStringList{QStringLiteral("Would you like to save this device?")});
    EXPECT_EQ(frmLongI2C, nullptr);
    EXPECT_EQ(frmSlider, nullptr);
    EXPECT_FALSE(DeviceChanged);
    // With no child window left, the Window menu's Cascade item is disabled.
    EXPECT_FALSE(window->WindowCascadeItem->isEnabled());
}

TEST_F(UserDeviceWindowTest, ClosingStaysWhenTheWantedSaveDidNotHappen) {
    openDevice();
    DeviceChanged = true;
    // Yes followed by a cancelled file dialog means the wanted save did not happen, so Close All
    // must keep the device open and still marked as changed.
    responder.queueAnswer(ui::Answer::Yes);
    responder.queueFileCancel();
    window->mnuCloseAllClick();
    flushDeletes();
    EXPECT_EQ(frmLongI2C, device);
    EXPECT_TRUE(DeviceChanged);

    responder.queueAnswer(ui::Answer::Yes);
    // Yes with a file chosen saves; only after that does the window close, and the file starts
    // with the [Device Data] section and an Address= key, with its lines ending in CR LF.
    responder.queueFile(file("closing.def"));
    device->mnuClose->trigger();
    flushDeletes();
    EXPECT_EQ(frmLongI2C, nullptr);
    EXPECT_TRUE(readAll(file("closing.def")).startsWith("[Device Data]\r\nAddress="));
}

// Exit with the changed device first and another panel after it: a Yes whose
// save did not happen keeps both windows, whichever Exit it was; No ends the
// program, asked once.
TEST_F(UserDeviceWindowTest, AnExitWhoseSaveDidNotHappenKeepsEveryWindow) {
    openDevice();
    DeviceChanged = true;
    clickMenu("mnuPCA9555");
    ASSERT_EQ(childCount(), 2);
    const QPointer<QWidget> other = window->mdiArea->subWindowList().last()->widget();
    ASSERT_NE(other, device);
    const QString question = QStringLiteral("Would you like to save this device?");
    // Both the main window's Exit and the device's own Exit go through the same path; each round
    // clears the responder, so the messages checked belong to that round alone.
    for (QAction* exit : {window->mnuExit, device->mnuExit}) {
        SCOPED_TRACE(exit->text().toStdString());
        responder.clear();
        responder.queueAnswer(ui::Answer::Yes);
        responder.queueFileCancel();
        exit->trigger();
        flushDeletes();
        EXPECT_EQ(responder.messageTexts(), QStringList{question});
        EXPECT_EQ(childCount(), 2);
        EXPECT_EQ(frmLongI2C, device);
        EXPECT_FALSE(other.isNull());
        EXPECT_TRUE(DeviceChanged);
        EXPECT_TRUE(window->isVisible());
    }
    responder.clear();
    responder.queueAnswer(ui::Answer::No);
    // A No lets the Exit finish: the device is asked once, the other panel goes and the main
    // window is hidden.
    device->mnuExit->trigger();
    flushDeletes();
    EXPECT_EQ(responder.messageTexts(), QStringList{question});
    EXPECT_EQ(childCount(), 0);
    EXPECT_TRUE(other.isNull());
    EXPECT_FALSE(window->isVisible());
}

// The device opened after a changed RAM panel is asked first: its No, in an
// Exit that the RAM panel's Cancel stops, settles nothing, and the next Exit
// asks it again.
TEST_F(UserDeviceWindowTest, ADeviceAnsweredNoIsAskedAgainAfterALaterCancel) {
    clickMenu("mnuRAM_2K_bit");
    ASSERT_EQ(childCount(), 1);
    const QPointer<TMemoryChipPanel> memory =
        qobject_cast<TMemoryChipPanel*>(window->mdiArea->subWindowList().last()->widget());
    ASSERT_NE(memory, nullptr);
    // The RAM panel opened first and the device opened after it; the expected order of questions
    // shows that the device is asked first.
    memory->setChanged(true);
    openDevice();
    ASSERT_NE(device, nullptr);
    DeviceChanged = true;
    const QStringList questions{QStringLiteral("Would you like to save this device?"),
                                QStringLiteral("Save changes?")};
    // Two rounds show that a No given in an Exit which a later Cancel stops is not remembered:
    // each round must ask both questions again and use up both answers.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("No, then Cancel " + std::to_string(round));
        responder.clear();
        responder.queueAnswer(ui::Answer::No);
        responder.queueAnswer(ui::Answer::Cancel);
        window->mnuExit->trigger();
        flushDeletes();
        EXPECT_EQ(responder.messageTexts(), questions);
        // Zero unused answers means the Cancel was actually asked for, not left in the queue.
        EXPECT_EQ(responder.unusedAnswers(), 0);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(childCount(), 2);
        ASSERT_EQ(frmLongI2C, device);
        EXPECT_TRUE(DeviceChanged);
        ASSERT_FALSE(memory.isNull());
        EXPECT_TRUE(memory->changed());
    }
    // Asked again: No to both ends the program.
    responder.clear();
    responder.queueAnswer(ui::Answer::No);
    responder.queueAnswer(ui::Answer::No);
    window->mnuExit->trigger();
    flushDeletes();
    EXPECT_EQ(responder.messageTexts(), questions);
    EXPECT_EQ(childCount(), 0);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(UserDeviceWindowTest, CloseAllAndExitFromItsOwnMenu) {
    openDevice();
    clickMenu("mnuPCA9555");
    ASSERT_EQ(childCount(), 2);
    // The device's own Close All closes every child, the PCA9555 panel included, and then the main
    // window's Close All is disabled.
    device->mnuCloseAll->trigger();
    flushDeletes();
    EXPECT_EQ(childCount(), 0);
    EXPECT_FALSE(window->mnuCloseAll->isEnabled());

    openDevice();
    // With nothing changed, the device's own Exit ends the program like the main window's.
    device->mnuExit->trigger();
    flushDeletes();
    EXPECT_EQ(childCount(), 0);
    EXPECT_FALSE(window->isVisible());
}

// Its own Close All, refused by the device whose wanted save did not happen:
// the other panel closes, the device stays and keeps the Window items, and
// the next Close All asks it again. A No then closes it.
TEST_F(UserDeviceWindowTest, ACloseAllTheDeviceRefusesKeepsItAndTheWindowItems) {
    openDevice();
    // Editing a cell is what marks the device as changed here; the flag is not set by hand.
    typeCell(5, QStringLiteral("7"));
    ASSERT_TRUE(DeviceChanged);
    clickMenu("mnuPCA9555");
    ASSERT_EQ(childCount(), 2);
    const QPointer<QWidget> other = window->mdiArea->subWindowList().last()->widget();
    ASSERT_NE(other, device);
    const QString question = QStringLiteral("Would you like to save this device?");
    // The refusal: the device's save question, answered Yes and then a cancelled file dialog.
    const CloseAllRefusal saveNotDone{{question}, [](ui::ScriptedResponder& r) {
                                          r.queueAnswer(ui::Answer::Yes);
                                          r.queueFileCancel();
                                      }};
    const std::vector<CloseAllRound> rounds{{"its Close All", device->mnuCloseAll},
                                            {"its Close All again", device->mnuCloseAll}};
    // closeAllRefused runs each round with the refusal and then the lambda's checks; a false
    // result ends the test here, before the final No.
    if (!closeAllRefused(responder, rounds, saveNotDone, windowItems(),
                         [&](const std::string& name) {
                             // One child left: the PCA9555 panel closed, the device stayed with
                             // its edited cell 5.
                             EXPECT_EQ(childCount(), 1) << name;
                             ASSERT_EQ(frmLongI2C, device) << name;
                             EXPECT_TRUE(DeviceChanged) << name;
                             EXPECT_EQ(device->cellText(5), QStringLiteral("07")) << name;
                             EXPECT_TRUE(other.isNull()) << name;
                             EXPECT_TRUE(window->isVisible()) << name;
                         }))
        return;
    // A No to the same question lets the device's own Close All close it.
    closeAllAnsweredNo(responder, device->mnuCloseAll, {question}, window->mdiArea, windowItems());
    EXPECT_EQ(frmLongI2C, nullptr);
}

// Reset Grid keeps the address the edit shows: what the window then writes
// is what it shows, never the general-call address.
TEST_F(UserDeviceWindowTest, ResetGridKeepsTheShownAddress) {
    openDevice();
    // Before any typing, DeviceAddress already equals the A0 that the edit shows.
    EXPECT_EQ(DeviceAddress, 0xA0); // the edit's default from the start
    typeInto(device->edtAddress, QStringLiteral("90"));
    responder.queueAnswer(ui::Answer::Yes);
    device->mnuResetGrid->trigger();
    EXPECT_EQ(device->edtAddress->text(), QStringLiteral("90"));
    EXPECT_EQ(DeviceAddress, 0x90);
    clickCell(3);
    click(device->btnSpin);
    ASSERT_NE(frmSpin, nullptr);
    adapter->clearLog();
    frmSpin->spnRegister->setValue(0xFE);
    // A single frame is written, ending with the shown address 0x90, the selected register 0x03
    // and the spin's value 0xFE.
    EXPECT_EQ(frames(), (std::vector<Frame>{{0x01, 0x00, 0x00, 0x02, 0x90, 0x03, 0xFE}}));
    // An edit left with no whole address goes back to its default.
    typeInto(device->edtAddress, QStringLiteral("7"));
    responder.queueAnswer(ui::Answer::Yes);
    // A lone 7 is not a whole two-digit address, so the reset puts back A0 and DeviceAddress
    // follows it.
    device->mnuResetGrid->trigger();
    EXPECT_EQ(device->edtAddress->text(), QStringLiteral("A0"));
    EXPECT_EQ(DeviceAddress, 0xA0);
}

} // namespace
