/*
 * Replaces close, open, open64, fsync, fchmod, fchown and the extended-attribute calls for the
 * test program. Each override looks up the next definition with dlsym(RTLD_NEXT) and either
 * forwards to it or, while a switch from memory_test is on, returns -1 with an errno. Most
 * switches act only on descriptors whose /proc/self/fd link ends in ".part". Alongside, open
 * records create modes and opened names, and fsync records synced ".part" names and folder syncs,
 * for tests to read through the memory_test getters. Switches are atomics and records sit behind
 * mutexes, so any thread may call in.
 */
#include "tests/memory/failing_writes.h"
#include "tests/support/in_place_faults.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Fault switches: set by the memory_test setters and read by the overrides below on every call.
std::atomic<bool> closingFails{false};
std::atomic<bool> syncingFails{false};
std::atomic<bool> chmodFails{false};
std::atomic<bool> chownFails{false};
std::atomic<bool> listingAttributesFails{false};
std::atomic<bool> noAttributes{false};
std::atomic<bool> removingAttributesFails{false};
// Mode of the last open with O_CREAT on a name ending in ".part"; 0 until one happens.
std::atomic<unsigned> partCreateMode{0};
std::atomic<memory_test::SettingAttributes> settingAttributes{
    memory_test::SettingAttributes::Works};

std::mutex lastSyncedMutex;
std::string lastSynced;

// opened grows only while notingOpens is on; takeOpenedNames empties it.
std::atomic<bool> notingOpens{false};
std::mutex openedMutex;
std::vector<std::string> opened;

// syncsMutex guards watchedName and syncs together, so watching anew and recording a sync cannot
// interleave.
std::mutex syncsMutex;
std::string watchedName;
std::vector<memory_test::FolderSync> syncs;

// The folder's full name when `fd` is one.
std::optional<std::string> folderOf(int fd) {
    struct stat st {};
    // fstat first, so file descriptors are rejected before the link is read.
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    char target[4096];
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
    if (n <= 0) return std::nullopt;
    return std::string(target, static_cast<std::size_t>(n));
}

void noteFolderSync(int fd) {
    const std::lock_guard lock(syncsMutex);
    // An empty watched name switches recording off.
    if (watchedName.empty()) return;
    const std::optional<std::string> folder = folderOf(fd);
    if (!folder) return;
    struct stat st {};
    // Stat is done at sync time: a watched name that does not exist then is recorded as inode 0.
    const unsigned long long inode = ::stat(watchedName.c_str(), &st) == 0 ? st.st_ino : 0;
    syncs.push_back({*folder, inode});
}

// The file's full name when it is a ".part" file.
std::optional<std::string> partFileOf(int fd) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    char target[4096];
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
    if (n <= 0) return std::nullopt;
    std::string name(target, static_cast<std::size_t>(n));
    if (!name.ends_with(".part")) return std::nullopt;
    return name;
}

bool namesAPartFile(int fd) {
    return partFileOf(fd).has_value();
}

// RTLD_NEXT finds the definition after this one in lookup order, so the override never calls
// itself.
template <typename Call> Call next(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

} // namespace

namespace memory_test {

void failClosingPartFiles(bool on) {
    closingFails = on;
}

void failSyncingPartFiles(bool on) {
    syncingFails = on;
}

void setAttributesOfPartFiles(SettingAttributes how) {
    settingAttributes = how;
}

void failListingAttributes(bool on) {
    listingAttributesFails = on;
}

void withoutAttributes(bool on) {
    noAttributes = on;
}

void failRemovingAttributesOfPartFiles(bool on) {
    removingAttributesFails = on;
}

void failChownOfPartFiles(bool on) {
    chownFails = on;
}

void failChmodOfPartFiles(bool on) {
    chmodFails = on;
}

unsigned lastPartFileCreateMode() {
    return partCreateMode;
}

std::string lastSyncedPartFile() {
    const std::lock_guard lock(lastSyncedMutex);
    return lastSynced;
}

void noteOpens(bool on) {
    notingOpens = on;
}

std::vector<std::string> takeOpenedNames() {
    const std::lock_guard lock(openedMutex);
    return std::exchange(opened, {});
}

void watchFolderSyncs(const std::string& watched) {
    const std::lock_guard lock(syncsMutex);
    watchedName = watched;
    syncs.clear();
}

std::vector<FolderSync> folderSyncs() {
    const std::lock_guard lock(syncsMutex);
    return syncs;
}

} // namespace memory_test

extern "C" int close(int fd) {
    using Close = int (*)(int);
    // Static, so the lookup happens once, on the first close.
    static const auto real = next<Close>("close");
    if (closingFails && namesAPartFile(fd)) {
        // The descriptor is still released, so a failed close leaks nothing.
        real(fd);
        errno = EIO;
        return -1;
    }
    return real(fd);
}

