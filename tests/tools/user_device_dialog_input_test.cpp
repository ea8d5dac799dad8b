// What the Edit Register and definition dialogs write into the device: only
// what the user changed in them, so that a read, a value typed into the grid
// or a register editor's change made while a dialog was open stays; and the
// dialogs' typed input when the device window closes: it counts as a change
// of the device, asked about, saved on Yes, kept with the dialog when the
// close is refused.
#include "tests/tools/user_device_fixture.h"

#include "i2c/core/main.h"
#include "i2c/panels/memory_sensor/memory_chip_panel.h"
#include "i2c/tools/define.h"
#include "i2c/tools/edit_cell.h"
#include "i2c/tools/slider.h"
#include "tests/ui/qt_print.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QSlider>
#include <QTest>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

enum class Dialog { EditRegister, Definition };

const char* nameOf(Dialog d) {
    return d == Dialog::EditRegister ? "Edit Register" : "the definition dialog";
}

class DialogInputFixture : public UserDeviceFixture {
  protected:
    void SetUp() override {
        UserDeviceFixture::SetUp();
        ASSERT_NE(openDevice(), nullptr);
    }

    // The open dialog of the device, whichever it is.
    QDialog* openDialog(Dialog d) const {
        return d == Dialog::EditRegister ? static_cast<QDialog*>(frmEditCell.data())
                                         : static_cast<QDialog*>(frmDefine.data());
    }

    // Opens the dialog: Edit Register on register 05, or Edit > Current
    // Device.
    QDialog* open(Dialog d) {
        if (d == Dialog::EditRegister) {
            clickCell(5);
            device->mnuEditCurrentCell->trigger();
        } else {
            device->mnuEditCurrentDevice->trigger();
        }
        return openDialog(d);
    }

    // What the user types into the open dialog besides a value: a
    // description, or the device's name.
    void typeOtherThanValue(Dialog d) {
        if (d == Dialog::EditRegister)
            typeInto(frmEditCell->edtDescription, QStringLiteral("Brightness"));
        else
            typeInto(frmDefine->edtName, QStringLiteral("Lamp"));
    }
    void expectOtherThanValueTaken(Dialog d, const std::string& name) const {
        if (d == Dialog::EditRegister)
            EXPECT_EQ(RegisterDescriptions[5], QStringLiteral("Brightness")) << name;
        else
            EXPECT_EQ(device->windowTitle(), QStringLiteral("Lamp")) << name;
    }
    // Register 05's value typed into the open dialog.
    void typeValue(Dialog d, const QString& value) {
        if (d == Dialog::EditRegister)
            typeInto(frmEditCell->edtDefault, value);
        else
            typeDefinitionValue(5, value);
    }
    QString shownValue(Dialog d) const {
        return d == Dialog::EditRegister ? frmEditCell->edtDefault->text() : frmDefine->value(5);
    }
    void clickOK(Dialog d) {
        if (d == Dialog::EditRegister)
            click(frmEditCell->btnOK);
        else
            click(frmDefine->btnReadCAT);
        flushDeletes();
    }
};

// ---- OK writes what the user changed

class DialogOKTest : public DialogInputFixture {};

