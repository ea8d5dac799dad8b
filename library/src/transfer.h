#pragma once
// The shape every export shares: one frame out and, when all of it went out,
// one reply in, both under the link's lock.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace dovrel {

// The number of reply bytes received (at most replyLength); none when the
// frame did not go out whole (the reply is then not read).
std::optional<uint32_t> transact(std::span<const uint8_t> frame, uint8_t* reply,
                                 uint32_t replyLength);
// Sends the frame and reads up to replyLength bytes: true only when the whole
// frame went out and at least `needed` reply bytes (all replyLength of them
// when 0) came back. Anything less is the export's failure, so a cut reply's
// first byte or an old buffer content is never taken for a result.
bool exchange(std::span<const uint8_t> frame, uint8_t* reply, uint32_t replyLength,
              uint32_t needed = 0);
// A frame whose reply length the adapter chooses (a query of its state, an
// acknowledgement; common/adapter/answers.h): true when the whole frame went
// out and the reply brought the bytes the library takes from it, read with
// room for the longest answer. reply then holds what came, as far as it
// holds it; else it is left as it was.
bool query(std::span<const uint8_t> frame, std::span<uint8_t> reply);
// A frame whose reply begins with the adapter's status byte, then `count`
// data bytes (none for a write); up to readLength bytes are read, at least
// count + 1. A failure status is returned as it came, whether its data
// followed or not (an adapter may answer a refusal with its status byte
// alone); a status 0 needs the whole reply; anything else (the frame not out
// whole, nothing back, a success cut short) is 255. The data reach `data`
// only on a whole success.
uint8_t statusExchange(std::span<const uint8_t> frame, uint32_t count, uint8_t* data,
                       uint32_t readLength = 0);
// A frame that has no reply: true when it all went out.
bool sendOnly(std::span<const uint8_t> frame);

// Appends a 16-bit count high byte first.
inline void putCount(std::vector<uint8_t>& frame, uint32_t count) {
    frame.push_back(static_cast<uint8_t>(count >> 8));
    frame.push_back(static_cast<uint8_t>(count));
}

} // namespace dovrel
