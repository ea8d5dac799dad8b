/*
 * Runs a window's save command against files laid out in awkward ways, and checks what the save
 * leaves behind. Each SaveFault row has four parts: a prepare step that makes the target and its
 * folder; an arm step that changes the file-system ids, groups, size limit or write faults and
 * fills in a Disarm that undoes them; a restore step; and the error text a refused save should
 * name. expectFailedSavesKeepAll and expectSavesKeepAttributes run a row in this order: prepare,
 * take a snapshot of the window (shownState) and of the file (onDisk), arm, save, disarm, then
 * compare against the snapshots. Disarm runs before the checks, so the checks read the disk as the
 * test's own user.
 */
#include "tests/support/save_faults.h"

#include "common/memory/memory_image.h"
#include "common/memory/memory_model.h"
#include "platform/ui/scripted_responder.h"
#include "tests/support/in_place_faults.h"
#include "tests/support/odd_paths.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "tests/ui/qt_print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <span>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace save_faults {

namespace {

// The saver's id: files called the saver's own are given to it, and actAsOrdinaryUser switches the
// file-system user and group ids to it.
constexpr uid_t kNobody = 65534;
// Another user of the machine (daemon), whose files the saver may write.
constexpr uid_t kOther = 1;
// The group that goes with kOther on files that belong to the other user.
constexpr gid_t kOthersGroup = 1;

// A failed chmod is ignored here; later checks on modes or on the saved result are what catch it.
void chmodPath(const QString& path, mode_t mode) {
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// Always absolute, so a relative target still gives a folder that mkpath and chmod can use.
QString folderOf(const QString& target) {
    return QFileInfo(target).absolutePath();
}

// The target's folder and an old file in it, both of these modes.
void makeOld(const QString& target, const QByteArray& old, mode_t folderMode, mode_t fileMode) {
    // mkpath also makes any missing parent folders.
    QDir().mkpath(folderOf(target));
    // A target that already exists keeps its contents, so preparing a second time only resets the
    // modes.
    if (!QFileInfo::exists(target)) {
        QFile f(target);
        if (f.open(QIODevice::WriteOnly)) f.write(old);
    }
    chmodPath(target, fileMode);
    // The folder's mode is set last, after the file has been made and changed inside it.
    chmodPath(folderOf(target), folderMode);
}

// Puts back ordinary modes: a folder the test's user may write in again, and a file it may rewrite
// or delete.
void restoreModes(const QString& target) {
    chmodPath(folderOf(target), 0755);
    chmodPath(target, 0644);
}

// When the tests do not run as superuser, the test's own user already meets the folder's
// permissions, so there is nothing to arm and the empty reason lets the row run.
std::string asOrdinaryUserWhereNeeded(Disarm& disarm) {
    if (::geteuid() != 0) {
        disarm = [] {};
        return {};
    }
    return actAsOrdinaryUser(disarm);
}

// The same, for a file with an access list where the file system keeps one.
std::string actAsTheSaverOnAcls(Disarm& disarm) {
    // Set to do nothing first, so a caller may call disarm even when a skip reason comes back.
    disarm = [] {};
    // A non-empty reason means this file system keeps no access lists, and the row is skipped.
    if (std::string why = odd_paths::cannotKeepAcls(); !why.empty()) return why;
    return actAsTheSaver(disarm);
}

// An old file of `owner` and `group` with `mode` in a folder the saver may
// write, with a user attribute and where given the access list `acl`.
void makeOwned(const QString& target, const QByteArray& old, uid_t owner, gid_t group, mode_t mode,
               const QByteArray& acl = {}) {
    // The folder is 0777 so that the saver, whoever it acts as, may make and rename names in it.
    makeOld(target, old, 0777, mode);
    // chown needs the superuser; if it fails, errno's text goes with the failure.
    EXPECT_EQ(::chown(QFile::encodeName(target).constData(), owner, group), 0)
        << std::strerror(errno);
    chmodPath(target, mode);
    // giveAclAndAttribute answers an empty string when it succeeds; with an empty acl only the
    // user attribute is given.
    EXPECT_EQ(odd_paths::giveAclAndAttribute(target, acl), "");
}

// A teammate's (daemon's) file in a team folder: the folder is daemon's, in
// the team's group (the saver's own, nobody's), setgid so that the files
// made there are the team's, and the group may write the file (0664). It
// has a user attribute and a second name beside it.
void makeTeammates(const QString& target, const QByteArray& old) {
    // The owner is the other user; the group is kNobody, which is the saver's own group.
    makeOwned(target, old, kOther, kNobody, 0664);
    const QString folder = folderOf(target);
    EXPECT_EQ(::chown(QFile::encodeName(folder).constData(), kOther, kNobody), 0);
    // 02775 is group-writable with the setgid bit, so files made in the folder take its group
    // rather than the maker's.
    chmodPath(folder, 02775);
    // A hard link, so the file has a link count of 2; a save that replaces the file instead of
    // writing into it would leave this name on the old inode, and expectWhoMayUseKept compares the
    // link count.
    const QString second = folder + QStringLiteral("/second name");
    // Made only once, so preparing again does not fail on an existing name.
    if (!QFileInfo::exists(second)) {
        EXPECT_EQ(
            ::link(QFile::encodeName(target).constData(), QFile::encodeName(second).constData()),
            0);
    }
}

// A teammate's file as the saver meets it with writing it in place failing
// as `fault` says (in_place_faults).
SaveFault teammatesFailing(const char* name, in_place_faults::Fault fault, std::size_t after,
                           int error, const char* why) {
    // Shared between the prepare and arm lambdas, so arm sees the target that the last prepare
    // recorded even though the rows are static and built once.
    const auto file = std::make_shared<QString>();
    return {name,
            [file](const QString& target, const QByteArray& old) {
                makeTeammates(target, old);
                *file = target;
            },
            [file, fault, after, error](Disarm& disarm) {
                // Kept separate from the fault's Disarm, so the two can be undone in the reverse
                // of the order they were set.
                Disarm saver;
                // A skipped row leaves nothing armed, so the caller's disarm does nothing.
                if (std::string why = actAsTheSaverOnAcls(saver); !why.empty()) {
                    disarm = [] {};
                    return why;
                }
                // cannotMake arms a row without preparing it, when no target has been recorded
                // yet; "/" is armed in that case.
                const auto faults = in_place_faults::arm(
                    QFile::encodeName(file->isEmpty() ? QStringLiteral("/") : *file).toStdString(),
                    fault, after, error);
                // The write faults are undone first, then the saver's identity, which is the
                // reverse of the order they were armed.
                disarm = [saver, faults] {
                    faults();
                    saver();
                };
                return std::string();
            },
            restoreModes, why};
}

// Another user's (daemon's) link in a folder that is sticky and writable by
// all, to a file of the saver's own in a folder of theirs. Given back, the link
// is the folder owner's, whose links the system follows.
SaveFault anotherUsersLink() {
    return {"anotherUsersLinkInAStickyFolder",
            [](const QString& target, const QByteArray& old) {
                const QString folder = folderOf(target);
                QDir().mkpath(folder);
                // In a folder of the saver's own, who could save it there.
                const QString home = QFileInfo(folder).path() + QStringLiteral("/home");
                QDir().mkpath(home);
                EXPECT_EQ(::chown(QFile::encodeName(home).constData(), kNobody, kNobody), 0);
                const QString named = home + QStringLiteral("/named.bin");
                QFile f(named);
                if (f.open(QIODevice::WriteOnly)) f.write(old);
                f.close();
                EXPECT_EQ(::chown(QFile::encodeName(named).constData(), kNobody, kNobody), 0);
                // Any old link or file at the target is removed first, so that a repeated prepare
                // can make the symlink again.
                const QByteArray link = QFile::encodeName(target);
                ::unlink(link.constData());
                EXPECT_EQ(::symlink(QFile::encodeName(named).constData(), link.constData()), 0);
                // lchown changes the owner of the link itself; chown would follow the link to the
                // named file.
                EXPECT_EQ(::lchown(link.constData(), kOther, kOthersGroup), 0);
                // 01777 is writable by everyone with the sticky bit, like /tmp.
                chmodPath(folder, 01777);
            },
            actAsTheSaver,
            [](const QString& target) {
                ::lchown(QFile::encodeName(target).constData(), 0, 0);
                // Before the modes are reset, the link is given back to the superuser, who owns
                // the folder.
                restoreModes(target);
            },
            "Permission denied"};
}

// Whether `owner` in `group` may read `target`, as the system answers that
// user. Where the tests cannot take another user's place only their own
// reading is asked.
bool readsAs(const QString& target, unsigned owner, unsigned group) {
    // Without the superuser, the answer is true for any owner other than the test's own user; for
    // example, with euid 1000 and owner 0 it is true unchecked, while owner 1000 gets a real
    // access() check.
    const QByteArray file = QFile::encodeName(target);
    if (::geteuid() != 0) return owner != ::geteuid() || ::access(file.constData(), R_OK) == 0;
    // setfsuid and setfsgid return the id they had before, and an id of -1 only reads it, so this
    // saves the current ids for later.
    const auto uid = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
    const auto gid = static_cast<gid_t>(::setfsgid(static_cast<gid_t>(-1)));
    ::setfsgid(group);
    ::setfsuid(owner);
    // With AT_EACCESS the check uses the file-system ids just set; without it, the check would use
    // the real ids.
    const bool reads = ::faccessat(AT_FDCWD, file.constData(), R_OK, AT_EACCESS) == 0;
    ::setfsuid(uid);
    ::setfsgid(gid);
    // The ids were put back before the result is returned, so later file work runs as before.
    return reads;
}

// A path of `odd` in the file's place. A pipe is watched while armed.
SaveFault oddRow(const odd_paths::OddPath& odd) {
    // The node the last prepare made, for the watch and the restore.
    const auto node = std::make_shared<QString>();
    // The why is fixed text, because any odd node should be refused in the same words.
    return {odd.name,
            [odd, node](const QString& target, const QByteArray&) { *node = odd.make(target); },
            [odd, node](Disarm& disarm) {
                // The default is to do nothing, for nodes that are not pipes and for rows that are
                // skipped.
                disarm = [] {};
                std::string why = odd.cannotMake();
                // A watchdog is set only for a pipe that a prepare actually made.
                if (!why.empty() || !odd.pipe || node->isEmpty()) return why;
                // stop() reports whether anything was still waiting on the pipe, and the disarm
                // turns that into a failure.
                const auto watchdog = std::make_shared<odd_paths::PipeWatchdog>(*node);
                disarm = [watchdog] {
                    EXPECT_FALSE(watchdog->stop()) << "the command waited on the pipe";
                };
                return why;
            },
            [node](const QString&) {
                // Removed and forgotten, so the next prepare makes a fresh node and a second
                // restore does nothing.
                if (!node->isEmpty()) ::unlink(QFile::encodeName(*node).constData());
                node->clear();
            },
            "not a plain file"};
}

} // namespace

// Lowers only the soft limit on file size. A write past it would raise SIGXFSZ, which ends the
// process by default; with the signal ignored, the write fails with EFBIG instead, which is the
// "File too large" the row expects.
Disarm fillDiskAfter(rlim_t bytes) {
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = bytes;
    // The signal is ignored before the limit is lowered, so no write can hit the limit while the
    // default action still stands.
    const sighandler_t handler = ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The Disarm puts back both the old limits and the old handler.
    return [old, handler] {
        ::setrlimit(RLIMIT_FSIZE, &old);
        ::signal(SIGXFSZ, handler);
    };
}

std::string actAsOrdinaryUser(Disarm& disarm) {
    // Does nothing unless the switch below takes effect.
    disarm = [] {};
    if (::geteuid() != 0) return "only the superuser can take another user's file permissions";
    // setfsuid answers the id it had; an invalid id asks without changing it.
    const auto uid = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
    const auto gid = static_cast<gid_t>(::setfsgid(static_cast<gid_t>(-1)));
    ::setfsgid(kNobody);
    ::setfsuid(kNobody);
    disarm = [uid, gid] {
        ::setfsuid(uid);
        ::setfsgid(gid);
    };
    // setfsuid reports no failure of its own, so the id is read back; if it did not take,
    // everything is undone and a reason is given.
    if (::setfsuid(static_cast<uid_t>(-1)) != static_cast<int>(kNobody)) {
        disarm();
        disarm = [] {};
        return "the system refused the file system user id of nobody";
    }
    return {};
}

// Makes the process act as the saver: its supplementary groups are dropped, so the superuser's
// groups grant nothing, and then the file-system ids become kNobody's.
std::string actAsTheSaver(Disarm& disarm) {
    disarm = [] {};
    if (::geteuid() != 0) return "only the superuser can make a file another user's";
    // getgroups with a count of 0 returns how many groups there are; std::max turns a -1 failure
    // into an empty list.
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(0, ::getgroups(0, nullptr))));
    // Trimmed to the count the second call actually filled in.
    groups.resize(static_cast<std::size_t>(
        std::max(0, ::getgroups(static_cast<int>(groups.size()), groups.data()))));
    // The raw system call changes only the calling thread's groups, unlike the library wrapper,
    // which changes every thread's.
    if (::syscall(SYS_setgroups, 0, nullptr) != 0)
        return std::string("this thread may not leave its groups: ") + std::strerror(errno);
    Disarm user;
    const std::string why = actAsOrdinaryUser(user);
    // The Disarm puts the ids back first, then the saved groups.
    disarm = [user, groups] {
        user();
        ::syscall(SYS_setgroups, groups.size(), groups.data());
    };
    // If the ids could not be switched, the groups are put back at once, and the reason goes to
    // the caller with nothing left armed.
    if (!why.empty()) {
        disarm();
        disarm = [] {};
    }
    return why;
}

