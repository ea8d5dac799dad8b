// The device window's close with one of its dialogs open, on every way it
// closes and for every answer: the question saves this device as it stands
// with what was typed into a dialog that edits it, a cell still being edited
// counting as typed; a new device never confirmed with OK stays with its
// dialog, and neither replaces the device nor reaches a file; input the
// dialog refuses keeps the window.
#include "tests/tools/user_device_fixture.h"

#include "i2c/core/main.h"
#include "i2c/panels/memory_sensor/memory_chip_panel.h"
#include "i2c/tools/define.h"
#include "i2c/tools/edit_cell.h"
#include "i2c/tools/slider.h"
#include "tests/ui/qt_print.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Each way the device window closes, and File > Exit beside a changed RAM
// panel, which Exit asks about after the device.
struct Way {
    CloseWay close;
    bool besideAnother;
};

const Way kCloseWays[] = {{CloseWay::Close, false},    {CloseWay::CloseAll, false},
                          {CloseWay::Exit, false},     {CloseWay::Exit, true},
                          {CloseWay::CloseBox, false}, {CloseWay::MainWindowClose, false}};

std::string nameOf(const Way& way) {
    return way.besideAnother ? "ExitBesideAnother" : ::nameOf(way.close);
}

// What the open dialog holds when the window closes.
enum class Input {
    NewDeviceTyped,      // Define New Device, a name typed, no OK; the grid changed
    NewDeviceUntyped,    // Define New Device, nothing typed; the grid changed
    DescriptionInCell,   // Edit > Current Device, register 05's description still in its editor
    NameAlone,           // Edit > Current Device, the name typed
    AddressAlone,        // ... the address typed
    CountAlone,          // ... the register count typed
    RegisterDescription, // Edit Register on 05, its description typed
    CountRefused,        // Edit > Current Device, a register count of 999
};

// Yes and No go to a device read from a file, which Save writes without a
// dialog; SaveCancelled to a device without a file, whose save dialog is
// cancelled twice before a Yes saves it.
enum class Answer { Yes, No, SaveCancelled };

struct CloseCase {
    Way way;
    Input input;
};

std::string caseName(const CloseCase& c) {
    static const char* const inputs[] = {
        "NewDeviceTyped", "NewDeviceUntyped", "DescriptionInCell",   "NameAlone",
        "AddressAlone",   "CountAlone",       "RegisterDescription", "CountRefused"};
    return nameOf(c.way) + inputs[int(c.input)];
}

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << caseName(c);
}

const QString kQuestion = QStringLiteral("Would you like to save this device?");
const QString kCountRefused = QStringLiteral("Please enter an integer between 1 and 256");

