/*
 * Replaces pwrite, pwrite64, fallocate, fallocate64, ftruncate and ftruncate64 with versions that
 * find the next definition through dlsym(RTLD_NEXT) and forward to it unless the descriptor refers
 * to the armed file. arm() stores the file's resolved path, the fault, a byte budget and an errno
 * in process-wide state guarded by one mutex. Each wrapper matches a descriptor against that path
 * through /proc/self/fd. Write faults shorten or refuse pwrite calls, NoRoom refuses fallocate,
 * and the once-faults fail the first sync or truncate after arming.
 */
#include "tests/support/in_place_faults.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

std::mutex mutex;
std::string armedFile;
in_place_faults::Fault armedFault = in_place_faults::Fault::NoRoom;
// Used up by shortened writes; at zero the next write fails.
std::size_t budget = 0; // bytes still written before a write fails
// Reset by arm, so each arming allows one failure of a once-fault.
bool failedOnce = false;
int armedError = ENOSPC;
// Atomic so that writesTo can read it without taking the mutex.
std::atomic<int> writes{0};

// readlink does not end the buffer with a null, so the string is built from the returned length n.
bool isArmedFile(int fd) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
    return n > 0 && std::string(target, static_cast<std::size_t>(n)) == armedFile;
}

template <typename Call> Call next(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

// How much of `count` bytes the next write into `fd` may write; -1 with
// errno where it fails.
ssize_t allowed(int fd, std::size_t count) {
    const std::lock_guard lock(mutex);
    // Descriptors of other files write their whole count and are not counted.
    if (armedFile.empty() || !isArmedFile(fd)) return static_cast<ssize_t>(count);
    // Counted before the fault type is checked, so writes under NoRoom or a once-fault count too.
    ++writes;
    if (armedFault != in_place_faults::Fault::FailsOnceAfter &&
        armedFault != in_place_faults::Fault::FailsAfter)
        return static_cast<ssize_t>(count);
    // Budget 10 and writes of 8: the first writes 8 (budget 2), the second only 2, a short write
    // (budget 0), and the third fails.
    if (budget > 0) {
        const std::size_t n = std::min(budget, count);
        budget -= n;
        return static_cast<ssize_t>(n);
    }
    // FailsOnceAfter lets every write after its one failure through whole, while FailsAfter keeps
    // failing.
    if (armedFault == in_place_faults::Fault::FailsOnceAfter && failedOnce)
        return static_cast<ssize_t>(count);
    failedOnce = true;
    errno = armedError;
    return -1;
}

ssize_t writeAt(const char* call, int fd, const void* data, std::size_t count, off_t at) {
    using Write = ssize_t (*)(int, const void*, std::size_t, off_t);
    const auto real = next<Write>(call);
    const ssize_t n = allowed(fd, count);
    if (n < 0) return -1;
    // The real call writes only n bytes, so the caller sees the short count; on -1 the errno set
    // by allowed stands.
    return real(fd, data, static_cast<std::size_t>(n), at);
}

int claim(const char* call, int fd, int mode, off_t at, off_t length) {
    using Claim = int (*)(int, int, off_t, off_t);
    const auto real = next<Claim>(call);
    {
        // The lock is held only for the check, not across the real fallocate.
        const std::lock_guard lock(mutex);
        if (!armedFile.empty() && armedFault == in_place_faults::Fault::NoRoom && isArmedFile(fd)) {
            errno = armedError;
            return -1;
        }
    }
    return real(fd, mode, at, length);
}

// Whether this call of `fault` on `fd` fails, once.
bool failsOnce(int fd, in_place_faults::Fault fault) {
    const std::lock_guard lock(mutex);
    if (armedFile.empty() || armedFault != fault || failedOnce || !isArmedFile(fd)) return false;
    failedOnce = true;
    errno = armedError;
    return true;
}

} // namespace

namespace in_place_faults {

std::function<void()> arm(const std::string& file, Fault fault, std::size_t bytes, int error) {
    char resolved[PATH_MAX];
    const std::lock_guard lock(mutex);
    // realpath fails when the file does not exist yet, and the name is then kept as given, so it
    // matches only if the kernel reports that same path.
    armedFile = ::realpath(file.c_str(), resolved) ? resolved : file;
    armedFault = fault;
    budget = bytes;
    failedOnce = false;
    armedError = error;
    writes = 0;
    // Disarming clears only the path; an empty path switches off every check above.
    return [] {
        const std::lock_guard lock(mutex);
        armedFile.clear();
    };
}

int writesTo() {
    return writes;
}

bool syncFails(int fd) {
    return failsOnce(fd, Fault::SyncFailsOnce);
}

} // namespace in_place_faults

extern "C" ssize_t pwrite(int fd, const void* data, size_t count, off_t at) {
    return writeAt("pwrite", fd, data, count, at);
}

extern "C" ssize_t pwrite64(int fd, const void* data, size_t count, off_t at) {
    return writeAt("pwrite64", fd, data, count, at);
}

extern "C" int fallocate(int fd, int mode, off_t at, off_t length) {
    return claim("fallocate", fd, mode, at, length);
}

extern "C" int fallocate64(int fd, int mode, off_t at, off_t length) {
    return claim("fallocate64", fd, mode, at, length);
}

extern "C" int ftruncate(int fd, off_t length) {
    using Truncate = int (*)(int, off_t);
    static const auto real = next<Truncate>("ftruncate");
    if (failsOnce(fd, in_place_faults::Fault::TruncateFailsOnce)) return -1;
    return real(fd, length);
}

extern "C" int ftruncate64(int fd, off_t length) {
    using Truncate = int (*)(int, off_t);
    static const auto real = next<Truncate>("ftruncate64");
    if (failsOnce(fd, in_place_faults::Fault::TruncateFailsOnce)) return -1;
    return real(fd, length);
}
