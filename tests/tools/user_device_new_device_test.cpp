// A new device from the definition dialog's OK: the device it replaces is
// asked about first when it has changes, as Open asks, and the new device has
// no definition file until the user names one, so that nothing of it lands
// in the file the device before it came from. And what the user sees of a
// close: a refused one brings the new device's dialog to the front, and the
// device window comes to the front before it asks about saving.
#include "tests/tools/user_device_fixture.h"

#include "i2c/core/main.h"
#include "i2c/panels/memory_sensor/memory_chip_panel.h"
#include "i2c/tools/define.h"
#include "tests/ui/qt_print.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include <functional>
#include <string>

namespace {

const QString kQuestion = QStringLiteral("Would you like to save this device?");
const QString kSaveChanges = QStringLiteral("Save changes?");
const QString kSaveTitle = QStringLiteral("Save Device Information");

struct Way {
    const char* name;
    CloseWay way;
};

const Way kWays[] = {{"File > Close", CloseWay::Close},
                     {"File > Close All", CloseWay::CloseAll},
                     {"File > Exit", CloseWay::Exit},
                     {"the close box", CloseWay::CloseBox},
                     {"the main window's close box", CloseWay::MainWindowClose}};

class NewDeviceTest : public UserDeviceFixture {
  protected:
    void SetUp() override {
        UserDeviceFixture::SetUp();
        window->show();
    }

    // A RAM panel opened over the device window, and the next question
    // answered No: `inFront` notes whether the device window was the active
    // one, not minimised, when it asked.
    void answerNoWithAPanelInFront(QMdiSubWindow* frame, bool& inFront, const std::string& name) {
        clickMenu("mnuRAM_2K_bit");
        QMdiSubWindow* other = window->mdiArea->activeSubWindow();
        ASSERT_NE(other, nullptr) << name;
        ASSERT_NE(other, frame) << name;
        responder.clear();
        responder.queueAnswer(ui::Answer::No, [this, frame, &inFront] {
            inFront = window->mdiArea->activeSubWindow() == frame && !frame->isMinimized();
        });
    }

    // The user back in the main window after a dialog, as a window manager
    // hands it back: the device window is its active child again.
    void activateMain(const std::string& name) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->isActiveWindow(); }, 5000)) << name;
    }

    // The device window, shown again after a close that ended the program.
    void openWindow(const std::string& name) {
        if (!window->isVisible()) window->show();
        ASSERT_NE(openDevice(), nullptr) << name;
    }

    // The device from other.def, unchanged.
    void openOther(const std::string& name) {
        writeAll(file("other.def"), kOtherDeviceFile);
        responder.clear();
        responder.queueFile(file("other.def"));
        device->mnuLoad->trigger();
        ASSERT_EQ(device->windowTitle(), QStringLiteral("Other")) << name;
        ASSERT_FALSE(DeviceChanged) << name;
        responder.clear();
    }

    // Define New Device with the name Lamp typed.
    void defineLamp(const std::string& name) {
        device->mnuDefine->trigger();
        ASSERT_NE(frmDefine, nullptr) << name;
        typeInto(frmDefine->edtName, QStringLiteral("Lamp"));
        responder.clear();
    }

    // The new device in the window: nothing of the old one, no file.
    void expectLamp(const std::string& name) {
        EXPECT_EQ(frmDefine, nullptr) << name;
        EXPECT_EQ(device->windowTitle(), QStringLiteral("Lamp")) << name;
        EXPECT_EQ(MaxRegister, 255) << name;
        EXPECT_EQ(DeviceAddress, 0xAE) << name;
        EXPECT_EQ(device->cellText(5), QStringLiteral("FF")) << name;
        EXPECT_TRUE(DefinitionFileName.isEmpty()) << name;
        EXPECT_TRUE(DeviceChanged) << name;
    }

    // File > Save of the new device asks for a name; the file it names gets it.
    void expectSaveAsksAName(const std::string& name) {
        QFile::remove(file("lamp.def"));
        responder.clear();
        responder.queueFile(file("lamp.def"));
        device->mnuSave->trigger();
        ASSERT_EQ(responder.fileDialogs().size(), 1u) << name;
        EXPECT_EQ(responder.fileDialogs()[0].setup.title, kSaveTitle) << name;
        EXPECT_EQ(responder.unusedAnswers(), 0) << name;
        const QByteArray saved = readAll(file("lamp.def"));
        for (const char* line : {"Address=AE\r\n", "MaxRegister=255\r\n", "Name=Lamp\r\n"})
            EXPECT_TRUE(saved.contains(line)) << name << "\n" << saved.toStdString();
        EXPECT_FALSE(DeviceChanged) << name;
        EXPECT_EQ(DefinitionFileName, file("lamp.def")) << name;
        // The file named is the recent list's first, shown as File's first.
        ASSERT_FALSE(MRUList.isEmpty()) << name;
        EXPECT_EQ(MRUList.first(), file("lamp.def")) << name;
        EXPECT_TRUE(device->mru[0]->isVisible()) << name;
        EXPECT_EQ(device->mru[0]->data().toString(), file("lamp.def")) << name;
    }
};

