/*
 * Replaces the C library's close() for the test program. While partFilesFail is set, closing a
 * descriptor whose /proc/self/fd link ends in ".part" still closes it through the next close() in
 * lookup order, then reports failure; otherwise the call passes straight through.
 */
#include "tests/memory/failing_close.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <string_view>

namespace {

std::atomic<bool> partFilesFail{false};

bool namesAPartFile(int fd) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    char target[4096];
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
    if (n <= 0) return false;
    const std::string_view name(target, static_cast<std::size_t>(n));
    return name.ends_with(".part");
}

} // namespace

namespace memory_test {

void failClosingPartFiles(bool on) {
    partFilesFail = on;
}

} // namespace memory_test

extern "C" int close(int fd) {
    using Close = int (*)(int);
    static const auto next = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "close"));
    if (partFilesFail && namesAPartFile(fd)) {
        next(fd);
        // Set after the real close, so that call's own errno cannot overwrite EIO.
        errno = EIO;
        return -1;
    }
    return next(fd);
}