void openToOthers(const QString& folder) {
    chmodPath(folder, 0755);
}

const std::vector<SaveFault>& saveFaults() {
    static const std::vector<SaveFault> faults{
        {"theDiskFills",
         [](const QString& target, const QByteArray& old) { makeOld(target, old, 0755, 0644); },
         [](Disarm& disarm) {
             // A few bytes: less than any writer's file.
             disarm = fillDiskAfter(8);
             // Eight bytes is less than the old contents and less than any file a writer makes, so
             // every save is cut short.
             return std::string();
         },
         restoreModes, "File too large"},
        {"aReadOnlyFile",
         [](const QString& target, const QByteArray& old) { makeOld(target, old, 0755, 0444); },
         [](Disarm& disarm) {
             disarm = [] {};
             return std::string();
         },
         restoreModes, "Permission denied"},
        {"anotherUsersFile",
         // The folder lets anyone rename over it; the file is not theirs.
         [](const QString& target, const QByteArray& old) { makeOld(target, old, 0777, 0644); },
         actAsOrdinaryUser, restoreModes, "Permission denied"},
        {"anUnwritableFolder",
         // The file would take the write; the folder takes no new name.
         [](const QString& target, const QByteArray& old) { makeOld(target, old, 0555, 0666); },
         asOrdinaryUserWhereNeeded, restoreModes, "Permission denied"},
    };
    // Built once, from the rows above, then the shared-file rows, then one row for each odd path,
    // in that order.
    static const std::vector<SaveFault> all = [] {
        std::vector<SaveFault> rows = faults;
        for (const SaveFault& shared : sharedFileFaults())
            rows.push_back(shared);
        for (const odd_paths::OddPath& odd : odd_paths::oddPaths())
            rows.push_back(oddRow(odd));
        return rows;
    }();
    return all;
}

