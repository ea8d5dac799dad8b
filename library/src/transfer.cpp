#include "library/src/transfer.h"

#include "library/src/link.h"

namespace dovrel {

std::optional<uint32_t> transact(std::span<const uint8_t> frame, uint8_t* reply,
                                 uint32_t replyLength) {
    Exchange exchange;
    if (!exchange.send(frame)) return std::nullopt;
    return exchange.receive(reply, replyLength);
}

bool sendOnly(std::span<const uint8_t> frame) {
    Exchange exchange;
    return exchange.send(frame);
}

uint8_t firstByteOr255(const std::optional<uint32_t>& received, const uint8_t* reply) {
    return received && *received >= 1 ? reply[0] : 255;
}

} // namespace dovrel
