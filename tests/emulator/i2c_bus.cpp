#include "tests/emulator/i2c_bus.h"

#include "tests/emulator/reserved_addresses.h"

#include <utility>

namespace emu {

bool I2cBus::attach(uint8_t address, std::shared_ptr<I2cSlave> slave) {
    if (address > 0x7F || !slave) return false;
    slaves_[address] = std::move(slave);
    return true;
}

void I2cBus::detach(uint8_t address) {
    const auto it = slaves_.find(address);
    if (it == slaves_.end()) return;
    if (open_ == it->second) open_.reset();
    slaves_.erase(it);
}

std::shared_ptr<I2cSlave> I2cBus::slave(uint8_t address) const {
    const auto it = slaves_.find(address);
    return it == slaves_.end() ? nullptr : it->second;
}

I2cSlave* I2cBus::begin(uint8_t address, bool read) {
    std::shared_ptr<I2cSlave> target = slave(address);
    // A reserved address nobody holds reaches the chips through a router of
    // its own; the router of an unfinished transaction goes on through a
    // repeated START.
    if (!target)
        target = open_ && openAddress_ == address ? open_ : reservedAddress(address, slaves_);
    // A START for another address ends the held slave's transaction as a STOP
    // would; for the same address it is a repeated START.
    if (open_ && open_ != target) open_->stop();
    open_.reset();
    charge(1);
    if (!target || target->start(read) == Ack::Nack) return nullptr;
    open_ = target;
    openAddress_ = address;
    return target.get();
}

void I2cBus::end(I2cSlave* selected, bool stop) {
    if (!stop) return; // open_ keeps the slave for the next (repeated) START
    if (selected) selected->stop();
    open_.reset();
}

void I2cBus::charge(std::size_t bytes) {
    elapse(bytes * 9 * bitTimeNs_);
}

void I2cBus::elapse(uint64_t nanoseconds) {
    nowNs_ += nanoseconds;
    for (const auto& [address, slave] : slaves_)
        slave->elapse(nanoseconds);
}

I2cResult I2cBus::write(uint8_t address, std::span<const uint8_t> bytes, bool stop,
                        bool ignoreAck) {
    I2cResult result;
    I2cSlave* const selected = begin(address, false);
    if (!selected && !ignoreAck) {
        result.status = kStatusAddressNack;
        end(nullptr, true);
        return result;
    }
    for (const uint8_t byte : bytes) {
        const Ack ack = selected ? selected->write(byte) : Ack::Nack;
        charge(1);
        if (ack == Ack::Nack && !ignoreAck) {
            result.status = kStatusDataNack;
            end(selected, true);
            return result;
        }
    }
    end(selected, stop);
    return result;
}

I2cResult I2cBus::read(uint8_t address, std::size_t count, bool stop, bool ignoreAck) {
    I2cResult result;
    result.data.assign(count, 0xFF);
    I2cSlave* const selected = begin(address, true);
    if (!selected && !ignoreAck) {
        result.status = kStatusAddressNack;
        end(nullptr, true);
        return result;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (selected) result.data[i] = selected->read(i + 1 < count);
        charge(1);
    }
    end(selected, stop);
    return result;
}

I2cResult I2cBus::writeRead(uint8_t writeAddress, std::span<const uint8_t> bytes,
                            uint8_t readAddress, std::size_t count, bool ignoreAck) {
    I2cResult written = write(writeAddress, bytes, false, ignoreAck);
    if (written.status != kStatusOk) {
        written.data.assign(count, 0xFF);
        return written;
    }
    return read(readAddress, count, true, ignoreAck);
}

} // namespace emu
