/*
 * Models port expanders that have no register map. Each written byte lands in the next port latch,
 * and each read returns the next port's latch ANDed with the outside pins. Every start resets the
 * port cursor to 0, so each transaction begins at port 0 and two-port parts alternate after that.
 * A non-empty Device ID also enables the general-call reset.
 */
#include "tests/emulator/chips/quasi_expanders.h"

#include "tests/emulator/reserved_addresses.h"

#include <iterator>
#include <utility>

namespace emu {

QuasiExpander::QuasiExpander(std::size_t ports, std::vector<uint8_t> deviceId)
    : latches_(ports == 0 ? 1 : ports, 0xFF), pins_(latches_.size(), 0xFF),
      deviceId_(std::move(deviceId)) {}

Ack QuasiExpander::start(bool) {
    next_ = 0;
    return Ack::Ack;
}

Ack QuasiExpander::write(uint8_t byte) {
    latches_[next_] = byte;
    next_ = (next_ + 1) % latches_.size();
    ++writes_;
    return Ack::Ack;
}

uint8_t QuasiExpander::read(bool) {
    const uint8_t value = level(next_);
    next_ = (next_ + 1) % latches_.size();
    return value;
}

Ack QuasiExpander::generalCall(uint8_t byte) {
    // Only the reset byte is taken. Pins and the write count stay as they are.
    if (deviceId_.empty() || byte != kSoftwareReset) return Ack::Nack;
    latches_.assign(latches_.size(), 0xFF);
    next_ = 0;
    return Ack::Ack;
}

void QuasiExpander::setPins(std::size_t port, uint8_t pins) {
    if (port < pins_.size()) pins_[port] = pins;
}

uint8_t QuasiExpander::latch(std::size_t port) const {
    return port < latches_.size() ? latches_[port] : 0xFF;
}

// For example, latch 0xFF with pins 0xF0 reads 0xF0, and latch 0x0F reads at most 0x0F.
uint8_t QuasiExpander::level(std::size_t port) const {
    return port < latches_.size() ? static_cast<uint8_t>(latches_[port] & pins_[port]) : 0xFF;
}

namespace {
std::vector<uint8_t> defaultId() {
    return {std::begin(kQuasiDeviceId), std::end(kQuasiDeviceId)};
}
} // namespace

std::shared_ptr<QuasiExpander> makePca9670() {
    return std::make_shared<QuasiExpander>(1, defaultId());
}

std::shared_ptr<QuasiExpander> makePcf8574() {
    return std::make_shared<QuasiExpander>(1, std::vector<uint8_t>{});
}

std::shared_ptr<QuasiExpander> makePca9671() {
    return std::make_shared<QuasiExpander>(2, defaultId());
}

std::shared_ptr<QuasiExpander> makePcf8575() {
    return std::make_shared<QuasiExpander>(2, std::vector<uint8_t>{});
}

} // namespace emu
