// The SPI commands 0x60 to 0x66 from the adapter's side.

#include "tests/emulator/adapter.h"

#include <span>

namespace emu {
namespace {

// Big-endian 16-bit count: bytes 0x00, 0x05 give 5.
unsigned be16(const std::vector<uint8_t>& frame, std::size_t at) {
    return static_cast<unsigned>(frame[at]) << 8 | frame[at + 1];
}

// SPI clock codes: 4 MHz, 1 MHz, 250 kHz, 125 kHz, 6 MHz; bit time in ns.
uint64_t spiBitTimeNs(uint8_t code) {
    static constexpr uint64_t kBitTime[] = {250, 1000, 4000, 8000, 167};
    // Any code above 4 takes the first entry's bit time.
    return code < 5 ? kBitTime[code] : kBitTime[0];
}

} // namespace

std::optional<std::vector<uint8_t>> Adapter::runSpi(const std::vector<uint8_t>& frame) {
    using R = std::vector<uint8_t>;
    const uint8_t code = frame[1];
    switch (code) {
    case command::kSpiWrite: {
        if (!needs(frame, 4)) return std::nullopt;
        // The count comes from bytes 2–3 and the data starts at byte 4; the MISO bytes are dropped
        // and the reply is a single 0.
        const std::size_t count = be16(frame, 2);
        if (!needs(frame, 4 + count)) return std::nullopt;
        spiBus_.frame(std::span(frame).subspan(4, count), count);
        return R{0};
    }
    case command::kSpiTransfer: {
        if (!needs(frame, 5)) return std::nullopt;
        const std::size_t count = be16(frame, 2);
        // supplied counts the bytes after the four-byte header. Fewer than count is allowed, and
        // the rest are clocked as 0xFF fill; more than count is reported and gets no reply.
        const std::size_t supplied = frame.size() - 4;
        if (supplied > count) {
            problem("command 0x61 carries " + std::to_string(supplied) + " bytes for a count of " +
                    std::to_string(count));
            return std::nullopt;
        }
        // The reply is every MISO byte of the frame, count bytes long.
        return spiBus_.frame(std::span(frame).subspan(4, supplied), count);
    }
    case command::kSpiWriteRead: {
        if (!needs(frame, 6)) return std::nullopt;
        const std::size_t written = be16(frame, 2);
        const std::size_t read = be16(frame, 4);
        if (!needs(frame, 6 + written)) return std::nullopt;
        // One frame clocks written + read bytes, and the MISO bytes of the written part are
        // dropped: written 1 and read 3 clock four bytes and return the last three.
        const R miso = spiBus_.frame(std::span(frame).subspan(6, written), written + read);
        return R(miso.begin() + static_cast<std::ptrdiff_t>(written), miso.end());
    }
    case command::kSpiWriteWithOpcode: {
        // The opcode goes out in a chip-select frame of its own, then the rest.
        if (!needs(frame, 5)) return std::nullopt;
        const std::size_t count = be16(frame, 2);
        if (!needs(frame, 5 + count)) return std::nullopt;
        // The opcode at byte 4 and the count bytes from byte 5 go in separate frames, so the chip
        // sees a deselect between them; the reply is two zeros.
        spiBus_.frame(std::span(frame).subspan(4, 1), 1);
        spiBus_.frame(std::span(frame).subspan(5, count), count);
        return R{0, 0};
    }
    case command::kSetSpiFrequency:
        if (!needs(frame, 3)) return std::nullopt;
        spiClockCode_ = frame[2];
        // Codes 0–3 also replace the low two bits of the configuration; a higher code changes only
        // the clock code and the bit time.
        if (spiClockCode_ <= 3)
            spiConfiguration_ = static_cast<uint8_t>((spiConfiguration_ & ~3u) | spiClockCode_);
        spiBus_.setBitTimeNs(spiBitTimeNs(spiClockCode_));
        return std::nullopt;
    case command::kSpiConfigure:
        if (!needs(frame, 3)) return std::nullopt;
        spiConfiguration_ = frame[2];
        // The clock code comes from the low two bits, so Configure can only select codes 0–3.
        spiClockCode_ = frame[2] & 3;
        spiBus_.setBitTimeNs(spiBitTimeNs(spiClockCode_));
        return std::nullopt;
    case command::kGetSpiConfig:
        // Two-byte reply: the configuration byte, then 0.
        return R{spiConfiguration_, 0};
    default:
        // Unknown codes get no reply.
        return std::nullopt;
    }
}

void Adapter::attachSpiSlave(std::shared_ptr<SpiSlave> slave) {
    // Holds mutex_ so the swap does not overlap another holder of the lock.
    const std::lock_guard lock(mutex_);
    spiBus_.attach(std::move(slave));
}

uint8_t Adapter::spiConfiguration() const {
    const std::lock_guard lock(mutex_);
    return spiConfiguration_;
}

uint8_t Adapter::spiClockCode() const {
    const std::lock_guard lock(mutex_);
    return spiClockCode_;
}

} // namespace emu