// Register 05 holds 11 (its chip 5F); the dialog opened, a description or a
// name typed; then something else changes register 05 while the dialog stays
// open. OK takes what was typed, leaves the newer cell and sends nothing.
// A value typed for register 05 does go over it. Both dialogs, each way
// twice in a row.
TEST_F(DialogOKTest, OKKeepsWhatTheDeviceGotWhileTheDialogWasOpen) {
    QPointer<TfrmSlider> slider;
    const struct {
        const char* name;
        std::function<void()> meanwhile;
        QString cell5; // what it leaves in register 05
    } ways[] = {
        {"Read All", [&] { click(device->btnRead); }, "5F"},
        {"Read Byte",
         [&] {
             clickCell(5);
             click(device->btnReadOne);
         },
         "5F"},
        {"typing into the grid", [&] { typeCell(5, QStringLiteral("33")); }, "33"},
        {"the slider", [&] { slider->Slider->setValue(0x80); }, "80"},
    };
    for (Dialog d : {Dialog::EditRegister, Dialog::Definition}) {
        for (const auto& way : ways) {
            for (bool valueTyped : {false, true}) {
                for (int pass = 1; pass <= 2; ++pass) {
                    const std::string name = std::string(nameOf(d)) + ", " + way.name +
                                             (valueTyped ? ", 77 typed" : "") + ", pass " +
                                             std::to_string(pass);
                    chip->powerOnReset(); // register 05 holds 5F
                    typeCell(5, QStringLiteral("11"));
                    clickCell(5);
                    click(device->btnSlider);
                    slider = frmSlider;
                    ASSERT_FALSE(slider.isNull()) << name;
                    DeviceChanged = false;
                    const QPointer<QDialog> dialog(open(d));
                    ASSERT_FALSE(dialog.isNull()) << name;
                    EXPECT_EQ(shownValue(d), QStringLiteral("11")) << name;
                    typeOtherThanValue(d);
                    if (valueTyped) typeValue(d, QStringLiteral("77"));
                    way.meanwhile();
                    EXPECT_EQ(device->cellText(5), way.cell5) << name;
                    ASSERT_FALSE(dialog.isNull()) << name;
                    adapter->clearLog();
                    clickOK(d);
                    EXPECT_TRUE(dialog.isNull()) << name;
                    EXPECT_TRUE(frames().empty()) << name;
                    EXPECT_EQ(device->cellText(5), valueTyped ? QStringLiteral("77") : way.cell5)
                        << name;
                    expectOtherThanValueTaken(d, name);
                    EXPECT_TRUE(DeviceChanged) << name;
                    // The rest of a Read All stays as well.
                    if (std::string(way.name) == "Read All") {
                        for (int reg : {0, 4, 6, 255})
                            EXPECT_EQ(device->cellText(reg),
                                      widgets::hex2(static_cast<uint8_t>(reg ^ 0x5A)))
                                << name << ", register " << reg;
                    }
                    clickCell(5);
                    if (d == Dialog::EditRegister) {
                        EXPECT_EQ(device->pnlRegister->text(), QStringLiteral("0x05: Brightness"))
                            << name;
                    }
                    delete slider.data();
                    RegisterDescriptions[5] = QStringLiteral("Undefined Register");
                    device->setWindowTitle(QStringLiteral("User Definable Device"));
                }
            }
        }
    }
    EXPECT_TRUE(responder.messageTexts().isEmpty())
        << responder.messageTexts().join(u'|').toStdString();
}

// OK with nothing changed writes nothing and leaves the device unchanged.
TEST_F(DialogOKTest, OKWithNothingTypedChangesNothing) {
    for (Dialog d : {Dialog::EditRegister, Dialog::Definition}) {
        for (int pass = 1; pass <= 2; ++pass) {
            const std::string name = std::string(nameOf(d)) + ", pass " + std::to_string(pass);
            typeCell(5, QStringLiteral("11"));
            DeviceChanged = false;
            ASSERT_NE(open(d), nullptr) << name;
            click(device->btnRead);
            DeviceChanged = false;
            clickOK(d);
            EXPECT_EQ(device->cellText(5), QStringLiteral("5F")) << name;
            EXPECT_FALSE(DeviceChanged) << name;
        }
    }
}

