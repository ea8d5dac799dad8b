#include "tests/memory/failing_writes.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::atomic<bool> closingFails{false};
std::atomic<bool> syncingFails{false};

std::mutex lastSyncedMutex;
std::string lastSynced;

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

std::string lastSyncedPartFile() {
    const std::lock_guard lock(lastSyncedMutex);
    return lastSynced;
}

} // namespace memory_test

extern "C" int close(int fd) {
    using Close = int (*)(int);
    static const auto real = next<Close>("close");
    if (closingFails && namesAPartFile(fd)) {
        real(fd);
        errno = EIO;
        return -1;
    }
    return real(fd);
}

extern "C" int fsync(int fd) {
    using Sync = int (*)(int);
    static const auto real = next<Sync>("fsync");
    if (const std::optional<std::string> part = partFileOf(fd)) {
        {
            const std::lock_guard lock(lastSyncedMutex);
            lastSynced = *part;
        }
        if (syncingFails) {
            errno = EIO;
            return -1;
        }
    }
    return real(fd);
}