const std::vector<SaveFault>& sharedFileFaults() {
    // The first two rows make writing in place fail as in_place_faults says, with the errno and
    // text given here.
    static const std::vector<SaveFault> rows{
        teammatesFailing("aTeammatesFileOnAFullDisk", in_place_faults::Fault::NoRoom, 0, ENOSPC,
                         "No space left on device"),
        teammatesFailing("aTeammatesFileFailingMidway", in_place_faults::Fault::FailsOnceAfter, 4,
                         EIO, "Input/output error"),
        {"anotherUsersFileInAStickyFolder",
         // daemon's, which the saver may write, in a folder like /tmp.
         [](const QString& target, const QByteArray& old) {
             // The file is 0666, so the saver may write into it, but the sticky folder keeps the
             // saver from renaming over another user's name.
             makeOwned(target, old, kOther, kOthersGroup, 0666);
             chmodPath(folderOf(target), 01777);
         },
         actAsTheSaver, restoreModes, "Permission denied"},
        anotherUsersLink(),
    };
    return rows;
}

const std::vector<SaveFault>& attributeRows() {
    // These rows are for saves that should succeed, so no refusal text is given.
    static const std::vector<SaveFault> rows{
        {"aFileWithAnAcl",
         [](const QString& target, const QByteArray& old) {
             makeOld(target, old, 0755, 0644);
             const std::string why = odd_paths::giveAclAndAttribute(target);
             EXPECT_EQ(why, "");
         },
         [](Disarm& disarm) {
             disarm = [] {};
             return odd_paths::cannotKeepAcls();
         },
         restoreModes, nullptr},
        {"theSaversOwnFile",
         // The saver's, in their own group; its access list lets daemon write.
         [](const QString& target, const QByteArray& old) {
             // Owned by the saver and in the saver's group, with an access list that lets kOther
             // write; the save must keep that list.
             makeOwned(target, old, kNobody, kNobody, 0640,
                       odd_paths::aclLettingUserWrite(kOther, false));
         },
         actAsTheSaverOnAcls, restoreModes, nullptr},
        {"aTeammatesFileInATeamFolder", makeTeammates, actAsTheSaverOnAcls, restoreModes, nullptr,
         true},
        {"anotherUsersFileNamingTheSaver",
         // daemon's, in daemon's group; its access list lets the saver write.
         [](const QString& target, const QByteArray& old) {
             makeOwned(target, old, kOther, kOthersGroup, 0640,
                       odd_paths::aclLettingUserWrite(kNobody, false));
         },
         actAsTheSaverOnAcls, restoreModes, nullptr, true},
        {"theSaversFileInAGroupNotTheirs",
         [](const QString& target, const QByteArray& old) {
             makeOwned(target, old, kNobody, kOthersGroup, 0660);
         },
         actAsTheSaverOnAcls, restoreModes, nullptr, true},
    };
    return rows;
}