// A register whose description is empty, as its file brings it or as Edit
// Register cleared and File > Save saved it: OK in either dialog with nothing
// typed leaves it empty and the device unchanged, so closing the window asks
// nothing. A description cleared in the definition dialog is typed: it
// becomes "Undefined Register". Twice in a row.
TEST_F(DialogOKTest, OKWithNothingTypedKeepsAnEmptyDescription) {
    const QByteArray emptyFive = QByteArray(kOtherDeviceFile).replace("5=Other five", "5=");
    const struct {
        const char* name;
        QByteArray file;
        bool clearInEditRegister;
    } ways[] = {
        {"from its file", emptyFive, false},
        {"cleared in Edit Register", kOtherDeviceFile, true},
    };
    for (const auto& way : ways) {
        for (int pass = 1; pass <= 2; ++pass) {
            const std::string name = std::string(way.name) + ", pass " + std::to_string(pass);
            if (!frmLongI2C) {
                ASSERT_NE(openDevice(), nullptr) << name;
            }
            writeAll(file("other.def"), way.file);
            responder.clear();
            responder.queueFile(file("other.def"));
            device->mnuLoad->trigger();
            ASSERT_EQ(device->windowTitle(), QStringLiteral("Other")) << name;
            if (way.clearInEditRegister) {
                clickCell(5);
                device->mnuEditCurrentCell->trigger();
                ASSERT_NE(frmEditCell, nullptr) << name;
                frmEditCell->edtDescription->selectAll();
                QTest::keyClick(frmEditCell->edtDescription, Qt::Key_Backspace);
                clickOK(Dialog::EditRegister);
                EXPECT_TRUE(DeviceChanged) << name;
                device->mnuSave->trigger();
                EXPECT_TRUE(readAll(file("other.def")).contains("\r\n5=\r\n")) << name;
            }
            ASSERT_EQ(RegisterDescriptions[5], QString()) << name;
            ASSERT_FALSE(DeviceChanged) << name;
            for (Dialog d : {Dialog::EditRegister, Dialog::Definition}) {
                const std::string at = name + ", " + nameOf(d);
                ASSERT_NE(open(d), nullptr) << at;
                clickOK(d);
                EXPECT_EQ(RegisterDescriptions[5], QString()) << at;
                EXPECT_FALSE(DeviceChanged) << at;
            }
            clickCell(5);
            EXPECT_EQ(device->pnlRegister->text(), QStringLiteral("0x05: ")) << name;
            // Cleared in the definition dialog, a description is undefined;
            // one typed and erased again is as it was.
            ASSERT_NE(open(Dialog::Definition), nullptr) << name;
            frmDefine->setDescription(6, QStringLiteral("Six"));
            clickOK(Dialog::Definition);
            ASSERT_EQ(RegisterDescriptions[6], QStringLiteral("Six")) << name;
            ASSERT_NE(open(Dialog::Definition), nullptr) << name;
            frmDefine->setDescription(5, QStringLiteral("Typed"));
            frmDefine->setDescription(5, QString());
            frmDefine->setDescription(6, QString());
            clickOK(Dialog::Definition);
            EXPECT_EQ(RegisterDescriptions[5], QString()) << name;
            EXPECT_EQ(RegisterDescriptions[6], QStringLiteral("Undefined Register")) << name;
            EXPECT_TRUE(DeviceChanged) << name;
            DeviceChanged = false;
            responder.clear();
            device->parentWidget()->close();
            flushDeletes();
            EXPECT_EQ(responder.messageTexts(), QStringList{}) << name;
            EXPECT_EQ(frmLongI2C, nullptr) << name;
        }
    }
}

// Edit > Current Device on 16 registers: a count raised to 20 gives the four
// registers it adds the dialog's rows; lowered to 4 it empties the rest.
// Registers the dialog had shown keep what a Read All brought meanwhile.
TEST_F(DialogOKTest, TheRegistersACountAddsTakeTheDialogsRows) {
    defineRegisters(16);
    for (int pass = 1; pass <= 2; ++pass) {
        const std::string name = "pass " + std::to_string(pass);
        ASSERT_NE(open(Dialog::Definition), nullptr) << name;
        typeInto(frmDefine->edtSpin, QStringLiteral("20"));
        typeDefinitionValue(17, QStringLiteral("3C"));
        click(device->btnRead);
        adapter->clearLog();
        clickOK(Dialog::Definition);
        EXPECT_TRUE(frames().empty()) << name;
        EXPECT_EQ(MaxRegister, 19) << name;
        EXPECT_EQ(device->registerRows(), 2) << name;
        EXPECT_EQ(device->cellText(15), QStringLiteral("55")) << name; // 0F read
        EXPECT_EQ(device->cellText(16), QStringLiteral("FF")) << name;
        EXPECT_EQ(device->cellText(17), QStringLiteral("3C")) << name;
        EXPECT_EQ(device->cellText(19), QStringLiteral("FF")) << name;
        EXPECT_EQ(device->cellText(20), QString()) << name;
        EXPECT_EQ(RegisterDescriptions[19], QStringLiteral("Undefined Register")) << name;

        ASSERT_NE(open(Dialog::Definition), nullptr) << name;
        typeInto(frmDefine->edtSpin, QStringLiteral("4"));
        clickOK(Dialog::Definition);
        EXPECT_EQ(MaxRegister, 3) << name;
        EXPECT_EQ(device->cellText(3), QStringLiteral("59")) << name;
        EXPECT_EQ(device->cellText(4), QString()) << name;
        EXPECT_EQ(device->cellText(17), QString()) << name;
        defineRegisters(16);
        EXPECT_EQ(device->cellText(15), QStringLiteral("FF")) << name;
    }
}

