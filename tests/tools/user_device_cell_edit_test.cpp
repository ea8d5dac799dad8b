// A value still in the grid's cell editor when a command of the device window
// takes or replaces the device: it counts as typed, as leaving the cell would
// take it, so it is saved, exported and shown by the dialogs, and it never
// lands on a device that replaced the one it was typed into.
#include "tests/tools/user_device_fixture.h"

#include "i2c/tools/define.h"
#include "i2c/tools/edit_cell.h"
#include "tests/ui/qt_print.h"

#include <QAction>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QTest>

#include <functional>
#include <string>

namespace {

// Each test starts with a device window open; typeThreeIntoFive leaves a digit waiting in the
// grid's editor, and leaveTheCell later completes it the way a user would.
class GridCellEditTest : public UserDeviceFixture {
  protected:
    // A fatal failure here stops Google Test from running the test body, so every test can assume
    // the device window exists.
    void SetUp() override {
        UserDeviceFixture::SetUp();
        ASSERT_NE(openDevice(), nullptr);
    }

    // Register 05 of the device from other.def (AA) typed 3 and not left:
    // one digit, which only leaving the cell completes.
    void typeThreeIntoFive(const std::string& name) {
        // other.def is rewritten on every pass because Save and a close's Yes overwrite it, so
        // each pass starts again from register 05 holding AA.
        writeAll(file("other.def"), kOtherDeviceFile);
        responder.clear();
        responder.queueFile(file("other.def"));
        device->mnuLoad->trigger();
        // AA shows the load replaced whatever the previous pass left in the grid.
        ASSERT_EQ(device->cellText(5), QStringLiteral("AA")) << name;
        flushDeletes();
        clickCell(5);
        // The editor is kept in a QPointer because a command that replaces the device can destroy
        // it; leaveTheCell then finds it null.
        editor = typeWithoutLeaving(device->stgMemory, QStringLiteral("3"));
        ASSERT_NE(editor, nullptr) << name;
        // The grid still shows AA, so a later 03 anywhere can only have come from the editor.
        ASSERT_EQ(device->cellText(5), QStringLiteral("AA")) << name;
        // Clearing the responder leaves only the command's own questions for the expectations to
        // compare.
        responder.clear();
    }

    // The user leaves the cell afterwards, as far as it is still there.
    void leaveTheCell() {
        // Return is sent only while the editor still exists; clicking cell 6 afterwards leaves the
        // cell in the other way a user can.
        if (editor) QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        clickCell(6);
    }

