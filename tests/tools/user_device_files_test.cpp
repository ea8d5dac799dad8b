// Definition files, recent files, the text export and the printout of the
// user-definable device.
#include "tests/tools/user_device_fixture.h"

#include "i2c/tools/bits.h"
#include "i2c/tools/define.h"
#include "i2c/tools/slider.h"
#include "i2c/tools/spin.h"
#include "tests/tools/user_device_sensor.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QSettings>
#include <QTableWidget>

namespace {

// Drives the user-definable device window through its File menu and checks what reaches disk and
// what the unit keeps in its globals: Save As and Save of definition files, Open with its checks
// and its "Save changes?" question, the recent-file list held in the settings, the text export and
// the printout. Each test starts from a device window the fixture has just opened. The responder
// hands out queued answers to file dialogs, message boxes and print dialogs in the order the code
// asks for them, so every queue call must come before the action that uses it. DeviceChanged,
// DefinitionFileName, MRUList and the other globals are read directly to see the state the window
// keeps between actions, and kSensorFile is the exact byte content that defining the sensor and
// saving it must produce.
const QByteArray kSensorFile = kSensorDefinition;

// Adds a device window opened before each test, a helper that defines a two-register sensor, and a
// helper that opens a file through File > Open.
class UserDeviceFilesTest : public UserDeviceFixture {
  protected:
    void SetUp() override {
        UserDeviceFixture::SetUp();
        // Every test dereferences device, so a Device-menu click that shows no window stops the
        // test here.
        ASSERT_NE(openDevice(), nullptr);
    }
    // Sensor at 90 with two registers, through the definition dialog.
    void defineSensor() {
        device->mnuEditCurrentDevice->trigger();
        ASSERT_NE(frmDefine, nullptr);
        frmDefine->edtName->setText(QStringLiteral("Sensor"));
        // The address is typed as a user would type it, while the name and the count are set
        // directly.
        typeInto(frmDefine->edtAddress, QStringLiteral("90"));
        // A count of 2 gives registers 0 and 1, so reading the saved file back gives MaxRegister
        // 1.
        frmDefine->edtSpin->setText(QStringLiteral("2"));
        frmDefine->setDescription(0, QStringLiteral("Temperature"));
        frmDefine->setDescription(1, QStringLiteral("Configuration"));
        frmDefine->setValue(0, QStringLiteral("00"));
        frmDefine->setValue(1, QStringLiteral("FF"));
        // btnReadCAT is the dialog's OK; flushDeletes then runs the deferred deletion of the
        // dialog.
        click(frmDefine->btnReadCAT);
        flushDeletes();
    }
    // The path is queued before the menu fires because the open dialog takes the next queued file.
    // If a "Save changes?" question comes first, the caller must queue its answer before calling
    // this.
    void openFile(const QString& path) {
        responder.queueFile(path);
        device->mnuLoad->trigger();
    }
};

// Save As asks once, writes bytes equal to kSensorFile, records the name and the recent entry, and
// clears DeviceChanged.
TEST_F(UserDeviceFilesTest, SaveAsWritesTheDefinitionAndSaveFollowsIt) {
    defineSensor();
    EXPECT_TRUE(DeviceChanged);
    // Queued without an extension, yet the file that gets written is sensor.def.
    responder.queueFile(file("sensor"));
    EXPECT_TRUE(device->mnuSaveAsClick());
    const auto dialogs = responder.fileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].setup.title, QStringLiteral("Save Device Information"));
    EXPECT_EQ(dialogs[0].setup.filter,
              QStringLiteral("Definition files (*.def)|*.def|All files (*.*)|*.*"));
    EXPECT_TRUE(dialogs[0].setup.askBeforeReplace);
    EXPECT_EQ(readAll(file("sensor.def")), kSensorFile);
    EXPECT_EQ(DefinitionFileName, file("sensor.def"));
    EXPECT_FALSE(DeviceChanged);
    EXPECT_EQ(recentCaptions(), QStringList{file("sensor.def")});

    // Save writes the file Save As chose, without asking.
    typeCell(1, QStringLiteral("3C"));
    device->mnuSave->trigger();
    // The log still holds one dialog, so Save used DefinitionFileName and did not ask.
    EXPECT_EQ(responder.fileDialogs().size(), 1u);
    // The CRLF on both sides makes the match a whole line: register 1 now holds 3C.
    EXPECT_TRUE(readAll(file("sensor.def")).contains("\r\n1=3C\r\n"));
    EXPECT_FALSE(DeviceChanged);
}

