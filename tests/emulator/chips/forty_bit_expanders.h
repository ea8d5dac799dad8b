#pragma once
// Models of the 40-bit expanders PCA9698, PCA9505 and PCA9506: five banks of
// eight pins, each register kind at five consecutive numbers (input 0x00,
// output 0x08, polarity 0x10, configuration 0x18, interrupt mask 0x20). Bit 7
// of the register byte turns auto-increment on, which steps through the five
// banks of a kind and wraps to the kind's bank 0. The PCA9698 adds OUTCONF
// (0x28), ALLBNK (0x29) and MODE (0x2A), a Device ID, the general-call reset
// and the SMBus alert: with MODE bit 4 (SMBA) set, an input change on an
// unmasked pin pulls the alert line until an alert response takes it.

#include "tests/emulator/chips/io_expanders.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace emu {

class BankExpander : public IoExpander {
  public:
    // deviceId empty: a PCA9505/06 (no configuration registers, Device ID,
    // general call or alert).
    explicit BankExpander(std::vector<uint8_t> deviceId);

    // The pins of a bank as the outside drives them; a change on an unmasked
    // input pin raises the bank's interrupt.
    void setBankPins(std::size_t bank, uint8_t pins);
    bool interruptPending() const { return pending_ != 0; }

    bool answersGeneralCall() const override { return full(); }
    Ack generalCall(uint8_t byte) override;
    std::vector<uint8_t> deviceId() const override { return deviceId_; }
    bool alerting() const override;
    void alertAnswered() override { alertTaken_ = true; }

  protected:
    uint8_t readRegister(std::size_t reg) override;

  private:
    bool full() const { return !deviceId_.empty(); }

    std::vector<uint8_t> deviceId_;
    uint8_t pending_ = 0;     // one bit per bank with an input change not yet read
    bool alertTaken_ = false; // an alert response took the line since the last change
};

inline constexpr uint8_t kPca9698DeviceId[] = {0x00, 0x18, 0x00};
inline constexpr std::size_t kMode = 0x2A;
inline constexpr uint8_t kModeSmba = 0x10;

std::shared_ptr<BankExpander> makePca9698();
std::shared_ptr<BankExpander> makePca9505(); // also PCA9506

} // namespace emu
