// Every reader of the SPI program against paths that are no plain file: a
// named pipe, a device node, a socket, directly and through a link. Each is
// refused at once with its message, twice in a row, and the window keeps
// what it shows, its caption and its mark; the flash panel sends nothing
// when its data file was replaced by one after Open.
#include "common/memory/memory_panel.h"
#include "spi/panels/large_flash.h"
#include "tests/spi/fault_table_fixture.h"
#include "tests/support/open_faults.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <string>
#include <tuple>

using odd_paths::OddPath;
using open_faults::ReadingWindow;

namespace {

const char* const kReaders[] = {
    "smallEeOpenHex", // a one-byte-address EEPROM panel: Intel HEX
    "smallEeOpenMem", // the same panel: its .mem layout
    "eepromOpenMem",  // a two-byte-address EEPROM panel: its .mem layout
    "eepromOpenCsv",  // the same panel: grid text
    "eepromOpenBin",  // the same panel: a raw image (as the larger panels read one)
    "expertOpen",     // the expert mode's File > Open
    "flashOpen",      // the flash panel's data file at Open
    "flashWrite",     // the same file replaced after Open, at Write All
    "flashVerify",    // and at Verify
};

QStringList one(const QString& text) {
    return {text};
}

} // namespace

class SerevoOpenFaults : public SerevoFaultTable<OddPath> {
  protected:
    ReadingWindow open(const std::string& reader);

  private:
    ReadingWindow memoryPanel(const char* item, int filterIndex, const char* ext,
                              bool smallMem = false);
    ReadingWindow flash(const std::string& reader);
};

ReadingWindow SerevoOpenFaults::memoryPanel(const char* item, int filterIndex, const char* ext,
                                            bool smallMem) {
    ext_ = QLatin1String(ext);
    auto* panel = qobject_cast<MemoryPanel*>(clickMenu(item));
    EXPECT_NE(panel, nullptr) << item;
    if (!panel) return {};
    panel->mnuCheckerboard->trigger();
    ReadingWindow r =
        open_faults::memoryPanel(responder, panel, panel->mnuOpen, filterIndex, smallMem);
    r.frames = [this] { return adapter->frames().size(); };
    return r;
}

ReadingWindow SerevoOpenFaults::flash(const std::string& reader) {
    ext_ = QStringLiteral("bin");
    auto* panel = qobject_cast<serevo::TfrmLargeFlash*>(clickMenu("mnu2M"));
    EXPECT_NE(panel, nullptr);
    if (!panel) return {};
    ReadingWindow r;
    r.window = panel;
    r.frames = [this] { return adapter->frames().size(); };
    r.messages = [](const QString& file) { return one(open_faults::notPlain(file)); };
    if (reader == "flashOpen") {
        r.read = [this, panel](const QString& file) {
            responder.queueFile(file);
            panel->mnuOpen->trigger();
        };
        return r;
    }
    // A plain data file opened first; the odd path takes its place afterwards.
    QDir().mkpath(dir.filePath(QStringLiteral("folder")));
    QFile data(target());
    EXPECT_TRUE(data.open(QIODevice::WriteOnly));
    data.write(QByteArray(300, '\x5A'));
    data.close();
    responder.queueFile(target());
    panel->mnuOpen->trigger();
    EXPECT_EQ(panel->lblFileSize->text(), "300");
    QPushButton* button = reader == "flashWrite" ? panel->btnWrite : panel->btnVerify;
    r.read = [button](const QString&) { QTest::mouseClick(button, Qt::LeftButton); };
    return r;
}

ReadingWindow SerevoOpenFaults::open(const std::string& reader) {
    if (reader == "smallEeOpenHex") return memoryPanel("mnu2K", 2, "hex");
    if (reader == "smallEeOpenMem") return memoryPanel("mnu2K", 3, "mem", true);
    if (reader == "eepromOpenMem") return memoryPanel("mnu8K", 3, "mem");
    if (reader == "eepromOpenCsv") return memoryPanel("mnu8K", 4, "csv");
    if (reader == "eepromOpenBin") return memoryPanel("mnu8K", 1, "bin");
    if (reader.starts_with("flash")) return flash(reader);
    serevo::TfrmMessage* form = openChangedExpertTable();
    if (!form) return {};
    ReadingWindow r =
        open_faults::expertMode(responder, form, form->mnuOpen, [] { return serevo::DataChanged; });
    r.frames = [this] { return adapter->frames().size(); };
    return r;
}

TEST_P(SerevoOpenFaults, AreRefusedAndKeepAll) {
    const auto& [reader, odd] = GetParam();
    const ReadingWindow r = open(reader);
    responder.clear();
    open_faults::expectRefusedReadsKeepAll(responder, r, odd, target());
}

INSTANTIATE_TEST_SUITE_P(Readers, SerevoOpenFaults, open_faults::rows(kReaders),
                         [](const auto& info) { return open_faults::rowName(info); });
