/*
 * Clocks one chip-select frame through the attached SPI chip byte by byte, then advances virtual
 * time.
 */
#include "tests/emulator/spi_bus.h"

#include <algorithm>

namespace emu {

std::vector<uint8_t> SpiBus::frame(std::span<const uint8_t> mosi, std::size_t count, uint8_t fill) {
    const std::size_t total = std::max(count, mosi.size());
    std::vector<uint8_t> miso(total, 0xFF);
    if (slave_) slave_->select();
    for (std::size_t i = 0; i < total; ++i) {
        const uint8_t out = i < mosi.size() ? mosi[i] : fill;
        if (slave_) miso[i] = slave_->exchange(out);
    }
    if (slave_) slave_->deselect();
    // Eight clocks per byte, added after deselect: four bytes at 250 ns take 8000 ns.
    elapse(total * 8 * bitTimeNs_);
    return miso;
}

void SpiBus::elapse(uint64_t nanoseconds) {
    if (slave_) slave_->elapse(nanoseconds);
}

} // namespace emu
