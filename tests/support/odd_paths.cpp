/*
 * Builds the odd paths the tests aim commands at: a named pipe, a device node or a socket, made in
 * place or behind a relative symbolic link. kind() wraps each one into an OddPath whose make
 * closure creates it and whose cannotMake gives a reason when it cannot be made. PipeWatchdog runs
 * a thread that, once its bound has passed, keeps opening a pipe at both ends and draining it, so
 * a command blocked on it returns; stop() joins that thread and reports whether it had to act.
 * nodeOnDisk takes a snapshot from lstat and stat so that callers can compare a path before and
 * after a command. The access-list helpers encode a POSIX access list in its stored byte form, set
 * it together with a user attribute, and read attributes back.
 */
#include "tests/support/odd_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace odd_paths {

namespace {

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// Makes the parent folder, then removes whatever entry sits at the path; unlink's result is
// ignored, so a missing entry or a folder there is left to the make call that follows, which
// reports its own error.
void clearPlace(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    ::unlink(native(path).constData());
}

void makePipe(const QString& path) {
    clearPlace(path);
    if (::mkfifo(native(path).constData(), 0644) != 0)
        ADD_FAILURE() << "mkfifo " << path.toStdString() << ": " << std::strerror(errno);
}

// The numbers of the system's null device: whatever reaches it is lost.
int makeDevice(const QString& path) {
    clearPlace(path);
    // Returns 0 on success, else mknod's errno, so superuserOnly can report the reason without
    // failing the test.
    return ::mknod(native(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? 0 : errno;
}

void makeDeviceOrFail(const QString& path) {
    if (const int why = makeDevice(path))
        ADD_FAILURE() << "mknod " << path.toStdString() << ": " << std::strerror(why);
}

void makeSocket(const QString& path) {
    clearPlace(path);
    const QByteArray name = native(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the name and a terminating zero, and address starts zeroed, so a name
    // exactly sizeof sun_path bytes long is refused rather than bound without its zero.
    if (static_cast<std::size_t>(name.size()) >= sizeof address.sun_path) {
        ADD_FAILURE() << "the socket's path is too long: " << name.constData();
        return;
    }
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Bound, the socket stays in the folder after it is closed.
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        ADD_FAILURE() << "socket " << name.constData() << ": " << std::strerror(errno);
    // The descriptor is closed whenever socket() gave one, including after a failed bind.
    if (fd >= 0) ::close(fd);
}

std::string superuserOnly() {
    // Being the superuser is not enough on its own: a trial mknod in a throwaway folder must also
    // succeed, and probe removes that folder and the node on return.
    if (::geteuid() != 0) return "only the superuser may make a device node";
    const QTemporaryDir probe;
    if (const int why = makeDevice(probe.filePath(QStringLiteral("node"))))
        return std::string("the system refuses a device node here: ") + std::strerror(why);
    return {};
}

// The cannotMake of the kinds anyone may make: never a reason.
std::string always() {
    return {};
}

// The kind made at `target`, or behind a link there.
OddPath kind(const char* name, void (*make)(const QString&), bool linked, bool pipe,
             std::string (*cannot)() = always) {
    OddPath odd;
    odd.name = name;
    odd.pipe = pipe;
    odd.cannotMake = cannot;
    // make and linked are captured by value, so the closure still works long after kind() has
    // returned.
    odd.make = [make, linked](const QString& target) {
        if (!linked) {
            make(target);
            return target;
        }
        // For a linked kind the node goes into target's folder under the fixed name from
        // nodeBeside, and target becomes a symlink that holds only that file name. Example: target
        // /t/s/a.conf gives the node /t/s/odd-node and the link a.conf -> odd-node. The node's
        // path is returned, not the link's.
        const QString node = nodeBeside(target);
        make(node);
        clearPlace(target);
        if (::symlink(native(QFileInfo(node).fileName()).constData(), native(target).constData()))
            ADD_FAILURE() << "symlink " << target.toStdString() << ": " << std::strerror(errno);
        return node;
    };
    return odd;
}

void put16(QByteArray& bytes, unsigned value) {
    // Little-endian; higher bits are dropped: put16(bytes, 0x1234) appends 0x34, then 0x12.
    bytes.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
}

void put32(QByteArray& bytes, unsigned value) {
    // Low half first, so 2 becomes the bytes 02 00 00 00.
    put16(bytes, value & 0xFFFF);
    put16(bytes, value >> 16);
}

} // namespace

// thread_ is the last member declared, so pipe_, the mutex and both flags exist before the thread
// starts reading them.
PipeWatchdog::PipeWatchdog(const QString& pipe, std::chrono::seconds bound)
    : pipe_(native(pipe)), thread_([this, bound] { watch(bound); }) {}

PipeWatchdog::~PipeWatchdog() {
    stop();
}

// A second call finds the thread already joined and only returns fired_; the destructor calls
// stop() even after an explicit stop().
bool PipeWatchdog::stop() {
    {
        const std::lock_guard lock(mutex_);
        // stopped_ is set under the lock, so the watcher cannot miss it between checking its
        // predicate and starting its wait.
        stopped_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    const std::lock_guard lock(mutex_);
    return fired_;
}

void PipeWatchdog::watch(std::chrono::seconds bound) {
    std::unique_lock lock(mutex_);
    // If stop() comes within the bound, the thread returns without touching the pipe; the
    // predicate also absorbs spurious wakeups.
    if (wake_.wait_for(lock, bound, [this] { return stopped_; })) return;
    fired_ = true;
    // A writer whose reader went away would be killed by the signal instead
    // of being told.
    ::signal(SIGPIPE, SIG_IGN);
    // Each round drops the lock while it opens and drains, so stop() can set stopped_ meanwhile;
    // the 20 ms wait below then ends early, and the loop condition sees the flag.
    while (!stopped_) {
        lock.unlock();
        // Both ends at once: neither this open nor the waiting one blocks.
        const int fd = ::open(pipe_.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            std::array<char, 4096> drain{};
            // Keeps the pipe open for about 20 × 5 = 100 ms a round, reading everything written so
            // that a writer's data does not pile up in the pipe.
            for (int i = 0; i < 20; ++i) {
                while (::read(fd, drain.data(), drain.size()) > 0) {
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // Closed, a waiting reader sees the end and a writer the error.
            ::close(fd);
        }
        // The lock is taken again before the wait, as wait_for and the loop's check of stopped_
        // require.
        lock.lock();
        wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopped_; });
    }
}

QString nodeBeside(const QString& target) {
    return QFileInfo(target).absolutePath() + QStringLiteral("/odd-node");
}

const std::vector<OddPath>& oddPaths() {
    // Built on the first call and kept for the program's life; this order is the order of the
    // parameterized rows.
    static const std::vector<OddPath> paths{
        kind("aPipe", makePipe, false, true),
        kind("aLinkToAPipe", makePipe, true, true),
        kind("aDeviceNode", makeDeviceOrFail, false, false, superuserOnly),
        kind("aLinkToADeviceNode", makeDeviceOrFail, true, false, superuserOnly),
        kind("aSocket", makeSocket, false, false),
        kind("aLinkToASocket", makeSocket, true, false),
    };
    return paths;
}

NodeOnDisk nodeOnDisk(const QString& path) {
    // Fields stay 0 where a call fails. A dangling link gets linkInode and linkMode but a zero
    // inode and mode, and a missing path is all zeros. For a node that is not a link, both pairs
    // are equal.
    NodeOnDisk d;
    struct stat st {};
    if (::lstat(native(path).constData(), &st) == 0) {
        d.linkInode = st.st_ino;
        d.linkMode = st.st_mode;
    }
    if (::stat(native(path).constData(), &st) == 0) {
        d.inode = st.st_ino;
        d.mode = st.st_mode;
    }
    return d;
}

QByteArray aclLettingUserWrite(unsigned user, bool othersRead) {
    // Little-endian: the version, then (tag, permissions, id) by tag order;
    // the id only counts for named users and groups.
    constexpr unsigned kVersion = 2;
    constexpr unsigned kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
    constexpr unsigned kRead = 4, kWrite = 2;
    // The id given to every entry except the named user's.
    constexpr unsigned kNoId = 0xFFFFFFFF;
    QByteArray acl;
    put32(acl, kVersion);
    const auto entry = [&acl](unsigned tag, unsigned permissions, unsigned id) {
        put16(acl, tag);
        put16(acl, permissions);
        put32(acl, id);
    };
    // One 4-byte version, then five 8-byte entries: 44 bytes in all.
    entry(kUserObj, kRead | kWrite, kNoId);
    entry(kUser, kRead | kWrite, user);
    entry(kGroupObj, kRead, kNoId);
    entry(kMask, kRead | kWrite, kNoId);
    entry(kOther, othersRead ? kRead : 0, kNoId);
    return acl;
}

Attribute attribute(const QString& path, const char* name) {
    Attribute a;
    const QByteArray file = native(path);
    // First asks only for the size, then reads the value. If the value's size changes between the
    // two calls, got differs from size, and the attribute counts as absent with an empty value.
    const ssize_t size = ::getxattr(file.constData(), name, nullptr, 0);
    // A missing attribute, a file system without attributes and a missing path all give present
    // false.
    if (size < 0) return a;
    a.value.resize(size);
    const ssize_t got = ::getxattr(file.constData(), name, a.value.data(), a.value.size());
    a.present = got == size;
    if (!a.present) a.value.clear();
    return a;
}

std::string giveAclAndAttribute(const QString& path) {
    // Delegates with aclLettingUserWrite(65534); others may read by that function's default.
    return giveAclAndAttribute(path, aclLettingUserWrite(65534));
}

std::string giveAclAndAttribute(const QString& path, const QByteArray& acl) {
    const QByteArray file = native(path);
    // An empty acl skips the access list, and only the user attribute is set.
    if (!acl.isEmpty() &&
        ::setxattr(file.constData(), kAclAttribute, acl.constData(), acl.size(), 0) != 0)
        return std::string("the file system keeps no access list: ") + std::strerror(errno);
    // Stored without a terminating zero, since size() does not count one.
    const QByteArray origin("saved by hand");
    if (::setxattr(file.constData(), kUserAttribute, origin.constData(), origin.size(), 0) != 0)
        return std::string("the file system keeps no user attribute: ") + std::strerror(errno);
    return {};
}

std::string cannotKeepAcls() {
    // probe deletes its folder, and the probe file in it, when it goes out of scope on return.
    const QTemporaryDir probe;
    const QString file = probe.filePath(QStringLiteral("probe"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return "a temporary file cannot be made";
    f.close();
    // The reason comes from a real attempt, so it carries the errno the file system gave.
    return giveAclAndAttribute(file);
}

} // namespace odd_paths