// A close refused after its Yes took the dialog's input (the save dialog
// cancelled): the dialog stays with what it shows as its start, so a Read
// All after it stays through OK.
TEST_F(DialogOKTest, InputTakenByARefusedCloseIsNotWrittenAgain) {
    for (Dialog d : {Dialog::EditRegister, Dialog::Definition}) {
        for (int pass = 1; pass <= 2; ++pass) {
            const std::string name = std::string(nameOf(d)) + ", pass " + std::to_string(pass);
            chip->powerOnReset();
            typeCell(5, QStringLiteral("11"));
            DeviceChanged = false;
            ASSERT_NE(open(d), nullptr) << name;
            typeValue(d, QStringLiteral("77"));
            responder.clear();
            responder.queueAnswer(ui::Answer::Yes);
            responder.queueFileCancel();
            window->mnuClose->trigger();
            flushDeletes();
            ASSERT_EQ(frmLongI2C, device) << name;
            EXPECT_EQ(device->cellText(5), QStringLiteral("77")) << name;
            click(device->btnRead);
            clickOK(d);
            EXPECT_EQ(device->cellText(5), QStringLiteral("5F")) << name;
            EXPECT_TRUE(DeviceChanged) << name;
        }
    }
}

// ---- Closing the device window with typed input in a dialog

// Nothing typed; typed and No; typed, refused twice (Yes, the save dialog
// cancelled), then Yes and saved; the device changed before, typed, Yes and
// saved.
enum class Story { NothingTyped, TypedNo, TypedRefusedThenSaved, ChangedTypedSaved };

struct CloseCase {
    CloseWay way;
    Dialog dialog;
    Story story;
};

std::string caseName(const CloseCase& c) {
    static const char* const stories[] = {"NothingTyped", "TypedNo", "TypedRefusedThenSaved",
                                          "ChangedTypedSaved"};
    return std::string(nameOf(c.way)) +
           (c.dialog == Dialog::EditRegister ? "EditRegister" : "Definition") +
           stories[int(c.story)];
}

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << caseName(c);
}

class DialogInputAtCloseTest : public DialogInputFixture,
                               public ::testing::WithParamInterface<CloseCase> {
  protected:
    void closeDevice() { closeDeviceBy(GetParam().way); }

    void typeInput(Dialog d) {
        typeOtherThanValue(d);
        typeValue(d, QStringLiteral("77"));
    }
    void expectInputShown(Dialog d, const std::string& name) const {
        ASSERT_NE(openDialog(d), nullptr) << name << ": the dialog went";
        EXPECT_TRUE(openDialog(d)->isVisible()) << name;
        EXPECT_EQ(shownValue(d), QStringLiteral("77")) << name;
        if (d == Dialog::EditRegister)
            EXPECT_EQ(frmEditCell->edtDescription->text(), QStringLiteral("Brightness")) << name;
        else
            EXPECT_EQ(frmDefine->edtName->text(), QStringLiteral("Lamp")) << name;
    }
    void expectGone(const std::string& name) const {
        EXPECT_EQ(frmLongI2C, nullptr) << name;
        EXPECT_EQ(frmEditCell, nullptr) << name;
        EXPECT_EQ(frmDefine, nullptr) << name;
        if (closesTheProgram(GetParam().way)) {
            EXPECT_FALSE(window->isVisible()) << name;
        }
    }
};

const QString kQuestion = QStringLiteral("Would you like to save this device?");

TEST_P(DialogInputAtCloseTest, TypedInputIsAChangeOfTheDevice) {
    const CloseCase c = GetParam();
    const Dialog d = c.dialog;
    if (c.story == Story::ChangedTypedSaved) typeCell(0, QStringLiteral("11"));
    DeviceChanged = c.story == Story::ChangedTypedSaved;
    ASSERT_NE(open(d), nullptr);
    if (c.story != Story::NothingTyped) typeInput(d);
    adapter->clearLog();

    switch (c.story) {
    case Story::NothingTyped:
        closeDevice();
        EXPECT_TRUE(responder.messageTexts().isEmpty());
        expectGone("nothing typed");
        break;
    case Story::TypedNo:
        responder.queueAnswer(ui::Answer::No);
        closeDevice();
        EXPECT_EQ(responder.messageTexts(), QStringList{kQuestion});
        EXPECT_TRUE(responder.fileDialogs().empty());
        expectGone("No");
        break;
    case Story::TypedRefusedThenSaved:
        for (int round = 1; round <= 2; ++round) {
            const std::string name = "refused " + std::to_string(round);
            closeWithSaveCancelled([&] { closeDevice(); }, kQuestion, name);
            ASSERT_EQ(frmLongI2C, device) << name;
            EXPECT_TRUE(window->isVisible()) << name;
            expectInputShown(d, name);
            if (HasFatalFailure()) return;
            // The Yes took the input: the device holds it and counts as changed.
            EXPECT_EQ(device->cellText(5), QStringLiteral("77")) << name;
            EXPECT_TRUE(DeviceChanged) << name;
            // The window's commands stay off while the dialog is open.
            EXPECT_FALSE(device->mnuLongI2C->isEnabled()) << name;
        }
        [[fallthrough]];
    case Story::ChangedTypedSaved: {
        responder.clear();
        responder.queueAnswer(ui::Answer::Yes);
        responder.queueFile(file("saved.def"));
        closeDevice();
        EXPECT_EQ(responder.messageTexts(), QStringList{kQuestion});
        EXPECT_EQ(responder.unusedAnswers(), 0);
        expectGone("Yes");
        const QByteArray saved = readAll(file("saved.def"));
        EXPECT_TRUE(saved.contains("\r\n5=77\r\n")) << saved.toStdString();
        if (d == Dialog::EditRegister)
            EXPECT_TRUE(saved.contains("\r\n5=Brightness\r\n")) << saved.toStdString();
        else
            EXPECT_TRUE(saved.contains("\r\nName=Lamp\r\n")) << saved.toStdString();
        if (c.story == Story::ChangedTypedSaved) {
            EXPECT_TRUE(saved.contains("\r\n0=11\r\n")) << saved.toStdString();
        }
        break;
    }
    }
    EXPECT_TRUE(frames().empty());
}

