#pragma once
// The repeating timers of the panels (cyclic reads). In the program a QTimer
// on the GUI thread; while a test holds a VirtualTime, no timer runs on its
// own and ticks come only when the test moves virtual time on, so a test of a
// one-second read costs no wall time and sees every tick it asks for.

#include <cstdint>
#include <functional>
#include <memory>

class QObject;
class QTimer;

namespace ui {

class Timer {
  public:
    // context: the timer stops for good when it goes.
    Timer(QObject* context, int intervalMs, std::function<void()> tick);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    int interval() const { return interval_; }

  private:
    friend class VirtualTime;
    void fire();

    int interval_;
    std::function<void()> tick_;
    bool enabled_ = false;
    uint64_t due_ = 0; // virtual time of the next tick
    QTimer* timer_ = nullptr;
    std::shared_ptr<bool> alive_;
};

// Virtual time for the timers while it lives (one at a time).
class VirtualTime {
  public:
    VirtualTime();
    ~VirtualTime();
    VirtualTime(const VirtualTime&) = delete;
    VirtualTime& operator=(const VirtualTime&) = delete;

    // Moves time on, running every tick that falls due, in time order.
    void advance(uint32_t milliseconds);
    uint64_t now() const { return now_; }

  private:
    friend class Timer;
    uint64_t now_ = 0;
};

} // namespace ui