// A cancelled Save As and a failed write both leave DeviceChanged set, the file name empty and the
// recent list empty.
TEST_F(UserDeviceFilesTest, CancelledOrFailedSavesKeepTheDeviceChanged) {
    DeviceChanged = true;
    responder.queueFileCancel();
    device->mnuSave->trigger(); // no file yet: Save As
    EXPECT_TRUE(DeviceChanged);
    EXPECT_TRUE(DefinitionFileName.isEmpty());

    // The folder does not exist in the temporary directory, so the write fails, mnuSaveAsClick
    // returns false and one message reports the failure.
    responder.queueFile(file("missing-folder/x.def"));
    EXPECT_FALSE(device->mnuSaveAsClick());
    EXPECT_TRUE(DeviceChanged);
    EXPECT_TRUE(DefinitionFileName.isEmpty());
    EXPECT_EQ(responder.messageTexts().size(), 1);
    EXPECT_TRUE(MRUList.isEmpty());
}

// An open restores the name, address, count, values and descriptions, and a Save straight after
// writes back the same bytes.
TEST_F(UserDeviceFilesTest, OpenReadsTheDefinitionBack) {
    writeAll(file("sensor.def"), kSensorFile);
    // Register 200 gets a value before the open, but the file defines only registers 0 and 1.
    device->setCellText(200, QStringLiteral("12"));
    // Cleared so that no "Save changes?" question comes before the open, since that question would
    // need a queued answer.
    DeviceChanged = false;
    openFile(file("sensor.def"));
    EXPECT_EQ(responder.fileDialogs()[0].setup.title, QStringLiteral("Open Defined Device"));
    EXPECT_EQ(device->windowTitle(), QStringLiteral("Sensor"));
    EXPECT_EQ(device->edtAddress->text(), QStringLiteral("90"));
    // The edit's text "90" is taken as hex, giving 0x90.
    EXPECT_EQ(DeviceAddress, 0x90);
    EXPECT_EQ(MaxRegister, 1);
    // Two registers fill one row because the grid has 16 columns; clickCell maps a register to row
    // reg/16.
    EXPECT_EQ(device->registerRows(), 1);
    EXPECT_EQ(device->cellText(0), QStringLiteral("00"));
    EXPECT_EQ(device->cellText(1), QStringLiteral("FF"));
    // After the open, cells past MaxRegister show nothing.
    EXPECT_EQ(device->cellText(2), QString());
    EXPECT_EQ(RegisterDescriptions[1], QStringLiteral("Configuration"));
    // Registers that the file does not describe get the default description.
    EXPECT_EQ(RegisterDescriptions[2], QStringLiteral("Undefined Register"));
    EXPECT_EQ(DefinitionFileName, file("sensor.def"));
    EXPECT_FALSE(DeviceChanged);
    // What was read is what Save writes.
    device->mnuSave->trigger();
    EXPECT_EQ(readAll(file("sensor.def")), kSensorFile);
}

// Three bad files are each refused with a message: a count above 255, an address that is not hex,
// and a register value that is not hex. The device, its edits, its file name and its recent list
// stay as they were.
TEST_F(UserDeviceFilesTest, ABadFileIsRefusedAndTheDeviceStays) {
    const QByteArray bad[] = {"[Device Data]\r\nMaxRegister=300\r\n",
                              "[Device Data]\r\nAddress=XY\r\n", "[Register Data]\r\n7=1G\r\n"};
    // A first save gives DefinitionFileName and MRUList values that the refused opens must keep.
    responder.queueFile(file("good.def"));
    ASSERT_TRUE(device->mnuSaveAsClick());
    // An edit made after the save, so that each open asks "Save changes?" and the No answer keeps
    // the edit.
    typeCell(4, QStringLiteral("44"));
    for (const QByteArray& text : bad) {
        // Cleared on each pass, so the two messages counted are this file's question and its
        // error.
        responder.clear();
        writeAll(file("bad.def"), text);
        responder.queueAnswer(ui::Answer::No); // "Save changes?"
        openFile(file("bad.def"));
        // On failure, the test log shows the text of the file that failed.
        ASSERT_EQ(responder.messageTexts().size(), 2) << text.toStdString();
        EXPECT_EQ(device->windowTitle(), QStringLiteral("User Definable Device"));
        // 255 is the fresh window's count, covering registers 0 to 255.
        EXPECT_EQ(MaxRegister, 255);
        EXPECT_EQ(device->cellText(4), QStringLiteral("44"));
        EXPECT_TRUE(DeviceChanged);
        EXPECT_EQ(DefinitionFileName, file("good.def"));
        EXPECT_EQ(MRUList, QStringList{file("good.def")});
    }
    // The last file's message names the value and its register.
    EXPECT_TRUE(responder.messageTexts()[1].contains(QStringLiteral("\"1G\" of register 7")));
}