std::vector<CloseCase> closeCases() {
    std::vector<CloseCase> cases;
    for (CloseWay way : {CloseWay::Close, CloseWay::CloseAll, CloseWay::Exit, CloseWay::CloseBox})
        for (Dialog d : {Dialog::EditRegister, Dialog::Definition})
            for (Story s : {Story::NothingTyped, Story::TypedNo, Story::TypedRefusedThenSaved,
                            Story::ChangedTypedSaved})
                cases.push_back({way, d, s});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(UserDevice, DialogInputAtCloseTest, ::testing::ValuesIn(closeCases()),
                         [](const auto& info) { return caseName(info.param); });

// An Exit that a later window stops after the device was answered No: the
// device is as it was and the dialog keeps its input, asked about again at
// the next Exit. Both dialogs, twice in a row.
TEST_F(DialogOKTest, AnExitStoppedLaterLeavesTheDialogsInputUntaken) {
    for (Dialog d : {Dialog::EditRegister, Dialog::Definition}) {
        const std::string dialogName = nameOf(d);
        // A changed RAM panel, then the device: Exit asks the device first.
        DeviceChanged = false;
        device->parentWidget()->close();
        flushDeletes();
        ASSERT_EQ(frmLongI2C, nullptr) << dialogName;
        clickMenu("mnuRAM_2K_bit");
        const QPointer<TMemoryChipPanel> memory =
            qobject_cast<TMemoryChipPanel*>(window->mdiArea->subWindowList().last()->widget());
        ASSERT_NE(memory, nullptr) << dialogName;
        memory->setChanged(true);
        ASSERT_NE(openDevice(), nullptr) << dialogName;
        typeCell(5, QStringLiteral("11"));
        DeviceChanged = false;
        ASSERT_NE(open(d), nullptr) << dialogName;
        typeOtherThanValue(d);
        typeValue(d, QStringLiteral("77"));
        for (int round = 1; round <= 2; ++round) {
            const std::string name = dialogName + ", round " + std::to_string(round);
            responder.clear();
            responder.queueAnswer(ui::Answer::No);
            responder.queueAnswer(ui::Answer::Cancel);
            window->mnuExit->trigger();
            flushDeletes();
            EXPECT_EQ(responder.messageTexts(), (QStringList{kQuestion, "Save changes?"})) << name;
            EXPECT_TRUE(window->isVisible()) << name;
            ASSERT_EQ(frmLongI2C, device) << name;
            ASSERT_NE(openDialog(d), nullptr) << name;
            EXPECT_EQ(shownValue(d), QStringLiteral("77")) << name;
            EXPECT_EQ(device->cellText(5), QStringLiteral("11")) << name;
            EXPECT_FALSE(DeviceChanged) << name;
        }
        // Cancel in the dialog drops the input: the device is as it was.
        if (d == Dialog::EditRegister)
            click(frmEditCell->btnCancel);
        else
            click(frmDefine->btnCancel);
        flushDeletes();
        EXPECT_EQ(device->cellText(5), QStringLiteral("11")) << dialogName;
        EXPECT_FALSE(DeviceChanged) << dialogName;
        ASSERT_FALSE(memory.isNull()) << dialogName;
        memory->setChanged(false);
        memory->parentWidget()->close();
        flushDeletes();
    }
}

} // namespace