// For example, target "/tmp/d/a.bin" with why "Permission denied" gives Cannot write "a.bin":
// Permission denied.
QString cannotWrite(const QString& target, const char* why) {
    return QStringLiteral("Cannot write \"%1\": %2").arg(QFileInfo(target).fileName(), why);
}

OnDisk onDisk(const QString& target) {
    OnDisk d;
    const QByteArray name = QFile::encodeName(target);
    struct stat st {};
    // lstat gives the entry's own inode, which is the link's inode when the target is a symlink.
    if (::lstat(name.constData(), &st) == 0) d.entry = st.st_ino;
    // stat follows links; when the target is missing, the fields keep their defaults.
    if (::stat(name.constData(), &st) == 0) {
        d.inode = st.st_ino;
        d.links = st.st_nlink;
        d.mode = st.st_mode;
        d.owner = st.st_uid;
        d.group = st.st_gid;
        d.acl = odd_paths::attribute(target, odd_paths::kAclAttribute).value;
        d.origin = odd_paths::attribute(target, odd_paths::kUserAttribute).value;
    }
    // A pipe would hold the read until someone wrote to it.
    QFile f(target);
    // Only a regular file is read, so a pipe, device or missing target leaves bytes empty.
    if (S_ISREG(d.mode) && f.open(QIODevice::ReadOnly)) d.bytes = f.readAll();
    // Hidden and system entries are listed too, sorted by name, so a leftover temporary file
    // changes the listing.
    d.folder = QDir(folderOf(target))
                   .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System,
                              QDir::Name);
    return d;
}

