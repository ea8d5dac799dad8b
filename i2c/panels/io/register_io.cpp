#include "i2c/panels/io/register_io.h"

#include "common/adapter/adapter_link.h"
#include "common/adapter/frames.h"

#include <vector>

namespace regio {

Transfer transact(std::span<const uint8_t> frame, std::span<uint8_t> reply, uint8_t notSent,
                  size_t needed) {
    Transfer result;
    if (reply.empty()) return result;
    const auto length = static_cast<uint32_t>(frame.size());
    if (UsbWrite(static_cast<int32_t>(length), frame.data()) != length) {
        reply[0] = notSent;
        result.status = notSent;
        return result;
    }
    result.sent = true;
    // Read into a scratch buffer: a short reply must not leave half new data.
    std::vector<uint8_t> incoming(reply.size(), 0);
    const uint32_t received = UsbRead(static_cast<int32_t>(incoming.size()), incoming.data());
    if (needed == 0 || needed > incoming.size()) needed = incoming.size();
    if (received == 0 || (incoming[0] == 0 && received < needed)) {
        reply[0] = notSent;
        result.status = notSent;
        return result;
    }
    for (size_t i = 0; i < received && i < reply.size(); ++i)
        reply[i] = incoming[i];
    result.status = reply[0];
    return result;
}

std::array<uint8_t, 9> readFrame(uint8_t address, uint8_t reg, uint8_t count) {
    return {0x01,
            cmdI2CWriteRead,
            0x00,
            0x01,
            0x00,
            count,
            frames::writeAddress(address),
            frames::readAddress(address),
            reg};
}

std::array<uint8_t, 7> writeByteFrame(uint8_t address, uint8_t reg, uint8_t value) {
    return frames::i2cWriteByte(address, reg, value);
}

std::array<uint8_t, 8> writeWordFrame(uint8_t address, uint8_t reg, uint8_t value0,
                                      uint8_t value1) {
    return {0x01, cmdI2CWrite, 0x00, 0x03, frames::writeAddress(address), reg, value0, value1};
}

} // namespace regio
