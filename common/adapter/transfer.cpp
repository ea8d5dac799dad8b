/*
 * Wraps one USB write and one USB read into adapter transactions. exchange sends with send and
 * reads with receive, which copies a reply in only when its status byte stands by statusStands.
 * query and receiveAnswer do the same for replies without a status byte, using the answers rules.
 * Command::run gathers the statuses of transfers made while it runs into a FirstFailure.
 */
#include "common/adapter/transfer.h"

#include "common/adapter/adapter_link.h"
#include "common/adapter/answers.h"
#include "common/adapter/status_reply.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace transfer {

bool send(std::span<const uint8_t> frame) {
    const auto length = static_cast<uint32_t>(frame.size());
    // A write that returns fewer bytes than the frame holds counts as not sent.
    return UsbWrite(static_cast<int32_t>(length), frame.data()) == length;
}

Result receive(std::span<uint8_t> reply, uint8_t notSent, size_t needed) {
    Result result;
    if (reply.empty()) return result;
    // Read into a scratch buffer: a short reply must not leave half new data.
    std::vector<uint8_t> incoming(reply.size(), 0);
    result.received = UsbRead(static_cast<int32_t>(incoming.size()), incoming.data());
    // A needed of 0, or one beyond the buffer, means the whole reply. With a 9-byte reply and
    // needed 0, a success needs all 9 bytes, while failure status 1 stands on 1 byte.
    if (needed == 0 || needed > incoming.size()) needed = incoming.size();
    if (!statusStands(incoming[0], result.received, needed)) {
        reply[0] = notSent;
        result.status = notSent;
        return result;
    }
    // Only the bytes that came are copied, so the trailing reply bytes keep their old values.
    std::copy_n(incoming.begin(), std::min<size_t>(result.received, reply.size()), reply.begin());
    result.status = reply[0];
    return result;
}

Result exchange(std::span<const uint8_t> frame, std::span<uint8_t> reply, uint8_t notSent,
                size_t needed) {
    if (reply.empty()) return {};
    if (!send(frame)) {
        reply[0] = notSent;
        return Result{notSent, false, 0};
    }
    Result result = receive(reply, notSent, needed);
    result.sent = true;
    return result;
}

bool receiveAnswer(uint8_t command, std::span<uint8_t> reply) {
    if (reply.empty()) return false;
    // Read into a scratch buffer with room for the longest answer: a cut
    // reply must not leave half new data, a longer one must not overflow.
    std::vector<uint8_t> incoming(answers::roomOf(command, reply.size()), 0);
    const uint32_t received = UsbRead(static_cast<int32_t>(incoming.size()), incoming.data());
    return answers::take(command, incoming, received, reply);
}

Answer query(std::span<const uint8_t> frame, std::span<uint8_t> reply) {
    Answer answer;
    answer.sent = send(frame);
    // A frame under two bytes has no command byte to choose the answer rule, so nothing is read.
    if (!answer.sent || frame.size() < 2) return answer;
    answer.answered = receiveAnswer(frame[1], reply);
    return answer;
}

FirstFailure Command::run(const std::function<void()>& transfers) {
    FirstFailure outcome;
    struct Reopen {
        FirstFailure*& open;
        FirstFailure* outer;
        ~Reopen() { open = outer; }
    } reopen{open_, std::exchange(open_, &outcome)};
    transfers();
    // Inner statuses 0, 2, 1 give outcome 2, which the outer command then adds as a single status.
    if (reopen.outer) reopen.outer->add(outcome.status());
    return outcome;
}

} // namespace transfer
