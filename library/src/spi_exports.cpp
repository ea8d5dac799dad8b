// The SPI, general-purpose line, trigger line, supply and query exports.

#include "common/adapter/frames.h"
#include "library/include/dovrel.h"
#include "library/src/guard.h"
#include "library/src/messages.h"
#include "library/src/transfer.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

using dovrel::guarded;
using dovrel::kNotSent;
using dovrel::putCount;
using dovrel::sendOnly;
using dovrel::transact;

// Every SPI export that takes a count checks it against this limit before anything else, so a
// count over 500 gets countLimit's message and 10 even when the pointers are null.
constexpr uint32_t kMaxSpi = 500;

namespace cmd {
constexpr uint8_t kSpiWrite = 0x60;
constexpr uint8_t kSpiTransfer = 0x61;
constexpr uint8_t kSpiWriteRead = 0x62;
constexpr uint8_t kSpiWriteWithOpcode = 0x63;
constexpr uint8_t kSetSpiFrequency = 0x64;
constexpr uint8_t kSpiConfigure = 0x65;
constexpr uint8_t kGpioSpiConfigure = 0x85;
constexpr uint8_t kDisableSpi = 0x88;
constexpr uint8_t kEnableSpi = 0x89;
constexpr uint8_t kGpioSpiWrite = 0x8A;
constexpr uint8_t kGpioSpiRead = 0x8B;
constexpr uint8_t kDisableI2c = 0x8C;
constexpr uint8_t kEnableI2c = 0x8D;
constexpr uint8_t kGpioI2cWrite = 0x8E;
constexpr uint8_t kGpioI2cRead = 0x8F;
} // namespace cmd

// Builds the frame as [packet count, command, count high, count low, data...]. For count 3 with
// three data bytes, the frame is 7 bytes long.
std::vector<uint8_t> countedFrame(uint8_t command, uint32_t count, const uint8_t* data,
                                  uint32_t dataCount) {
    std::vector<uint8_t> frame{0, command};
    putCount(frame, count);
    if (dataCount) frame.insert(frame.end(), data, data + dataCount);
    // The first byte is filled last because frames::packetCount is given the finished frame's
    // size, which is known only after the data are appended.
    frame[0] = frames::packetCount(static_cast<uint32_t>(frame.size()));
    return frame;
}

// Gives 1 when the whole frame went out and 0 otherwise. No reply is read, so the export's lock is
// held only for the send.
int32_t sentOrNot(std::initializer_list<uint8_t> frame) {
    return sendOnly(std::vector<uint8_t>(frame)) ? 1 : 0;
}

// The reply byte of a one-byte query; none when it did not come.
std::optional<uint8_t> queryByte(std::initializer_list<uint8_t> frame) {
    std::array<uint8_t, 1> reply{};
    // With needed left at 0, exchange requires the full one reply byte, so a missing reply gives
    // nullopt and never the zeroed buffer.
    if (!dovrel::exchange(std::vector<uint8_t>(frame), reply.data(), 1)) return std::nullopt;
    return reply[0];
}

// Lines 0-3 of the SPI connector sit at bits 5, 4, 3, 2 of its line byte.
uint8_t spiLineByte(uint8_t lines) {
    return static_cast<uint8_t>((lines & 1) << 5 | (lines & 2) << 3 | (lines & 4) << 1 |
                                (lines & 8) >> 1);
}
// The inverse of spiLineByte: 0x28 gives back 5. Bits outside 2-5 of the reply are ignored, so the
// result is always 0-15.
uint8_t spiLines(uint8_t lineByte) {
    return static_cast<uint8_t>((lineByte >> 5 & 1) | (lineByte >> 4 & 1) << 1 |
                                (lineByte >> 3 & 1) << 2 | (lineByte >> 2 & 1) << 3);
}

} // namespace

extern "C" {

uint8_t SPI_Configure(uint8_t mode) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        // Bits 0-1 of mode go to bits 2-3, and bit 4 of mode sets 0x20; other bits are dropped.
        // For example, mode 0x13 gives 0x0C | 0x20 = 0x2C.
        const uint8_t configuration =
            static_cast<uint8_t>((mode & 3) << 2 | ((mode & 0x10) != 0 ? 0x20 : 0));
        return sentOrNot({1, cmd::kSpiConfigure, configuration}) ? 0 : kNotSent;
    });
}