class DialogAtCloseTest : public UserDeviceFixture,
                          public ::testing::WithParamInterface<CloseCase> {
  protected:
    bool fromFile() const { return answer != Answer::SaveCancelled; }
    bool newDevice() const {
        return GetParam().input == Input::NewDeviceTyped ||
               GetParam().input == Input::NewDeviceUntyped;
    }
    bool besideAnother() const { return GetParam().way.besideAnother; }

    // A changed RAM panel opened before the device, so that Exit asks it
    // after the device; the device, from other.def or without a file.
    void openWindows() {
        if (!window->isVisible()) window->show();
        if (besideAnother()) {
            clickMenu("mnuRAM_2K_bit");
            memory =
                qobject_cast<TMemoryChipPanel*>(window->mdiArea->subWindowList().last()->widget());
            ASSERT_NE(memory, nullptr);
            memory->setChanged(true);
        }
        ASSERT_NE(openDevice(), nullptr);
        if (fromFile()) {
            writeAll(file("other.def"), kOtherDeviceFile);
            responder.queueFile(file("other.def"));
            device->mnuLoad->trigger();
            ASSERT_EQ(device->windowTitle(), QStringLiteral("Other"));
        }
        if (newDevice()) typeCell(5, QStringLiteral("33"));
        responder.clear();
        held = {device->windowTitle(), device->cellText(5), RegisterDescriptions[5], MaxRegister,
                DeviceAddress};
    }

    // Opens the case's dialog and types its input.
    void openDialogAndType() {
        switch (GetParam().input) {
        case Input::NewDeviceTyped:
        case Input::NewDeviceUntyped:
            device->mnuDefine->trigger();
            ASSERT_NE(frmDefine, nullptr);
            if (GetParam().input == Input::NewDeviceTyped)
                typeInto(frmDefine->edtName, QStringLiteral("Lamp"));
            dialog = frmDefine.data();
            return;
        case Input::RegisterDescription:
            clickCell(5);
            device->mnuEditCurrentCell->trigger();
            ASSERT_NE(frmEditCell, nullptr);
            typeInto(frmEditCell->edtDescription, QStringLiteral("Brightness"));
            dialog = frmEditCell.data();
            return;
        default:
            break;
        }
        device->mnuEditCurrentDevice->trigger();
        ASSERT_NE(frmDefine, nullptr);
        dialog = frmDefine.data();
        switch (GetParam().input) {
        case Input::DescriptionInCell: {
            flushDeletes();
            frmDefine->stgDefinition->setCurrentCell(5, TfrmDefine::kDescription);
            ASSERT_NE(typeWithoutLeaving(frmDefine->stgDefinition, QStringLiteral("Brightness")),
                      nullptr);
            // Not left: the cell itself still holds what it showed.
            ASSERT_EQ(frmDefine->description(5), held.description);
            break;
        }
        case Input::NameAlone:
            typeInto(frmDefine->edtName, QStringLiteral("Lamp"));
            break;
        case Input::AddressAlone:
            typeInto(frmDefine->edtAddress, QStringLiteral("42"));
            break;
        case Input::CountAlone:
            typeInto(frmDefine->edtSpin, QStringLiteral("4"));
            break;
        case Input::CountRefused:
            typeInto(frmDefine->edtSpin, QStringLiteral("999"));
            EXPECT_EQ(responder.messageTexts(), QStringList{kCountRefused});
            break;
        default:
            break;
        }
        responder.clear();
    }

    void closeDevice() { closeDeviceBy(GetParam().way.close); }

    // The answers after the device's question: the RAM panel's "Save
    // changes?" comes next on an Exit beside it, answered No.
    QStringList questionsOfAClose() const {
        return besideAnother() ? QStringList{kQuestion, QStringLiteral("Save changes?")}
                               : QStringList{kQuestion};
    }
    void queueRamNo() {
        if (besideAnother()) responder.queueAnswer(ui::Answer::No);
    }

    // The window, its dialog with the input typed, the device as it was
    // unless the close's Yes took the input of a dialog that edits it.
    void expectKept(const std::string& name, bool inputTaken) {
        ASSERT_EQ(frmLongI2C, device) << name;
        EXPECT_TRUE(window->isVisible()) << name;
        ASSERT_FALSE(dialog.isNull()) << name << ": the dialog went";
        EXPECT_TRUE(dialog->isVisible()) << name;
        EXPECT_FALSE(device->mnuLongI2C->isEnabled()) << name;
        if (besideAnother()) {
            EXPECT_FALSE(memory.isNull()) << name;
        }
        switch (GetParam().input) {
        case Input::NewDeviceTyped:
            EXPECT_EQ(frmDefine->edtName->text(), QStringLiteral("Lamp")) << name;
            EXPECT_EQ(frmDefine->windowTitle(), QStringLiteral("Define New Device")) << name;
            break;
        case Input::DescriptionInCell:
            EXPECT_EQ(frmDefine->description(5), QStringLiteral("Brightness")) << name;
            break;
        case Input::NameAlone:
            EXPECT_EQ(frmDefine->edtName->text(), QStringLiteral("Lamp")) << name;
            break;
        case Input::AddressAlone:
            EXPECT_EQ(frmDefine->edtAddress->text(), QStringLiteral("42")) << name;
            break;
        case Input::CountAlone:
            EXPECT_EQ(frmDefine->edtSpin->text(), QStringLiteral("4")) << name;
            break;
        case Input::CountRefused:
            EXPECT_EQ(frmDefine->edtSpin->text(), QStringLiteral("999")) << name;
            break;
        case Input::RegisterDescription:
            EXPECT_EQ(frmEditCell->edtDescription->text(), QStringLiteral("Brightness")) << name;
            break;
        case Input::NewDeviceUntyped:
            break;
        }
        if (inputTaken) return;
        EXPECT_EQ(device->windowTitle(), held.name) << name;
        EXPECT_EQ(device->cellText(5), held.value) << name;
        EXPECT_EQ(RegisterDescriptions[5], held.description) << name;
        EXPECT_EQ(MaxRegister, held.maxRegister) << name;
        EXPECT_EQ(DeviceAddress, held.address) << name;
    }

    void expectGone(const std::string& name) const {
        EXPECT_EQ(frmLongI2C, nullptr) << name;
        EXPECT_EQ(frmEditCell, nullptr) << name;
        EXPECT_EQ(frmDefine, nullptr) << name;
        if (closesTheProgram(GetParam().way.close)) {
            EXPECT_FALSE(window->isVisible()) << name;
        }
    }

    // What the saved device holds: this device as it stood, with the input
    // of a dialog that edits it; never the new device.
    void expectSaved(const QByteArray& saved, const std::string& name) const {
        const auto has = [&](const QByteArray& line) {
            return saved.contains("\r\n" + line + "\r\n") || saved.startsWith(line + "\r\n");
        };
        const Input input = GetParam().input;
        EXPECT_TRUE(
            has("Name=" + (input == Input::NameAlone ? QByteArray("Lamp") : held.name.toUtf8())))
            << name << "\n"
            << saved.toStdString();
        EXPECT_TRUE(
            has("Address=" + (input == Input::AddressAlone ? QByteArray("42")
                                                           : widgets::hex2(held.address).toUtf8())))
            << name << "\n"
            << saved.toStdString();
        EXPECT_TRUE(has("MaxRegister=" + (input == Input::CountAlone
                                              ? QByteArray("3")
                                              : QByteArray::number(held.maxRegister))))
            << name << "\n"
            << saved.toStdString();
        EXPECT_FALSE(saved.contains("Lamp") && input != Input::NameAlone) << name;
        EXPECT_FALSE(saved.contains("New Device")) << name;
        // Four registers leave register 05 out.
        if (input == Input::CountAlone) return;
        EXPECT_TRUE(has("5=" + held.value.toUtf8())) << name << "\n" << saved.toStdString();
        const bool described =
            input == Input::DescriptionInCell || input == Input::RegisterDescription;
        EXPECT_TRUE(has("5=" + (described ? QByteArray("Brightness") : held.description.toUtf8())))
            << name << "\n"
            << saved.toStdString();
    }

    void expectFileAsItWas(const std::string& name) const {
        if (fromFile()) {
            EXPECT_EQ(readAll(file("other.def")), QByteArray(kOtherDeviceFile)) << name;
        }
        EXPECT_FALSE(QFile::exists(file("saved.def"))) << name;
    }

    struct Held {
        QString name;
        QString value;
        QString description;
        int maxRegister = 0;
        uint8_t address = 0;
    };
    Answer answer = Answer::Yes;
    Held held;
    QPointer<QDialog> dialog;
    QPointer<TMemoryChipPanel> memory;
};

