// Every writer of the I2C program against the ways a save fails: a disk that
// fills, a read-only file, another user's file, a folder the user may not
// write, a path that is no plain file (a named pipe, a device node, a socket,
// directly and through a link). Each is refused with "Cannot write ...",
// twice in a row and again at the close's Yes, and keeps the mark, what the
// window shows and the old file or node; given back its permissions, or a
// plain file in place of the node, the same command saves; so do a
// teammate's file written in place on a full disk or failing midway, and
// another user's file or link in a sticky folder. A file with an access list
// and a user attribute is saved by every writer and keeps both; so are the
// files written in place (a teammate's, one naming the saver in its access
// list, the saver's own in a group not theirs), which stay the same file.
#include "common/memory/memory_panel.h"
#include "i2c/tools/universal_iii.h"
#include "tests/tools/fault_table_fixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrinter>
#include <QToolButton>

#include <string>
#include <tuple>

using save_faults::SaveFault;
using save_faults::SavingWindow;

namespace {

const char* const kWriters[] = {
    "eepromSaveAs",     // a two-byte-address EEPROM panel, Intel HEX
    "smallRamSaveAs",   // a one-byte-address RAM panel, .mem
    "expertSave",       // the expert mode's File > Save
    "userDeviceSave",   // File > Save into the file last saved, no dialog
    "userDeviceSaveAs", // File > Save As...
    "userDeviceText",   // File > Save Registers in text format
    "userDevicePrint",  // File > Print Device Data, into a PDF file
    "saa1064SaveAs",    // the LED display driver's data file
    "pca9634Export",    // the LED drivers' register export
    "pca9956aExport",   // the constant-current driver's register export
    "pca9685Export",    // the 12-bit PWM driver's register export
};

} // namespace

class LintaraSaveFaults : public LintaraFaultTable<SaveFault> {
  protected:
    SavingWindow open(const std::string& writer);

  private:
    SavingWindow memoryPanel(const char* item, int filterIndex);
    SavingWindow userDevice(const std::string& writer);
    // A panel without a changed mark, saving through a File command.
    SavingWindow throughMenu(const char* item, const char* command);
};

SavingWindow LintaraSaveFaults::memoryPanel(const char* item, int filterIndex) {
    ext_ = QStringList{"bin", "hex", "mem", "csv"}[filterIndex - 1];
    clickMenu(item);
    auto* panel = qobject_cast<MemoryPanel*>(current());
    EXPECT_NE(panel, nullptr) << item;
    if (!panel) return {};
    panel->mnuCheckerboard->trigger();
    SavingWindow w;
    w.window = panel;
    w.save = save_faults::throughDialog(responder, panel->mnuSaveAs, filterIndex);
    w.changed = [panel] { return panel->changed(); };
    w.asking = {
        {"Close", QStringLiteral("Save changes?"), [this, panel, filterIndex](const QString& file) {
             responder.queueAnswer(ui::Answer::Yes);
             responder.queueFile(file, filterIndex);
             panel->mnuClose->trigger();
         }}};
    return w;
}

SavingWindow LintaraSaveFaults::userDevice(const std::string& writer) {
    openDevice();
    SavingWindow w;
    w.window = device;
    if (writer == "userDeviceSave") {
        // Saved once: from now on Save writes there without asking.
        QDir().mkpath(QFileInfo(target()).path());
        responder.queueFile(target());
        device->mnuSaveAs->trigger();
        EXPECT_EQ(DefinitionFileName, target());
        w.save = [this](const QString&) { device->mnuSave->trigger(); };
    } else if (writer == "userDeviceSaveAs") {
        w.save = save_faults::throughDialog(responder, device->mnuSaveAs);
    } else if (writer == "userDevicePrint") {
        ext_ = QStringLiteral("pdf");
        w.save = [this](const QString& file) {
            responder.queuePrint([file](QPrinter& printer) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(file);
            });
            device->mnuPrint->trigger();
        };
    } else {
        w.save = save_faults::throughDialog(responder, device->mnuSaveASCII);
    }
    typeCell(3, QStringLiteral("3C"));
    EXPECT_TRUE(DeviceChanged);
    // The export and the printout leave the mark alone.
    if (writer == "userDeviceText" || writer == "userDevicePrint") return w;
    w.changed = [] { return DeviceChanged; };
    // Save As asks for the file; Save writes the one it has.
    const bool asks = writer == "userDeviceSaveAs";
    const auto yesThen = [this, asks](QAction* command) {
        return [this, asks, command](const QString& file) {
            responder.queueAnswer(ui::Answer::Yes);
            if (asks) responder.queueFile(file);
            command->trigger();
        };
    };
    w.asking = {
        {"Close", QStringLiteral("Would you like to save this device?"), yesThen(device->mnuClose)},
        {"Open", QStringLiteral("Save changes?"), yesThen(device->mnuLoad)}};
    return w;
}

