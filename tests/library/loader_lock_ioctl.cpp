// The test client's ioctl takes the dynamic loader's lock on every call, as an
// interposing library does that looks up the next definition when it needs
// it. Every USB request of the kit's threads then needs that lock: a library
// that waited for those threads in its load or unload notification (where
// the loader holds the lock) would time out or hang here every time, not only
// in a process where nothing has resolved those symbols yet.

#include <dlfcn.h>

#include <cstdarg>

extern "C" int ioctl(int fd, unsigned long request, ...) {
    va_list args;
    va_start(args, request);
    void* const argument = va_arg(args, void*);
    va_end(args);
    using Ioctl = int (*)(int, unsigned long, void*);
    void* const next = dlsym(RTLD_NEXT, "ioctl");
    return reinterpret_cast<Ioctl>(next)(fd, request, argument);
}
