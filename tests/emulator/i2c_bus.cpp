/*
 * Routes I2C transfers from the adapter to slave models kept in a map keyed by 7-bit address. Two
 * internal answerers handle the general-call and Device ID addresses whenever no slave is attached
 * there. write, read and writeRead each go through begin, which sends the START, charges one byte
 * of time and keeps the acknowledging slave in open_. They then move and charge data bytes one at
 * a time, and finish with end, which calls stop and drops open_ only when a STOP is sent. A
 * transfer left without STOP makes the next begin to the same slave a repeated START. Time flows
 * through charge and elapse to every attached slave.
 */
#include "tests/emulator/i2c_bus.h"

#include <utility>

namespace emu {

namespace {

using Slaves = std::map<uint8_t, std::shared_ptr<I2cSlave>>;

// Address 0 written: every slave that knows the general call takes the bytes.
class GeneralCall : public I2cSlave {
  public:
    // The reference binds to the bus's own map, so slaves attached or detached later are seen at
    // each call.
    explicit GeneralCall(const Slaves& slaves) : slaves_(slaves) {}
    Ack start(bool read) override {
        // Only the write form of address 0 is answered; a read START gets a NACK.
        if (read) return Ack::Nack;
        // The address is acknowledged as soon as one attached slave listens; with no listener or
        // an empty map it is NACKed and begin returns null.
        for (const auto& [address, slave] : slaves_)
            if (slave->knowsGeneralCall()) return Ack::Ack;
        return Ack::Nack;
    }
    Ack write(uint8_t byte) override {
        // Each byte goes to every listener in ascending address order and is acknowledged even
        // when nobody listens any more.
        for (const auto& [address, slave] : slaves_)
            if (slave->knowsGeneralCall()) slave->generalCall(byte);
        return Ack::Ack;
    }
    // Nothing drives the line here, so the pull-up value comes back.
    uint8_t read(bool) override { return 0xFF; }
    void stop() override {}

  private:
    const Slaves& slaves_;
};

// 0xF8, then the address byte of the chip asked, then 0xF9 and its three
// Device ID bytes. A chip without one does not acknowledge its address byte.
class DeviceIdRequest : public I2cSlave {
  public:
    explicit DeviceIdRequest(const Slaves& slaves) : slaves_(slaves) {}
    Ack start(bool read) override {
        if (!read) {
            // A write START begins a new request and forgets any chip chosen before.
            id_.reset();
            return Ack::Ack;
        }
        // A read START restarts at the first ID byte and is acknowledged only if the write before
        // chose a chip with an ID: 0xF8, 0x90, repeated START 0xF9 reads the ID of the slave at
        // 0x48.
        next_ = 0;
        return id_ ? Ack::Ack : Ack::Nack;
    }
    Ack write(uint8_t byte) override {
        // A request takes one address byte; once a chip is chosen, any further byte is NACKed.
        if (id_) return Ack::Nack;
        // The shift drops the R/W bit, so 0x90 and 0x91 both pick address 0x48.
        const auto it = slaves_.find(static_cast<uint8_t>(byte >> 1));
        if (it != slaves_.end()) id_ = it->second->deviceId();
        return id_ ? Ack::Ack : Ack::Nack;
    }
    // Hands out the three ID bytes in order, then 0xFF once they run out or when no chip was
    // chosen.
    uint8_t read(bool) override { return id_ && next_ < id_->size() ? (*id_)[next_++] : 0xFF; }
    // After a STOP, a read START finds no ID and is NACKed.
    void stop() override { id_.reset(); }

