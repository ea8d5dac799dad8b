/*
 * Carries out the frame-and-reply patterns of transfer.h on top of transact, where one Exchange
 * holds the link's lock across the send and the receive. exchange measures what came against a
 * required length, query sizes and unpacks replies through answers.h, statusExchange checks the
 * adapter's status byte with statusStands, and sendOnly never reads.
 */
#include "library/src/transfer.h"

#include "common/adapter/answers.h"
#include "common/adapter/status_reply.h"
#include "library/src/link.h"
#include "library/src/messages.h"

#include <algorithm>
#include <cstring>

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
    // For replyLength 4, needed 0 demands 4 bytes while needed 1 accepts a single byte.
    return received && *received >= (needed ? needed : replyLength);
}

bool query(std::span<const uint8_t> frame, std::span<uint8_t> reply) {
    if (frame.size() < 2 || reply.empty()) return false;
    const uint8_t command = frame[1];
    std::vector<uint8_t> incoming(answers::roomOf(command, reply.size()));
    const auto received = transact(frame, incoming.data(), static_cast<uint32_t>(incoming.size()));
    return received && answers::take(command, incoming, *received, reply);
}

uint8_t statusExchange(std::span<const uint8_t> frame, uint32_t count, uint8_t* data,
                       uint32_t readLength) {
    const uint32_t needed = count + 1;
    // For count 3 and readLength 2, the buffer still takes 4 bytes: the status byte plus the data.
    std::vector<uint8_t> reply(std::max(readLength, needed));
    const auto received = transact(frame, reply.data(), static_cast<uint32_t>(reply.size()));
    if (!received || !statusStands(reply[0], *received, needed)) return kNotSent;
    if (reply[0] == stTransmissionSuccessful && data && count)
        std::memcpy(data, reply.data() + 1, count);
    return reply[0];
}

bool sendOnly(std::span<const uint8_t> frame) {
    Exchange exchange;
    return exchange.send(frame);
}

} // namespace dovrel
