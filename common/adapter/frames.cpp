/*
 * Builds the adapter's I2C and setup frames as byte arrays: byte 0 the packet count, byte 1 the
 * command, then the fields. The fixed frames are at most 9 bytes and fit one 64-byte packet, so
 * their count is always 1. Only the write-array frame, whose length varies, works its count out.
 */
#include "common/adapter/frames.h"

#include <algorithm>

namespace frames {

std::array<uint8_t, 2> simple(TAdapterCommand command) {
    return {1, command};
}

std::array<uint8_t, 7> i2cWriteByte(uint8_t address, uint8_t subaddress, uint8_t data) {
    // The 16-bit count 0x0002 covers the subaddress and the one data byte, and the address goes
    // out with its read bit cleared.
    return {1, cmdI2CWrite, 0x00, 0x02, writeAddress(address), subaddress, data};
}

std::array<uint8_t, 9> i2cReadByte(uint8_t address, uint8_t subaddress) {
    return i2cReadArray(address, subaddress, 1);
}

// The write count is 1 (the subaddress), then comes the 16-bit read count: a count of 300 gives
// 0x01, 0x2C.
std::array<uint8_t, 9> i2cReadArray(uint8_t address, uint8_t subaddress, uint16_t count) {
    return {1,
            cmdI2CWriteRead,
            0x00,
            0x01,
            static_cast<uint8_t>(count >> 8),
            static_cast<uint8_t>(count & 0xFF),
            writeAddress(address),
            readAddress(address),
            subaddress};
}

std::vector<uint8_t> i2cWriteArray(uint8_t address, uint8_t subaddress, uint16_t numBytes,
                                   std::span<const uint8_t> data) {
    if (numBytes > kMaxWriteArrayBytes || data.size() < numBytes) return {};
    std::vector<uint8_t> frame;
    frame.reserve(numBytes + 6u);
    // This is the ceiling of (numBytes + 6) / 64: 58 data bytes make a 64-byte frame and one
    // packet, while 59 make 65 bytes and two.
    frame.push_back(static_cast<uint8_t>((numBytes + 69) / 64));
    frame.push_back(cmdI2CWrite);
    frame.push_back(static_cast<uint8_t>(numBytes >> 8));
    frame.push_back(static_cast<uint8_t>(numBytes & 0xFF));
    frame.push_back(address);
    frame.push_back(subaddress);
    frame.insert(frame.end(), data.begin(), data.begin() + numBytes);
    return frame;
}

std::array<uint8_t, 4> setI2CFrequency(uint8_t sclh, uint8_t scll) {
    return {1, cmdSetI2CFrequency, sclh, scll};
}

std::array<uint8_t, 3> ignoreAck(bool on) {
    return {1, cmdI2CIgnoreAck, static_cast<uint8_t>(on ? 1 : 0)};
}

} // namespace frames
