// The I2C exports: one frame each, the adapter's status as the result.

#include "common/adapter/frames.h"
#include "library/include/dovrel.h"
#include "library/src/guard.h"
#include "library/src/messages.h"
#include "library/src/transfer.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using dovrel::guarded;
using dovrel::kNotSent;
using dovrel::putCount;

// The command byte of the two-segment write that I2CWriteRepWrite sends, one address and data run
// after the other.
constexpr uint8_t kCmdI2CWriteRepWrite = 0x30;
// kMaxArray caps the array reads and writes, the 10-bit transfers and both counts of
// I2CWriteRepRead. kMaxBlock caps I2CRead, I2CWrite, I2CWriteArray and the combined total of
// I2CWriteRepWrite.
constexpr uint32_t kMaxArray = 256;
constexpr uint32_t kMaxBlock = 500;

uint8_t W(uint8_t address) {
    return frames::writeAddress(address);
}
uint8_t R(uint8_t address) {
    return frames::readAddress(address);
}

// First byte of a 10-bit address, write form.
uint8_t tenBitHigh(uint16_t address10) {
    // The 10-bit prefix byte 11110xx0 carries address bits 9 and 8 in bits 2 and 1. For example,
    // 0x2A5 gives (0x2A5 >> 8) & 3 = 2, shifted to 4, so the result is 0xF4. The read form is this
    // byte with bit 0 set.
    return static_cast<uint8_t>(0xF0 | ((address10 >> 8) & 3) << 1);
}

// Reads the frame's whole length, so it must run after the last byte is appended. The variable
// frames reserve a 0 in slot 0 for it.
void setPacketCount(std::vector<uint8_t>& frame) {
    frame[0] = frames::packetCount(static_cast<uint32_t>(frame.size()));
}

void append(std::vector<uint8_t>& frame, const uint8_t* data, uint32_t count) {
    // Skipped for a zero count, so a null pointer with count 0 is never used in pointer arithmetic
    // or insert.
    if (count) frame.insert(frame.end(), data, data + count);
}

// A read: a status byte in front of count data bytes, which reach the caller
// only on a whole success (see statusExchange). With no buffer for them
// nothing is sent: the bytes would be lost and the status taken for them.
uint8_t readWithStatus(const std::vector<uint8_t>& frame, uint32_t count, uint8_t* buffer) {
    if (count && !buffer) return kNotSent;
    return dovrel::statusExchange(frame, count, buffer);
}

// A write: the status byte of a reply of up to replyLength bytes.
uint8_t writeWithStatus(const std::vector<uint8_t>& frame, uint32_t replyLength) {
    return dovrel::statusExchange(frame, 0, nullptr, replyLength);
}

// Returns 1 when the frame went out and 0 otherwise. No reply is read.
uint32_t frequencyFrame(uint8_t sclHigh, uint8_t sclLow) {
    const auto frame = frames::setI2CFrequency(sclHigh, sclLow);
    return dovrel::sendOnly(frame) ? 1 : 0;
}

} // namespace

extern "C" {

// The fixed frames write 1 directly into the packet-count slot instead of calling setPacketCount.
// Any failure inside the lambda, thrown or returned, reaches the caller as kNotSent.
uint8_t I2CWriteByte(uint8_t address, uint8_t subaddress, uint8_t value) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        return writeWithStatus({1, cmdI2CWrite, 0x00, 0x02, W(address), subaddress, value}, 1);
    });
}

uint8_t I2CSendByte(uint8_t address, uint8_t value) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        return writeWithStatus({1, cmdI2CWrite, 0x00, 0x01, W(address), value}, 2);
    });
}

// A null value pointer with count 1 returns kNotSent without sending, through readWithStatus.
uint8_t I2CReceiveByte(uint8_t address, uint8_t* value) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        return readWithStatus({1, cmdI2CRead, 0x00, 0x01, R(address)}, 1, value);
    });
}

// Writes the subaddress to the write-form address, then reads one byte back from the read form.
uint8_t I2CReadByte(uint8_t address, uint8_t subaddress, uint8_t* value) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        return readWithStatus(
            {1, cmdI2CWriteRead, 0x00, 0x01, 0x00, 0x01, W(address), R(address), subaddress}, 1,
            value);
    });
}

uint8_t I2CReadArray(uint8_t address, uint8_t subaddress, uint16_t count, uint8_t* buffer) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        // Anything above the limit is refused before a frame is built. The result is whatever
        // countLimit returns.
        if (count > kMaxArray) return dovrel::countLimit(kMaxArray, "I2CReadArray");
        std::vector<uint8_t> frame{1, cmdI2CWriteRead, 0x00, 0x01};
        putCount(frame, count);
        frame.insert(frame.end(), {W(address), R(address), subaddress});
        return readWithStatus(frame, count, buffer);
    });
}

