#pragma once
// The test client's own pthread_create and operator new, which fail on
// request: the library running in it then meets a thread that cannot start
// or memory that cannot be had.

namespace dovrel_test {

// While on, every thread that the calling thread starts fails to start
// (EAGAIN). Threads started elsewhere, as the fake-device test bed's, are not
// touched: GLib aborts the process when one of its own cannot start.
void failThreadCreationOnThisThread(bool on);
// While on, every allocation through operator new on the calling thread
// fails (std::bad_alloc, or null for the nothrow forms).
void failAllocationsOnThisThread(bool on);

} // namespace dovrel_test
