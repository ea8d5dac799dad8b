/*
 * Builds one page-write frame: the write opcode, the address high byte first, then the page bytes,
 * wrapped with the write-enable opcode.
 */
#include "spi/panels/page_frame.h"

#include "common/adapter/frames.h"
#include "common/adapter/spi_frames.h"

namespace serevo {

std::vector<uint8_t> pageFrame(uint8_t wren, uint8_t write, uint32_t address,
                               std::size_t addressBytes, std::span<const uint8_t> data) {
    std::vector<uint8_t> bytes;
    bytes.reserve(1 + addressBytes + data.size());
    bytes.push_back(write);
    // Counts down from addressBytes, so 0x012345 with three bytes gives 01 23 45, and with two
    // gives 23 45.
    for (std::size_t i = addressBytes; i-- > 0;)
        bytes.push_back(static_cast<uint8_t>(address >> (8 * i)));
    bytes.insert(bytes.end(), data.begin(), data.end());
    std::vector<uint8_t> frame = spi_frames::writeWithOpcode(wren, bytes);
    // A 128-byte frame gets a first byte of 3.
    if (!frame.empty() && addressBytes == 2) frame[0] = static_cast<uint8_t>(frame.size() / 64 + 1);
    return frame;
}

} // namespace serevo
