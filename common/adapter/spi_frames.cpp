/*
 * Builds variable-length SPI frames through one helper that appends the command, the count fields
 * and the payload, then fills in the packet count. Each public builder first checks its counts
 * against the 16-bit limit and returns an empty frame when it refuses.
 */
#include "common/adapter/spi_frames.h"

namespace spi_frames {
namespace {

// high and low take the two bytes of a count that the callers have already checked to be at most
// 0xFFFF.
uint8_t high(uint32_t count) {
    return static_cast<uint8_t>(count >> 8);
}
uint8_t low(uint32_t count) {
    return static_cast<uint8_t>(count & 0xFF);
}

// [packets, command, the fields, the bytes]; the packet count last, once the
// length is known.
std::vector<uint8_t> frame(TAdapterCommand command, std::initializer_list<uint8_t> fields,
                           std::span<const uint8_t> bytes) {
    std::vector<uint8_t> f;
    f.reserve(2 + fields.size() + bytes.size());
    f.push_back(0);
    f.push_back(command);
    f.insert(f.end(), fields);
    f.insert(f.end(), bytes.begin(), bytes.end());
    // A 62-byte write gives 2 + 2 + 62 = 66 bytes, so 2 packets.
    f[0] = frames::packetCount(static_cast<uint32_t>(f.size()));
    return f;
}

} // namespace

std::vector<uint8_t> write(std::span<const uint8_t> bytes) {
    const auto n = static_cast<uint32_t>(bytes.size());
    if (n > kMaxCount) return {};
    return frame(cmdSPIWrite, {high(n), low(n)}, bytes);
}

std::vector<uint8_t> transfer(std::span<const uint8_t> mosi, uint32_t count) {
    // The frame is refused when there is nothing to send, when mosi is longer than the bytes
    // clocked, or when count overflows the field.
    if (mosi.empty() || mosi.size() > count || count > kMaxCount) return {};
    return frame(cmdSPITransfer, {high(count), low(count)}, mosi);
}

std::vector<uint8_t> writeRead(std::span<const uint8_t> bytes, uint32_t writeCount,
                               uint32_t readCount) {
    if (writeCount > bytes.size() || writeCount > kMaxCount || readCount > kMaxCount) return {};
    return frame(cmdSPIWriteRead,
                 {high(writeCount), low(writeCount), high(readCount), low(readCount)}, bytes);
}

std::vector<uint8_t> writeWithOpcode(uint8_t opcode, std::span<const uint8_t> bytes) {
    const auto n = static_cast<uint32_t>(bytes.size());
    if (n > kMaxCount) return {};
    return frame(cmdSPIWriteWithOC, {high(n), low(n), opcode}, bytes);
}

std::array<uint8_t, 3> setFrequency(uint8_t clockCode) {
    return {1, cmdSetSPIFrequency, clockCode};
}

std::array<uint8_t, 3> configure(uint8_t configuration) {
    return {1, cmdSPIConfigure, configuration};
}

uint8_t configurationByte(int mode, uint8_t clockCode) {
    // Mode 3 with clock6MHz gives field 0, so 0xD0 | 0x0C = 0xDC; mode 1 with clock1MHz gives
    // 0xD5.
    const auto field = static_cast<uint8_t>(clockCode <= clock125kHz ? clockCode : 0);
    return static_cast<uint8_t>(0xD0 | (mode & 0x03) << 2 | field);
}

} // namespace spi_frames
