#pragma once
// What a window shows of the adapter's own state (the expert modes' trigger
// line) belongs to the adapter the transfers go to. Once they go to another
// one (another chosen in the adapter menu, another taking over after an
// unplug, the same one replugged, which the kit hands a new handle, or none
// at all) the window must stop showing it. The shared refreshes that follow
// an attach or a detach, and a choice in the adapter menu, settle the active
// adapter and then tell the windows here, once, only when it is another one.

#include <functional>

class QObject;

namespace adapter {

// Runs `changed` on the GUI thread each time the active adapter has become
// another one, for as long as `context` lives.
void whenAdapterChanges(QObject* context, std::function<void()> changed);

// Called where a choice of the active adapter is settled: tells the
// listeners when the active adapter is not the one last told of.
void settleActiveAdapter();

// The link is closed: a link opened afterwards starts with no adapter told of.
void forgetToldAdapter();

} // namespace adapter