// Rounds the request down to one of four rates and returns the rate chosen. For example, 600 kHz
// falls below 1000, so code 2 is sent and 250 is returned; anything from 4000 up keeps code 0 and
// 4000.
uint32_t SPI_SetFrequency(uint32_t kHz) {
    return guarded(__func__, kNotSent, [&]() -> uint32_t {
        uint8_t code = 0;
        uint32_t chosen = 4000;
        if (kHz < 250) {
            code = 3;
            chosen = 125;
        } else if (kHz < 1000) {
            code = 2;
            chosen = 250;
        } else if (kHz < 4000) {
            code = 1;
            chosen = 1000;
        }
        // A failed send returns 255 in place of a rate, which none of the four rates equals.
        return sentOrNot({1, cmd::kSetSpiFrequency, code}) ? chosen : kNotSent;
    });
}

uint8_t SPI_Generic(uint16_t count, const uint8_t* writeData, uint8_t* readData) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        // The limit is checked before the pointers and before count 0, so an oversized call gets
        // 10 and never 255.
        if (count > kMaxSpi) return dovrel::countLimit(kMaxSpi, "SPI_Generic");
        if (count == 0 || !writeData || !readData) return kNotSent;
        // The write bytes double as the frame's data, and all count reply bytes must arrive. Only
        // then is readData filled, and the first byte read back is the result.
        const auto frame = countedFrame(cmd::kSpiTransfer, count, writeData, count);
        std::vector<uint8_t> reply(count);
        if (!dovrel::exchange(frame, reply.data(), count)) return kNotSent;
        std::memcpy(readData, reply.data(), count);
        return reply[0];
    });
}

uint8_t SPI_Write(uint16_t count, const uint8_t* data) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        if (count > kMaxSpi) return dovrel::countLimit(kMaxSpi, "SPI_Write");
        if (count && !data) return kNotSent;
        const auto frame = countedFrame(cmd::kSpiWrite, count, data, count);
        std::array<uint8_t, 1> reply{};
        // The result is how many reply bytes came (0 or 1), not the reply's value; 255 means the
        // frame did not go out whole.
        const auto received = transact(frame, reply.data(), 1);
        return received ? static_cast<uint8_t>(*received) : kNotSent;
    });
}

uint8_t SPI_WriteRead(uint16_t writeCount, uint16_t readCount, const uint8_t* writeData,
                      uint8_t* readData) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        // Both counts go into the frame, write first, each as 16 bits high byte first, followed by
        // the write bytes only.
        if (writeCount > kMaxSpi || readCount > kMaxSpi)
            return dovrel::countLimit(kMaxSpi, "SPI_WriteRead");
        if ((writeCount && !writeData) || (readCount && !readData)) return kNotSent;
        std::vector<uint8_t> frame{0, cmd::kSpiWriteRead};
        putCount(frame, writeCount);
        putCount(frame, readCount);
        if (writeCount) frame.insert(frame.end(), writeData, writeData + writeCount);
        frame[0] = frames::packetCount(static_cast<uint32_t>(frame.size()));
        std::vector<uint8_t> reply(readCount);
        // With readCount 0, exchange succeeds as soon as the frame went out, so a write-only call
        // returns 0 without any reply.
        if (!dovrel::exchange(frame, reply.data(), readCount)) return kNotSent;
        if (readCount) std::memcpy(readData, reply.data(), readCount);
        return 0;
    });
}

uint8_t SPI_WriteWithOC(uint16_t count, const uint8_t* data) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        if (count > kMaxSpi) return dovrel::countLimit(kMaxSpi, "SPI_WriteWithOC");
        // The opcode is data[0]: with no bytes there is nothing to send.
        if (count == 0 || !data) return kNotSent;
        // The count field holds count - 1 while all count bytes are sent. For count 4, the field
        // says 3 and four bytes follow.
        const auto frame = countedFrame(cmd::kSpiWriteWithOpcode, count - 1u, data, count);
        // Sent means acknowledged: any answer to this write tells that the
        // adapter took it; its value means nothing.
        std::array<uint8_t, 1> reply{};
        return dovrel::query(frame, reply) ? 0 : kNotSent;
    });
}

int32_t Disable_SPI(void) {
    return guarded(__func__, 0, [&]() -> int32_t { return sentOrNot({1, cmd::kDisableSpi}); });
}

int32_t Enable_SPI(void) {
    return guarded(__func__, 0, [&]() -> int32_t { return sentOrNot({1, cmd::kEnableSpi}); });
}

