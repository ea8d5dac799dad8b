#include "common/adapter/refresh_queue.h"

#include "platform/ui/modal_scope.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <deque>
#include <mutex>

namespace adapter {
namespace {

std::mutex queueMutex;
std::deque<std::function<void()>> queue;
int busyDepth = 0;    // GUI thread only
bool running = false; // GUI thread only

void schedule() {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { runRefreshes(); }, Qt::QueuedConnection);
}

} // namespace

void postRefresh(std::function<void()> step) {
    {
        std::lock_guard lock(queueMutex);
        queue.push_back(std::move(step));
    }
    schedule();
}

void runRefreshes() {
    if (busyDepth > 0 || running) return;
    if (ui::modalDepth() > 0) {
        // Inside a modal's nested loop: try again once the outermost one ends.
        ui::whenModalIdle([] { runRefreshes(); });
        return;
    }
    running = true;
    for (;;) {
        std::function<void()> step;
        {
            std::lock_guard lock(queueMutex);
            if (queue.empty()) break;
            step = std::move(queue.front());
            queue.pop_front();
        }
        step();
    }
    running = false;
}

BusyScope::BusyScope() {
    ++busyDepth;
}

BusyScope::~BusyScope() {
    // Only when something waits: transfers end thousands of times a second.
    if (--busyDepth == 0 && pendingRefreshes() > 0) schedule();
}

bool refreshesHeld() {
    return busyDepth > 0 || running || ui::modalDepth() > 0;
}

int pendingRefreshes() {
    std::lock_guard lock(queueMutex);
    return static_cast<int>(queue.size());
}

} // namespace adapter