    QPointer<QLineEdit> editor;
};

// Each command twice in a row.
TEST_F(GridCellEditTest, ACommandTakesACellStillBeingEdited) {
    // five.def holds 77 in register 05, so reading 77 after Open shows the typed 03 did not land
    // on the device that replaced the one it was typed into.
    const QByteArray otherFive = QByteArray(kOtherDeviceFile).replace("5=AA", "5=77");
    const struct {
        const char* name;
        std::function<void()> command;
        std::function<void(const std::string&)> expect;
    } commands[] = {
        {"Save", [&] { device->mnuSave->trigger(); },
         [&](const std::string& name) {
             // The single digit 3 is saved as 03, the same two-digit value that leaving the cell
             // produces.
             EXPECT_TRUE(readAll(file("other.def")).contains("\r\n5=03\r\n")) << name;
             EXPECT_FALSE(DeviceChanged) << name;
         }},
        {"Save As",
         [&] {
             responder.queueFile(file("as.def"));
             device->mnuSaveAs->trigger();
         },
         [&](const std::string& name) {
             EXPECT_TRUE(readAll(file("as.def")).contains("\r\n5=03\r\n")) << name;
             EXPECT_FALSE(DeviceChanged) << name;
         }},
        {"the text export",
         [&] {
             responder.queueFile(file("registers.txt"));
             device->mnuSaveASCII->trigger();
         },
         [&](const std::string& name) {
             // The text export writes the register with a two-digit address, followed by its
             // description.
             EXPECT_TRUE(readAll(file("registers.txt")).contains("\r\n05=03  ;Other five\r\n"))
                 << name;
         }},
        {"Print Device Data",
         [&] {
             responder.queuePrint([&](QPrinter& printer) {
                 printer.setOutputFormat(QPrinter::PdfFormat);
                 printer.setOutputFileName(file("device.pdf"));
             });
             device->mnuPrint->trigger();
         },
         [&](const std::string& name) {
             QProcess text;
             text.start(QStringLiteral(PDFTOTEXT), {file("device.pdf"), QStringLiteral("-")});
             ASSERT_TRUE(text.waitForFinished(30000)) << name;
             // simplified() collapses the PDF text's spacing, so the match does not depend on the
             // page layout.
             const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
             EXPECT_TRUE(printed.contains(QStringLiteral("0x05 03 ;Other five")))
                 << name << "\n"
                 << printed.toStdString();
         }},
        {"Open, Save changes? Yes",
         [&] {
             writeAll(file("five.def"), otherFive);
             responder.queueAnswer(ui::Answer::Yes);
             responder.queueFile(file("five.def"));
             device->mnuLoad->trigger();
         },
         [&](const std::string& name) {
             // Only one question appears: the device came from other.def, so Yes saves there
             // without a file dialog.
             EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"}) << name;
             EXPECT_TRUE(readAll(file("other.def")).contains("\r\n5=03\r\n")) << name;
             EXPECT_EQ(device->cellText(5), QStringLiteral("77")) << name;
             EXPECT_FALSE(DeviceChanged) << name;
         }},
        {"a recent file, Save changes? No",
         [&] {
             // Open above put five.def second in the list.
             ASSERT_EQ(device->mru[1]->data().toString(), file("five.def"));
             // No drops the typed value, so both files must stay exactly as they were written.
             responder.queueAnswer(ui::Answer::No);
             device->mru[1]->trigger();
         },
         [&](const std::string& name) {
             EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"}) << name;
             EXPECT_EQ(device->cellText(5), QStringLiteral("77")) << name;
             EXPECT_EQ(readAll(file("other.def")), QByteArray(kOtherDeviceFile)) << name;
             EXPECT_EQ(readAll(file("five.def")), otherFive) << name;
             EXPECT_FALSE(DeviceChanged) << name;
         }},
        {"Reset Grid",
         [&] {
             responder.queueAnswer(ui::Answer::Yes);
             device->mnuResetGrid->trigger();
         },
         [&](const std::string& name) {
             // FF is register 05 after the reset; the typed 03 must not reappear when the cell is
             // left later.
             EXPECT_EQ(device->cellText(5), QStringLiteral("FF")) << name;
             EXPECT_FALSE(DeviceChanged) << name;
         }},
        {"Define New Device, OK, Save changes? Yes",
         [&] {
             device->mnuDefine->trigger();
             ASSERT_NE(frmDefine, nullptr);
             // The value went into this device before the dialog showed.
             EXPECT_EQ(device->cellText(5), QStringLiteral("03"));
             responder.queueAnswer(ui::Answer::Yes);
             // Clicking this button confirms the new device; the Yes queued before it answers the
             // Save changes? question about the old device.
             click(frmDefine->btnReadCAT);
             flushDeletes();
         },
         [&](const std::string& name) {
             EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"}) << name;
             EXPECT_TRUE(readAll(file("other.def")).contains("\r\n5=03\r\n")) << name;
             EXPECT_EQ(device->windowTitle(), QStringLiteral("New Device")) << name;
             EXPECT_EQ(device->cellText(5), QStringLiteral("FF")) << name;
             // The new device replaces the loaded one and is marked changed.
             EXPECT_TRUE(DeviceChanged) << name;
         }},
        {"Define New Device, OK, Save changes? No",
         [&] {
             device->mnuDefine->trigger();
             ASSERT_NE(frmDefine, nullptr);
             EXPECT_EQ(device->cellText(5), QStringLiteral("03"));
             responder.queueAnswer(ui::Answer::No);
             click(frmDefine->btnReadCAT);
             flushDeletes();
         },
         [&](const std::string& name) {
             EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"}) << name;
             EXPECT_EQ(readAll(file("other.def")), QByteArray(kOtherDeviceFile)) << name;
             EXPECT_EQ(device->windowTitle(), QStringLiteral("New Device")) << name;
             EXPECT_EQ(device->cellText(5), QStringLiteral("FF")) << name;
             EXPECT_TRUE(DeviceChanged) << name;
         }},
        {"Edit > Current Register", [&] { device->mnuEditCurrentCell->trigger(); },
         [&](const std::string& name) {
             ASSERT_NE(frmEditCell, nullptr) << name;
             // The register dialog already shows 03, so it received the typed value before it
             // opened.
             EXPECT_EQ(frmEditCell->edtDefault->text(), QStringLiteral("03")) << name;
             click(frmEditCell->btnCancel);
             flushDeletes();
             EXPECT_EQ(device->cellText(5), QStringLiteral("03")) << name;
         }},
        {"Edit > Current Device", [&] { device->mnuEditCurrentDevice->trigger(); },
         [&](const std::string& name) {
             ASSERT_NE(frmDefine, nullptr) << name;
             EXPECT_EQ(frmDefine->value(5), QStringLiteral("03")) << name;
             click(frmDefine->btnCancel);
             flushDeletes();
             EXPECT_EQ(device->cellText(5), QStringLiteral("03")) << name;
         }},
    };
    // Each command runs twice, and each pass reloads other.def, so the second run starts from
    // whatever state the first run left behind.
    for (const auto& c : commands) {
        for (int pass = 1; pass <= 2; ++pass) {
            const std::string name = std::string(c.name) + ", pass " + std::to_string(pass);
            typeThreeIntoFive(name);
            // An ASSERT inside a helper or lambda only returns from that function, so the loop
            // checks for a fatal failure and stops the whole test.
            if (HasFatalFailure()) return;
            c.command();
            if (HasFatalFailure()) return;
            c.expect(name);
            // Leaving the cell afterwards changes nothing more.
            const QString shown = device->cellText(5);
            // The cell text and the changed mark are recorded before the cell is left, so the
            // checks after it prove that leaving adds nothing.
            const bool changed = DeviceChanged;
            leaveTheCell();
            EXPECT_EQ(device->cellText(5), shown) << name;
            EXPECT_EQ(DeviceChanged, changed) << name;
            EXPECT_TRUE(responder.unexpected().isEmpty()) << name;
            // The changed mark is cleared so that the next pass's load does not meet a Save
            // changes? question with no answer queued.
            DeviceChanged = false;
        }
    }
}

} // namespace
