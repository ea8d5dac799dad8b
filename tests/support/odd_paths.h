#pragma once
// Paths that are no plain file, as a user may type them into any Open or Save
// dialog: a named pipe, a device node, a socket, each in the file's place or
// behind a link there; and a plain file with an access list and an extended
// attribute, which a save must carry over.
//
// A device node is made in the test's own folder (only the superuser may);
// it has the numbers of the system's null device, so that a program that
// wrongly writes into it or reads it loses nothing and waits for nothing. No
// test points at the system's own nodes.

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace odd_paths {

// Long enough for any command on a busy machine; a command still running
// then waits on the pipe.
constexpr std::chrono::seconds kPipeBound{20};

// Opens the other end of a named pipe once `bound` has passed, again and
// again until stopped, draining what was written: a command that waits on the
// pipe returns, and the test fails rather than hangs the suite.
class PipeWatchdog {
  public:
    explicit PipeWatchdog(const QString& pipe, std::chrono::seconds bound = kPipeBound);
    ~PipeWatchdog();
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;

    // Stops the watch; true when it had to open the pipe (a command waited).
    bool stop();

  private:
    void watch(std::chrono::seconds bound);

    QByteArray pipe_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
    bool fired_ = false;
    std::thread thread_;
};

// One kind of path that is no plain file.
struct OddPath {
    const char* name;
    // Puts the node at `target`, or a link there to the node beside it (the
    // folder is made, whatever was at `target` goes first); the node's path.
    std::function<QString(const QString& target)> make;
    // Empty, or why this kind cannot be made here.
    std::function<std::string()> cannotMake;
    // A named pipe: watch it while a command runs.
    bool pipe = false;
    friend void PrintTo(const OddPath& odd, std::ostream* os) { *os << odd.name; }
};

// Empty, or why `odd` cannot be made here.
inline std::string cannotMake(const OddPath& odd) {
    return odd.cannotMake();
}

// A pipe, a device node, a socket; each directly and through a link.
const std::vector<OddPath>& oddPaths();

// Where the node of `target` goes when `target` is the link to it.
QString nodeBeside(const QString& target);

// What lstat and stat tell of a path: the link itself, then what it names
// (its inode and type); never opened.
struct NodeOnDisk {
    unsigned long long linkInode = 0;
    unsigned linkMode = 0;
    unsigned long long inode = 0;
    unsigned mode = 0;
    bool operator==(const NodeOnDisk&) const = default;
};
NodeOnDisk nodeOnDisk(const QString& path);

// ---- Access lists

// The extended attribute that holds a file's access list.
inline constexpr char kAclAttribute[] = "system.posix_acl_access";
// An attribute of the user's own, kept with it.
inline constexpr char kUserAttribute[] = "user.origin";

// An access list as the system stores it: the owner and `user` may read and
// write, the group only read (the mask lets write through), the others read
// where `othersRead`, else nothing.
QByteArray aclLettingUserWrite(unsigned user, bool othersRead = true);

// An extended attribute of `path` (links followed): whether it has one, and
// its bytes.
struct Attribute {
    bool present = false;
    QByteArray value;
    bool operator==(const Attribute&) const = default;
    friend void PrintTo(const Attribute& a, std::ostream* os) {
        *os << (a.present ? a.value.toHex(' ').toStdString() : std::string("none"));
    }
};
Attribute attribute(const QString& path, const char* name);

// Gives `path` the access list `acl` (by default one letting nobody write;
// none where empty) and a user attribute; empty when it took, else why the file system refused.
std::string giveAclAndAttribute(const QString& path, const QByteArray& acl);
std::string giveAclAndAttribute(const QString& path);

// Empty when the file system of a fresh temporary folder keeps access lists
// and user attributes, else why not.
std::string cannotKeepAcls();

} // namespace odd_paths