// Answering No and then cancelling the open dialog empties DefinitionFileName but keeps the edited
// cell and DeviceChanged.
TEST_F(UserDeviceFilesTest, CancelledOpenClearsTheFileNameButNotTheChanges) {
    writeAll(file("sensor.def"), kSensorFile);
    openFile(file("sensor.def"));
    typeCell(0, QStringLiteral("11"));
    responder.queueAnswer(ui::Answer::No); // "Save changes?"
    responder.queueFileCancel();
    device->mnuLoad->trigger();
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("Save changes?")});
    EXPECT_TRUE(DefinitionFileName.isEmpty());
    EXPECT_TRUE(DeviceChanged);
    EXPECT_EQ(device->cellText(0), QStringLiteral("11"));
}

// Yes to "Save changes?" runs Save, which has no file name and so asks Save As; cancelling that
// stops the open. The second pass saves to before.def and then opens the sensor file.
TEST_F(UserDeviceFilesTest, OpenAsksToSaveAndStopsWhenTheSaveDidNotHappen) {
    writeAll(file("sensor.def"), kSensorFile);
    DeviceChanged = true;
    responder.queueAnswer(ui::Answer::Yes);
    responder.queueFileCancel(); // the Save As of the save
    device->mnuLoad->trigger();
    // The one dialog logged is the cancelled Save As; the open dialog never appeared.
    EXPECT_EQ(responder.fileDialogs().size(), 1u); // no open dialog
    EXPECT_EQ(MaxRegister, 255);

    responder.queueAnswer(ui::Answer::Yes);
    // Queued in the order the dialogs ask: the Save As path first, then the Open path.
    responder.queueFile(file("before.def"));
    responder.queueFile(file("sensor.def"));
    device->mnuLoad->trigger();
    EXPECT_TRUE(QFile::exists(file("before.def")));
    EXPECT_EQ(MaxRegister, 1);
}

// Save rewrites keys in the existing file, so registers past a smaller count remain. Save As first
// erases the Register Data section but keeps Register Description.
TEST_F(UserDeviceFilesTest, SaveKeepsOldKeysSaveAsErasesThem) {
    responder.queueFile(file("big.def"));
    ASSERT_TRUE(device->mnuSaveAsClick());
    // Now 16 registers, 0 to 15, after a save of 256.
    defineRegisters(16);
    device->mnuSave->trigger();
    // Key 255 from the first save is still present after a Save of the 16-register device.
    EXPECT_TRUE(readAll(file("big.def")).contains("\r\n255=FF\r\n"));
    responder.queueFile(file("big.def"));
    ASSERT_TRUE(device->mnuSaveAsClick());
    const QByteArray text = readAll(file("big.def"));
    // Only the text from the Register Data header onwards is checked.
    const QByteArray registers = text.mid(text.indexOf("[Register Data]"));
    EXPECT_TRUE(registers.contains("\r\n15=FF\r\n"));
    EXPECT_FALSE(registers.contains("\r\n16=FF\r\n"));
    // Descriptions stay; only "Register Data" is erased.
    EXPECT_TRUE(text.contains("\r\n255=Undefined Register\r\n"));
}