std::function<void(const QString&)> throughDialog(ui::ScriptedResponder& responder,
                                                  QAction* command, int filterIndex) {
    return [&responder, command, filterIndex](const QString& target) {
        // The file is queued before the command is triggered, because the command asks for it
        // while it runs.
        responder.queueFile(target, filterIndex);
        command->trigger();
    };
}

SavingWindow expertMode(ui::ScriptedResponder& responder, QWidget* form, QAction* save,
                        QAction* close, QAction* newTable, QAction* open,
                        std::function<bool()> changed) {
    // For each asking command, a Yes to the "Save changes?" question is queued, then the file to
    // save to, then the command is triggered.
    const auto yesThen = [&responder](QAction* command) {
        return [&responder, command](const QString& target) {
            responder.queueAnswer(ui::Answer::Yes);
            responder.queueFile(target);
            command->trigger();
        };
    };
    const QString question = QStringLiteral("Save changes?");
    SavingWindow w;
    w.window = form;
    w.save = throughDialog(responder, save);
    w.changed = std::move(changed);
    w.asking = {{"Close", question, yesThen(close)},
                {"New", question, yesThen(newTable)},
                {"Open", question, yesThen(open)}};
    return w;
}

QStringList shownState(const QWidget* window) {
    // The title comes first, then one entry or more for each child, in findChildren order; an
    // unnamed widget's entries start with a space.
    QStringList shown{window->windowTitle()};
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        const QString name = w->objectName() + QLatin1Char(' ');
        if (const auto* view = qobject_cast<const QAbstractItemView*>(w)) {
            const QAbstractItemModel* model = view->model();
            // A view with no model adds nothing.
            if (!model) continue;
            shown << name +
                         QStringLiteral("%1x%2").arg(model->rowCount()).arg(model->columnCount());
            // A memory grid's cells are its image's bytes as the grid shows
            // them: the bytes in one pass, not a text per cell (a 16 MB
            // image has 16 million).
            if (const auto* grid = qobject_cast<const MemoryGridModel*>(model)) {
                // The image's bytes are hashed in one pass, so two states compare equal only when
                // every byte and the display kind match.
                const std::span<const uint8_t> bytes = grid->image()->bytes();
                shown << QStringLiteral("%1 image of %2 bytes, sha256 %3")
                             .arg(grid->kind() == MemoryGridModel::Kind::Hex ? "hex" : "ascii")
                             .arg(bytes.size())
                             .arg(QCryptographicHash::hash(
                                      QByteArrayView(reinterpret_cast<const char*>(bytes.data()),
                                                     qsizetype(bytes.size())),
                                      QCryptographicHash::Sha256)
                                      .toHex());
                continue;
            }
            // Any other model adds one string per cell, row by row.
            for (int r = 0; r < model->rowCount(); ++r)
                for (int c = 0; c < model->columnCount(); ++c)
                    shown << model->index(r, c).data().toString();
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
            shown << name + edit->text();
        } else if (const auto* box = qobject_cast<const QComboBox*>(w)) {
            shown << name + box->currentText();
        } else if (const auto* slider = qobject_cast<const QAbstractSlider*>(w)) {
            shown << name + QString::number(slider->value());
        } else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) {
            shown << name + spin->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            // Only checkable buttons add an entry; a plain push button has no state to show.
            if (button->isCheckable()) shown << name + (button->isChecked() ? "on" : "off");
        }
    }
    return shown;
}