int32_t Disable_I2C(void) {
    return guarded(__func__, 0, [&]() -> int32_t { return sentOrNot({1, cmd::kDisableI2c}); });
}

int32_t Enable_I2C(void) {
    return guarded(__func__, 0, [&]() -> int32_t { return sentOrNot({1, cmd::kEnableI2c}); });
}

// Uses the same command as GPIO_SPI_Configure but reads one reply byte and returns it, or 0 when
// none came; GPIO_SPI_Configure only sends.
uint8_t Configure_SPI_GPIO(uint8_t value) {
    return guarded(__func__, 0, [&]() -> uint8_t {
        return queryByte({1, cmd::kGpioSpiConfigure, value}).value_or(0);
    });
}

int32_t GPIO_SPI_Configure(uint8_t value) {
    return guarded(__func__, 0, [&]() -> int32_t {
        return sentOrNot({1, cmd::kGpioSpiConfigure, value});
    });
}

// lines is remapped by spiLineByte, so bit 0 of lines travels as bit 5.
int32_t GPIO_SPI_Write(uint8_t lines) {
    return guarded(__func__, 0, [&]() -> int32_t {
        return sentOrNot({1, cmd::kGpioSpiWrite, spiLineByte(lines)});
    });
}

uint8_t GPIO_SPI_Read(void) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        const auto lineByte = queryByte({1, cmd::kGpioSpiRead});
        // spiLines yields 0-15, so 255 stands apart as the no-reply result.
        return lineByte ? spiLines(*lineByte) : kNotSent;
    });
}

int32_t GPIO_I2C_Write(uint8_t lines) {
    return guarded(__func__, 0, [&]() -> int32_t {
        return sentOrNot({1, cmd::kGpioI2cWrite, static_cast<uint8_t>((lines & 3) << 2)});
    });
}

uint8_t GPIO_I2C_Read(void) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        const auto lineByte = queryByte({1, cmd::kGpioI2cRead});
        // Bits 2-3 of the reply come back as 0-3; 255 means no reply.
        return lineByte ? static_cast<uint8_t>(*lineByte >> 2 & 3) : kNotSent;
    });
}

uint8_t Read_IO(void) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        // The reply byte is returned as it came, so a reply of 255 cannot be told from no reply.
        return queryByte({1, cmdReadIO}).value_or(kNotSent);
    });
}

int32_t Write_IO(int32_t high) {
    return guarded(__func__, 0, [&]() -> int32_t {
        return sentOrNot({1, high != 0 ? cmdWriteIOHigh : cmdWriteIOLow});
    });
}

int32_t Enable3VOutputPower(int32_t on) {
    return guarded(__func__, 0, [&]() -> int32_t {
        // Here a sent frame gives -1 and a failed one gives 0, unlike the 1/0 of the other
        // send-only exports.
        return sentOrNot({1, on != 0 ? cmd3VPowerOn : cmd3VPowerOff}) ? -1 : 0;
    });
}

int32_t Enable5VOutputPower(int32_t on) {
    return guarded(__func__, 0, [&]() -> int32_t {
        return sentOrNot({1, on != 0 ? cmd5VPowerOn : cmd5VPowerOff}) ? -1 : 0;
    });
}

uint8_t GetFirmwareRevision(void) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        std::array<uint8_t, 1> reply{};
        // The reply is read through query, so its length is the one answers.h gives for this
        // command, and reply[0] is returned as it came.
        return dovrel::query(frames::simple(cmdGetFirmwareRevision), reply) ? reply[0] : kNotSent;
    });
}

uint8_t GetHardwareInfo(uint8_t* info) {
    return guarded(__func__, kNotSent, [&]() -> uint8_t {
        if (!info) return kNotSent;
        std::array<uint8_t, 4> reply{};
        if (!dovrel::query(frames::simple(cmdGetHardwareInfo), reply)) return kNotSent;
        // The first two reply bytes are added as a divisor of 4000. For example, 10 and 10 give 20
        // ticks and info[0] = 200, while two zeros give info[0] = 0 instead of a division by zero.
        const uint32_t ticks = uint32_t{reply[0]} + reply[1];
        info[0] = ticks == 0 ? 0 : static_cast<uint8_t>(4000u / ticks);
        info[1] = reply[2];
        info[2] = reply[3];
        return 0;
    });
}

} // extern "C"
