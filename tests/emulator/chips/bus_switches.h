#pragma once
// Models of the chips that connect the upstream bus to downstream channels,
// and of the 2-to-1 master selector.
//   - Switches (PCA9543A/45A/46A/48A/49): control bit n switches channel n on;
//     on the chips with interrupt inputs, bits 4 and up read the inputs of
//     channels 0, 1, ... and take no writes.
//   - Multiplexers (PCA9540B/42A/44A/47): an enable bit (0x04, or 0x08 on the
//     PCA9547) with the channel number below it; at most one channel is on.
// A slave behind a channel sits on the same emulated bus through a gate that
// answers its address only while that channel is on.
//   - PCA9541: register 0 (interrupt masks, bits 3-0), register 1 (control),
//     register 2 (interrupt status, read only); the other master's bits of the
//     control register (NMYBUS, NBUSON, NTESTON) are set by tests and take no
//     writes from this side. The pointer wraps from register 2 to 0.

#include "tests/emulator/register_file_slave.h"

#include <cstdint>
#include <memory>

namespace emu {

struct BusSwitchLayout {
    int channels = 2;
    bool multiplexer = false;
    uint8_t enableBit = 0x04; // multiplexers only
    int interrupts = 0;       // interrupt inputs of channels 0..interrupts-1
};

class BusSwitch : public I2cSlave, public std::enable_shared_from_this<BusSwitch> {
  public:
    explicit BusSwitch(BusSwitchLayout layout) : layout_(layout) {}

    Ack start(bool) override { return Ack::Ack; }
    Ack write(uint8_t byte) override;
    uint8_t read(bool masterAcks) override;
    void stop() override {}

    uint8_t control() const { return control_; }
    // The interrupt input of a channel (active: the flag reads 1).
    void setInterrupt(int channel, bool active);
    bool channelOn(int channel) const;
    // A slave behind a channel: attach the result at the slave's address.
    std::shared_ptr<I2cSlave> behind(int channel, std::shared_ptr<I2cSlave> slave);

  private:
    uint8_t writableMask() const;

    BusSwitchLayout layout_;
    uint8_t control_ = 0;
    uint8_t interrupts_ = 0;
};

std::shared_ptr<BusSwitch> makePca9543();
std::shared_ptr<BusSwitch> makePca9545();
std::shared_ptr<BusSwitch> makePca9546();
std::shared_ptr<BusSwitch> makePca9548();
std::shared_ptr<BusSwitch> makePca9540();
std::shared_ptr<BusSwitch> makePca9542();
std::shared_ptr<BusSwitch> makePca9544();
std::shared_ptr<BusSwitch> makePca9547();

class Pca9541 : public RegisterFileSlave {
  public:
    static constexpr uint8_t kOtherMastersBits = 0x8A; // NTESTON, NBUSON, NMYBUS
    Pca9541();
    // The other master's bits as its side drives them.
    void setOtherMaster(uint8_t bits) { other_ = bits & kOtherMastersBits; }

  protected:
    uint8_t readRegister(std::size_t reg) override;
    void writeRegister(std::size_t reg, uint8_t value) override;

  private:
    uint8_t other_ = 0;
};

} // namespace emu
