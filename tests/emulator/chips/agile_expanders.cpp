/*
 * Emulates agile-I/O expanders on top of a plain register file. levels() combines the pins a test
 * drives or floats with the pull, output, open-drain and direction registers into the level each
 * pin shows, and inputValue() adds the input latch and polarity. Every pin change and register
 * write runs evaluate(), which compares input-pin levels with the levels at the last input read or
 * at the last look and raises per-pin interrupt sources, latching a level where asked.
 * readRegister intercepts each port's input, status and input-status registers and writeRegister
 * its clear register; all other registers fall through to the register file.
 */
#include "tests/emulator/chips/agile_expanders.h"

#include <utility>

namespace emu {

namespace {

bool bit(uint8_t value, int n) {
    return (value >> n) & 1;
}

} // namespace

// The base is built from layout.file before the move. pins_ is sized from layout_, not from the
// moved-from argument, which works because layout_ is declared before pins_. resetInterrupts then
// takes the power-on levels as the first reference, so no source exists at start.
AgileExpander::AgileExpander(AgileLayout layout)
    : RegisterFileSlave(layout.file), layout_(std::move(layout)), pins_(layout_.ports.size()) {
    resetInterrupts();
}

uint8_t AgileExpander::levels(std::size_t port) const {
    // An unknown port reads as all pins high.
    if (port >= layout_.ports.size()) return 0xFF;
    const AgilePort& r = layout_.ports[port];
    const PinState& s = pins_[port];
    const uint8_t enabled = stored(r.pullEnable);
    // A floating pin reads its resistor's level, or high with none connected.
    const uint8_t pulled = static_cast<uint8_t>((enabled & stored(r.pullSelect)) | ~enabled);
    // Driven pins give the test's value and floating pins give the pulled level. Example: driven
    // 0x00, floating 0x01, pulled 0xF5 gives 0x01.
    const uint8_t outside = static_cast<uint8_t>((s.driven & ~s.floating) | (pulled & s.floating));
    // Bit p of the output configuration makes the whole port open-drain. A set pinConfig bit then
    // flips that pin, so a port bit of 1 with pinConfig 0x0F leaves only pins 4-7 open-drain.
    uint8_t openDrain = bit(stored(layout_.outputConfig), static_cast<int>(port)) ? 0xFF : 0x00;
    if (r.pinConfig) openDrain ^= stored(*r.pinConfig);
    // A released open-drain output reads what the outside makes of it.
    const uint8_t output = static_cast<uint8_t>(stored(r.output) & (~openDrain | outside));
    const uint8_t config = stored(r.config);
    // A config bit of 1 makes the pin an input that reads the outside; 0 makes it an output.
    return static_cast<uint8_t>((outside & config) | (output & ~config));
}

uint8_t AgileExpander::inputValue(std::size_t port) const {
    if (port >= layout_.ports.size()) return 0xFF;
    const PinState& s = pins_[port];
    // A latched pin reads the level held when its source was raised, not its level now.
    const uint8_t level =
        static_cast<uint8_t>((levels(port) & ~s.latched) | (s.latchedLevel & s.latched));
    // Polarity applies after the latch. Example: level 0x01 with polarity 0x01 reads 0x00.
    return static_cast<uint8_t>(level ^ stored(layout_.ports[port].polarity));
}

uint8_t AgileExpander::sources(std::size_t port) const {
    return port < pins_.size() ? pins_[port].sources : 0;
}

bool AgileExpander::interruptAsserted() const {
    for (std::size_t p = 0; p < layout_.ports.size(); ++p)
        if (sources(p) & ~stored(layout_.ports[p].mask)) return true;
    return false;
}

void AgileExpander::setPortPins(std::size_t port, uint8_t pins) {
    if (port >= pins_.size()) return;
    // Setting the pins drives all eight of them and ends any floating. evaluate then raises
    // whatever interrupts the new levels cause.
    pins_[port].driven = pins;
    pins_[port].floating = 0;
    evaluate();
}

void AgileExpander::floatPins(std::size_t port, uint8_t mask) {
    if (port >= pins_.size()) return;
    // This replaces the floating set rather than adding to it. Pins left out of mask go back to
    // their last driven value.
    pins_[port].floating = mask;
    evaluate();
}

Ack AgileExpander::generalCall(uint8_t byte) {
    // Only 0x06 resets. Any other general-call byte is acknowledged and does nothing.
    if (byte != 0x06) return Ack::Ack;
    powerOnReset();
    // This runs after powerOnReset so that the references are read from the restored registers.
    resetInterrupts();
    return Ack::Ack;
}

uint8_t AgileExpander::edgeMode(std::size_t port, int pin) const {
    const AgilePort& r = layout_.ports[port];
    // Without an edge register every pin is level-triggered (mode 0).
    if (!r.edge) return 0;
    // Two bits per pin and four pins per register. Example: pin 6 uses register *edge + 1, bits
    // 5:4.
    return static_cast<uint8_t>((stored(*r.edge + pin / 4) >> (2 * (pin % 4))) & 3);
}

void AgileExpander::evaluate() {
    for (std::size_t p = 0; p < layout_.ports.size(); ++p) {
        const AgilePort& r = layout_.ports[p];
        PinState& s = pins_[p];
        const uint8_t now = levels(p);
        const uint8_t inputs = stored(r.config);
        const uint8_t latch = stored(r.latch);
        for (int pin = 0; pin < 8; ++pin) {
            const uint8_t m = static_cast<uint8_t>(1u << pin);
            // Output pins never raise a source.
            if (!(inputs & m)) continue;
            const bool level = bit(now, pin);
            const uint8_t mode = edgeMode(p, pin);
            bool raise = false;
            if (mode == 0) {
                // Level mode compares with the level at the last input read. A pin still away from
                // it keeps raising on each evaluate, which only sets the same bit again.
                raise = level != bit(s.reference, pin);
                // Back where it was: an unlatched source goes away by itself.
                if (!raise && !(s.latched & m)) s.sources &= static_cast<uint8_t>(~m);
            } else if (level != bit(s.previous, pin)) {
                // Edge modes compare with the last look: mode 1 raises on a change to high, mode 2
                // on a change to low, and mode 3 on either.
                raise = mode == 3 || (mode == 1 && level) || (mode == 2 && !level);
            }
            if (!raise) continue;
            // Only the first raise captures a level. Later edges leave latchedLevel alone until an
            // input read or a clear register releases the latch.
            if ((latch & m) && !(s.latched & m)) {
                s.latched |= m;
                s.latchedLevel = static_cast<uint8_t>((s.latchedLevel & ~m) | (level ? m : 0));
            }
            s.sources |= m;
        }
        // Sources on pins since switched to output are dropped.
        s.sources &= inputs;
        // Stored after all pins are checked, so the next evaluate sees the edges made since now.
        s.previous = now;
    }
}

void AgileExpander::resetInterrupts() {
    for (std::size_t p = 0; p < pins_.size(); ++p) {
        PinState& s = pins_[p];
        s.reference = s.previous = levels(p);
        s.sources = s.latched = s.latchedLevel = 0;
    }
}

uint8_t AgileExpander::readRegister(std::size_t reg) {
    for (std::size_t p = 0; p < layout_.ports.size(); ++p) {
        const AgilePort& r = layout_.ports[p];
        PinState& s = pins_[p];
        if (reg == r.input) {
            // The value is taken before the clearing below, so a latched level is still returned.
            const uint8_t value = inputValue(p);
            // Reading the input ends the port's interrupt.
            s.reference = s.previous = levels(p);
            s.sources = s.latched = 0;
            return value;
        }
        // Status hides masked sources but clears nothing.
        if (reg == r.status) return static_cast<uint8_t>(s.sources & ~stored(r.mask));
        if (r.inputStatus && reg == *r.inputStatus)
            return static_cast<uint8_t>(levels(p) ^ stored(r.polarity));
    }
    return RegisterFileSlave::readRegister(reg);
}

void AgileExpander::writeRegister(std::size_t reg, uint8_t value) {
    for (std::size_t p = 0; p < layout_.ports.size(); ++p) {
        const AgilePort& r = layout_.ports[p];
        // Clear registers are never stored. No evaluate runs here, so the next one raises a
        // level-mode pin again if it is still away from its reference.
        if (r.clear && reg == *r.clear) {
            // Write only: the sources go, the register stays 0.
            pins_[p].sources &= static_cast<uint8_t>(~value);
            pins_[p].latched &= static_cast<uint8_t>(~value);
            return;
        }
    }
    RegisterFileSlave::writeRegister(reg, value);
    // Writes to config, output, pull or latch registers can move levels or change which pins are
    // inputs, so interrupts are evaluated again.
    evaluate();
}

namespace {

// Power-on values of the registers listed; the others 0.
std::vector<uint8_t> powerOn(std::size_t count,
                             std::initializer_list<std::pair<std::size_t, uint8_t>> values) {
    std::vector<uint8_t> file(count, 0x00);
    for (const auto& [reg, value] : values)
        file[reg] = value;
    return file;
}

} // namespace

std::shared_ptr<AgileExpander> makePcal9555a() {
    AgileLayout layout;
    // Ports interleave, with port 0 on even and port 1 on odd registers. 0x06-0x07 start as all
    // inputs and 0x4A-0x4B as all masked. 0x40-0x43 belong to no port and are only stored.
    layout.file.powerOn = powerOn(0x50, {{0x00, 0xFF},
                                         {0x01, 0xFF},
                                         {0x02, 0xFF},
                                         {0x03, 0xFF},
                                         {0x06, 0xFF},
                                         {0x07, 0xFF},
                                         {0x40, 0xFF},
                                         {0x41, 0xFF},
                                         {0x42, 0xFF},
                                         {0x43, 0xFF},
                                         {0x48, 0xFF},
                                         {0x49, 0xFF},
                                         {0x4A, 0xFF},
                                         {0x4B, 0xFF}});
    layout.file.pointerRule = PointerRule::WrapInBlock;
    // With blocks of two, the pointer moves between the two registers of a pair.
    layout.file.blockSize = 2;
    layout.file.registerMask = 0x7F;
    // Input and interrupt-status registers of both ports take no writes.
    layout.file.readOnly = {0x00, 0x01, 0x4C, 0x4D};
    layout.ports = {{0x00, 0x02, 0x04, 0x06, 0x44, 0x46, 0x48, 0x4A, 0x4C},
                    {0x01, 0x03, 0x05, 0x07, 0x45, 0x47, 0x49, 0x4B, 0x4D}};
    // Bit 0 of this register is port 0 and bit 1 is port 1.
    layout.outputConfig = 0x4F;
    return std::make_shared<AgileExpander>(std::move(layout));
}

std::shared_ptr<AgileExpander> makePcal9538a() {
    AgileLayout layout;
    // A single port: input 0x00, output 0x01, polarity 0x02, config 0x03, then latch through
    // status at 0x42-0x46.
    layout.file.powerOn = powerOn(0x50, {{0x00, 0xFF},
                                         {0x01, 0xFF},
                                         {0x03, 0xFF},
                                         {0x40, 0xFF},
                                         {0x41, 0xFF},
                                         {0x44, 0xFF},
                                         {0x45, 0xFF}});
    layout.file.pointerRule = PointerRule::Stay;
    layout.file.registerMask = 0x7F;
    layout.file.readOnly = {0x00, 0x46};
    layout.ports = {{0x00, 0x01, 0x02, 0x03, 0x42, 0x43, 0x44, 0x45, 0x46}};
    layout.outputConfig = 0x4F;
    return std::make_shared<AgileExpander>(std::move(layout));
}

std::shared_ptr<AgileExpander> makePcal6524(std::array<uint8_t, 3> deviceId) {
    AgileLayout layout;
    layout.file.powerOn = powerOn(0x77, {});
    // Triples starting at 0x00, 0x04, 0x0C, 0x40, 0x43, 0x50 and 0x54 start at 0xFF. The two
    // triples at 0x40 and 0x43 belong to no port and are only stored.
    for (const std::size_t first : {0x00, 0x04, 0x0C, 0x40, 0x43, 0x50, 0x54})
        for (std::size_t r = first; r < first + 3; ++r)
            layout.file.powerOn[r] = 0xFF;
    layout.file.pointerRule = PointerRule::Wrap;
    layout.file.autoIncrementFlag = 0x80;
    layout.file.registerMask = 0x7F;
    layout.file.readOnly = {0x00, 0x01, 0x02, 0x58, 0x59, 0x5A, 0x6C, 0x6D, 0x6E};
    // Port p takes offset p in each triple, except the edge registers, which take two per port
    // starting at 0x60.
    for (std::size_t p = 0; p < 3; ++p)
        layout.ports.push_back({.input = p,
                                .output = 0x04 + p,
                                .polarity = 0x08 + p,
                                .config = 0x0C + p,
                                .latch = 0x48 + p,
                                .pullEnable = 0x4C + p,
                                .pullSelect = 0x50 + p,
                                .mask = 0x54 + p,
                                .status = 0x58 + p,
                                .inputStatus = 0x6C + p,
                                .clear = 0x68 + p,
                                .edge = 0x60 + 2 * p,
                                .pinConfig = 0x70 + p});
    layout.outputConfig = 0x5C;
    layout.deviceId = deviceId;
    // Only this chip answers the general call, so only it reaches generalCall's reset.
    layout.generalCall = true;
    return std::make_shared<AgileExpander>(std::move(layout));
}

} // namespace emu
