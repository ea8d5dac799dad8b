#pragma once
// The send loops of an expert mode: one pass over messages in order, each sent,
// checked against the stop rule and followed by its pause; and the continuous
// run that repeats passes until stopped. Pauses go through the delay service
// (an exact wait on the GUI thread in the program, virtual time in tests).

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace expert {

// What a pass needs of its window, asked in this order for each item. The
// three showing hooks are optional: each program shows its progress at its
// own moment.
struct RunSteps {
    // False: the item's message is empty; the pass goes on with the next
    // item without sending or pausing.
    std::function<bool(int item)> present;
    // Shows which item is about to be sent. Sequence runs show skipped items too.
    std::function<void(int item)> announce;
    bool announceSkipped = false;
    // Sends the message and returns its status.
    std::function<uint8_t(int item)> send;
    // The stop rule: false ends the pass at once (no pause).
    std::function<bool(uint8_t status)> goesOn;
    // Milliseconds to wait after the message (0: none); nullopt ends the pass
    // there (the step has told the user why).
    std::function<std::optional<uint32_t>(int item)> pauseMs;
    // Shows that a message was sent, just before its pause (only when it has one).
    std::function<void(int item)> beforePause;
    // Shows an item done: sent and paused, or skipped as empty.
    std::function<void(int item)> finished;
};

struct RunOutcome {
    // The first failure among the messages sent (a status the stop rule let
    // the run go on after), else the last message's; none when nothing was
    // sent. A later success never covers an earlier failure.
    std::optional<uint8_t> status;
    bool completed = false; // neither a status nor a pause stopped the pass
    bool refused = false;   // a pause step ended the pass
};

RunOutcome runPass(std::span<const int> items, const RunSteps& steps);

// Puts what a run ended on in the main window's status bar: its status (its
// first failure, else its last message's), whatever ended it, so that the bar
// never keeps an earlier command's status over this one's. Nothing sent: no
// status at all; but a run refused before anything went out (a box told the
// user why) leaves the bar as it was.
void showOutcome(const RunOutcome& outcome);

// Repeats `pass` while it completes; after each pass the pending events run
// once (a Stop click or the window closing take effect then), and the run goes
// on only while `keepGoing` says so. keepGoing must not rely on the window
// still being there. A run never moves to another adapter: once one other
// than the adapter it started on is the active one, it ends with status 255,
// after the failure's message and status (with an earlier failure of the run,
// that one, which stays its first).
RunOutcome runContinuously(const std::function<RunOutcome()>& pass,
                           const std::function<bool()>& keepGoing);

} // namespace expert