SavingWindow LintaraSaveFaults::throughMenu(const char* item, const char* command) {
    clickMenu(item);
    QWidget* panel = current();
    EXPECT_NE(panel, nullptr) << item;
    if (!panel) return {};
    SavingWindow w;
    w.window = panel;
    w.save =
        save_faults::throughDialog(responder, panel->findChild<QAction*>(QLatin1String(command)));
    return w;
}

SavingWindow LintaraSaveFaults::open(const std::string& writer) {
    if (writer == "eepromSaveAs") return memoryPanel("mnu8Kx8", 2);
    if (writer == "smallRamSaveAs") return memoryPanel("mnuRAM_2K_bit", 3);
    if (writer.starts_with("userDevice")) return userDevice(writer);
    if (writer == "saa1064SaveAs") return throughMenu("mnuSAA1064", "mnuSaveAs");
    if (writer == "pca9634Export") return throughMenu("mnuPCA9634", "mnuExport");
    if (writer == "pca9956aExport") return throughMenu("mnuPCA9956A", "mnuExport");
    if (writer == "pca9685Export") return throughMenu("mnuPCA9685", "mnuExport");
    TfrmMessage* form = openChangedExpertTable();
    if (!form) return {};
    return save_faults::expertMode(responder, form, form->mnuSave, form->mnuClose, form->mnuNew,
                                   form->mnuOpen, [] { return MessagesChanged; });
}

TEST_P(LintaraSaveFaults, AreRefusedAndKeepAll) {
    const auto& [writer, fault] = GetParam();
    const SavingWindow w = open(writer);
    save_faults::expectFailedSavesKeepAll(responder, w, fault, target());
}

INSTANTIATE_TEST_SUITE_P(Writers, LintaraSaveFaults, save_faults::rows(kWriters),
                         [](const auto& info) { return save_faults::rowName(info); });

// The same writers saving over a file with an access list.
class LintaraAttributeSaves : public LintaraSaveFaults {};

TEST_P(LintaraAttributeSaves, KeepTheAclAndAttributes) {
    const auto& [writer, row] = GetParam();
    const SavingWindow w = open(writer);
    save_faults::expectSavesKeepAttributes(responder, w, row, target());
}

INSTANTIATE_TEST_SUITE_P(Writers, LintaraAttributeSaves, save_faults::attributeRows(kWriters),
                         [](const auto& info) { return save_faults::rowName(info); });

// Exit with a second changed window open: the last window asks first, its
// Yes saves into another user's file, which is refused with the one line (a
// teammate's file written in place on a full disk or failing midway,
// another user's file or link in a sticky folder). The Exit stops there,
// twice in a row: the program and both windows stay, changed, the other
// window unasked, the file as it was.
class LintaraSharedFileRefusedAtExit : public LintaraSaveFaults {};

TEST_P(LintaraSharedFileRefusedAtExit, KeepsEveryWindow) {
    const auto& [writer, fault] = GetParam();
    clickMenu("mnuRAM_2K_bit");
    const QPointer<MemoryPanel> other = qobject_cast<MemoryPanel*>(current());
    ASSERT_FALSE(other.isNull());
    other->mnuCheckerboard->trigger();
    ASSERT_TRUE(other->changed());
    const SavingWindow w = open(writer);
    ASSERT_NE(w.window, nullptr);
    ASSERT_FALSE(w.asking.empty());
    const QPointer<QWidget> saving(w.window);
    const int filterIndex = std::string(writer) == "eepromSaveAs" ? 2 : 1;
    const int windows = int(window->mdiArea->subWindowList().size());
    ASSERT_EQ(windows, 2);
    fault.prepare(target(), QByteArrayLiteral("old contents\r\n"));
    const save_faults::OnDisk old = save_faults::onDisk(target());
    for (const int round : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "exit " << round);
        responder.clear();
        responder.queueAnswer(ui::Answer::Yes);
        responder.queueFile(target(), filterIndex);
        save_faults::Disarm disarm;
        ASSERT_EQ(fault.arm(disarm), "");
        window->mnuExit->trigger();
        disarm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(responder.messageTexts(),
                  (QStringList{w.asking.front().question,
                               save_faults::cannotWrite(target(), fault.why)}));
        EXPECT_EQ(responder.unusedAnswers(), 0);
        EXPECT_EQ(responder.unexpected(), QStringList());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->mdiArea->subWindowList().size(), windows);
        ASSERT_FALSE(saving.isNull());
        ASSERT_FALSE(other.isNull());
        EXPECT_TRUE(w.changed());
        EXPECT_TRUE(other->changed());
        EXPECT_EQ(save_faults::onDisk(target()), old);
    }
}

namespace {

const char* const kAskingWriters[] = {"eepromSaveAs", "expertSave", "userDeviceSaveAs"};

} // namespace

INSTANTIATE_TEST_SUITE_P(Writers, LintaraSharedFileRefusedAtExit,
                         ::testing::Combine(::testing::ValuesIn(kAskingWriters),
                                            ::testing::ValuesIn(save_faults::sharedFileFaults())),
                         [](const auto& info) { return save_faults::rowName(info); });
