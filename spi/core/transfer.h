#pragma once
// One exchange with the active adapter through the shared transport: a frame
// on the OUT pipe and, only when all of it went out, the reply from the IN
// pipe.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace serevo {

// Sends the frame: the bytes that went out (0 for an empty frame, one
// refused by its builder, which is never sent).
uint32_t send(std::span<const uint8_t> frame);

// True when the whole frame went out.
bool sendWhole(std::span<const uint8_t> frame);

// Sends the frame and reads up to reply.size() bytes into reply: the bytes
// received, or nullopt when the frame did not go out whole (the IN pipe is
// then left unread).
// An engaged result may hold 0: the frame went out and nothing came back.
std::optional<uint32_t> exchange(std::span<const uint8_t> frame, std::span<uint8_t> reply);

// The adapter answers a write with opcode with a short acknowledgement whose
// value means nothing: any byte of it tells that the adapter took the write,
// none that the write is not known to be done. Room for its longest form.
inline constexpr std::size_t kAcknowledgementBytes = 2;
using Acknowledgement = std::array<uint8_t, kAcknowledgementBytes>;

// Reads the acknowledgement of a frame that went out whole: true when it came.
bool readAcknowledgement(Acknowledgement& ack);

// A write and its acknowledgement: true only when the frame went out whole and
// the acknowledgement came back.
bool acknowledged(std::span<const uint8_t> frame, Acknowledgement& ack);

} // namespace serevo
