// The commands only the library sends: the write-repeated-START-write (0x30),
// the interface switches and the general-purpose lines of both connectors.

#include "tests/emulator/adapter.h"
#include "tests/emulator/ten_bit_address.h"

#include <cstdio>
#include <span>
#include <string>
#include <utility>

namespace emu {
namespace {

// Reads a big-endian 16-bit count, high byte first: bytes 0x01, 0x02 give 258. The caller must
// already know that at + 1 lies inside the frame.
unsigned be16(const std::vector<uint8_t>& frame, std::size_t at) {
    return static_cast<unsigned>(frame[at]) << 8 | frame[at + 1];
}

} // namespace

// When the frame is short, reports the command code (0 if there is no code byte) and both lengths
// through problem, and returns false so the caller sends no reply.
bool Adapter::needs(const std::vector<uint8_t>& frame, std::size_t bytes) {
    if (frame.size() >= bytes) return true;
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", frame.size() > 1 ? frame[1] : 0);
    problem(std::string("command ") + code + " needs " + std::to_string(bytes) + " bytes, got " +
            std::to_string(frame.size()));
    return false;
}

std::optional<std::vector<uint8_t>> Adapter::runLibraryCommand(const std::vector<uint8_t>& frame) {
    using R = std::vector<uint8_t>;
    // The frame must hold at least two bytes before this read.
    const uint8_t code = frame[1];
    switch (code) {
    case command::kI2cWriteRepWrite: {
        // [pc, 30, n1 hi, n1 lo, A1, n1 bytes, n2 hi, n2 lo, A2, n2 bytes]
        if (!needs(frame, 5)) return std::nullopt;
        // The length checks come in stages because each offset depends on the count before it:
        // with n1 = 2, the second count sits at bytes 7–8, A2 at byte 9 and its data from byte 10,
        // so 10 + n2 bytes are needed.
        const std::size_t first = be16(frame, 2);
        const std::size_t second = 5 + first; // where the second count starts
        if (!needs(frame, second + 3)) return std::nullopt;
        const std::size_t count2 = be16(frame, second);
        if (!needs(frame, second + 3 + count2)) return std::nullopt;
        // exchange consumes a pending forced status, so it applies to this one command only; it
        // becomes the whole reply and no bus traffic happens.
        if (const std::optional<uint8_t> forced = std::exchange(faults_.status, std::nullopt))
            return R{*forced};
        // frame[4] >> 1 turns the 8-bit address byte into the 7-bit address. The first write sends
        // no STOP, so the second START is a repeated START.
        const I2cResult one =
            bus_.write(frame[4] >> 1, std::span(frame).subspan(5, first), false, ignoreAck_);
        // When the first half fails, the bus has already sent STOP; the reply is just its status.
        if (one.status != kStatusOk) return R{one.status};
        const I2cResult two = bus_.write(
            frame[second + 2] >> 1, std::span(frame).subspan(second + 3, count2), true, ignoreAck_);
        // The second write ends with STOP, and its status alone is the reply.
        return R{two.status};
    }
    case command::kGpioSpiConfigure:
        if (!needs(frame, 3)) return std::nullopt;
        spiGpioConfiguration_ = frame[2];
        // The configuration byte is echoed back as the one-byte reply.
        return R{frame[2]};
    case command::kDisableSpi:
    case command::kEnableSpi:
        // Both codes share one case; the flag follows whichever was sent, and neither gets a
        // reply.
        spiEnabled_ = code == command::kEnableSpi;
        return std::nullopt;
    case command::kDisableI2c:
    case command::kEnableI2c:
        i2cEnabled_ = code == command::kEnableI2c;
        return std::nullopt;
    case command::kGpioSpiWrite:
        if (!needs(frame, 3)) return std::nullopt;
        spiGpioOutput_ = frame[2];
        return std::nullopt;
    case command::kGpioI2cWrite:
        if (!needs(frame, 3)) return std::nullopt;
        i2cGpioOutput_ = frame[2];
        return std::nullopt;
    case command::kGpioSpiRead:
        // Returns what the test last set with setSpiGpioInput, not the output byte.
        return R{spiGpioInput_};
    case command::kGpioI2cRead:
        return R{i2cGpioInput_};
    default:
        // Unknown codes get no reply.
        return std::nullopt;
    }
}

bool Adapter::attachTenBitSlave(uint16_t address10, std::shared_ptr<I2cSlave> slave) {
    // Every test-side accessor below takes mutex_, so it never overlaps another holder of the
    // lock.
    const std::lock_guard lock(mutex_);
    return attachTenBit(bus_, address10, std::move(slave));
}

void Adapter::setClockCounts(uint8_t high, uint8_t low) {
    const std::lock_guard lock(mutex_);
    // Only stores the two counts; nothing here changes the bus's bit time.
    sclHigh_ = high;
    sclLow_ = low;
}

bool Adapter::spiEnabled() const {
    const std::lock_guard lock(mutex_);
    return spiEnabled_;
}

bool Adapter::i2cEnabled() const {
    const std::lock_guard lock(mutex_);
    return i2cEnabled_;
}

uint8_t Adapter::spiGpioOutput() const {
    const std::lock_guard lock(mutex_);
    return spiGpioOutput_;
}

uint8_t Adapter::i2cGpioOutput() const {
    const std::lock_guard lock(mutex_);
    return i2cGpioOutput_;
}

void Adapter::setSpiGpioInput(uint8_t lineByte) {
    const std::lock_guard lock(mutex_);
    spiGpioInput_ = lineByte;
}

void Adapter::setI2cGpioInput(uint8_t lineByte) {
    const std::lock_guard lock(mutex_);
    i2cGpioInput_ = lineByte;
}

uint8_t Adapter::spiGpioConfiguration() const {
    const std::lock_guard lock(mutex_);
    return spiGpioConfiguration_;
}

} // namespace emu
