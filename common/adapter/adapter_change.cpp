/*
 * Keeps a GUI-thread list of listeners, each tied to a QObject through a QPointer, and the handle
 * last reported. settleActiveAdapter compares activeHandle() with that handle, drops listeners
 * whose context has gone, then calls the rest from a copy; forgetToldAdapter clears the handle so
 * the next settle reports again.
 */
#include "common/adapter/adapter_change.h"

#include "common/adapter/adapter_watch.h"

#include <QObject>
#include <QPointer>

#include <utility>
#include <vector>

namespace adapter {
namespace {

struct Listener {
    QPointer<QObject> context;
    std::function<void()> changed;
};

// GUI thread only.
std::vector<Listener> listeners;
WDU_DEVICE_HANDLE told = nullptr;

} // namespace

void whenAdapterChanges(QObject* context, std::function<void()> changed) {
    listeners.push_back({context, std::move(changed)});
}

void settleActiveAdapter() {
    const WDU_DEVICE_HANDLE now = activeHandle();
    if (now == told) return;
    told = now;
    std::erase_if(listeners, [](const Listener& l) { return !l.context; });
    // A listener may add another one.
    const std::vector<Listener> current = listeners;
    for (const Listener& l : current)
        if (l.context) l.changed();
}

void forgetToldAdapter() {
    told = nullptr;
}

} // namespace adapter
