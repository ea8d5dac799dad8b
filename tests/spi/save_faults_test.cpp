// Every writer of the SPI program against the ways a save fails: a disk that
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
#include "tests/spi/fault_table_fixture.h"
#include "tests/support/save_faults.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QToolButton>

#include <string>
#include <tuple>

using save_faults::SaveFault;
using save_faults::SavingWindow;

namespace {

const char* const kWriters[] = {
    "expertSaveAs",    // the expert mode's File > Save As..
    "smallEeSaveAs",   // a one-byte-address EEPROM panel, Intel HEX
    "eepromSaveAs",    // a two-byte-address EEPROM panel, .mem
    "threeByteSaveAs", // a three-byte-address EEPROM panel, .bin
};

} // namespace

class SerevoSaveFaults : public SerevoFaultTable<SaveFault> {
  protected:
    SavingWindow open(const std::string& writer);

  private:
    SavingWindow memoryPanel(const char* item, int filterIndex, const char* ext);
};

SavingWindow SerevoSaveFaults::memoryPanel(const char* item, int filterIndex, const char* ext) {
    ext_ = QLatin1String(ext);
    auto* panel = qobject_cast<MemoryPanel*>(clickMenu(item));
    EXPECT_NE(panel, nullptr) << item;
    if (!panel) return {};
    panel->mnuCheckerboard->trigger();
    // The panels keep no changed mark and ask nothing at close.
    SavingWindow w;
    w.window = panel;
    w.save = save_faults::throughDialog(responder, panel->mnuSaveAs, filterIndex);
    return w;
}

SavingWindow SerevoSaveFaults::open(const std::string& writer) {
    if (writer == "smallEeSaveAs") return memoryPanel("mnu2K", 2, "hex");
    if (writer == "eepromSaveAs") return memoryPanel("mnu8K", 3, "mem");
    if (writer == "threeByteSaveAs") return memoryPanel("mnu128k", 1, "bin");
    serevo::TfrmMessage* form = openChangedExpertTable();
    if (!form) return {};
    return save_faults::expertMode(responder, form, form->mnuSave, form->mnuClose, form->mnuNew,
                                   form->mnuOpen, [] { return serevo::DataChanged; });
}

TEST_P(SerevoSaveFaults, AreRefusedAndKeepAll) {
    const auto& [writer, fault] = GetParam();
    const SavingWindow w = open(writer);
    save_faults::expectFailedSavesKeepAll(responder, w, fault, target());
}

INSTANTIATE_TEST_SUITE_P(Writers, SerevoSaveFaults, save_faults::rows(kWriters),
                         [](const auto& info) { return save_faults::rowName(info); });

// The same writers saving over a file with an access list.
class SerevoAttributeSaves : public SerevoSaveFaults {};

TEST_P(SerevoAttributeSaves, KeepTheAclAndAttributes) {
    const auto& [writer, row] = GetParam();
    const SavingWindow w = open(writer);
    save_faults::expectSavesKeepAttributes(responder, w, row, target());
}

INSTANTIATE_TEST_SUITE_P(Writers, SerevoAttributeSaves, save_faults::attributeRows(kWriters),
                         [](const auto& info) { return save_faults::rowName(info); });