QStringList changes(const QStringList& before, const QStringList& now) {
    QStringList changed;
    // value(i) answers an empty string past the end, so lists of different lengths still compare
    // entry by entry; for example, before {a,b} and now {a} gives "1: b -> ".
    for (qsizetype i = 0; i < std::max(before.size(), now.size()); ++i)
        if (before.value(i) != now.value(i))
            changed << QStringLiteral("%1: %2 -> %3").arg(i).arg(before.value(i), now.value(i));
    return changed;
}

// Arms and at once disarms, only to learn the skip reason; an empty string means the row can run
// here.
std::string cannotMake(const SaveFault& fault) {
    Disarm disarm;
    const std::string why = fault.arm(disarm);
    disarm();
    return why;
}

void expectFailedSavesKeepAll(ui::ScriptedResponder& responder, const SavingWindow& writer,
                              const SaveFault& fault, const QString& target) {
    ASSERT_NE(writer.window, nullptr);
    responder.clear();
    fault.prepare(target, QByteArrayLiteral("old contents\r\n"));
    const QPointer<QWidget> window(writer.window);
    // No editor of an earlier edit is left to count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList shown = shownState(writer.window);
    const OnDisk old = onDisk(target);
    const QString refused = cannotWrite(target, fault.why);
    // Arms the fault, runs the steps, disarms, and flushes deferred deletes, so every check after
    // it runs as the test's own user.
    const auto underFault = [&](const std::function<void()>& steps) {
        Disarm disarm;
        ASSERT_EQ(fault.arm(disarm), "");
        steps();
        disarm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Saved twice, so that a second save after a refusal must fail the same way and leave the
    // window, the changed state and the disk as they were.
    for (const int round : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "save " << round);
        responder.clear();
        underFault([&] { writer.save(target); });
        EXPECT_EQ(responder.messageTexts(), QStringList{refused});
        EXPECT_EQ(responder.unusedAnswers(), 0);
        EXPECT_EQ(responder.unexpected(), QStringList());
        if (writer.changed) {
            EXPECT_TRUE(writer.changed());
        }
        ASSERT_FALSE(window.isNull());
        EXPECT_EQ(changes(shown, shownState(window)), QStringList());
        EXPECT_EQ(onDisk(target), old);
    }
    // Each command that asks whether to save is answered Yes, and its save then fails: only the
    // question and the refusal are shown, and the window stays open and still changed.
    for (const AskingCommand& command : writer.asking) {
        SCOPED_TRACE(command.name);
        responder.clear();
        underFault([&] { command.answerYes(target); });
        EXPECT_EQ(responder.messageTexts(), (QStringList{command.question, refused}));
        EXPECT_EQ(responder.unusedAnswers(), 0);
        EXPECT_EQ(responder.unexpected(), QStringList());
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(writer.changed());
        EXPECT_EQ(changes(shown, shownState(window)), QStringList());
        EXPECT_EQ(onDisk(target), old);
    }
    // The same command saves once nothing stands in its way.
    SCOPED_TRACE("saved");
    // Once the row is restored, the same save must succeed, change the bytes, and leave no new
    // name in the folder.
    fault.restore(target);
    responder.clear();
    writer.save(target);
    EXPECT_EQ(responder.messageTexts(), QStringList());
    if (writer.changed) {
        EXPECT_FALSE(writer.changed());
    }
    EXPECT_NE(onDisk(target).bytes, old.bytes);
    EXPECT_EQ(onDisk(target).folder, old.folder);
}