// Comments, unknown keys and unknown sections survive a Save. A new key goes at the end of its
// section, and a new section goes at the end of the file after a blank line.
TEST_F(UserDeviceFilesTest, SaveKeepsWhatItDoesNotKnow) {
    // The reader keeps "5A  ;Mode" whole, as the INI tests show, so it is refused as a register
    // value.
    writeAll(file("extra.def"), "; notes\r\n[Device Data]\r\nAddress=90\r\nVendor=Acme\r\n"
                                "MaxRegister=0\r\n[Register Data]\r\n0=5A  ;Mode\r\n"
                                "[Mine]\r\nx=1\r\n");
    responder.clear();
    openFile(file("extra.def"));
    // There is one message only: DeviceChanged is still false, so no "Save changes?" question
    // comes before the error.
    ASSERT_EQ(responder.messageTexts().size(), 1); // "5A  ;Mode" is not a value
    // The same file without its Register Data section, which opens.
    writeAll(file("extra.def"), "; notes\r\n[Device Data]\r\nAddress=90\r\nVendor=Acme\r\n"
                                "MaxRegister=0\r\n[Mine]\r\nx=1\r\n");
    openFile(file("extra.def"));
    typeCell(0, QStringLiteral("42"));
    device->mnuSave->trigger();
    // Name is appended after MaxRegister inside Device Data, and the register and description
    // sections are appended at the end, each after a blank line.
    EXPECT_EQ(readAll(file("extra.def")), "; notes\r\n"
                                          "[Device Data]\r\n"
                                          "Address=90\r\n"
                                          "Vendor=Acme\r\n"
                                          "MaxRegister=0\r\n"
                                          "Name=Unknown Device\r\n"
                                          "[Mine]\r\n"
                                          "x=1\r\n"
                                          "\r\n"
                                          "[Register Data]\r\n"
                                          "0=42\r\n"
                                          "\r\n"
                                          "[Register Description]\r\n"
                                          "0=Undefined Register\r\n");
}

// Five opens leave four entries, newest first, and reopening one moves it to the top. The list
// goes to the settings when the window closes, and the next window reads it.
TEST_F(UserDeviceFilesTest, RecentFilesKeepTheLastFourMostRecentFirst) {
    QStringList paths;
    for (int i = 1; i <= 5; ++i) {
        // file takes a const char*, hence the Latin-1 conversion.
        paths << file(QStringLiteral("d%1.def").arg(i).toLatin1().constData());
        writeAll(paths.back(), kSensorFile);
        openFile(paths.back());
    }
    // d1, the oldest entry, has dropped out.
    EXPECT_EQ(recentCaptions(), (QStringList{paths[4], paths[3], paths[2], paths[1]}));
    EXPECT_TRUE(device->mnuMRUSeparator->isVisible());
    openFile(paths[2]);
    // d3 moves up from third place and the others shift down; it appears only once.
    EXPECT_EQ(recentCaptions(), (QStringList{paths[2], paths[4], paths[3], paths[1]}));

    // Kept in the settings when the window goes, read by the next one.
    device->mnuClose->trigger();
    flushDeletes();
    // The same settings store that the fixture clears in SetUp.
    QSettings s(QStringLiteral("Tessmark"), QStringLiteral("Lintara"));
    s.beginGroup(QStringLiteral("MRUS"));
    // numMRUs holds the count; mru1 is the most recent entry and mru4 the oldest.
    EXPECT_EQ(s.value(QStringLiteral("numMRUs")).toInt(), 4);
    EXPECT_EQ(s.value(QStringLiteral("mru1")).toString(), paths[2]);
    EXPECT_EQ(s.value(QStringLiteral("mru4")).toString(), paths[1]);
    // A new window reads the list back in the same order.
    openDevice();
    EXPECT_EQ(recentCaptions(), (QStringList{paths[2], paths[4], paths[3], paths[1]}));
}

// A recent entry reopens its file over an edited cell. Register 2, past MaxRegister 1, is coloured
// blue, and register 1 is not.
TEST_F(UserDeviceFilesTest, ARecentFileOpensAndColoursTheCells) {
    writeAll(file("sensor.def"), kSensorFile);
    openFile(file("sensor.def"));
    device->setCellText(0, QStringLiteral("77"));
    // Cleared so that the reopen asks nothing.
    DeviceChanged = false;
    device->mru[0]->trigger();
    EXPECT_EQ(device->cellText(0), QStringLiteral("00"));
    EXPECT_EQ(device->stgMemory->item(0, 2)->background().color(), QColor(Qt::blue));
    EXPECT_NE(device->stgMemory->item(0, 1)->background().color(), QColor(Qt::blue));
    EXPECT_EQ(DefinitionFileName, file("sensor.def"));
}

