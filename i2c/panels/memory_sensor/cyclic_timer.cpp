#include "i2c/panels/memory_sensor/cyclic_timer.h"

#include "common/adapter/adapter_link.h"

namespace sensor {

CyclicTimer::CyclicTimer(QObject* context, int intervalMs, std::function<void()> tick,
                         std::function<void()> stop)
    : tick_(std::move(tick)), stop_(std::move(stop)), context_(context),
      timer_(context, intervalMs, [this] { fire(); }) {}

void CyclicTimer::setEnabled(bool on) {
    if (on && !timer_.enabled()) watch_.restart();
    timer_.setEnabled(on);
}

void CyclicTimer::fire() {
    if (ticking_ || adapter::transferUnderWay()) return;
    if (!watch_.replaced()) {
        ticking_ = true;
        tick_();
        // The panel, and this timer with it, may have gone in a box.
        if (context_) ticking_ = false;
        return;
    }
    // Off before the message: its box lets further ticks fall due.
    timer_.setEnabled(false);
    stop_();
    adapter::tellAdapterReplaced(); // the panel may go in its box: nothing follows
}

} // namespace sensor
