/*
 * Builds the byte frames the adapter exchanges to read and write registers of I2C slaves.
 * Fixed-size frames are returned as arrays, and block writes, whose length follows the data, as
 * vectors. Each frame holds a first byte (1 in the fixed frames, a packet count in the block
 * writes), the command, a 16-bit length sent high byte first, the slave address in its write
 * and/or read form, then the register or pointer bytes and any data. Sending a frame and reading
 * its reply are left to the caller.
 */
#include "i2c/panels/io/register_io.h"

#include "common/adapter/frames.h"

namespace regio {

namespace {

// Bits 8 to 15 of v. For 0x0123, high gives 0x01 and low gives 0x23.
uint8_t high(uint32_t v) {
    return static_cast<uint8_t>(v >> 8);
}
uint8_t low(uint32_t v) {
    return static_cast<uint8_t>(v);
}

// The write frame's header for a body of n bytes after the address.
std::vector<uint8_t> writeHeader(uint8_t address, uint32_t body) {
    // Length counts the five header bytes plus the body. With a register byte and three values,
    // body is 4 and length is 9, which is the size of the whole frame.
    const uint32_t length = 5 + body;
    return {frames::packetCount(length), cmdI2CWrite, high(body), low(body),
            frames::writeAddress(address)};
}

} // namespace

std::array<uint8_t, 9> readFrame(uint8_t address, uint8_t reg, uint8_t count) {
    // The count is widened to 16 bits, so its high byte is always 0, and no auto-increment flag is
    // set.
    return readBlockFrame(address, reg, count);
}

std::array<uint8_t, 7> writeByteFrame(uint8_t address, uint8_t reg, uint8_t value) {
    return frames::i2cWriteByte(address, reg, value);
}

std::array<uint8_t, 8> writeWordFrame(uint8_t address, uint8_t reg, uint8_t value0,
                                      uint8_t value1) {
    // The length is 3: the register byte and two values.
    return {0x01, cmdI2CWrite, 0x00, 0x03, frames::writeAddress(address), reg, value0, value1};
}

std::array<uint8_t, 6> writeOnlyFrame(uint8_t address, uint8_t value) {
    return {0x01, cmdI2CWrite, 0x00, 0x01, frames::writeAddress(address), value};
}

std::array<uint8_t, 7> writeOnlyFrame(uint8_t address, uint8_t value0, uint8_t value1) {
    return {0x01, cmdI2CWrite, 0x00, 0x02, frames::writeAddress(address), value0, value1};
}

std::array<uint8_t, 5> readOnlyFrame(uint8_t address, uint8_t count) {
    return {0x01, cmdI2CRead, 0x00, count, frames::readAddress(address)};
}

std::array<uint8_t, 9> readBlockFrame(uint8_t address, uint8_t reg, uint16_t count, uint8_t flag) {
    // A write-read frame. One byte goes out (reg with the flag ORed in, so register 0x02 with
    // kAutoIncrement7 gives 0x82), then count bytes are read. Both address forms are present, one
    // for each phase.
    return {0x01,
            cmdI2CWriteRead,
            0x00,
            0x01,
            high(count),
            low(count),
            frames::writeAddress(address),
            frames::readAddress(address),
            static_cast<uint8_t>(reg | flag)};
}

std::vector<uint8_t> writeBlockFrame(uint8_t address, uint8_t reg, std::span<const uint8_t> values,
                                     uint8_t flag) {
    // The body is the values plus one register byte. Four values give a body of 5 and a length of
    // 10.
    std::vector<uint8_t> frame = writeHeader(address, static_cast<uint32_t>(values.size()) + 1);
    frame.push_back(static_cast<uint8_t>(reg | flag));
    frame.insert(frame.end(), values.begin(), values.end());
    return frame;
}

std::array<uint8_t, 10> readFrame16(uint8_t address, uint16_t pointer, uint16_t count) {
    // Here the written part is two bytes, the pointer high byte first, so pointer 0x1234 goes out
    // as 0x12, 0x34.
    return {0x01,
            cmdI2CWriteRead,
            0x00,
            0x02,
            high(count),
            low(count),
            frames::writeAddress(address),
            frames::readAddress(address),
            high(pointer),
            low(pointer)};
}

std::vector<uint8_t> writeFrame16(uint8_t address, uint16_t pointer,
                                  std::span<const uint8_t> values) {
    // The body is the values plus the two pointer bytes.
    std::vector<uint8_t> frame = writeHeader(address, static_cast<uint32_t>(values.size()) + 2);
    frame.push_back(high(pointer));
    frame.push_back(low(pointer));
    frame.insert(frame.end(), values.begin(), values.end());
    return frame;
}

} // namespace regio
