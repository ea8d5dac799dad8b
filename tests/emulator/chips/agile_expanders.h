#pragma once
// Models of the agile-I/O expanders: the port registers of the register
// expanders (input, output, polarity inversion, configuration) plus, per port,
// output drive strength, input latch, pull-up/pull-down enable and selection,
// interrupt mask and interrupt status, and one output port configuration
// register (bit p: port p open-drain).
//   - 16-bit (PCAL6416A, PCAL9535A, PCAL9555A, PCAL9539A): registers 0-7 and
//     0x40-0x4F in pairs; the pointer moves to the other register of its pair.
//   - 8-bit (PCAL6408A, PCAL9538, PCAL9554): registers 0-3, 0x40-0x46, 0x4F;
//     the pointer stays where set.
//   - 24-bit (PCAL6524): triples from 0x00 to 0x76, auto-increment while bit 7
//     of the register byte is set; it adds interrupt edge, interrupt clear,
//     input status, per-pin output configuration and switch debounce, has a
//     Device ID and obeys the general-call software reset.
//
// Pins: a test drives the pins of a port or lets them float. An input pin
// reads what drives it; a floating one reads its pull resistor's level when
// the resistor is enabled, else high. An output pin reads its output bit,
// except a released open-drain output (bit 1), which reads like an input.
//
// Interrupts, on input pins only: a pin whose level differs from the level
// the input register last read (level-triggered), or which makes the edge its
// interrupt-edge field asks for, becomes a source. Without its latch bit the
// source of a level change goes away when the pin returns before the input is
// read; with it the source stays and the input register gives the latched
// level. Reading a port's input register clears that port's sources and takes
// the levels as the new reference; the input status register reads the levels
// and clears nothing. The interrupt status register shows the sources whose
// mask bit is 0.

#include "tests/emulator/register_file_slave.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace emu {

// The registers of one port; a chip without a kind leaves it unset.
struct AgilePort {
    std::size_t input, output, polarity, config;
    std::size_t latch, pullEnable, pullSelect, mask, status;
    std::optional<std::size_t> inputStatus = std::nullopt; // levels without clearing
    std::optional<std::size_t> clear = std::nullopt;       // write 1: the pin's source goes
    std::optional<std::size_t> edge = std::nullopt; // pins 0-3 here, 4-7 in the next register
    std::optional<std::size_t> pinConfig =
        std::nullopt; // 1: the pin reverses the port's output kind
};

struct AgileLayout {
    RegisterFileLayout file;
    std::vector<AgilePort> ports;
    std::size_t outputConfig = 0x4F;
    std::optional<std::array<uint8_t, 3>> deviceId;
    bool generalCall = false;
};

class AgileExpander : public RegisterFileSlave {
  public:
    explicit AgileExpander(AgileLayout layout);

    // The outside world drives the port's pins, or lets those of `mask` float.
    void setPortPins(std::size_t port, uint8_t pins);
    void floatPins(std::size_t port, uint8_t mask);
    // The level of each pin of the port now.
    uint8_t levels(std::size_t port) const;
    // What the port's input register would read now (no side effect).
    uint8_t inputValue(std::size_t port) const;
    // The interrupt sources of the port, masked or not.
    uint8_t sources(std::size_t port) const;
    // The interrupt output (active): some unmasked source.
    bool interruptAsserted() const;

    bool answersGeneralCall() const override { return layout_.generalCall; }
    Ack generalCall(uint8_t byte) override;
    std::vector<uint8_t> deviceId() const override {
        if (!layout_.deviceId) return {};
        return {layout_.deviceId->begin(), layout_.deviceId->end()};
    }

  protected:
    uint8_t readRegister(std::size_t reg) override;
    void writeRegister(std::size_t reg, uint8_t value) override;

  private:
    struct PinState {
        uint8_t driven = 0xFF;
        uint8_t floating = 0;
        uint8_t reference = 0xFF; // levels at the last input read
        uint8_t previous = 0xFF;  // levels at the last look, for edges
        uint8_t sources = 0;
        uint8_t latched = 0; // sources whose level is held
        uint8_t latchedLevel = 0;
    };
    uint8_t edgeMode(std::size_t port, int pin) const;
    // Looks at the pins again after anything that may move them.
    void evaluate();
    void resetInterrupts();

    AgileLayout layout_;
    std::vector<PinState> pins_;
};

std::shared_ptr<AgileExpander> makePcal9555a();
std::shared_ptr<AgileExpander> makePcal9538a();
std::shared_ptr<AgileExpander> makePcal6524(std::array<uint8_t, 3> deviceId = {0x00, 0x1C, 0x81});

} // namespace emu