// Each answer, each twice in a row, the device window opened again in
// between.
TEST_P(DialogAtCloseTest, TheCloseSavesThisDeviceAndAsksAboutEverythingTyped) {
    const CloseCase c = GetParam();
    static const char* const answers[] = {"Yes", "No", "save dialog cancelled"};
    for (const Answer a : {Answer::Yes, Answer::No, Answer::SaveCancelled}) {
        answer = a;
        for (int pass = 1; pass <= 2; ++pass) {
            const std::string at = std::string(answers[int(a)]) + ", pass " + std::to_string(pass);
            openWindows();
            if (HasFatalFailure()) return;
            openDialogAndType();
            if (HasFatalFailure()) return;
            adapter->clearLog();

            if (c.input == Input::NewDeviceTyped) {
                // Nothing is asked: the new device stays with its dialog, brought
                // to the front, and the device and its file stay as they were.
                for (int round = 1; round <= 2; ++round) {
                    const std::string name =
                        at + ", unconfirmed new device " + std::to_string(round);
                    responder.clear();
                    closeDevice();
                    EXPECT_EQ(responder.messageTexts(), QStringList{}) << name;
                    EXPECT_TRUE(responder.fileDialogs().empty()) << name;
                    expectKept(name, false);
                    if (HasFatalFailure()) return;
                    expectFileAsItWas(name);
                }
                // The user drops the new device; the device's own change is
                // what the next close asks about.
                click(frmDefine->btnCancel);
                flushDeletes();
                EXPECT_EQ(device->cellText(5), QStringLiteral("33")) << at;
                EXPECT_EQ(device->windowTitle(), held.name) << at;
                EXPECT_TRUE(DeviceChanged) << at;
            }

            if (c.input == Input::CountRefused && answer != Answer::No) {
                // The dialog refuses the count: the window, the dialog and its
                // input stay, and nothing is saved.
                for (int round = 1; round <= 2; ++round) {
                    const std::string name = at + ", refused count " + std::to_string(round);
                    responder.clear();
                    responder.queueAnswer(ui::Answer::Yes);
                    closeDevice();
                    EXPECT_EQ(responder.messageTexts(), (QStringList{kQuestion, kCountRefused}))
                        << name;
                    EXPECT_TRUE(responder.fileDialogs().empty()) << name;
                    expectKept(name, false);
                    if (HasFatalFailure()) return;
                    expectFileAsItWas(name);
                }
                // Then No: the window goes without the refused count.
                responder.clear();
                responder.queueAnswer(ui::Answer::No);
                queueRamNo();
                closeDevice();
                EXPECT_EQ(responder.messageTexts(), questionsOfAClose()) << at;
                expectGone(at + ", No after the refusals");
                expectFileAsItWas(at);
                continue;
            }

            switch (answer) {
            case Answer::Yes: {
                responder.clear();
                responder.queueAnswer(ui::Answer::Yes);
                queueRamNo();
                closeDevice();
                EXPECT_EQ(responder.messageTexts(), questionsOfAClose()) << at;
                EXPECT_EQ(responder.unusedAnswers(), 0) << at;
                EXPECT_TRUE(responder.fileDialogs().empty()) << at;
                expectGone(at + ", Yes");
                expectSaved(readAll(file("other.def")), at + ", Yes");
                break;
            }
            case Answer::No:
                responder.clear();
                responder.queueAnswer(ui::Answer::No);
                queueRamNo();
                closeDevice();
                EXPECT_EQ(responder.messageTexts(), questionsOfAClose()) << at;
                EXPECT_EQ(responder.unusedAnswers(), 0) << at;
                expectGone(at + ", No");
                expectFileAsItWas(at + ", No");
                break;
            case Answer::SaveCancelled: {
                for (int round = 1; round <= 2; ++round) {
                    const std::string name = at + ", save cancelled " + std::to_string(round);
                    closeWithSaveCancelled([&] { closeDevice(); }, kQuestion, name);
                    if (c.input == Input::NewDeviceTyped) {
                        // Its dialog was dropped before this close.
                        ASSERT_EQ(frmLongI2C, device) << name;
                        EXPECT_EQ(device->cellText(5), QStringLiteral("33")) << name;
                        EXPECT_EQ(device->windowTitle(), held.name) << name;
                    } else {
                        // The Yes took the input of a dialog that edits the
                        // device, which counts as changed; the dialog shows it
                        // still. A new device's dialog stays as it was.
                        expectKept(name, !newDevice());
                        if (HasFatalFailure()) return;
                    }
                    EXPECT_TRUE(DeviceChanged) << name;
                    expectFileAsItWas(name);
                }
                responder.clear();
                responder.queueAnswer(ui::Answer::Yes);
                responder.queueFile(file("saved.def"));
                queueRamNo();
                closeDevice();
                EXPECT_EQ(responder.messageTexts(), questionsOfAClose()) << at;
                EXPECT_EQ(responder.unusedAnswers(), 0) << at;
                expectGone(at + ", saved");
                expectSaved(readAll(file("saved.def")), at + ", saved");
                QFile::remove(file("saved.def"));
                break;
            }
            }
            EXPECT_TRUE(frames().empty()) << at;
            if (besideAnother()) {
                EXPECT_TRUE(memory.isNull()) << at;
            }
        }
    }
}

