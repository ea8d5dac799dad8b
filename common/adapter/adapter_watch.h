#pragma once
// The adapter a repeated operation started on. A continuous run or a cyclic
// read lets events run between its rounds; unplugging its adapter there lets
// the list refresh make another plugged adapter the active one (choosing
// another one in the adapter menu does too), and the next round would send
// the user's frames to a bus the user never chose. Such an operation keeps a
// watch and ends, as when its adapter fails, once the watch is replaced.

#include "platform/driverkit/driverkit.h"

#include <functional>
#include <optional>
#include <utility>

namespace adapter {

// The active adapter's handle (the kit never hands one out twice, so a
// replugged adapter has a new one), or null while the list has no active
// entry or the transfers do not go to it (a detach whose refresh has not run
// yet).
WDU_DEVICE_HANDLE activeHandle();

class AdapterWatch {
  public:
    AdapterWatch() : started_(activeHandle()) {}
    // Watches the adapter active now.
    void restart() { started_ = activeHandle(); }
    // True while another adapter than the watched one is the active one.
    // With none active it is false: the next transfer fails by itself then,
    // with the transport's own message.
    bool replaced() const;

  private:
    WDU_DEVICE_HANDLE started_;
};

// The adapter list's rebuild makes each adapter the active one in turn, to
// read its serial number, before it settles on the chosen one: while this
// lives, a choice only passes. GUI thread only.
class PassingChoices {
  public:
    PassingChoices();
    ~PassingChoices();
    PassingChoices(const PassingChoices&) = delete;
    PassingChoices& operator=(const PassingChoices&) = delete;
};
bool choicesPassing();

// Which adapter the state a main window shows (supplies, bus rate, options)
// was read from. Another one, or none, starts from unknown, so that nothing
// of a gone adapter stays on show; the same adapter asked again keeps what it
// showed where a query of it goes unanswered, also when the passing choices
// of a rebuild went to other adapters in between.
class ShownHandle {
  public:
    enum class Start {
        Kept,    // what is on show was read from the adapter now active
        Unknown, // another adapter, or none: shown as not known
        Leaving, // a passing choice leaves the adapter shown: its view is kept
        Back,    // the adapter a passing choice left: its kept view again
    };
    // Takes the adapter now active (null: none): what the window shows
    // before it asks that adapter.
    Start take(WDU_DEVICE_HANDLE active);
    void forget() { shown_ = left_ = nullptr; }
    // A view is kept for the adapter the passing choices left.
    bool keeping() const { return left_ != nullptr; }

  private:
    WDU_DEVICE_HANDLE shown_ = nullptr;
    WDU_DEVICE_HANDLE left_ = nullptr;
};

// The same with what the window shows of an adapter, a View it reads from
// its controls and puts back.
template <typename View> class ShownAdapter {
  public:
    ShownAdapter(std::function<View()> read, std::function<void()> showUnknown,
                 std::function<void(const View&)> show)
        : read_(std::move(read)), showUnknown_(std::move(showUnknown)), show_(std::move(show)) {}

    // Before the queries of the adapter now active (null: none).
    void take(WDU_DEVICE_HANDLE active) {
        switch (handle_.take(active)) {
        case ShownHandle::Start::Kept:
            break;
        case ShownHandle::Start::Leaving:
            kept_ = read_();
            showUnknown_();
            break;
        case ShownHandle::Start::Unknown:
            showUnknown_();
            break;
        case ShownHandle::Start::Back:
            if (kept_)
                show_(*kept_);
            else
                showUnknown_();
            break;
        }
        if (!handle_.keeping()) kept_.reset();
    }
    void forget() {
        handle_.forget();
        kept_.reset();
    }

  private:
    std::function<View()> read_;
    std::function<void()> showUnknown_;
    std::function<void(const View&)> show_;
    ShownHandle handle_;
    std::optional<View> kept_;
};

// What an operation whose adapter was replaced tells, as a failed transfer
// does: one message, and the failure status (255) in the main window.
void tellAdapterReplaced();
inline constexpr const char* kAdapterReplaced = "The adapter in use has changed";

} // namespace adapter
