#include "platform/ui/delay.h"

#include <chrono>
#include <cstdint>
#include <sched.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace ui {
namespace {

// How long before the deadline an exact pause stops sleeping.
constexpr std::chrono::microseconds kWatchedTail{2000};

// The kernel's sched_attr (its header clashes with the C library's).
struct SchedAttr {
    uint32_t size;
    uint32_t sched_policy;
    uint64_t sched_flags;
    int32_t sched_nice;
    uint32_t sched_priority;
    uint64_t sched_runtime;
    uint64_t sched_deadline;
    uint64_t sched_period;
    uint32_t sched_util_min;
    uint32_t sched_util_max;
};

// While an exact pause sleeps, the thread asks the scheduler for its shortest
// time slice, so that its wake-up preempts a busy process instead of waiting
// for that one's slice to end; kernels that take no such request for ordinary
// threads ignore it. Unprivileged, and put back on waking, so that the watch
// of the clock runs on the usual slice.
class ShortSlice {
  public:
    ShortSlice() {
        if (syscall(SYS_sched_getattr, 0, &saved_, sizeof saved_, 0) != 0) return;
        if (saved_.sched_policy != SCHED_OTHER) return;
        SchedAttr shorter = saved_;
        shorter.sched_runtime = 100'000; // ns, the shortest the kernel takes
        changed_ = syscall(SYS_sched_setattr, 0, &shorter, 0) == 0;
    }
    ~ShortSlice() {
        if (changed_) syscall(SYS_sched_setattr, 0, &saved_, 0);
    }
    ShortSlice(const ShortSlice&) = delete;
    ShortSlice& operator=(const ShortSlice&) = delete;

  private:
    SchedAttr saved_{};
    bool changed_ = false;
};

DelayHandler& handler() {
    static DelayHandler h;
    return h;
}

} // namespace

void delayMs(uint32_t milliseconds) {
    if (const DelayHandler& h = handler()) {
        h(milliseconds);
        return;
    }
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void exactDelayMs(uint32_t milliseconds) {
    if (const DelayHandler& h = handler()) {
        h(milliseconds);
        return;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    // Wake-ups of a sleep come late on a loaded machine; the rest is waited
    // for on the clock.
    if (deadline - Clock::now() > kWatchedTail) {
        const ShortSlice wakeFirst;
        for (Clock::time_point now = Clock::now(); deadline - now > kWatchedTail;
             now = Clock::now())
            std::this_thread::sleep_until(deadline - kWatchedTail);
    }
    while (Clock::now() < deadline) {
    }
}

DelayHandler setDelayHandler(DelayHandler replacement) {
    return std::exchange(handler(), std::move(replacement));
}

DelayScope::DelayScope(DelayHandler replacement)
    : previous_(setDelayHandler(std::move(replacement))) {}

DelayScope::~DelayScope() {
    setDelayHandler(std::move(previous_));
}

} // namespace ui