std::vector<CloseCase> closeCases() {
    std::vector<CloseCase> cases;
    for (const Way& way : kCloseWays)
        for (Input input : {Input::NewDeviceTyped, Input::NewDeviceUntyped,
                            Input::DescriptionInCell, Input::NameAlone, Input::AddressAlone,
                            Input::CountAlone, Input::RegisterDescription, Input::CountRefused})
            cases.push_back({way, input});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(UserDevice, DialogAtCloseTest, ::testing::ValuesIn(closeCases()),
                         [](const auto& info) { return caseName(info.param); });

class CloseWayTest : public UserDeviceFixture {
  protected:
    // The device from other.def, register 05 typed 33: changed.
    void openChangedDevice(const std::string& name) {
        if (!window->isVisible()) window->show();
        ASSERT_NE(openDevice(), nullptr) << name;
        writeAll(file("other.def"), kOtherDeviceFile);
        responder.clear();
        responder.queueFile(file("other.def"));
        device->mnuLoad->trigger();
        ASSERT_EQ(device->windowTitle(), QStringLiteral("Other")) << name;
        typeCell(5, QStringLiteral("33"));
        responder.clear();
    }
    void expectGone(CloseWay way, const std::string& name) const {
        EXPECT_EQ(frmLongI2C, nullptr) << name;
        EXPECT_EQ(frmDefine, nullptr) << name;
        if (closesTheProgram(way)) {
            EXPECT_FALSE(window->isVisible()) << name;
        }
    }
};

// A value still in the grid's cell editor (one digit, which only leaving the
// cell completes) goes into what a Yes saves; a save dialog cancelled keeps
// the window with the value in its cell. Every way the window closes, twice.
TEST_F(CloseWayTest, AGridCellStillBeingEditedIsSaved) {
    for (const Way& w : kCloseWays) {
        const CloseWay way = w.close;
        for (int pass = 1; pass <= 2; ++pass) {
            const std::string name = nameOf(w) + ", pass " + std::to_string(pass);
            if (!window->isVisible()) window->show();
            ASSERT_NE(openDevice(), nullptr) << name;
            writeAll(file("other.def"), kOtherDeviceFile);
            // Without a file first: Yes asks for a name.
            const bool named = pass == 2;
            if (named) {
                responder.queueFile(file("other.def"));
                device->mnuLoad->trigger();
            }
            flushDeletes();
            clickCell(5);
            ASSERT_NE(typeWithoutLeaving(device->stgMemory, QStringLiteral("3")), nullptr) << name;
            ASSERT_NE(device->cellText(5), QStringLiteral("03")) << name;
            if (!named) {
                closeWithSaveCancelled([&] { closeDeviceBy(way); }, kQuestion, name);
                ASSERT_EQ(frmLongI2C, device) << name;
                EXPECT_EQ(device->cellText(5), QStringLiteral("03")) << name;
                EXPECT_TRUE(DeviceChanged) << name;
            }
            responder.clear();
            responder.queueAnswer(ui::Answer::Yes);
            if (!named) responder.queueFile(file("saved.def"));
            closeDeviceBy(way);
            EXPECT_EQ(responder.messageTexts(), QStringList{kQuestion}) << name;
            expectGone(way, name);
            const QByteArray saved = readAll(file(named ? "other.def" : "saved.def"));
            EXPECT_TRUE(saved.contains("\r\n5=03\r\n")) << name << "\n" << saved.toStdString();
        }
    }
}

// A new device typed into its dialog: the close keeps it (and the device,
// and the device's file) without a question, twice; the grid goes on taking
// the user's changes and a register editor opens meanwhile. Its OK asks about
// the device's changes, then replaces the device, once, releasing the
// editor; the next close asks about
// the new device, and No leaves the file as it was. Every way, twice.
TEST_F(CloseWayTest, ANewDeviceKeptByACloseIsTheDeviceOnlyAfterItsOK) {
    for (const Way& w : kCloseWays) {
        const CloseWay way = w.close;
        for (int pass = 1; pass <= 2; ++pass) {
            const std::string name = nameOf(w) + ", pass " + std::to_string(pass);
            openChangedDevice(name);
            if (HasFatalFailure()) return;
            device->mnuDefine->trigger();
            const QPointer<TfrmDefine> dialog(frmDefine);
            ASSERT_FALSE(dialog.isNull()) << name;
            typeInto(dialog->edtName, QStringLiteral("Lamp"));
            for (int round = 1; round <= 2; ++round) {
                closeDeviceBy(way);
                EXPECT_EQ(responder.messageTexts(), QStringList{}) << name;
                ASSERT_EQ(frmLongI2C, device) << name;
                ASSERT_FALSE(dialog.isNull()) << name;
                EXPECT_TRUE(window->isVisible()) << name;
                EXPECT_EQ(device->windowTitle(), QStringLiteral("Other")) << name;
                EXPECT_EQ(MaxRegister, 7) << name;
            }
            typeCell(3, QStringLiteral("44"));
            clickCell(3);
            click(device->btnSlider);
            const QPointer<QWidget> slider(frmSlider.data());
            ASSERT_FALSE(slider.isNull()) << name;
            EXPECT_EQ(device->cellText(3), QStringLiteral("44")) << name;
            EXPECT_EQ(device->cellText(5), QStringLiteral("33")) << name;
            EXPECT_EQ(readAll(file("other.def")), QByteArray(kOtherDeviceFile)) << name;

            // The device's own changes are asked about before the new one
            // replaces it; No drops them.
            responder.clear();
            responder.queueAnswer(ui::Answer::No);
            click(dialog->btnReadCAT);
            flushDeletes();
            EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"}) << name;
            EXPECT_TRUE(dialog.isNull()) << name;
            EXPECT_TRUE(slider.isNull()) << name;
            EXPECT_EQ(device->windowTitle(), QStringLiteral("Lamp")) << name;
            EXPECT_EQ(DeviceAddress, 0xAE) << name;
            EXPECT_EQ(MaxRegister, 255) << name;
            EXPECT_EQ(device->cellText(3), QStringLiteral("FF")) << name;
            EXPECT_EQ(device->cellText(5), QStringLiteral("FF")) << name;
            EXPECT_TRUE(DeviceChanged) << name;

            responder.clear();
            responder.queueAnswer(ui::Answer::No);
            closeDeviceBy(way);
            EXPECT_EQ(responder.messageTexts(), QStringList{kQuestion}) << name;
            expectGone(way, name);
            EXPECT_EQ(readAll(file("other.def")), QByteArray(kOtherDeviceFile)) << name;
        }
    }
}

} // namespace