namespace {

int openNoted(const char* call, const char* path, int flags, va_list args) {
    using Open = int (*)(const char*, int, ...);
    // Not cached, since one helper serves both open and open64 under different names.
    const auto real = next<Open>(call);
    mode_t mode = 0;
    // The variadic mode argument is only read when the flags say it was passed; otherwise mode
    // stays 0. For example, open("a.part", O_CREAT|O_WRONLY, 0600) sets mode to 0600, and
    // open("a", O_RDONLY) leaves it at 0.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) mode = va_arg(args, mode_t);
    if ((flags & O_CREAT) != 0 && path && std::string_view(path).ends_with(".part"))
        partCreateMode = mode;
    if (notingOpens && path) {
        const std::lock_guard lock(openedMutex);
        opened.emplace_back(path);
    }
    // Mode is always passed on, and when no mode was given, the 0 is ignored.
    return real(path, flags, mode);
}

} // namespace

extern "C" int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int fd = openNoted("open", path, flags, args);
    va_end(args);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int fd = openNoted("open64", path, flags, args);
    va_end(args);
    return fd;
}

extern "C" int fsync(int fd) {
    using Sync = int (*)(int);
    static const auto real = next<Sync>("fsync");
    // Noted first, so folder syncs are recorded even when a fault below fails the call.
    noteFolderSync(fd);
    // A fault from in_place_faults wins over every switch here and skips the real fsync.
    if (in_place_faults::syncFails(fd)) return -1;
    if (const std::optional<std::string> part = partFileOf(fd)) {
        {
            const std::lock_guard lock(lastSyncedMutex);
            // Recorded before any failure, so lastSyncedPartFile names the file whether or not the
            // sync succeeded.
            lastSynced = *part;
        }
        // The real fsync is not called, so the data is not synced.
        if (syncingFails) {
            errno = EIO;
            return -1;
        }
    }
    return real(fd);
}

namespace {

// -1 with errno ENOTSUP while the file system has no extended attributes.
bool unsupported() {
    // Checked first by every attribute override, so "not supported" beats all other attribute
    // switches.
    if (!noAttributes) return false;
    errno = ENOTSUP;
    return true;
}

} // namespace

extern "C" ssize_t listxattr(const char* path, char* list, size_t size) {
    using List = ssize_t (*)(const char*, char*, size_t);
    static const auto real = next<List>("listxattr");
    if (unsupported()) return -1;
    // Applies to any path, not just ".part" files.
    if (listingAttributesFails) {
        errno = EIO;
        return -1;
    }
    return real(path, list, size);
}

extern "C" ssize_t getxattr(const char* path, const char* name, void* value, size_t size) {
    using Get = ssize_t (*)(const char*, const char*, void*, size_t);
    static const auto real = next<Get>("getxattr");
    if (unsupported()) return -1;
    return real(path, name, value, size);
}

extern "C" ssize_t fgetxattr(int fd, const char* name, void* value, size_t size) {
    using Get = ssize_t (*)(int, const char*, void*, size_t);
    static const auto real = next<Get>("fgetxattr");
    if (unsupported()) return -1;
    return real(fd, name, value, size);
}

extern "C" int fremovexattr(int fd, const char* name) {
    using Remove = int (*)(int, const char*);
    static const auto real = next<Remove>("fremovexattr");
    if (unsupported()) return -1;
    if (removingAttributesFails && namesAPartFile(fd)) {
        errno = EPERM;
        return -1;
    }
    return real(fd, name);
}

extern "C" int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
    using Set = int (*)(int, const char*, const void*, size_t, int);
    static const auto real = next<Set>("fsetxattr");
    if (unsupported()) return -1;
    // Read once, so both checks below see the same setting.
    const memory_test::SettingAttributes how = settingAttributes;
    // Files other than ".part" always get the real call.
    if (how == memory_test::SettingAttributes::Works || !namesAPartFile(fd))
        return real(fd, name, value, size, flags);
    // FailsButHolds lets the value land but ignores the result; Fails does not call at all. Both
    // then report EPERM.
    if (how == memory_test::SettingAttributes::FailsButHolds) real(fd, name, value, size, flags);
    errno = EPERM;
    return -1;
}

extern "C" int fchmod(int fd, mode_t mode) {
    using Chmod = int (*)(int, mode_t);
    static const auto real = next<Chmod>("fchmod");
    if (chmodFails && namesAPartFile(fd)) {
        errno = EPERM;
        return -1;
    }
    return real(fd, mode);
}

extern "C" int fchown(int fd, uid_t owner, gid_t group) {
    using Chown = int (*)(int, uid_t, gid_t);
    static const auto real = next<Chown>("fchown");
    if (chownFails && namesAPartFile(fd)) {
        errno = EPERM;
        return -1;
    }
    return real(fd, owner, group);
}