// A recent entry whose file has gone shows "File does not exist", leaves the list and sets
// MRUChanged.
TEST_F(UserDeviceFilesTest, AMissingRecentFileLeavesTheList) {
    writeAll(file("a.def"), kSensorFile);
    writeAll(file("b.def"), kSensorFile);
    openFile(file("a.def"));
    openFile(file("b.def"));
    QFile::remove(file("a.def"));
    // mru[1] is a.def, because b.def was opened last and is mru[0].
    device->mru[1]->trigger();
    EXPECT_EQ(responder.messageTexts(), QStringList{QStringLiteral("File does not exist")});
    EXPECT_EQ(recentCaptions(), QStringList{file("b.def")});
    EXPECT_TRUE(MRUChanged);
}

// QAction text reads & as a mnemonic marker, so the caption doubles it. DefinitionFileName and the
// reopened path keep a single &.
TEST_F(UserDeviceFilesTest, AnAmpersandInAPathIsKept) {
    const QString path = file("R&D.def");
    writeAll(path, kSensorFile);
    openFile(path);
    EXPECT_EQ(DefinitionFileName, path);
    EXPECT_EQ(device->mru[0]->text(),
              QString(path).replace(QStringLiteral("&"), QStringLiteral("&&")));
    DeviceChanged = false;
    device->mru[0]->trigger();
    // No message, so the reopened path was found, & included.
    EXPECT_TRUE(responder.messageTexts().isEmpty());
    EXPECT_EQ(DefinitionFileName, path);
}

// The text export writes Device Data and Register Data with two-digit hex keys and the description
// after a semicolon. It leaves the file name, the recent list and DeviceChanged alone.
TEST_F(UserDeviceFilesTest, TextExport) {
    // Eleven registers, so MaxRegister is 10 and the last key is 0A.
    defineRegisters(11);
    device->setCellText(10, QStringLiteral("5A"));
    RegisterDescriptions[10] = QStringLiteral("Mode");
    typeInto(device->edtAddress, QStringLiteral("90"));
    DeviceChanged = false;
    // Queued as regs; the file written is regs.txt.
    responder.queueFile(file("regs"));
    device->mnuSaveASCII->trigger();
    const auto dialog = responder.fileDialogs().back().setup;
    EXPECT_EQ(dialog.title, QStringLiteral("Save Register Data in Text Format"));
    EXPECT_EQ(dialog.filter, QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*"));
    EXPECT_TRUE(dialog.fileName.isEmpty());
    QByteArray expected =
        "[Device Data]\r\nAddress=90\r\nMaxRegister=10\r\n\r\n[Register Data]\r\n";
    // Registers 0 to 9 keep the default FF and description. Their keys are two hex digits, unlike
    // the decimal keys of the definition file.
    for (int i = 0; i < 10; ++i)
        expected += widgets::hex2(uint8_t(i)).toLatin1() + "=FF  ;Undefined Register\r\n";
    expected += "0A=5A  ;Mode\r\n";
    EXPECT_EQ(readAll(file("regs.txt")), expected);
    // The export is not a save of the definition, so DeviceChanged, the name and the list stay as
    // they were.
    EXPECT_FALSE(DeviceChanged);
    EXPECT_TRUE(DefinitionFileName.isEmpty());
    EXPECT_TRUE(MRUList.isEmpty());
}

// Prints to a PDF through the queued print dialog, then reads the page back as text to check the
// header and one line per register.
TEST_F(UserDeviceFilesTest, PrintsTheDeviceDataOnThePage) {
    defineRegisters(3);
    device->setWindowTitle(QStringLiteral("Sensor"));
    typeInto(device->edtAddress, QStringLiteral("90"));
    device->setCellText(1, QStringLiteral("5A"));
    RegisterDescriptions[1] = QStringLiteral("Mode");
    const QString pdf = file("page.pdf");
    // The queued print answer points the printer at a PDF file.
    responder.queuePrint([&pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    });
    device->mnuPrint->trigger();
    EXPECT_EQ(responder.printDialogs(), 1);
    QProcess text;
    // PDFTOTEXT is a macro naming the converter. -layout keeps each printed line on one line, and
    // - sends the text to standard output.
    text.start(QStringLiteral(PDFTOTEXT), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    // The text's own spacing is checked without a printer; the page's
    // blanks come back from the PDF only roughly.
    QStringList lines = QString::fromUtf8(text.readAllStandardOutput()).split(u'\n');
    // simplified collapses runs of blanks, so columns compare as single spaces.
    for (QString& line : lines)
        line = line.simplified();
    // Drops the empty lines that the split leaves.
    lines.removeAll(QString());
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Device Name is: Sensor"),
                                  QStringLiteral("Device Address is: 0x90"),
                                  QStringLiteral("Register Value Register Description"),
                                  QStringLiteral("0x00 FF ;Undefined Register"),
                                  QStringLiteral("0x01 5A ;Mode"),
                                  QStringLiteral("0x02 FF ;Undefined Register")}));

    // A cancelled print dialog writes no file.
    responder.queuePrintCancel();
    QFile::remove(pdf);
    device->mnuPrint->trigger();
    EXPECT_FALSE(QFile::exists(pdf));
}

