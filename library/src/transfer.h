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
// A frame that has no reply: true when it all went out.
bool sendOnly(std::span<const uint8_t> frame);

// Appends a 16-bit count high byte first.
inline void putCount(std::vector<uint8_t>& frame, uint32_t count) {
    frame.push_back(static_cast<uint8_t>(count >> 8));
    frame.push_back(static_cast<uint8_t>(count));
}

} // namespace dovrel