void expectInPlace(const QString& target, unsigned long long before, bool inPlace) {
    if (inPlace) {
        // The same inode means the file was written into, not replaced by a new file under the
        // same name.
        EXPECT_EQ(onDisk(target).inode, before) << "not written in place";
    } else {
        EXPECT_NE(onDisk(target).inode, before) << "written in place, not replaced";
    }
}

// Everything that decides who may use the file is compared: link count, user attribute, mode,
// owner, group and access list, plus the folder's listing.
void expectWhoMayUseKept(const QString& target, const OnDisk& old) {
    const OnDisk now = onDisk(target);
    EXPECT_EQ(now.links, old.links);
    // The bytes are compared as hex, so a mismatch shows readably in the failure message.
    EXPECT_EQ(now.origin.toHex(' '), old.origin.toHex(' '));
    EXPECT_EQ(now.mode, old.mode);
    EXPECT_EQ(now.owner, old.owner);
    EXPECT_EQ(now.group, old.group);
    EXPECT_EQ(now.acl.toHex(' '), old.acl.toHex(' '));
    EXPECT_EQ(now.folder, old.folder);
    // Also asks the system whether the old owner, in the old group, can still read the saved file.
    EXPECT_TRUE(readsAs(target, old.owner, old.group))
        << "its owner " << old.owner << " cannot read it";
}

void expectSavesKeepAttributes(ui::ScriptedResponder& responder, const SavingWindow& writer,
                               const SaveFault& row, const QString& target) {
    ASSERT_NE(writer.window, nullptr);
    responder.clear();
    row.prepare(target, QByteArrayLiteral("old contents\r\n"));
    const OnDisk old = onDisk(target);
    const odd_paths::Attribute acl = odd_paths::attribute(target, odd_paths::kAclAttribute);
    const odd_paths::Attribute origin = odd_paths::attribute(target, odd_paths::kUserAttribute);
    // The user attribute must be present after prepare; otherwise the check that the save kept it
    // would prove nothing.
    ASSERT_TRUE(origin.present);
    for (const int round : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "save " << round);
        responder.clear();
        // Taken each round, so the second save is compared with the file the first save left.
        const unsigned long long inode = onDisk(target).inode;
        Disarm disarm;
        ASSERT_EQ(row.arm(disarm), "");
        writer.save(target);
        disarm();
        // row.inPlace tells whether this row's save should write into the same inode or replace
        // it.
        expectInPlace(target, inode, row.inPlace);
        EXPECT_EQ(responder.messageTexts(), QStringList());
        EXPECT_EQ(responder.unusedAnswers(), 0);
        EXPECT_EQ(responder.unexpected(), QStringList());
        if (writer.changed) {
            EXPECT_FALSE(writer.changed());
        }
        EXPECT_NE(onDisk(target).bytes, old.bytes);
        expectWhoMayUseKept(target, old);
        EXPECT_EQ(odd_paths::attribute(target, odd_paths::kAclAttribute), acl);
        EXPECT_EQ(odd_paths::attribute(target, odd_paths::kUserAttribute), origin);
    }
}

} // namespace save_faults