// Each state of the device the new one replaces, each answer, twice in a row:
// what is asked, what the old device's file holds, what the window shows, and
// that the new device's Save asks for a name.
TEST_F(NewDeviceTest, OKAsksAboutTheDevicesChangesAndTheNewDeviceHasNoFile) {
    const struct {
        const char* name;
        bool fromFile;
        bool typed; // 33 typed into register 05
        std::function<void()> answer;
        QStringList asked;
        bool otherSaved; // else other.def as it was
    } cases[] = {
        {"unchanged from other.def", true, false, [] {}, {}, false},
        {"changed, No",
         true,
         true,
         [&] { responder.queueAnswer(ui::Answer::No); },
         {kSaveChanges},
         false},
        {"changed, Yes",
         true,
         true,
         [&] { responder.queueAnswer(ui::Answer::Yes); },
         {kSaveChanges},
         true},
        {"changed without a file, Yes into a new file",
         false,
         true,
         [&] {
             responder.queueAnswer(ui::Answer::Yes);
             responder.queueFile(file("old.def"));
         },
         {kSaveChanges},
         false},
    };
    for (const auto& c : cases) {
        for (int pass = 1; pass <= 2; ++pass) {
            const std::string name = std::string(c.name) + ", pass " + std::to_string(pass);
            openWindow(name);
            if (HasFatalFailure()) return;
            if (c.fromFile) {
                openOther(name);
            } else {
                // A fresh device without a file.
                responder.queueAnswer(ui::Answer::Yes);
                device->mnuResetGrid->trigger();
                QFile::remove(file("old.def"));
                writeAll(file("other.def"), kOtherDeviceFile);
            }
            if (HasFatalFailure()) return;
            if (c.typed) typeCell(5, QStringLiteral("33"));
            defineLamp(name);
            if (HasFatalFailure()) return;
            c.answer();
            click(frmDefine->btnReadCAT);
            flushDeletes();
            EXPECT_EQ(responder.messageTexts(), c.asked) << name;
            EXPECT_EQ(responder.unusedAnswers(), 0) << name;
            expectLamp(name);
            if (c.otherSaved) {
                EXPECT_TRUE(readAll(file("other.def")).contains("\r\n5=33\r\n")) << name;
            } else {
                EXPECT_EQ(readAll(file("other.def")), QByteArray(kOtherDeviceFile)) << name;
            }
            if (!c.fromFile) {
                EXPECT_TRUE(readAll(file("old.def")).contains("\r\n5=33\r\n")) << name;
            }
            expectSaveAsksAName(name);
            // The new device never reached the old file.
            EXPECT_FALSE(readAll(file("other.def")).contains("Lamp")) << name;
        }
    }
}

