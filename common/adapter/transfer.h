#pragma once
// One adapter transaction: a frame out, its reply in, on the active adapter.
// A frame that did not go out whole, or a reply that did not bring what a
// success needs, gives the caller's not-sent status, so a failed transfer
// never passes for a good one with stale or half-new data.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace transfer {

struct Result {
    uint8_t status = 0;
    bool sent = false;     // the whole frame went out
    uint32_t received = 0; // reply bytes that arrived
};

// Sends the frame and reads up to reply.size() bytes into reply (byte 0 the
// status). A success must bring at least `needed` bytes (all of them when 0).
// On failure reply[0] holds notSent and the data bytes are left as they were.
Result exchange(std::span<const uint8_t> frame, std::span<uint8_t> reply, uint8_t notSent,
                size_t needed = 0);

// Sends the frame only; true when all of it went out.
bool send(std::span<const uint8_t> frame);
// Reads a reply only, with the rules of exchange (sent is left false).
Result receive(std::span<uint8_t> reply, uint8_t notSent, size_t needed = 0);

// A query of the adapter's own state, whose reply carries data only (no
// status byte): the frame, then the reply, which decides something only when
// the bytes the system takes from it came (answers.h; for a command not
// there, all of reply). reply holds what came then, as far as it holds it;
// else it is left as it was.
struct Answer {
    bool sent = false;     // the whole frame went out
    bool answered = false; // and the reply brought what the system uses
};
Answer query(std::span<const uint8_t> frame, std::span<uint8_t> reply);

// Reads the reply to `command`, whose frame went out, with the rule of query:
// true when it brought what the system uses (an acknowledgement: any byte).
bool receiveAnswer(uint8_t command, std::span<uint8_t> reply);

// The outcome of a command of several transfers: the first status that was
// not a success. A later success never covers an earlier failure, so the
// status a command shows at its end is this one.
class FirstFailure {
  public:
    void add(uint8_t status) {
        if (first_ == 0) first_ = status;
    }
    uint8_t status() const { return first_; }

  private:
    uint8_t first_ = 0;
};

// The command a window runs now, for the transfers it sets off on the way: a
// value a read shows may go back to the chip (Auto Write), and that write is
// a transfer of the read's command, whose failure the command's end shows. A
// window keeps one; its transfers add their status while a command runs.
class Command {
  public:
    // Runs `transfers` as one command and gives its first failure. A command
    // run inside another one counts for that one as well.
    FirstFailure run(const std::function<void()>& transfers);
    // A transfer's status, for the command under way (none: nothing); gives
    // it back.
    uint8_t add(uint8_t status) {
        if (open_) open_->add(status);
        return status;
    }

  private:
    FirstFailure* open_ = nullptr;
};

} // namespace transfer
