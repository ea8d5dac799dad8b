#include "library/src/session.h"

#include "library/src/link.h"
#include "library/src/messages.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace dovrel {
namespace {

enum class Phase { Unloaded, Loaded, Running, ShutDown };

struct Session {
    std::mutex mutex; // never held while the loader waits on a kit thread
    std::atomic<Phase> phase{Phase::Unloaded};
    std::chrono::steady_clock::time_point deadline;
    bool kitLeftOpen = false; // unloaded while running; closed by closer or later
    std::thread closer;
};

// Never destroyed: the close at process exit runs after static destructors.
Session& session = *new Session;

// The calls in flight, and whether a shutdown waits for them or runs.
struct Calls {
    std::mutex mutex;
    std::condition_variable changed;
    int inFlight = 0;
    bool closing = false;
};

Calls& calls = *new Calls;

// The kit an unload left open is closed before anything opens another.
void finishClosing() {
    if (session.closer.joinable()) {
        session.closer.join();
        session.kitLeftOpen = false;
    }
    if (session.kitLeftOpen) closeKit(); // no closer could be started
    session.kitLeftOpen = false;
}

// At process exit, whatever the unload notification handed on is finished.
// Objects marked to stay loaded are finalised only at exit, where the loader
// does not hold its lock around the notifications.
__attribute__((destructor)) void closeAtExit() {
    const std::lock_guard lock(session.mutex);
    try {
        finishClosing();
    } catch (...) {
    }
}

} // namespace

void loaded() noexcept {
    setMessageSwitch(1);
    const std::lock_guard lock(session.mutex);
    session.deadline = std::chrono::steady_clock::now() + kFirstAdapterWait;
    session.phase = Phase::Loaded;
}

void unloaded() noexcept {
    setMessageSwitch(1);
    const std::lock_guard lock(session.mutex);
    if (session.phase == Phase::Running) {
        session.kitLeftOpen = true;
        // Without a thread the kit stays open, in code that stays loaded,
        // until the next start-up or the process's exit closes it.
        try {
            session.closer = std::thread([] { closeKit(); });
        } catch (...) {
        }
    }
    session.phase = Phase::Unloaded;
}

void startUp() noexcept {
    if (session.phase.load() != Phase::Loaded) return;
    const std::lock_guard lock(session.mutex);
    if (session.phase != Phase::Loaded) return;
    try {
        finishClosing();
    } catch (...) {
    }
    openKit(session.deadline);
    session.phase = Phase::Running;
}

void shutDown() noexcept {
    try {
        std::unique_lock lock(calls.mutex);
        calls.changed.wait(lock, [] { return !calls.closing; });
        calls.closing = true;
        calls.changed.wait(lock, [] { return calls.inFlight == 0; });
    } catch (...) {
    }
    {
        const std::lock_guard lock(session.mutex);
        try {
            finishClosing();
        } catch (...) {
        }
        closeKit();
        session.phase = Phase::ShutDown;
    }
    try {
        const std::lock_guard lock(calls.mutex);
        calls.closing = false;
    } catch (...) {
    }
    calls.changed.notify_all();
}

Call::Call() {
    {
        std::unique_lock lock(calls.mutex);
        calls.changed.wait(lock, [] { return !calls.closing; });
        ++calls.inFlight;
    }
    startUp();
}

Call::~Call() {
    {
        const std::lock_guard lock(calls.mutex);
        --calls.inFlight;
    }
    calls.changed.notify_all();
}

} // namespace dovrel