// A Yes whose save does not happen (its save dialog cancelled) keeps the
// device as it is and the dialog with what was typed into it; a second OK
// asks again. Twice, then a save into a file lets the new device in.
TEST_F(NewDeviceTest, ASaveThatDidNotHappenKeepsTheDeviceAndTheDialog) {
    openWindow("start");
    typeCell(5, QStringLiteral("33"));
    defineLamp("start");
    if (HasFatalFailure()) return;
    const QPointer<TfrmDefine> dialog(frmDefine);
    for (int round = 1; round <= 2; ++round) {
        const std::string name = "round " + std::to_string(round);
        responder.clear();
        responder.queueAnswer(ui::Answer::Yes);
        responder.queueFileCancel();
        click(dialog->btnReadCAT);
        flushDeletes();
        EXPECT_EQ(responder.messageTexts(), QStringList{kSaveChanges}) << name;
        EXPECT_EQ(responder.unusedAnswers(), 0) << name;
        ASSERT_FALSE(dialog.isNull()) << name;
        EXPECT_TRUE(dialog->isVisible()) << name;
        EXPECT_EQ(dialog->edtName->text(), QStringLiteral("Lamp")) << name;
        EXPECT_EQ(device->windowTitle(), QStringLiteral("User Definable Device")) << name;
        EXPECT_EQ(device->cellText(5), QStringLiteral("33")) << name;
        EXPECT_TRUE(DeviceChanged) << name;
        EXPECT_FALSE(QFile::exists(file("old.def"))) << name;
    }
    responder.clear();
    responder.queueAnswer(ui::Answer::Yes);
    responder.queueFile(file("old.def"));
    click(dialog->btnReadCAT);
    flushDeletes();
    EXPECT_EQ(responder.messageTexts(), QStringList{kSaveChanges});
    EXPECT_TRUE(readAll(file("old.def")).contains("\r\n5=33\r\n"));
    expectLamp("saved");
}

// A register count the dialog refuses is refused before the device's changes
// are asked about: a Yes must not rewrite the device's file for a new device
// that cannot come. Each refused count twice; the dialog keeps what was typed.
TEST_F(NewDeviceTest, ARefusedCountIsRefusedBeforeTheChangesAreAskedAbout) {
    openWindow("start");
    openOther("start");
    if (HasFatalFailure()) return;
    typeCell(5, QStringLiteral("33"));
    defineLamp("start");
    if (HasFatalFailure()) return;
    const QPointer<TfrmDefine> dialog(frmDefine);
    for (const char* count : {"999", "0", "257"}) {
        typeInto(dialog->edtSpin, QLatin1String(count));
        for (int round = 1; round <= 2; ++round) {
            const std::string name =
                std::string("count ") + count + ", round " + std::to_string(round);
            responder.clear();
            // A question, were it asked, would be answered Yes.
            responder.setDefaultAnswer(ui::Answer::Yes);
            click(dialog->btnReadCAT);
            responder.setDefaultAnswer(ui::Answer::No);
            flushDeletes();
            EXPECT_EQ(responder.messageTexts(),
                      QStringList{QStringLiteral("Please enter an integer between 1 and 256")})
                << name;
            EXPECT_EQ(readAll(file("other.def")), QByteArray(kOtherDeviceFile)) << name;
            ASSERT_FALSE(dialog.isNull()) << name;
            EXPECT_TRUE(dialog->isVisible()) << name;
            EXPECT_EQ(dialog->edtName->text(), QStringLiteral("Lamp")) << name;
            EXPECT_EQ(device->windowTitle(), QStringLiteral("Other")) << name;
            EXPECT_EQ(device->cellText(5), QStringLiteral("33")) << name;
            EXPECT_TRUE(DeviceChanged) << name;
        }
    }
    responder.clear();
}

