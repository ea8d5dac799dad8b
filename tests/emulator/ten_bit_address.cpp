/*
 * Routes 10-bit I2C addressing through one router per pair of high address bits. attachTenBit
 * places a TenBitRouter at 7-bit address 0x78 | high and registers the slave under its low byte. A
 * write START arms the router so the next byte selects a slave by low byte. A read START reuses
 * the slave the last write selected, and stop releases it.
 */
#include "tests/emulator/ten_bit_address.h"

namespace emu {

Ack TenBitRouter::start(bool read) {
    if (read) {
        // 11110xx1 only reaches the slave a write addressed before.
        expectLowByte_ = false;
        // Without an earlier write that selected a slave, a read START is NACKed.
        return selected_ ? selected_->start(true) : Ack::Nack;
    }
    // A new write START first ends the previous slave's transaction.
    if (selected_) selected_->stop();
    selected_ = nullptr;
    expectLowByte_ = true;
    return Ack::Ack;
}

Ack TenBitRouter::write(uint8_t byte) {
    if (expectLowByte_) {
        expectLowByte_ = false;
        const auto it = slaves_.find(byte);
        // For an unknown low byte, or a slave that refuses, selected_ stays null, so later bytes
        // are NACKed too.
        if (it == slaves_.end() || it->second->start(false) == Ack::Nack) return Ack::Nack;
        selected_ = it->second.get();
        return Ack::Ack;
    }
    return selected_ ? selected_->write(byte) : Ack::Nack;
}

uint8_t TenBitRouter::read(bool masterAcks) {
    return selected_ ? selected_->read(masterAcks) : 0xFF;
}

void TenBitRouter::stop() {
    if (selected_) selected_->stop();
    selected_ = nullptr;
    expectLowByte_ = false;
}

void TenBitRouter::elapse(uint64_t nanoseconds) {
    for (const auto& [low, slave] : slaves_)
        slave->elapse(nanoseconds);
}

bool attachTenBit(I2cBus& bus, uint16_t address10, std::shared_ptr<I2cSlave> slave) {
    if (!slave) return false;
    // Example: 0x2A5 gives high 2, 7-bit address 0x7A and low byte 0xA5.
    const uint8_t high = static_cast<uint8_t>((address10 >> 8) & 3);
    const uint8_t address7 = static_cast<uint8_t>(0x78 | high);
    auto router = std::dynamic_pointer_cast<TenBitRouter>(bus.slave(address7));
    if (!router) {
        if (bus.slave(address7)) return false;
        router = std::make_shared<TenBitRouter>(high);
        bus.attach(address7, router);
    }
    // Map assignment replaces any slave already registered under the same low byte.
    router->attach(static_cast<uint8_t>(address10 & 0xFF), std::move(slave));
    return true;
}

} // namespace emu
