#pragma once
// Counts the modal windows open on the GUI thread, so that work queued from
// another thread (a hot-plug refresh) can wait until the outermost modal ends
// instead of running inside its nested event loop.

#include <functional>

namespace ui {

// Held for as long as a modal window runs its event loop. GUI thread only.
class ModalScope {
  public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};

// Number of modal scopes open now; 0 when none.
int modalDepth();

// Runs `fn` now when no modal is open. Otherwise keeps it, in order, and runs it
// from the event loop once the outermost modal has ended and control is back in
// the main loop (not inside the code that opened the modal). GUI thread only.
void whenModalIdle(std::function<void()> fn);

// Number of calls kept by whenModalIdle and not run yet.
int pendingModalIdleCalls();

} // namespace ui
