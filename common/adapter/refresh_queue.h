#pragma once
// Brings the kit thread's window refreshes onto the GUI thread, in the order
// they were posted, and holds them back while an adapter transaction or a
// modal message is in progress (a modal runs a nested event loop, and a
// refresh there would switch adapters in the middle of a transfer).

#include <functional>

namespace adapter {

// Queues a step for the GUI thread; callable from any thread.
void postRefresh(std::function<void()> step);

// Runs the queued steps now when nothing holds them back (GUI thread only).
void runRefreshes();

// Holds refreshes back while it lives (GUI thread only).
class BusyScope {
  public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

bool refreshesHeld();
// Steps queued and not run yet.
int pendingRefreshes();

} // namespace adapter