// A new device the same as the device it replaces, one saved into a file:
// still a device without a file and with changes, so that the close asks
// and its Yes asks for a name. Twice.
TEST_F(NewDeviceTest, ANewDeviceLikeTheSavedOneStillHasNoFile) {
    openWindow("start");
    for (int pass = 1; pass <= 2; ++pass) {
        const std::string name = "pass " + std::to_string(pass);
        defineLamp(name);
        if (HasFatalFailure()) return;
        click(frmDefine->btnReadCAT);
        flushDeletes();
        expectLamp(name);
        expectSaveAsksAName(name);
    }
    defineLamp("again");
    if (HasFatalFailure()) return;
    click(frmDefine->btnReadCAT);
    flushDeletes();
    EXPECT_TRUE(responder.messageTexts().isEmpty());
    expectLamp("again");
    activateMain("again");
    if (HasFatalFailure()) return;
    closeWithSaveCancelled([&] { closeDeviceBy(CloseWay::Close); }, kQuestion, "again");
    ASSERT_EQ(responder.fileDialogs().size(), 1u);
    EXPECT_EQ(responder.fileDialogs()[0].setup.title, kSaveTitle);
    ASSERT_EQ(frmLongI2C, device);
    DeviceChanged = false;
}

// After a new device from other.def, a Yes at the close asks for a name on
// every way of closing, twice: a cancelled name keeps the window, a name
// saves the new device there, and other.def stays as it was.
TEST_F(NewDeviceTest, TheCloseOfANewDeviceAsksForAName) {
    for (const Way& w : kWays) {
        for (int pass = 1; pass <= 2; ++pass) {
            const std::string name = std::string(w.name) + ", pass " + std::to_string(pass);
            openWindow(name);
            if (HasFatalFailure()) return;
            openOther(name);
            if (HasFatalFailure()) return;
            defineLamp(name);
            if (HasFatalFailure()) return;
            click(frmDefine->btnReadCAT);
            flushDeletes();
            expectLamp(name);
            activateMain(name);
            if (HasFatalFailure()) return;

            closeWithSaveCancelled([&] { closeDeviceBy(w.way); }, kQuestion, name);
            ASSERT_EQ(frmLongI2C, device) << name;
            ASSERT_EQ(responder.fileDialogs().size(), 1u) << name;
            EXPECT_EQ(responder.fileDialogs()[0].setup.title, kSaveTitle) << name;
            EXPECT_EQ(device->windowTitle(), QStringLiteral("Lamp")) << name;
            EXPECT_TRUE(window->isVisible()) << name;

            QFile::remove(file("lamp.def"));
            responder.clear();
            responder.queueAnswer(ui::Answer::Yes);
            responder.queueFile(file("lamp.def"));
            closeDeviceBy(w.way);
            EXPECT_EQ(responder.messageTexts(), QStringList{kQuestion}) << name;
            EXPECT_EQ(responder.unusedAnswers(), 0) << name;
            EXPECT_EQ(frmLongI2C, nullptr) << name;
            EXPECT_EQ(window->isVisible(), !closesTheProgram(w.way)) << name;
            EXPECT_TRUE(readAll(file("lamp.def")).contains("Name=Lamp")) << name;
            EXPECT_EQ(readAll(file("other.def")), QByteArray(kOtherDeviceFile)) << name;
        }
    }
}