// Like I2CReadArray, but with two subaddress bytes, high first.
uint8_t I2CReadArrayDB(uint8_t address, uint8_t subaddressHigh, uint8_t subaddressLow,
                       uint16_t count, uint8_t* buffer) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        if (count > kMaxArray) return dovrel::countLimit(kMaxArray, "I2CReadArrayDB");
        std::vector<uint8_t> frame{1, cmdI2CWriteRead, 0x00, 0x02};
        putCount(frame, count);
        frame.insert(frame.end(), {W(address), R(address), subaddressHigh, subaddressLow});
        return readWithStatus(frame, count, buffer);
    });
}

uint8_t I2CWriteRepRead(uint8_t address, uint16_t writeCount, const uint8_t* writeData,
                        uint16_t readCount, uint8_t* readBuffer) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        if (writeCount > kMaxArray) return dovrel::countLimit(kMaxArray, "I2CWriteRepRead");
        // The reply buffer holds a status and 256 bytes.
        if (readCount > kMaxArray) return dovrel::countLimit(kMaxArray, "I2CWriteRepRead");
        // A zero writeCount lets writeData be null. A zero readCount with a null readBuffer passes
        // readWithStatus as well.
        if (writeCount && !writeData) return kNotSent;
        // The 0 placeholder in slot 0 is filled by setPacketCount once the write data is appended.
        std::vector<uint8_t> frame{0, cmdI2CWriteRead};
        putCount(frame, writeCount);
        putCount(frame, readCount);
        frame.insert(frame.end(), {W(address), R(address)});
        append(frame, writeData, writeCount);
        setPacketCount(frame);
        return readWithStatus(frame, readCount, readBuffer);
    });
}

// A zero count returns 0 without touching the bus. A nonzero stop picks the command that ends with
// a stop, and zero picks the one that leaves the bus held.
uint8_t I2CRead(uint8_t address, uint16_t count, uint8_t* buffer, int32_t stop) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        if (count > kMaxBlock) return dovrel::countLimit(kMaxBlock, "I2CRead");
        if (count == 0) return 0;
        // With the limit every count fits one chunk, the caller's stop choice.
        std::vector<uint8_t> frame{1, stop != 0 ? cmdI2CRead : cmdI2CReadNoStop};
        putCount(frame, count);
        frame.push_back(R(address));
        return readWithStatus(frame, count, buffer);
    });
}

// The count is signed here, so negative values are refused along with those above the limit.
uint8_t I2C10ReadArray(uint16_t address10, uint8_t subaddress, int32_t count, uint8_t* buffer) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        if (count < 0 || count > static_cast<int32_t>(kMaxArray))
            return dovrel::countLimit(kMaxArray, "I2C10ReadArray");
        const uint8_t high = tenBitHigh(address10);
        std::vector<uint8_t> frame{1, cmdI2CWriteRead, 0x00, 0x02};
        putCount(frame, static_cast<uint32_t>(count));
        // The write form of the prefix, then the read form (prefix | 1), then the address's low
        // byte and the subaddress.
        frame.insert(frame.end(), {high, static_cast<uint8_t>(high | 1),
                                   static_cast<uint8_t>(address10 & 0xFF), subaddress});
        return readWithStatus(frame, static_cast<uint32_t>(count), buffer);
    });
}

// The count is checked for zero before data, so a zero-length write with null data returns 0 and
// sends nothing.
uint8_t I2CWrite(uint8_t address, uint16_t count, const uint8_t* data, int32_t stop) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        if (count > kMaxBlock) return dovrel::countLimit(kMaxBlock, "I2CWrite");
        if (count == 0) return 0;
        if (!data) return kNotSent;
        std::vector<uint8_t> frame{0, stop != 0 ? cmdI2CWrite : cmdI2CWriteNoStop};
        putCount(frame, count);
        frame.push_back(W(address));
        append(frame, data, count);
        setPacketCount(frame);
        return writeWithStatus(frame, 1);
    });
}

uint8_t I2CWriteArray(uint8_t address, uint8_t subaddress, uint16_t count, const uint8_t* data) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        if (count > kMaxBlock) return dovrel::countLimit(kMaxBlock, "I2CWriteArray");
        if (count && !data) return kNotSent;
        std::vector<uint8_t> frame{0, cmdI2CWrite};
        // The count includes the subaddress byte sent ahead of the data. For example, 10 data
        // bytes are counted as 11.
        putCount(frame, count + 1u);
        frame.insert(frame.end(), {W(address), subaddress});
        append(frame, data, count);
        setPacketCount(frame);
        return writeWithStatus(frame, 2);
    });
}

uint8_t I2CWriteArrayDB(uint8_t address, uint8_t subaddressHigh, uint8_t subaddressLow,
                        uint16_t count, const uint8_t* data) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        // Limited to kMaxArray, not the kMaxBlock that I2CWriteArray allows. The count sent adds 2
        // for the two subaddress bytes.
        if (count > kMaxArray) return dovrel::countLimit(kMaxArray, "I2CWriteArrayDB");
        if (count && !data) return kNotSent;
        std::vector<uint8_t> frame{0, cmdI2CWrite};
        putCount(frame, count + 2u);
        frame.insert(frame.end(), {W(address), subaddressHigh, subaddressLow});
        append(frame, data, count);
        setPacketCount(frame);
        return writeWithStatus(frame, 2);
    });
}

