// The definition and Edit Register dialogs while they stay open beside the
// device window: what the user typed stays, nothing replaces the device they
// write into, and a quit request the device refuses leaves them open.
#include "tests/tools/user_device_fixture.h"

#include "i2c/core/bitrate.h"
#include "i2c/tools/define.h"
#include "i2c/tools/edit_cell.h"
#include "tests/emulator/emulated_device.h"
#include "tests/support/exit_steps.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <string>

namespace {


class UserDeviceOpenDialogsTest : public UserDeviceFixture {
  protected:
    void SetUp() override {
        UserDeviceFixture::SetUp();
        ASSERT_NE(openDevice(), nullptr);
    }

    // What a user can pick: an item of a menu that is on (a pop-up item on
    // its own). True when it acted.
    static bool pick(QAction* item, QMenu* menu = nullptr) {
        if ((menu && !menu->isEnabled()) || !item->isEnabled()) return false;
        item->trigger();
        QCoreApplication::processEvents();
        return true;
    }

    // Every command that replaces the device or opens one of its dialogs is
    // off: File, Edit and the pop-up's two dialog items.
    void expectCommandsOff(const std::string& when) const {
        EXPECT_FALSE(device->mnuLongI2C->isEnabled()) << when;
        EXPECT_FALSE(device->mnuEdit->isEnabled()) << when;
        EXPECT_FALSE(device->mnuEditCurrentDevicePopup->isEnabled()) << when;
        EXPECT_FALSE(device->mnuEditCurrentCellPopup->isEnabled()) << when;
    }
    void expectCommandsOn(const std::string& when) const {
        EXPECT_TRUE(device->mnuLongI2C->isEnabled()) << when;
        EXPECT_TRUE(device->mnuEdit->isEnabled()) << when;
        EXPECT_TRUE(device->mnuEditCurrentDevicePopup->isEnabled()) << when;
        EXPECT_TRUE(device->mnuEditCurrentCellPopup->isEnabled()) << when;
    }

