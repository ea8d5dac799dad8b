#pragma once
// The one place where the program waits: loops that must let time pass (a
// memory chip's write cycle, a poll interval) call delayMs. The program sleeps
// on the calling thread; tests install a handler that moves virtual time
// instead, so a wait costs no wall time.

#include <cstdint>
#include <functional>

namespace ui {

// Waits the given milliseconds (0 returns at once).
void delayMs(uint32_t milliseconds);

// The same, held to a fraction of a millisecond: the pause a user types
// between messages. It sleeps until shortly before the deadline and then
// watches the monotonic clock, so that a late wake-up of the sleep costs no
// overshoot and a long pause burns no core. Events are not processed meanwhile,
// as in delayMs. Tests' handlers take it like delayMs.
void exactDelayMs(uint32_t milliseconds);

// Replaces the real sleep; an empty handler brings it back. Returns the
// handler that was installed before.
using DelayHandler = std::function<void(uint32_t milliseconds)>;
DelayHandler setDelayHandler(DelayHandler handler);

// Installs a handler for its lifetime and puts the previous one back.
class DelayScope {
  public:
    explicit DelayScope(DelayHandler handler);
    ~DelayScope();
    DelayScope(const DelayScope&) = delete;
    DelayScope& operator=(const DelayScope&) = delete;

  private:
    DelayHandler previous_;
};

} // namespace ui