// A close refused for a new device typed into its dialog brings the dialog
// to the front, the one thing the user sees of the refusal: the main window
// active before the close, the dialog after it. Every way, twice.
TEST_F(NewDeviceTest, ARefusedCloseBringsTheNewDevicesDialogToTheFront) {
    openWindow("start");
    defineLamp("start");
    if (HasFatalFailure()) return;
    const QPointer<TfrmDefine> dialog(frmDefine);
    for (const Way& w : kWays) {
        for (int pass = 1; pass <= 2; ++pass) {
            const std::string name = std::string(w.name) + ", pass " + std::to_string(pass);
            activateMain(name);
            if (HasFatalFailure()) return;
            ASSERT_FALSE(dialog->isActiveWindow()) << name;
            responder.clear();
            closeDeviceBy(w.way);
            EXPECT_EQ(responder.messageTexts(), QStringList{}) << name;
            ASSERT_EQ(frmLongI2C, device) << name;
            ASSERT_FALSE(dialog.isNull()) << name;
            EXPECT_TRUE(dialog->isVisible()) << name;
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->isActiveWindow(); }, 5000))
                << name << ": the dialog stayed behind";
            EXPECT_EQ(dialog->edtName->text(), QStringLiteral("Lamp")) << name;
        }
    }
    click(dialog->btnCancel);
    flushDeletes();
}

// The device window comes to the front before it asks whether to save the
// device: another panel, opened after it, is the active one until the close.
// Every way that reaches the device's question with the other panel in
// front, twice.
TEST_F(NewDeviceTest, TheDeviceWindowIsInFrontWhenItAsks) {
    const Way ways[] = {{"File > Close All", CloseWay::CloseAll},
                        {"File > Exit", CloseWay::Exit},
                        {"the close box", CloseWay::CloseBox},
                        {"the main window's close box", CloseWay::MainWindowClose}};
    for (const Way& w : ways) {
        for (int pass = 1; pass <= 2; ++pass) {
            const std::string name = std::string(w.name) + ", pass " + std::to_string(pass);
            openWindow(name);
            if (HasFatalFailure()) return;
            typeCell(5, QStringLiteral("33"));
            QMdiSubWindow* frame = qobject_cast<QMdiSubWindow*>(device->parentWidget());
            ASSERT_NE(frame, nullptr) << name;
            bool inFront = false;
            answerNoWithAPanelInFront(frame, inFront, name);
            if (HasFatalFailure()) return;
            closeDeviceBy(w.way);
            EXPECT_EQ(responder.messageTexts(), QStringList{kQuestion}) << name;
            EXPECT_TRUE(inFront) << name;
            EXPECT_EQ(frmLongI2C, nullptr) << name;
            if (!closesTheProgram(w.way) && !window->mdiArea->subWindowList().isEmpty())
                window->mdiArea->closeAllSubWindows();
            flushDeletes();
        }
    }
}

// The definition dialog's OK with another panel in front, opened after the
// device changed: the device window comes to the front before "Save
// changes?" asks about its device. Twice.
TEST_F(NewDeviceTest, TheDeviceWindowIsInFrontWhenANewDeviceAsks) {
    for (int pass = 1; pass <= 2; ++pass) {
        const std::string name = "pass " + std::to_string(pass);
        openWindow(name);
        if (HasFatalFailure()) return;
        openOther(name);
        if (HasFatalFailure()) return;
        typeCell(5, QStringLiteral("33"));
        QMdiSubWindow* frame = qobject_cast<QMdiSubWindow*>(device->parentWidget());
        ASSERT_NE(frame, nullptr) << name;
        defineLamp(name);
        if (HasFatalFailure()) return;
        bool inFront = false;
        answerNoWithAPanelInFront(frame, inFront, name);
        if (HasFatalFailure()) return;
        click(frmDefine->btnReadCAT);
        flushDeletes();
        EXPECT_EQ(responder.messageTexts(), QStringList{kSaveChanges}) << name;
        EXPECT_TRUE(inFront) << name;
        expectLamp(name);
        EXPECT_TRUE(readAll(file("other.def")) == kOtherDeviceFile) << name;
        responder.clear();
        responder.setDefaultAnswer(ui::Answer::No);
        window->mdiArea->closeAllSubWindows();
        flushDeletes();
        responder.setDefaultAnswer(std::nullopt);
        ASSERT_EQ(frmLongI2C, nullptr) << name;
    }
}

} // namespace
