#include "platform/ui/modal_scope.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <atomic>
#include <deque>
#include <mutex>
#include <utility>

namespace ui {
namespace {

std::atomic<int> depth{0};
std::mutex pendingMutex;
std::deque<std::function<void()>> pending;
bool drainPosted = false; // guarded by pendingMutex

void drain();

// Queued rather than run at once: the code that opened the modal is still on the
// stack and may be in the middle of an adapter transaction.
void postDrain() {
    QCoreApplication* const app = QCoreApplication::instance();
    {
        const std::lock_guard lock(pendingMutex);
        if (drainPosted || pending.empty()) return;
        drainPosted = app != nullptr;
    }
    if (app == nullptr) {
        drain();
        return;
    }
    QMetaObject::invokeMethod(
        app, [] { drain(); }, Qt::QueuedConnection);
}

void drain() {
    {
        const std::lock_guard lock(pendingMutex);
        drainPosted = false;
    }
    // One call at a time: a call may open a modal itself, and then the rest wait
    // for that one to end.
    while (depth.load() == 0) {
        std::function<void()> fn;
        {
            const std::lock_guard lock(pendingMutex);
            if (pending.empty()) return;
            fn = std::move(pending.front());
            pending.pop_front();
        }
        if (fn) fn();
    }
}

} // namespace

ModalScope::ModalScope() {
    ++depth;
}

ModalScope::~ModalScope() {
    if (--depth == 0) postDrain();
}

int modalDepth() {
    return depth.load();
}

void whenModalIdle(std::function<void()> fn) {
    if (!fn) return;
    bool runNow = false;
    {
        const std::lock_guard lock(pendingMutex);
        // Earlier kept calls go first, so the order of the steps holds.
        runNow = depth.load() == 0 && pending.empty();
        if (!runNow) pending.push_back(std::move(fn));
    }
    if (runNow) {
        fn();
        return;
    }
    if (depth.load() == 0) postDrain();
}

int pendingModalIdleCalls() {
    const std::lock_guard lock(pendingMutex);
    return static_cast<int>(pending.size());
}

} // namespace ui
