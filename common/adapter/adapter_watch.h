#pragma once
// The adapter a repeated operation started on. A continuous run or a cyclic
// read lets events run between its rounds; unplugging its adapter there lets
// the list refresh make another plugged adapter the active one (choosing
// another one in the adapter menu does too), and the next round would send
// the user's frames to a bus the user never chose. Such an operation keeps a
// watch and ends, as when its adapter fails, once the watch is replaced.

#include "platform/driverkit/driverkit.h"

namespace adapter {

// The active adapter's handle (the kit never hands one out twice, so a
// replugged adapter has a new one), or null while the list has no active
// entry or the transfers do not go to it (a detach whose refresh has not run
// yet).
WDU_DEVICE_HANDLE activeHandle();

class AdapterWatch {
  public:
    AdapterWatch() : started_(activeHandle()) {}
    // Watches the adapter active now.
    void restart() { started_ = activeHandle(); }
    // True while another adapter than the watched one is the active one.
    // With none active it is false: the next transfer fails by itself then,
    // with the transport's own message.
    bool replaced() const;

  private:
    WDU_DEVICE_HANDLE started_;
};

// The adapter whose state a main window shows (supplies, bus rate, options).
// What is shown was read from one adapter: another one, or none, starts from
// unknown, so that nothing of a gone adapter stays on show; the same adapter
// asked again keeps what it showed where a query of it goes unanswered.
class ShownAdapter {
  public:
    // Takes the adapter now active (null: none); true when what is on show
    // was not read from it, and the window is to show it as unknown first.
    bool takeNew(WDU_DEVICE_HANDLE active) {
        const bool another = !active || active != shown_;
        shown_ = active;
        return another;
    }
    void forget() { shown_ = nullptr; }

  private:
    WDU_DEVICE_HANDLE shown_ = nullptr;
};

// What an operation whose adapter was replaced tells, as a failed transfer
// does: one message, and the failure status (255) in the main window.
void tellAdapterReplaced();
inline constexpr const char* kAdapterReplaced = "The adapter in use has changed";

} // namespace adapter
