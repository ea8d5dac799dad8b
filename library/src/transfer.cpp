#include "library/src/transfer.h"

#include "library/src/link.h"

namespace dovrel {

std::optional<uint32_t> transact(std::span<const uint8_t> frame, uint8_t* reply,
                                 uint32_t replyLength) {
    Exchange exchange;
    if (!exchange.send(frame)) return std::nullopt;
    return exchange.receive(reply, replyLength);
}

bool exchange(std::span<const uint8_t> frame, uint8_t* reply, uint32_t replyLength,
              uint32_t needed) {
    const auto received = transact(frame, reply, replyLength);
    return received && *received >= (needed ? needed : replyLength);
}

bool sendOnly(std::span<const uint8_t> frame) {
    Exchange exchange;
    return exchange.send(frame);
}

} // namespace dovrel