// The address a file brings is the device's, also when the edit shows that
// text already; Save writes the address the window shows.
TEST_F(UserDeviceFilesTest, TheSavedAddressIsTheShownOne) {
    device->mnuEditCurrentDevice->trigger();
    ASSERT_NE(frmDefine, nullptr);
    // C6 typed into the dialog becomes DeviceAddress 0xC6 on OK.
    typeInto(frmDefine->edtAddress, QStringLiteral("C6"));
    click(frmDefine->btnReadCAT);
    flushDeletes();
    EXPECT_EQ(DeviceAddress, 0xC6);
    responder.queueFile(file("c6.def"));
    ASSERT_TRUE(device->mnuSaveAsClick());
    // The answer is for the reset's question. The edit still shows C6 afterwards, so the open
    // below finds the same text.
    responder.queueAnswer(ui::Answer::Yes);
    device->mnuResetGrid->trigger();
    EXPECT_EQ(device->edtAddress->text(), QStringLiteral("C6"));
    // Opening c6.def brings address C6 into an edit that already shows C6.
    openFile(file("c6.def"));
    device->mnuSave->trigger();
    EXPECT_TRUE(readAll(file("c6.def")).contains("\r\nAddress=C6\r\n"));
    // The unit's address, however it got elsewhere, follows the file even
    // when the edit's text does not change.
    DeviceAddress = 0x12;
    openFile(file("c6.def"));
    EXPECT_EQ(device->edtAddress->text(), QStringLiteral("C6"));
    EXPECT_EQ(DeviceAddress, 0xC6);
}

// Open releases every register editor window, whether "Save changes?" was
// answered No or Yes (which saves first).
TEST_F(UserDeviceFilesTest, OpenReleasesTheRegisterEditors) {
    writeAll(file("sensor.def"), kSensorFile);
    // Counts the editor windows open at top level by their object names.
    const auto editors = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const QString name = w->objectName();
            // Each match adds the bool as 0 or 1.
            n += name == QLatin1String("frmSlider") || name == QLatin1String("frmSpin") ||
                 name == QLatin1String("frmBits");
        }
        return n;
    };
    // Selects register 1 and opens the slider, spin and bits editors on it.
    const auto openEditors = [&] {
        clickCell(1);
        click(device->btnSlider);
        click(device->btnSpin);
        click(device->btnBits);
        flushDeletes();
    };
    openEditors();
    ASSERT_EQ(editors(), 3);
    DeviceChanged = true;
    responder.queueAnswer(ui::Answer::No);
    openFile(file("sensor.def"));
    // The editors are deleted later, so the count is taken after the deferred deletions run.
    flushDeletes();
    EXPECT_EQ(editors(), 0);
    // The global pointer is reset as well.
    EXPECT_EQ(frmSlider, nullptr);

    openEditors();
    ASSERT_EQ(editors(), 3);
    DeviceChanged = true;
    responder.queueAnswer(ui::Answer::Yes);
    openFile(file("sensor.def")); // Save writes the file it came from first
    flushDeletes();
    EXPECT_EQ(editors(), 0);
    EXPECT_EQ(frmSlider, nullptr);
    EXPECT_EQ(frmSpin, nullptr);
    EXPECT_EQ(frmBits, nullptr);
    // The save before the open and the open itself both leave DeviceChanged false.
    EXPECT_FALSE(DeviceChanged);
}

} // namespace