    // The user's try at opening another device: File > Open, where it is on.
    void tryOpeningAnotherDevice() {
        if (!device->mnuLongI2C->isEnabled() || !device->mnuLoad->isEnabled()) return;
        writeAll(file("other.def"), kOtherDeviceFile);
        responder.queueFile(file("other.def"));
        pick(device->mnuLoad, device->mnuLongI2C);
    }
};

// Edit > Current Device, a name and a description typed; the pop-up's "Edit
// Current Device Data" (and the command however it comes) leaves the open
// dialog as the user left it.
TEST_F(UserDeviceOpenDialogsTest, ThePopUpDoesNotFillTheOpenDefinitionDialogAgain) {
    device->setWindowTitle(QStringLiteral("Sensor"));
    RegisterDescriptions[0] = QStringLiteral("Mode");
    device->mnuEditCurrentDevice->trigger();
    const QPointer<TfrmDefine> dialog(frmDefine);
    ASSERT_FALSE(dialog.isNull());
    const struct {
        const char* name;
        std::function<void()> ask;
    } ways[] = {
        {"the pop-up item", [&] { pick(device->mnuEditCurrentDevicePopup); }},
        {"the command itself", [&] { device->mnuEditCurrentDeviceClick(); }},
        {"Define New Device itself", [&] { device->mnuDefineClick(); }},
    };
    for (int pass = 1; pass <= 2; ++pass) {
        for (const auto& way : ways) {
            const std::string name = std::string(way.name) + ", pass " + std::to_string(pass);
            typeInto(dialog->edtName, QStringLiteral("Typed"));
            dialog->setDescription(0, QStringLiteral("Typed description"));
            expectCommandsOff(name);
            way.ask();
            ASSERT_EQ(frmDefine, dialog) << name;
            EXPECT_TRUE(dialog->isVisible()) << name;
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edit Current Device")) << name;
            EXPECT_EQ(dialog->edtName->text(), QStringLiteral("Typed")) << name;
            EXPECT_EQ(dialog->description(0), QStringLiteral("Typed description")) << name;
            EXPECT_TRUE(responder.messageTexts().isEmpty()) << name;
        }
    }
    click(dialog->btnReadCAT);
    flushDeletes();
    EXPECT_EQ(device->windowTitle(), QStringLiteral("Typed"));
    EXPECT_EQ(RegisterDescriptions[0], QStringLiteral("Typed description"));
    expectCommandsOn("after OK");
}

// While a dialog of the device is open, a second one cannot be opened and
// File, Edit and the pop-up's dialog items stay off, so that no other device
// can be opened under it; its OK writes into the device it was opened on.
TEST_F(UserDeviceOpenDialogsTest, NoDeviceIsOpenedUnderAnOpenDialog) {
    const struct {
        const char* name;
        std::function<QDialog*()> open; // the first dialog, something typed
        std::function<void(QDialog*)> ok;
        std::function<void(const std::string&)> expectWritten;
    } cases[] = {
        {"Edit Register",
         [&] {
             device->setCellText(5, QStringLiteral("12"));
             RegisterDescriptions[5] = QStringLiteral("Old five");
             clickCell(5);
             pick(device->mnuEditCurrentCell, device->mnuEdit);
             if (frmEditCell) typeInto(frmEditCell->edtDefault, QStringLiteral("77"));
             return static_cast<QDialog*>(frmEditCell.data());
         },
         [&](QDialog* d) { click(static_cast<TfrmEditCell*>(d)->btnOK); },
         [&](const std::string& name) {
             EXPECT_EQ(device->cellText(5), QStringLiteral("77")) << name;
             EXPECT_EQ(RegisterDescriptions[5], QStringLiteral("Old five")) << name;
         }},
        {"the definition dialog",
         [&] {
             pick(device->mnuEditCurrentDevice, device->mnuEdit);
             if (frmDefine) typeInto(frmDefine->edtName, QStringLiteral("Typed"));
             return static_cast<QDialog*>(frmDefine.data());
         },
         [&](QDialog* d) { click(static_cast<TfrmDefine*>(d)->btnReadCAT); },
         [&](const std::string& name) {
             EXPECT_EQ(device->windowTitle(), QStringLiteral("Typed")) << name;
         }},
    };
    for (const auto& c : cases) {
        for (int pass = 1; pass <= 2; ++pass) {
            const std::string name = std::string(c.name) + ", pass " + std::to_string(pass);
            const QPointer<QDialog> first(c.open());
            ASSERT_FALSE(first.isNull()) << name;
            expectCommandsOff(name + ": the first dialog open");
            // A second dialog by the pop-up, where it is on, and its Cancel.
            clickCell(5);
            pick(device->mnuEditCurrentCellPopup);
            if (frmEditCell && frmEditCell != first) click(frmEditCell->btnCancel);
            flushDeletes();
            ASSERT_FALSE(first.isNull()) << name;
            expectCommandsOff(name + ": after the pop-up");

            tryOpeningAnotherDevice();
            EXPECT_TRUE(DefinitionFileName.isEmpty()) << name;
            EXPECT_NE(device->windowTitle(), QStringLiteral("Other")) << name;

            c.ok(first);
            flushDeletes();
            EXPECT_TRUE(first.isNull()) << name;
            c.expectWritten(name);
            EXPECT_NE(device->windowTitle(), QStringLiteral("Other")) << name;
            EXPECT_TRUE(DefinitionFileName.isEmpty()) << name;
            expectCommandsOn(name + ": the last dialog gone");
            DeviceChanged = false;
        }
    }
    EXPECT_TRUE(responder.messageTexts().isEmpty())
        << responder.messageTexts().join(u'|').toStdString();
}

// Edit Register open on register 05: nothing can shrink the device meanwhile
// (every command that sets the register count is off). Should the device have
// fewer registers all the same at its OK, the dialog refuses and writes
// nothing.
TEST_F(UserDeviceOpenDialogsTest, EditRegisterRefusesARegisterTheDeviceNoLongerHas) {
    device->setCellText(5, QStringLiteral("12"));
    RegisterDescriptions[5] = QStringLiteral("Old five");
    DeviceChanged = false;
    clickCell(5);
    device->mnuEditCurrentCell->trigger();
    const QPointer<TfrmEditCell> dialog(frmEditCell);
    ASSERT_FALSE(dialog.isNull());
    typeInto(dialog->edtDefault, QStringLiteral("77"));
    dialog->edtDescription->setText(QStringLiteral("New five"));
    expectCommandsOff("Edit Register open");
    EXPECT_FALSE(pick(device->mnuEditCurrentDevice, device->mnuEdit));
    EXPECT_FALSE(pick(device->mnuEditCurrentDevicePopup));
    EXPECT_FALSE(pick(device->mnuDefine, device->mnuLongI2C));
    EXPECT_FALSE(pick(device->mnuLoad, device->mnuLongI2C));
    EXPECT_FALSE(pick(device->mnuResetGrid, device->mnuEdit));
    EXPECT_EQ(MaxRegister, 255);

    // What a definition of 4 registers leaves.
    MaxRegister = 3;
    click(dialog->btnOK);
    flushDeletes();
    EXPECT_EQ(responder.messageTexts(),
              QStringList{QStringLiteral("Cannot edit an undefined cell")});
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(device->cellText(5), QStringLiteral("12"));
    EXPECT_EQ(RegisterDescriptions[5], QStringLiteral("Old five"));
    EXPECT_FALSE(DeviceChanged);
    expectCommandsOn("after the refusal");
}

// The device changed, Edit > Current Device with a name typed; a quit request:
// the device asks, Yes, Cancel in the save dialog. The program stays, and so
// do the definition dialog and the I2C Frequency dialog with what was typed,
// whatever the order Qt keeps its windows in: many rounds, each with dialogs
// of their own.
TEST_F(UserDeviceOpenDialogsTest, AQuitTheDeviceRefusesKeepsTheDefinitionDialog) {
    const auto quit = [] { QCoreApplication::quit(); };
    for (int round = 1; round <= 20; ++round) {
        const std::string name = "round " + std::to_string(round);
        DeviceChanged = true;
        device->mnuEditCurrentDevice->trigger();
        const QPointer<TfrmDefine> dialog(frmDefine);
        ASSERT_FALSE(dialog.isNull()) << name;
        typeInto(dialog->edtName, QStringLiteral("Typed %1").arg(round));
        // The I2C Frequency dialog open beside the main window, a rate typed.
        window->BitRate->trigger();
        const QPointer<TfrmBitrate> rate(frmBitrate);
        ASSERT_FALSE(rate.isNull()) << name;
        rate->edtFrequency->setText(QString::number(100 + round));
        responder.clear();
        responder.queueAnswer(ui::Answer::Yes);
        responder.queueFileCancel();
        EXPECT_TRUE(loopGoesOnAfter(quit)) << name;
        flushDeletes();
        EXPECT_EQ(responder.messageTexts(),
                  QStringList{QStringLiteral("Would you like to save this device?")})
            << name;
        EXPECT_EQ(responder.unusedAnswers(), 0) << name;
        ASSERT_NE(frmLongI2C, nullptr) << name;
        EXPECT_TRUE(window->isVisible()) << name;
        ASSERT_FALSE(dialog.isNull()) << name << ": the dialog went";
        EXPECT_TRUE(dialog->isVisible()) << name;
        EXPECT_EQ(dialog->edtName->text(), QStringLiteral("Typed %1").arg(round)) << name;
        expectCommandsOff(name);
        ASSERT_FALSE(rate.isNull()) << name << ": I2C Frequency went";
        EXPECT_TRUE(rate->isVisible()) << name;
        EXPECT_EQ(rate->edtFrequency->text(), QString::number(100 + round)) << name;
        click(dialog->btnCancel);
        delete rate.data();
        flushDeletes();
    }
    DeviceChanged = false;
}

// The dialogs belong to the device window: closed with it however it closes
// (asked first when the device changed; a save that did not happen keeps both), they write
// nothing anywhere and the next device window starts with its commands on. An
// adapter unplugged and plugged back in under an open dialog changes nothing
// in it. Each way twice.
TEST_F(UserDeviceOpenDialogsTest, TheDialogsGoWithTheDeviceWindow) {
    const struct {
        const char* name;
        std::function<void()> close;
    } ways[] = {
        {"File > Close", [&] { window->mnuClose->trigger(); }},
        {"File > Close All", [&] { window->mnuCloseAll->trigger(); }},
        {"the close box", [&] { device->parentWidget()->close(); }},
    };
    const struct {
        const char* name;
        std::function<QDialog*()> open;
    } dialogs[] = {
        {"definition",
         [&] {
             device->mnuEditCurrentDevice->trigger();
             if (frmDefine) typeInto(frmDefine->edtName, QStringLiteral("Typed"));
             return static_cast<QDialog*>(frmDefine.data());
         }},
        {"Edit Register",
         [&] {
             clickCell(5);
             device->mnuEditCurrentCell->trigger();
             if (frmEditCell) typeInto(frmEditCell->edtDefault, QStringLiteral("77"));
             return static_cast<QDialog*>(frmEditCell.data());
         }},
    };
    for (const auto& d : dialogs) {
        for (const auto& way : ways) {
            for (int pass = 1; pass <= 2; ++pass) {
                const std::string name =
                    std::string(d.name) + ", " + way.name + ", pass " + std::to_string(pass);
                if (!frmLongI2C) {
                    ASSERT_NE(openDevice(), nullptr) << name;
                }
                const QPointer<QDialog> dialog(d.open());
                ASSERT_FALSE(dialog.isNull()) << name;
                unplugAdapter(adapter);
                emu::plug(adapter);
                settle();
                ASSERT_FALSE(dialog.isNull()) << name;
                EXPECT_TRUE(dialog->isVisible()) << name;
                expectCommandsOff(name);

                DeviceChanged = true;
                responder.clear();
                // Yes, then Cancel in the save dialog: the device stays.
                responder.queueAnswer(ui::Answer::Yes);
                responder.queueFileCancel();
                way.close();
                flushDeletes();
                ASSERT_NE(frmLongI2C, nullptr) << name << ": a save not done keeps the device";
                EXPECT_FALSE(dialog.isNull()) << name;
                responder.queueAnswer(ui::Answer::No);
                way.close();
                flushDeletes();
                EXPECT_EQ(responder.messageTexts(),
                          QStringList(2, QStringLiteral("Would you like to save this device?")))
                    << name;
                EXPECT_EQ(frmLongI2C, nullptr) << name;
                EXPECT_TRUE(dialog.isNull()) << name;
                ASSERT_NE(openDevice(), nullptr) << name;
                expectCommandsOn(name + ": a new device window");
                EXPECT_EQ(device->windowTitle(), QStringLiteral("User Definable Device")) << name;
                EXPECT_EQ(device->cellText(5), QStringLiteral("FF")) << name;
            }
        }
    }
}

} // namespace
