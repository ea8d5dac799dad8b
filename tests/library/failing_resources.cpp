/*
 * Replaces pthread_create and the global operator new and operator delete for the whole test
 * client. Each can be made to fail through a thread-local flag, so only the thread that sets the
 * flag sees the failures. Allocation goes through malloc, and deallocation through free. Thread
 * creation otherwise passes on to the next pthread_create found after this one.
 */
#include "tests/library/failing_resources.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>
#include <cstdlib>
#include <new>

namespace {

// thread_local means only the thread that set a flag sees failures, while other threads keep
// allocating normally.
thread_local bool threadsFail = false;
thread_local bool allocationsFail = false;

void* allocate(std::size_t size) noexcept {
    // A request for zero bytes still asks malloc for one, so a successful new always returns a
    // non-null pointer.
    return allocationsFail ? nullptr : std::malloc(size ? size : 1);
}

void* allocateOrThrow(std::size_t size) {
    if (void* const memory = allocate(size)) return memory;
    throw std::bad_alloc();
}

} // namespace

namespace dovrel_test {

void failThreadCreationOnThisThread(bool on) {
    threadsFail = on;
}

void failAllocationsOnThisThread(bool on) {
    allocationsFail = on;
}

} // namespace dovrel_test

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument) {
    if (threadsFail) return EAGAIN;
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    // Looked up once, on the first call, as the next definition after this one.
    static void* const next = dlsym(RTLD_NEXT, "pthread_create");
    return reinterpret_cast<Create>(next)(thread, attributes, start, argument);
}

void* operator new(std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
// Every operator new form allocates with malloc, so every delete form releases with free.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
