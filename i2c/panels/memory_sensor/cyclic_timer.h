#pragma once
// The timer of a panel's cyclic read. A read that went on with another
// adapter would show another chip's values as this one's: once the adapter
// the read started on is no longer the active one (unplugged, and the list
// refresh chose another between two ticks), the next tick reads nothing and
// ends the read as a failed read does: `stop` turns the panel's button back,
// then the failure's message and status are shown. A tick that falls due
// while a transfer is under way, the one before or a button's (in a message
// box of the transport), is dropped: reads never run inside one another.

#include "common/adapter/adapter_watch.h"
#include "platform/ui/timer.h"

#include <QPointer>

#include <functional>

namespace sensor {

class CyclicTimer {
  public:
    CyclicTimer(QObject* context, int intervalMs, std::function<void()> tick,
                std::function<void()> stop);

    // On: watches the adapter active now.
    void setEnabled(bool on);
    bool enabled() const { return timer_.enabled(); }

  private:
    void fire();

    std::function<void()> tick_;
    std::function<void()> stop_;
    QPointer<QObject> context_;
    bool ticking_ = false;
    adapter::AdapterWatch watch_;
    ui::Timer timer_;
};

} // namespace sensor
