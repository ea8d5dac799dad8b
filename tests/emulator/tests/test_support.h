#pragma once
// Small helpers for driving the emulated adapter from its USB side.

#include "tests/emulator/adapter.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace emu::test {

using Bytes = std::vector<uint8_t>;

struct Sent {
    uint32_t status = 0;
    uint32_t accepted = 0;
};

struct Received {
    uint32_t status = 0;
    Bytes bytes;
};

// The frame goes out from a buffer of exactly its size, so a read past its end
// shows under AddressSanitizer.
inline Sent send(Adapter& adapter, const Bytes& frame) {
    const std::vector<uint8_t> exact(frame.begin(), frame.end());
    Sent sent;
    sent.status = adapter.bulkOut(adapter.outEndpoint(), exact.data(),
                                  static_cast<uint32_t>(exact.size()), &sent.accepted);
    return sent;
}

inline Received receive(Adapter& adapter, uint32_t length = 70000) {
    Received received;
    received.bytes.resize(length);
    uint32_t delivered = 0;
    received.status =
        adapter.bulkIn(adapter.inEndpoint(), received.bytes.data(), length, &delivered);
    received.bytes.resize(delivered);
    return received;
}

// Sends the frame and reads the reply; none when the adapter has none to give.
inline std::optional<Bytes> transact(Adapter& adapter, const Bytes& frame) {
    send(adapter, frame);
    Received received = receive(adapter);
    if (received.status != DK_OK) return std::nullopt;
    return received.bytes;
}

} // namespace emu::test
