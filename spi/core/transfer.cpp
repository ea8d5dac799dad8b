/*
 * Wraps the USB transport in one-frame exchanges: sendWhole gates every read on the whole frame
 * having gone out, and the acknowledgement helpers read the answer to a write with opcode.
 */
#include "spi/core/transfer.h"

#include "common/adapter/adapter_link.h"
#include "common/adapter/frames.h"
#include "common/adapter/transfer.h"

namespace serevo {

uint32_t send(std::span<const uint8_t> frame) {
    // An empty frame never reaches UsbWrite and counts as nothing sent.
    if (frame.empty()) return 0;
    return UsbWrite(static_cast<int32_t>(frame.size()), frame.data());
}

bool sendWhole(std::span<const uint8_t> frame) {
    return !frame.empty() && send(frame) == frame.size();
}

std::optional<uint32_t> exchange(std::span<const uint8_t> frame, std::span<uint8_t> reply) {
    if (!sendWhole(frame)) return std::nullopt;
    return UsbRead(static_cast<int32_t>(reply.size()), reply.data());
}

bool readAcknowledgement(Acknowledgement& ack) {
    return transfer::receiveAnswer(cmdSPIWriteWithOC, ack);
}

bool acknowledged(std::span<const uint8_t> frame, Acknowledgement& ack) {
    return sendWhole(frame) && readAcknowledgement(ack);
}

} // namespace serevo
