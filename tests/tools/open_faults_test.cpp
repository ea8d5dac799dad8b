// Every reader of the I2C program against paths that are no plain file: a
// named pipe, a device node, a socket, directly and through a link. Each is
// refused at once with its message, twice in a row, and the window keeps
// what it shows, its caption and its mark. (The printout into a file is a
// writer: the save fault table holds its rows.)
#include "common/memory/memory_panel.h"
#include "i2c/panels/led/saa1064.h"
#include "i2c/tools/universal_iii.h"
#include "tests/support/open_faults.h"
#include "tests/tools/fault_table_fixture.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

#include <string>
#include <tuple>

using odd_paths::OddPath;
using open_faults::ReadingWindow;

namespace {

const char* const kReaders[] = {
    "eepromOpenHex",    // a two-byte-address EEPROM panel: Intel HEX
    "eepromOpenBin",    // the same panel: a raw image
    "eepromOpenMem",    // the same panel: its .mem layout
    "smallRamOpenMem",  // a one-byte-address RAM panel: its .mem layout
    "smallRamOpenCsv",  // the same panel: grid text
    "expertOpen",       // the expert mode's File > Open
    "userDeviceOpen",   // the user device's File > Open
    "userDeviceRecent", // a recent file of the user device, replaced since
    "saa1064Open",      // the LED display driver's data file
};

QStringList saveChangesThen(const QString& refusal) {
    return {QStringLiteral("Save changes?"), refusal};
}

} // namespace

class LintaraOpenFaults : public LintaraFaultTable<OddPath> {
  protected:
    std::size_t frameCount() const { return adapter->frames().size(); }

    ReadingWindow open(const std::string& reader);

  private:
    ReadingWindow memoryPanel(const char* item, int filterIndex, bool smallMem = false);
    ReadingWindow userDevice(bool recent);
};

ReadingWindow LintaraOpenFaults::memoryPanel(const char* item, int filterIndex, bool smallMem) {
    ext_ = QStringList{"bin", "hex", "mem", "csv"}[filterIndex - 1];
    clickMenu(item);
    auto* panel = qobject_cast<MemoryPanel*>(current());
    EXPECT_NE(panel, nullptr) << item;
    if (!panel) return {};
    panel->mnuCheckerboard->trigger();
    EXPECT_TRUE(panel->changed());
    ReadingWindow r =
        open_faults::memoryPanel(responder, panel, panel->mnuOpen, filterIndex, smallMem);
    r.changed = [panel] { return panel->changed(); };
    r.frames = [this] { return frameCount(); };
    return r;
}

ReadingWindow LintaraOpenFaults::userDevice(bool recent) {
    ext_ = QStringLiteral("def");
    openDevice();
    if (recent) {
        // Opened once from a plain file, which the odd path then replaces.
        QDir().mkpath(QFileInfo(target()).path());
        writeAll(target(), kOtherDeviceFile);
        responder.queueFile(target());
        device->mnuLoad->trigger();
        EXPECT_EQ(device->mru[0]->data().toString(), target());
    }
    typeCell(3, QStringLiteral("3C"));
    EXPECT_TRUE(DeviceChanged);
    ReadingWindow r;
    r.window = device;
    if (recent) {
        r.read = [this](const QString&) {
            responder.queueAnswer(ui::Answer::No);
            device->mru[0]->trigger();
        };
    } else {
        r.read = [this](const QString& file) {
            responder.queueAnswer(ui::Answer::No);
            responder.queueFile(file);
            device->mnuLoad->trigger();
        };
    }
    r.messages = [](const QString& file) { return saveChangesThen(open_faults::notPlain(file)); };
    r.changed = [] { return DeviceChanged; };
    r.frames = [this] { return frameCount(); };
    return r;
}

ReadingWindow LintaraOpenFaults::open(const std::string& reader) {
    if (reader == "eepromOpenHex") return memoryPanel("mnu8Kx8", 2);
    if (reader == "eepromOpenBin") return memoryPanel("mnu8Kx8", 1);
    if (reader == "eepromOpenMem") return memoryPanel("mnu8Kx8", 3);
    if (reader == "smallRamOpenMem") return memoryPanel("mnuRAM_2K_bit", 3, true);
    if (reader == "smallRamOpenCsv") return memoryPanel("mnuRAM_2K_bit", 4);
    if (reader == "userDeviceOpen") return userDevice(false);
    if (reader == "userDeviceRecent") return userDevice(true);
    ReadingWindow r;
    r.frames = [this] { return frameCount(); };
    if (reader == "saa1064Open") {
        ext_ = QStringLiteral("mem");
        clickMenu("mnuSAA1064");
        auto* panel = qobject_cast<TfrmSAA1064*>(current());
        EXPECT_NE(panel, nullptr);
        if (!panel) return {};
        r.window = panel;
        r.read = [this, panel](const QString& file) {
            responder.queueFile(file);
            panel->mnuOpen->trigger();
        };
        r.messages = [](const QString& file) { return QStringList{open_faults::notPlain(file)}; };
        return r;
    }
    TfrmMessage* form = openChangedExpertTable();
    if (!form) return {};
    r = open_faults::expertMode(responder, form, form->mnuOpen, [] { return MessagesChanged; });
    r.frames = [this] { return frameCount(); };
    return r;
}

TEST_P(LintaraOpenFaults, AreRefusedAndKeepAll) {
    const auto& [reader, odd] = GetParam();
    const ReadingWindow r = open(reader);
    responder.clear();
    open_faults::expectRefusedReadsKeepAll(responder, r, odd, target());
}

INSTANTIATE_TEST_SUITE_P(Readers, LintaraOpenFaults, open_faults::rows(kReaders),
                         [](const auto& info) { return open_faults::rowName(info); });
