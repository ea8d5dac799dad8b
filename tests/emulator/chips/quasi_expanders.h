#pragma once
// Models of the quasi-bidirectional expanders (PCF8574/75, PCA8574/75,
// PCA9670 to PCA9675): no register map. A written byte sets a port latch (1:
// weak high, the pin may be pulled low from outside; 0: driven low); a read
// gives latch AND pins. The 16-bit parts take and give their two ports in
// turn, port 0 first in every transaction. The PCA96xx parts also obey the
// general-call software reset (latches back to all ones) and have a Device ID.

#include "tests/emulator/i2c_bus.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace emu {

class QuasiExpander : public I2cSlave {
  public:
    // ports: 1 or 2. deviceId empty: neither Device ID nor general call.
    QuasiExpander(std::size_t ports, std::vector<uint8_t> deviceId);

    Ack start(bool read) override;
    Ack write(uint8_t byte) override;
    uint8_t read(bool masterAcks) override;
    void stop() override {}

    bool answersGeneralCall() const override { return !deviceId_.empty(); }
    Ack generalCall(uint8_t byte) override;
    std::vector<uint8_t> deviceId() const override { return deviceId_; }

    // What the outside does to a port's pins (0: pulled low); 0xFF at start.
    void setPins(std::size_t port, uint8_t pins);
    uint8_t latch(std::size_t port) const;
    // What a read of the port gives now.
    uint8_t level(std::size_t port) const;
    // Bytes written since power-on (a reset does not count).
    std::size_t writes() const { return writes_; }

  private:
    std::vector<uint8_t> latches_;
    std::vector<uint8_t> pins_;
    std::vector<uint8_t> deviceId_;
    std::size_t next_ = 0; // the port the next byte goes to or comes from
    std::size_t writes_ = 0;
};

// The Device ID bytes these models give unless a test passes others.
inline constexpr uint8_t kQuasiDeviceId[] = {0x00, 0x1C, 0x81};

std::shared_ptr<QuasiExpander> makePca9670(); // also PCA9672 / 74 / 74A
std::shared_ptr<QuasiExpander> makePcf8574(); // also PCF8574A, PCA8574(A)
std::shared_ptr<QuasiExpander> makePca9671(); // also PCA9673 / 75
std::shared_ptr<QuasiExpander> makePcf8575(); // also PCA8575

} // namespace emu