  private:
    const Slaves& slaves_;
    std::optional<std::array<uint8_t, 3>> id_;
    std::size_t next_ = 0;
};

} // namespace

// slaves_ is declared before both answerers, so the map exists when they bind their references to
// it.
I2cBus::I2cBus()
    : generalCall_(std::make_shared<GeneralCall>(slaves_)),
      deviceId_(std::make_shared<DeviceIdRequest>(slaves_)) {}

bool I2cBus::attach(uint8_t address, std::shared_ptr<I2cSlave> slave) {
    if (address > 0x7F || !slave) return false;
    // operator[] replaces any slave already there; a slave at 0 or 0x7C takes over from the
    // internal answerer, since begin looks in the map first.
    slaves_[address] = std::move(slave);
    return true;
}

void I2cBus::detach(uint8_t address) {
    const auto it = slaves_.find(address);
    if (it == slaves_.end()) return;
    // A slave held for a repeated START is released without a stop() call, so a later begin does
    // not stop a slave no longer on the bus.
    if (open_ == it->second) open_.reset();
    slaves_.erase(it);
}

std::shared_ptr<I2cSlave> I2cBus::slave(uint8_t address) const {
    const auto it = slaves_.find(address);
    // The internal answerers are not in the map, so a reserved address with no slave gives null
    // here.
    return it == slaves_.end() ? nullptr : it->second;
}

I2cSlave* I2cBus::begin(uint8_t address, bool read) {
    const auto it = slaves_.find(address);
    std::shared_ptr<I2cSlave> target = it == slaves_.end() ? nullptr : it->second;
    if (!target && address == kGeneralCallAddress) target = generalCall_;
    if (!target && address == kDeviceIdAddress) target = deviceId_;
    // A START for another address ends the held slave's transaction as a STOP
    // would; for the same address it is a repeated START.
    if (open_ && open_ != target) open_->stop();
    // open_ is cleared before the target answers, so a NACKed START leaves nothing held.
    open_.reset();
    // The address byte costs nine bit times whether or not it is acknowledged; at the default
    // 10000 ns that is 90000 ns.
    charge(1);
    // For the held slave's own address, start() runs again without a stop() before it.
    if (!target || target->start(read) == Ack::Nack) return nullptr;
    open_ = target;
    return target.get();
}

void I2cBus::end(I2cSlave* selected, bool stop) {
    if (!stop) return; // open_ keeps the slave for the next (repeated) START
    // A null selected gets no stop() call, but open_ is still dropped.
    if (selected) selected->stop();
    open_.reset();
}

void I2cBus::charge(std::size_t bytes) {
    // Eight data bits plus the acknowledge bit: three bytes at 10000 ns advance 270000 ns.
    elapse(bytes * 9 * bitTimeNs_);
}

void I2cBus::elapse(uint64_t nanoseconds) {
    nowNs_ += nanoseconds;
    // Each slave gets the same delta that nowNs_ gains.
    for (const auto& [address, slave] : slaves_)
        slave->elapse(nanoseconds);
}

I2cResult I2cBus::write(uint8_t address, std::span<const uint8_t> bytes, bool stop,
                        bool ignoreAck) {
    I2cResult result;
    I2cSlave* const selected = begin(address, false);
    if (!selected && !ignoreAck) {
        result.status = kStatusAddressNack;
        // STOP is sent even though nothing was selected, which drops any slave still held.
        end(nullptr, true);
        return result;
    }
    for (const uint8_t byte : bytes) {
        // With ignoreAck and no slave, each byte counts as NACKed, yet it is still charged and the
        // loop goes on.
        const Ack ack = selected ? selected->write(byte) : Ack::Nack;
        charge(1);
        // The NACKed byte is charged before the STOP, so its time is counted.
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
    // Prefilled with 0xFF, so the data is count bytes long even after an address NACK.
    result.data.assign(count, 0xFF);
    I2cSlave* const selected = begin(address, true);
    if (!selected && !ignoreAck) {
        result.status = kStatusAddressNack;
        end(nullptr, true);
        return result;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // masterAcks is true for all bytes but the last: for count 3 the slave sees true, true,
        // false.
        if (selected) result.data[i] = selected->read(i + 1 < count);
        charge(1);
    }
    end(selected, stop);
    return result;
}

I2cResult I2cBus::writeRead(uint8_t writeAddress, std::span<const uint8_t> bytes,
                            uint8_t readAddress, std::size_t count, bool ignoreAck) {
    // The write half ends without STOP, so the read's begin to the same address is a repeated
    // START and the slave keeps its state.
    I2cResult written = write(writeAddress, bytes, false, ignoreAck);
    if (written.status != kStatusOk) {
        // The failed write already ended with STOP; the read is skipped, and the data is padded to
        // count bytes of 0xFF.
        written.data.assign(count, 0xFF);
        return written;
    }
    // The read ends with STOP; a different readAddress makes begin stop the write's slave first.
    return read(readAddress, count, true, ignoreAck);
}

} // namespace emu
