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
// A frame that has no reply: true when it all went out.
bool sendOnly(std::span<const uint8_t> frame);

// Byte 0 of a reply as the result: 255 when the frame did not go out or no
// byte came back, so an old buffer content is never taken for a status.
uint8_t firstByteOr255(const std::optional<uint32_t>& received, const uint8_t* reply);

// Appends a 16-bit count high byte first.
inline void putCount(std::vector<uint8_t>& frame, uint32_t count) {
    frame.push_back(static_cast<uint8_t>(count >> 8));
    frame.push_back(static_cast<uint8_t>(count));
}

} // namespace dovrel
