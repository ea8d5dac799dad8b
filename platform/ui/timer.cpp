/*
 * Keeps a registry of every live Timer so that a VirtualTime can take them over: while one exists,
 * setEnabled only records a due time and advance fires the due timers itself, and otherwise each
 * Timer runs on its own QTimer.
 */
#include "platform/ui/timer.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace ui {

namespace {
VirtualTime* virtualTime = nullptr;
std::vector<Timer*>& timers() {
    static std::vector<Timer*> list;
    return list;
}
} // namespace

Timer::Timer(QObject* context, int intervalMs, std::function<void()> tick)
    : interval_(intervalMs), tick_(std::move(tick)), timer_(new QTimer(context)),
      alive_(std::make_shared<bool>(true)) {
    timer_->setInterval(intervalMs);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { fire(); });
    // The destructor removes it again, so the scan in advance only ever sees live timers.
    timers().push_back(this);
}

Timer::~Timer() {
    auto& list = timers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    *alive_ = false;
    // The QTimer belongs to the context; it may be gone already.
    QPointer<QTimer> guard(timer_);
    if (guard) guard->stop();
}

void Timer::setEnabled(bool on) {
    enabled_ = on;
    if (virtualTime) {
        if (on) due_ = virtualTime->now_ + static_cast<uint64_t>(interval_);
        return;
    }
    if (on)
        timer_->start();
    else
        timer_->stop();
}

void Timer::fire() {
    if (enabled_ && tick_) tick_();
}

VirtualTime::VirtualTime() {
    virtualTime = this;
    for (Timer* t : timers())
        if (t->enabled_) {
            t->timer_->stop();
            // Timers already running start counting again from virtual time zero; a 1000 ms timer
            // first fires when advance reaches 1000.
            t->due_ = static_cast<uint64_t>(t->interval_);
        }
}

VirtualTime::~VirtualTime() {
    virtualTime = nullptr;
}

void VirtualTime::advance(uint32_t milliseconds) {
    const uint64_t end = now_ + milliseconds;
    for (;;) {
        Timer* next = nullptr;
        for (Timer* t : timers())
            if (t->enabled_ && t->due_ <= end && (!next || t->due_ < next->due_)) next = t;
        if (!next) break;
        now_ = next->due_;
        // The next due time is set before the tick, so a tick that re-enables this timer overrides
        // it; an interval of zero still steps 1 ms, so the loop ends.
        next->due_ += static_cast<uint64_t>(std::max(next->interval_, 1));
        next->fire(); // may stop or destroy any timer
    }
    now_ = end;
}

} // namespace ui
