/*
 * Builds a fresh answerer for each reserved address over the bus's slave map, which it holds by
 * reference and reads at each call. The general-call answerer sends each byte to every listening
 * chip, counting a chip at several addresses once. The Device ID answerer takes one written
 * address byte, then on the read form returns that chip's ID bytes over and over. The alert
 * answerer, on its read form, picks the alerting chip with the lowest address and sends that
 * address byte.
 */
#include "tests/emulator/reserved_addresses.h"

#include <algorithm>
#include <vector>

namespace emu {

namespace {

using Slaves = std::map<uint8_t, std::shared_ptr<I2cSlave>>;

// Every chip once, though it may hold several addresses.
std::vector<I2cSlave*> chips(const Slaves& slaves) {
    // Keeps first-seen order, which is ascending address since the map is ordered; the search
    // makes this quadratic in the number of chips.
    std::vector<I2cSlave*> result;
    for (const auto& [address, slave] : slaves)
        if (std::ranges::find(result, slave.get()) == result.end()) result.push_back(slave.get());
    return result;
}

class GeneralCall : public I2cSlave {
  public:
    explicit GeneralCall(const Slaves& slaves) : slaves_(slaves) {}

    Ack start(bool read) override {
        if (read) return Ack::Nack;
        const auto listening = chips(slaves_);
        // The address is acknowledged when at least one distinct chip answers the general call.
        return std::ranges::any_of(listening, [](I2cSlave* s) { return s->answersGeneralCall(); })
                   ? Ack::Ack
                   : Ack::Nack;
    }
    Ack write(uint8_t byte) override {
        // Every listener takes the byte; one acknowledge is enough on the wire.
        bool acked = false;
        for (I2cSlave* chip : chips(slaves_))
            if (chip->answersGeneralCall() && chip->generalCall(byte) == Ack::Ack) acked = true;
        return acked ? Ack::Ack : Ack::Nack;
    }
    uint8_t read(bool) override { return 0xFF; }
    void stop() override {}

  private:
    const Slaves& slaves_;
};

class DeviceId : public I2cSlave {
  public:
    explicit DeviceId(const Slaves& slaves) : slaves_(slaves) {}

    Ack start(bool read) override {
        if (!read) {
            selected_.clear();
            // After a write START, exactly one address byte is expected.
            expectAddress_ = true;
            return Ack::Ack;
        }
        // Only a chip the write before selected answers the read form.
        index_ = 0;
        return selected_.empty() ? Ack::Nack : Ack::Ack;
    }
    Ack write(uint8_t byte) override {
        // Only the first byte after a write START is taken; later bytes are NACKed.
        if (!expectAddress_) return Ack::Nack;
        expectAddress_ = false;
        // The R/W bit of the chip's address byte does not matter here.
        const auto it = slaves_.find(static_cast<uint8_t>(byte >> 1));
        // A chip with no ID returns an empty vector, so its address byte is NACKed.
        if (it != slaves_.end()) selected_ = it->second->deviceId();
        return selected_.empty() ? Ack::Nack : Ack::Ack;
    }
    uint8_t read(bool) override {
        if (selected_.empty()) return 0xFF;
        // The index wraps, so reading past the ID repeats it: with three ID bytes, the fourth read
        // returns the first again.
        return selected_[index_++ % selected_.size()];
    }
    // selected_ is kept, so a later read START on the same router still answers.
    void stop() override { expectAddress_ = false; }

  private:
    const Slaves& slaves_;
    std::vector<uint8_t> selected_;
    std::size_t index_ = 0;
    bool expectAddress_ = false;
};

class AlertResponse : public I2cSlave {
  public:
    explicit AlertResponse(const Slaves& slaves) : slaves_(slaves) {}

    Ack start(bool read) override {
        // The winner is cleared at every START; the write form is NACKed.
        winner_ = nullptr;
        if (!read) return Ack::Nack;
        // The lowest address wins the arbitration of the address bytes.
        for (const auto& [address, slave] : slaves_)
            if (slave->alerting()) {
                // The map iterates in ascending order, so the first alerting chip found has the
                // lowest address, and a chip at several addresses answers with its lowest one.
                winner_ = slave.get();
                address_ = address;
                break;
            }
        return winner_ ? Ack::Ack : Ack::Nack;
    }
    Ack write(uint8_t) override { return Ack::Nack; }
    uint8_t read(bool) override {
        if (!winner_) return 0xFF;
        // Only the first byte read answers the alert and clears it; later bytes read 0xFF.
        winner_->alertAnswered();
        winner_ = nullptr;
        // The address moves to the top seven bits with R/W 0: a chip at 0x48 sends 0x90.
        return static_cast<uint8_t>(address_ << 1);
    }
    // A STOP before any read leaves the chip's alert standing.
    void stop() override { winner_ = nullptr; }

  private:
    const Slaves& slaves_;
    I2cSlave* winner_ = nullptr;
    uint8_t address_ = 0;
};

} // namespace

std::shared_ptr<I2cSlave> reservedAddress(uint8_t address7, const Slaves& slaves) {
    // A new router is built per call, so no state carries from one transaction to the next.
    switch (address7) {
    case kGeneralCallAddress:
        return std::make_shared<GeneralCall>(slaves);
    case kDeviceIdAddress:
        return std::make_shared<DeviceId>(slaves);
    case kAlertResponseAddress:
        return std::make_shared<AlertResponse>(slaves);
    default:
        return nullptr;
    }
}

} // namespace emu
