#include "platform/ui/delay.h"

#include <chrono>
#include <thread>
#include <utility>

namespace ui {
namespace {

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

DelayHandler setDelayHandler(DelayHandler replacement) {
    return std::exchange(handler(), std::move(replacement));
}

DelayScope::DelayScope(DelayHandler replacement)
    : previous_(setDelayHandler(std::move(replacement))) {}

DelayScope::~DelayScope() {
    setDelayHandler(std::move(previous_));
}

} // namespace ui
