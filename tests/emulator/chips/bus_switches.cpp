/*
 * Emulates bus switches and multiplexers as a single control byte, plus gates that put downstream
 * slaves on the same bus. A write keeps only the writable bits, a read adds the channel interrupt
 * inputs from bit 4 up, and channelOn decodes either one bit per channel or an enable bit with a
 * channel number below it. Each Gate asks its switch at every start, so a new control byte takes
 * effect at the next transaction.
 */
#include "tests/emulator/chips/bus_switches.h"

#include <utility>

namespace emu {

namespace {

// Answers its slave's address only while the channel is on.
class Gate : public I2cSlave {
  public:
    // The shared owner keeps the switch alive as long as any gate on the bus uses it.
    Gate(std::shared_ptr<BusSwitch> owner, int channel, std::shared_ptr<I2cSlave> slave)
        : owner_(std::move(owner)), channel_(channel), slave_(std::move(slave)) {}

    Ack start(bool read) override {
        // Only start checks the channel: a refused start means the slave never sees the
        // transaction, and later calls pass straight through.
        if (!owner_->channelOn(channel_)) return Ack::Nack;
        return slave_->start(read);
    }
    Ack write(uint8_t byte) override { return slave_->write(byte); }
    uint8_t read(bool masterAcks) override { return slave_->read(masterAcks); }
    void stop() override { slave_->stop(); }
    // Time reaches the slave whether or not its channel is on.
    void elapse(uint64_t ns) override { slave_->elapse(ns); }

  private:
    std::shared_ptr<BusSwitch> owner_;
    int channel_;
    std::shared_ptr<I2cSlave> slave_;
};

} // namespace

uint8_t BusSwitch::writableMask() const {
    if (layout_.multiplexer)
        return static_cast<uint8_t>(layout_.enableBit | (layout_.enableBit - 1));
    // One bit per channel: 4 channels give 0x0F. Interrupt bits are never stored.
    return static_cast<uint8_t>((1u << layout_.channels) - 1);
}

Ack BusSwitch::write(uint8_t byte) {
    control_ = byte & writableMask();
    return Ack::Ack;
}

uint8_t BusSwitch::read(bool) {
    // For a four-channel switch, bits 3-0 are control and bits 7-4 are interrupts 0-3.
    return static_cast<uint8_t>(control_ | (interrupts_ << 4));
}

void BusSwitch::setInterrupt(int channel, bool active) {
    if (channel < 0 || channel >= layout_.interrupts) return;
    const auto bit = static_cast<uint8_t>(1u << channel);
    interrupts_ = active ? uint8_t(interrupts_ | bit) : uint8_t(interrupts_ & ~bit);
}

bool BusSwitch::channelOn(int channel) const {
    if (channel < 0 || channel >= layout_.channels) return false;
    if (!layout_.multiplexer) return (control_ >> channel) & 1;
    // Example: enable bit 0x04 and control 0x05 turn on channel 1 only.
    return (control_ & layout_.enableBit) && (control_ & (layout_.enableBit - 1)) == channel;
}

std::shared_ptr<I2cSlave> BusSwitch::behind(int channel, std::shared_ptr<I2cSlave> slave) {
    // shared_from_this needs the switch to be owned by a shared_ptr, as the factories below
    // ensure.
    return std::make_shared<Gate>(shared_from_this(), channel, std::move(slave));
}

std::shared_ptr<BusSwitch> makePca9543() {
    return std::make_shared<BusSwitch>(BusSwitchLayout{.channels = 2, .interrupts = 2});
}
std::shared_ptr<BusSwitch> makePca9545() {
    return std::make_shared<BusSwitch>(BusSwitchLayout{.channels = 4, .interrupts = 4});
}
std::shared_ptr<BusSwitch> makePca9546() {
    return std::make_shared<BusSwitch>(BusSwitchLayout{.channels = 4});
}
std::shared_ptr<BusSwitch> makePca9548() {
    return std::make_shared<BusSwitch>(BusSwitchLayout{.channels = 8});
}
std::shared_ptr<BusSwitch> makePca9540() {
    return std::make_shared<BusSwitch>(BusSwitchLayout{.channels = 2, .multiplexer = true});
}
std::shared_ptr<BusSwitch> makePca9542() {
    return std::make_shared<BusSwitch>(
        BusSwitchLayout{.channels = 2, .multiplexer = true, .interrupts = 2});
}
std::shared_ptr<BusSwitch> makePca9544() {
    return std::make_shared<BusSwitch>(
        BusSwitchLayout{.channels = 4, .multiplexer = true, .interrupts = 4});
}
std::shared_ptr<BusSwitch> makePca9547() {
    return std::make_shared<BusSwitch>(
        BusSwitchLayout{.channels = 8, .multiplexer = true, .enableBit = 0x08});
}

namespace {
RegisterFileLayout pca9541Layout() {
    RegisterFileLayout layout;
    // Three registers that all start at 0; register 2 is read only.
    layout.powerOn = {0x00, 0x00, 0x00};
    layout.pointerRule = PointerRule::Wrap;
    layout.registerMask = 0x03;
    layout.readOnly = {2};
    return layout;
}
} // namespace

Pca9541::Pca9541() : RegisterFileSlave(pca9541Layout()) {}

uint8_t Pca9541::readRegister(std::size_t reg) {
    // The other master's bits always read as the test set them, whatever is stored.
    if (reg == 1) return static_cast<uint8_t>((stored(1) & ~kOtherMastersBits) | other_);
    return RegisterFileSlave::readRegister(reg);
}

void Pca9541::writeRegister(std::size_t reg, uint8_t value) {
    if (reg == 0) value &= 0x0F;
    // Bits of the other master are never stored from this side.
    if (reg == 1) value &= static_cast<uint8_t>(~kOtherMastersBits);
    RegisterFileSlave::writeRegister(reg, value);
}

} // namespace emu
