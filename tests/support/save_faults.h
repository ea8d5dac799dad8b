#pragma once
// What makes a save fail as a user meets it: a disk that fills during the
// write, a file the user may not write, a folder the user may not write, a
// path that is no plain file (a named pipe, a device node, a socket, each
// directly and through a link), another user's file or link in a sticky
// folder writable by all. And what a save must keep: a file's owner, group,
// access list and extended attributes.
//
// Where the saver may write another user's file but a new file could not be
// that user's or in its group (a teammate's file in a team folder, one whose
// access list names the saver, the saver's own in a group not theirs), the
// save writes the file in place: the rows of those are made here too, and
// what fails the write in place (tests/support/in_place_faults.h).
//
// The tests run as the superuser as well, whom the system lets write any file
// and any folder. There the user's side is taken by the file system user id
// of an ordinary user (nobody), set for the calling thread only: the GUI
// thread, which saves. An ordinary user running the tests is already one.
// Where a file must be another user's, that user is daemon, and the saver
// is nobody with no group besides their own.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <sys/resource.h>

class QAction;
class QWidget;
namespace ui {
class ScriptedResponder;
}

namespace save_faults {

// Undoes what an arm did.
using Disarm = std::function<void()>;

// Writes that grow a file beyond `bytes` fail as on a full disk (EFBIG, with
// SIGXFSZ ignored).
Disarm fillDiskAfter(rlim_t bytes);

// This thread's file permissions are an ordinary user's until disarmed. The
// folders above the test's files must let that user through (see
// openToOthers). Empty text when it took, else why it cannot.
std::string actAsOrdinaryUser(Disarm& disarm);

// This thread takes the saver's place: nobody's file permissions and no
// group but nobody's own (the superuser's groups would let it into other
// users' groups), until disarmed. Empty text when it took, else why not.
std::string actAsTheSaver(Disarm& disarm);

// Lets every user through `folder` and read in it (0755).
void openToOthers(const QString& folder);

// One fault of the table: what it makes of the target's folder and of an old
// file in place, what is armed around each save, what the user is told.
struct SaveFault {
    const char* name;
    // The target's folder and old file as the fault needs them (the old file
    // is written when the target does not exist yet).
    std::function<void(const QString& target, const QByteArray& old)> prepare;
    // Around each save command; an empty text, or why the fault cannot be
    // made here.
    std::function<std::string(Disarm&)> arm;
    // Gives the folder and file back their permissions.
    std::function<void(const QString& target)> restore;
    // The reason after "Cannot write "name": "; null for a save that goes
    // ahead (attributeRows).
    const char* why;
    // A save that goes ahead writes the old file in place (the same inode)
    // rather than put a new one in its place.
    bool inPlace = false;
    friend void PrintTo(const SaveFault& fault, std::ostream* os) { *os << fault.name; }
};

// The disk fills, a read-only file (mode 0444), another user's file in a
// folder open to all, a folder the user may not write; the rows of
// sharedFileFaults(); then each path of
// odd_paths::oddPaths() in the file's place, refused as "not a plain file"
// (a pipe is watched while armed: a command that waits on it returns and
// fails the test). Restored, a plain file may take the odd path's place.
const std::vector<SaveFault>& saveFaults();

// Another user's file the saver may write, where the save is refused: a
// teammate's file in a team folder (as in attributeRows) on a disk that has
// no room for the new data, and one whose write fails midway; another
// user's file in a folder that is sticky and writable by all, and another
// user's link there to a file of the saver's (both "Permission denied").
const std::vector<SaveFault>& sharedFileFaults();

// A file whose access list lets a named user write and that has a user
// attribute: the save goes ahead and keeps both byte for byte; so does the
// saver's own file, whose access list lets another user write, saved by the
// saver. Then the files a new file could not take the place of, written in
// place by the saver: a teammate's (daemon's) file with a second name, mode
// 0664, in a team folder of the saver's group (setgid), another user's file
// whose access list lets the saver write, the saver's own file in a group
// not theirs. Each has a user attribute.
const std::vector<SaveFault>& attributeRows();

// What the message of a failed save of `target` reads.
QString cannotWrite(const QString& target, const char* why);

// What the test can tell of a file on disk: its bytes (of a plain file
// only: nothing else is opened), inode, number of names, mode, owner, group,
// access list and user attribute (through links), the inode of the name
// itself (a link's own), and the names in its folder (hidden ones too).
struct OnDisk {
    QByteArray bytes;
    unsigned long long entry = 0;
    unsigned long long inode = 0;
    unsigned long links = 0;
    unsigned mode = 0;
    unsigned owner = 0;
    unsigned group = 0;
    QByteArray acl;
    QByteArray origin;
    QStringList folder;
    bool operator==(const OnDisk&) const = default;
};
OnDisk onDisk(const QString& target);

// A save of `target`, which was `old` before it, kept who may use the file:
// the same mode, owner, group, access list, user attribute and names,
// nothing beside it, and the owner (as the system answers that user) may
// still read it.
void expectWhoMayUseKept(const QString& target, const OnDisk& old);

// A save written in place left the file whose inode was `before` the save
// at `target`; any other save put a new one in its place.
void expectInPlace(const QString& target, unsigned long long before, bool inPlace);

// A command of the window that asks about its changes before it goes on
// (closing, New, Open): run, the question answered Yes and the save dialog
// (where one comes) with the target. A save that fails stops it.
struct AskingCommand {
    const char* name;
    QString question;
    std::function<void(const QString& target)> answerYes;
};

// One writer of a window as the table drives it.
struct SavingWindow {
    QWidget* window = nullptr; // what it shows is read from its controls
    // The command once, its save dialog (where it has one) answered with the
    // target.
    std::function<void(const QString& target)> save;
    // Its changed mark; empty where the writer keeps none.
    std::function<bool()> changed;
    // The commands that save first while the window is changed.
    std::vector<AskingCommand> asking;
};

// A command that saves through its save dialog, answered with the target.
std::function<void(const QString& target)> throughDialog(ui::ScriptedResponder& responder,
                                                         QAction* command, int filterIndex = 1);

// An expert mode window: its File command that saves through the save dialog,
// and Close, New and Open, which ask "Save changes?" first.
SavingWindow expertMode(ui::ScriptedResponder& responder, QWidget* form, QAction* save,
                        QAction* close, QAction* newTable, QAction* open,
                        std::function<bool()> changed);

// The table's rows: every writer with every fault.
template <std::size_t N> auto rows(const char* const (&writers)[N]) {
    return ::testing::Combine(::testing::ValuesIn(writers), ::testing::ValuesIn(saveFaults()));
}

// A table row's name: the writer's, then the fault's.
template <class Info> std::string rowName(const Info& info) {
    return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
}

// What a window shows: its caption and the values of its controls and
// tables, one line each (a memory grid's cells as the digest of the image's
// bytes they show).
QStringList shownState(const QWidget* window);

// The lines of shownState that differ, each as its number, what it was and
// what it is.
QStringList changes(const QStringList& before, const QStringList& now);

// The rows of writers and attributeRows().
template <std::size_t N> auto attributeRows(const char* const (&writers)[N]) {
    return ::testing::Combine(::testing::ValuesIn(writers), ::testing::ValuesIn(attributeRows()));
}

// A row of attributeRows(): made at the target, the command run twice under
// it; each saves without a word, clears the mark and keeps who may use the
// file (expectWhoMayUseKept) and its user attribute.
void expectSavesKeepAttributes(ui::ScriptedResponder& responder, const SavingWindow& writer,
                               const SaveFault& row, const QString& target);

// A row of the table: the fault made at the target (an old file in place),
// the command run twice under it, then each asking command answered Yes
// under it; each shows "Cannot write ..." once (after the question) and
// keeps the window, its mark, what it shows and the old file byte for byte
// (the same file, nothing beside it). Given back its permissions, the command saves and clears the
// mark.
void expectFailedSavesKeepAll(ui::ScriptedResponder& responder, const SavingWindow& writer,
                              const SaveFault& fault, const QString& target);

// Why the fault cannot be made here; empty when it can.
std::string cannotMake(const SaveFault& fault);

} // namespace save_faults