uint8_t I2CWriteRepWrite(uint8_t address1, uint16_t count1, const uint8_t* data1, uint8_t address2,
                         uint16_t count2, const uint8_t* data2) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        // The limit applies to the sum. For example, 300 + 250 = 550 is refused even though each
        // count alone fits.
        if (uint32_t{count1} + uint32_t{count2} > kMaxBlock)
            return dovrel::countLimit(kMaxBlock, "I2CWriteRepWrite");
        if ((count1 && !data1) || (count2 && !data2)) return kNotSent;
        // Each segment is a count, the write-form address and its data, one after the other, with
        // the packet count set over both.
        std::vector<uint8_t> frame{0, kCmdI2CWriteRepWrite};
        putCount(frame, count1);
        frame.push_back(W(address1));
        append(frame, data1, count1);
        putCount(frame, count2);
        frame.push_back(W(address2));
        append(frame, data2, count2);
        setPacketCount(frame);
        return writeWithStatus(frame, 1);
    });
}

uint8_t I2C10WriteArray(uint16_t address10, uint8_t subaddress, int32_t count,
                        const uint8_t* data) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        if (count < 0 || count > static_cast<int32_t>(kMaxArray))
            return dovrel::countLimit(kMaxArray, "I2C10WriteArray");
        if (count && !data) return kNotSent;
        std::vector<uint8_t> frame{0, cmdI2CWrite};
        // Adds 2 for the address's low byte and the subaddress that precede the data.
        putCount(frame, static_cast<uint32_t>(count) + 2);
        frame.insert(frame.end(),
                     {tenBitHigh(address10), static_cast<uint8_t>(address10 & 0xFF), subaddress});
        append(frame, data, static_cast<uint32_t>(count));
        setPacketCount(frame);
        return writeWithStatus(frame, 2);
    });
}

// Divides 8000 by the rate to get clock ticks, split evenly between high and low. For example, 100
// gives 80 ticks, so 40 and 40, and returns 8000000 / 80 = 100000. Anything below 16, including
// negatives, uses 255 and 255, giving 15686. Anything above 1000 is forced to 4 and 4, giving
// 1000000.
uint32_t SetI2CFrequency(int32_t kHz) {
    return guarded(__func__, 0, [&]() -> uint32_t {
        uint32_t sclHigh = 255;
        uint32_t sclLow = 255;
        if (kHz >= 16) {
            const uint32_t ticks = 8000u / static_cast<uint32_t>(kHz);
            sclHigh = ticks / 2;
            sclLow = ticks - sclHigh;
        }
        if (kHz > 1000) sclHigh = sclLow = 4;
        // Returns 0 if the frame could not be sent. Otherwise it reports the rate computed from
        // the values actually sent.
        if (!frequencyFrame(static_cast<uint8_t>(sclHigh), static_cast<uint8_t>(sclLow))) return 0;
        return 8000000u / (sclHigh + sclLow);
    });
}

// For example, (10, 300) is clamped to 10 and 255 and returns 8000000 / 265 = 30188.
int32_t SetI2CFrequency_DC(int32_t sclHigh, int32_t sclLow) {
    return guarded(__func__, 0, [&]() -> int32_t {
        // Limited to what a frame byte holds, so the result is the clock sent.
        const int32_t high = std::clamp(sclHigh, 4, 255);
        const int32_t low = std::clamp(sclLow, 4, 255);
        if (!frequencyFrame(static_cast<uint8_t>(high), static_cast<uint8_t>(low))) return 0;
        return 8000000 / (high + low);
    });
}

uint32_t GetI2CFrequency(void) {
    return guarded(__func__, 0, [&]() -> uint32_t {
        std::array<uint8_t, 4> reply{};
        if (!dovrel::query(frames::simple(cmdGetHardwareInfo), reply)) return 0;
        // Adds the first two reply bytes as high and low ticks. For example, 40 and 40 return 8000
        // / 80 = 100. A zero sum returns 0 instead of dividing by zero.
        const uint32_t ticks = uint32_t{reply[0]} + reply[1];
        return ticks == 0 ? 0 : 8000u / ticks;
    });
}

// Returns 0 once the one-byte reply arrives, whatever it holds, and kNotSent otherwise.
uint8_t I2CIgnoreAck(uint8_t value) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        std::array<uint8_t, 1> reply{};
        const uint8_t frame[] = {1, cmdI2CIgnoreAck, value};
        return dovrel::exchange(frame, reply.data(), 1) ? 0 : kNotSent;
    });
}

// Returns the adapter's reply byte as it is, or kNotSent if the query failed.
uint8_t I2CGetIgnoreAck(void) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        std::array<uint8_t, 1> reply{};
        return dovrel::query(frames::simple(cmdI2CGetIgnoreAck), reply) ? reply[0] : kNotSent;
    });
}

} // extern "C"
