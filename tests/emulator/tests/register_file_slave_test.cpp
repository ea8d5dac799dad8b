/*
 * Tests the generic `RegisterFileSlave` by building small `RegisterFileLayout`s and driving them
 * over an `I2cBus` through the `Chip` wrapper. A table of `PointerCase` rows runs twice, once as a
 * read and once as a write. Each row is checked for which registers the pointer visits and where
 * it is left. Single tests cover the register mask, plain reads that continue from the previous
 * transfer, how long the auto-increment flag lasts, read-only registers, input registers fed by
 * `setPins` with an optional polarity register, power-on reset, and a subclass hooking
 * `writeRegister`.
 */
#include "tests/emulator/register_file_slave.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace emu {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t kAddress = 0x24;

// Drives the chip over a bus as the adapter would.
class Chip {
  public:
    // The slave is created from the layout and attached at construction, so each test gets one
    // chip alone on its own bus.
    explicit Chip(RegisterFileLayout layout)
        : slave_(std::make_shared<RegisterFileSlave>(std::move(layout))) {
        bus_.attach(kAddress, slave_);
    }
    uint8_t write(const Bytes& bytes) { return bus_.write(kAddress, bytes, true, false).status; }
    // Register byte and read go out as one combined transfer.
    Bytes readFrom(uint8_t registerByte, std::size_t count) {
        const Bytes select{registerByte};
        return bus_.writeRead(kAddress, select, kAddress, count, false).data;
    }
    // Sends no register byte, so the read starts wherever the stored pointer was left.
    Bytes read(std::size_t count) { return bus_.read(kAddress, count, true, false).data; }
    RegisterFileSlave& slave() { return *slave_; }

  private:
    std::shared_ptr<RegisterFileSlave> slave_;
    I2cBus bus_;
};

// Power-on values 0x10..0x13 make each value name its register, which `WritesFollowThePointerRule`
// relies on. `block` matters only for `WrapInBlock`.
RegisterFileLayout fourRegisters(PointerRule rule, std::size_t block = 2) {
    RegisterFileLayout layout;
    layout.powerOn = {0x10, 0x11, 0x12, 0x13};
    layout.pointerRule = rule;
    layout.blockSize = block;
    return layout;
}

// `read` lists the power-on values met in visiting order, and `pointerAfter` is where the pointer
// rests once the transfer ends.
struct PointerCase {
    friend void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    RegisterFileLayout layout;
    uint8_t from;
    Bytes read;
    std::size_t pointerAfter;
};

class EmuPointerTest : public testing::TestWithParam<PointerCase> {};

TEST_P(EmuPointerTest, ReadsFollowThePointerRule) {
    const PointerCase& c = GetParam();
    Chip chip(c.layout);
    EXPECT_EQ(chip.readFrom(c.from, c.read.size()), c.read);
    EXPECT_EQ(chip.slave().pointer(), c.pointerAfter);
}

TEST_P(EmuPointerTest, WritesFollowThePointerRule) {
    const PointerCase& c = GetParam();
    Chip chip(c.layout);
    Bytes frame{c.from};
    for (std::size_t i = 0; i < c.read.size(); ++i)
        frame.push_back(static_cast<uint8_t>(0xA0 + i));
    ASSERT_EQ(chip.write(frame), kStatusOk);
    // Each register holds the last byte that the rule sent to it.
    // The read values name the registers the pointer visited (0x10 + register).
    Bytes expected = c.layout.powerOn;
    // A register visited more than once keeps the last byte. StopAtLast from 2 writes 0xA0 to
    // register 2, then 0xA1, 0xA2 and 0xA3 to register 3, leaving 0xA3.
    for (std::size_t i = 0; i < c.read.size(); ++i)
        expected[c.read[i] - 0x10] = static_cast<uint8_t>(0xA0 + i);
    for (std::size_t reg = 0; reg < expected.size(); ++reg)
        EXPECT_EQ(chip.slave().stored(reg), expected[reg]) << reg;
    EXPECT_EQ(chip.slave().pointer(), c.pointerAfter);
}

// Wrap rule where a bit of the register byte decides whether the pointer advances; 0 means no such
// bit.
RegisterFileLayout withFlag(uint8_t flag) {
    RegisterFileLayout layout = fourRegisters(PointerRule::Wrap);
    layout.autoIncrementFlag = flag;
    return layout;
}

// With four registers in blocks of three, registers 0..2 form one block and register 3 is alone in
// a short last block.
RegisterFileLayout threeBlocksOfThreeInFour() {
    return fourRegisters(PointerRule::WrapInBlock, 3);
}

// PairFromOdd starts at 1 in block {0,1}, visits 1, 0, 1 and leaves the pointer at 0.
// FlagSetIncrements uses 0x82, which selects register 2 with the flag, visits 2, 3, 0 and leaves
// 1. LowFlagSet uses flag 0x10, where 0x13 selects register 3, so the flag bit is not part of the
// register number. SelectionBeyondWraps selects 6, which lands on register 2 of four.
INSTANTIATE_TEST_SUITE_P(
    Rules, EmuPointerTest,
    testing::Values(
        PointerCase{"Wrap", fourRegisters(PointerRule::Wrap), 2, {0x12, 0x13, 0x10, 0x11, 0x12}, 3},
        PointerCase{
            "StopAtLast", fourRegisters(PointerRule::StopAtLast), 2, {0x12, 0x13, 0x13, 0x13}, 3},
        PointerCase{"PairFromEven",
                    fourRegisters(PointerRule::WrapInBlock),
                    2,
                    {0x12, 0x13, 0x12, 0x13},
                    2},
        PointerCase{
            "PairFromOdd", fourRegisters(PointerRule::WrapInBlock), 1, {0x11, 0x10, 0x11}, 0},
        PointerCase{
            "ShortLastBlockWrapsInside", threeBlocksOfThreeInFour(), 3, {0x13, 0x13, 0x13}, 3},
        PointerCase{"BlockOfThree", threeBlocksOfThreeInFour(), 1, {0x11, 0x12, 0x10, 0x11}, 2},
        PointerCase{"Stay", fourRegisters(PointerRule::Stay), 1, {0x11, 0x11, 0x11}, 1},
        PointerCase{"FlagSetIncrements", withFlag(0x80), 0x82, {0x12, 0x13, 0x10}, 1},
        PointerCase{"FlagClearStays", withFlag(0x80), 0x02, {0x12, 0x12, 0x12}, 2},
        PointerCase{"LowFlagSet", withFlag(0x10), 0x13, {0x13, 0x10}, 1},
        PointerCase{"LowFlagClear", withFlag(0x10), 0x03, {0x13, 0x13}, 3},
        PointerCase{"NoFlagAlwaysIncrements", withFlag(0), 0x01, {0x11, 0x12}, 3},
        PointerCase{"SelectionBeyondWraps", fourRegisters(PointerRule::Wrap), 6, {0x12}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EmuRegisterFile, RegisterMaskDropsTheOtherBits) {
    RegisterFileLayout layout = fourRegisters(PointerRule::Wrap);
    // Mask 0x03 keeps the low two bits: 0xF6 selects register 2, which reads 0x12.
    layout.registerMask = 0x03;
    Chip chip(layout);
    EXPECT_EQ(chip.readFrom(0xF6, 1), Bytes{0x12});
}

TEST(EmuRegisterFile, ReadGoesOnFromWhereTheLastTransferLeft) {
    Chip chip(fourRegisters(PointerRule::Wrap));
    // Register 1 is written, so the pointer rests at 2, the following plain reads visit 2 and 3,
    // and the next one wraps to 0.
    chip.write({0x01, 0xB1});
    EXPECT_EQ(chip.slave().pointer(), 2u);
    EXPECT_EQ(chip.read(2), (Bytes{0x12, 0x13}));
    EXPECT_EQ(chip.read(1), Bytes{0x10});
}

TEST(EmuRegisterFile, FlagLastsUntilTheNextRegisterByte) {
    Chip chip(withFlag(0x80));
    // The flag set by 0x80 still applies to the later plain read, so it steps 1, 2. After 0x00 the
    // pointer stays on register 0.
    chip.readFrom(0x80, 1);
    EXPECT_EQ(chip.read(2), (Bytes{0x11, 0x12}));
    chip.readFrom(0x00, 1);
    EXPECT_EQ(chip.read(2), (Bytes{0x10, 0x10}));
}

TEST(EmuRegisterFile, ReadOnlyWritesAreAcknowledgedAndIgnored) {
    RegisterFileLayout layout = fourRegisters(PointerRule::Wrap);
    layout.readOnly = {1};
    Chip chip(layout);
    // The write to read-only register 1 is acknowledged and the pointer still moves past it, so
    // 0xA2 lands in register 2.
    EXPECT_EQ(chip.write({0x00, 0xA0, 0xA1, 0xA2}), kStatusOk);
    EXPECT_EQ(chip.slave().stored(0), 0xA0);
    EXPECT_EQ(chip.slave().stored(1), 0x11);
    EXPECT_EQ(chip.slave().stored(2), 0xA2);
}

// An 8-bit I/O expander: input, output, polarity, configuration.
RegisterFileLayout expander() {
    RegisterFileLayout layout;
    layout.powerOn = {0x00, 0xFF, 0x00, 0xFF};
    // Register 0 is an input whose polarity comes from register 2.
    layout.inputs = {InputRegister{0, 2}};
    return layout;
}

struct InputCase {
    friend void PrintTo(const InputCase& c, std::ostream* os) {
        *os << std::hex << int(c.pins) << '^' << int(c.polarity);
    }
    uint8_t pins;
    uint8_t polarity;
    uint8_t read;
};

class EmuInputTest : public testing::TestWithParam<InputCase> {};

TEST_P(EmuInputTest, InputRegisterIsPinsXorPolarity) {
    const InputCase c = GetParam();
    Chip chip(expander());
    chip.slave().setPins(0, c.pins);
    // The polarity byte is written over the bus into register 2 before the input is read.
    chip.write({0x02, c.polarity});
    EXPECT_EQ(chip.readFrom(0x00, 1), Bytes{c.read});
    // `value(0)` gives the same pins-XOR-polarity result as the bus read, for example 0xA5 ^ 0x0F
    // = 0xAA.
    EXPECT_EQ(chip.slave().value(0), c.read);
}

INSTANTIATE_TEST_SUITE_P(Pins, EmuInputTest,
                         testing::Values(InputCase{0xA5, 0x00, 0xA5}, InputCase{0xA5, 0xFF, 0x5A},
                                         InputCase{0xA5, 0x0F, 0xAA}, InputCase{0x00, 0x81, 0x81}));

TEST(EmuRegisterFile, InputRegisterIgnoresWritesAndPinsOfOthers) {
    Chip chip(expander());
    chip.slave().setPins(0, 0x3C);
    chip.slave().setPins(1, 0x77); // not an input: ignored
    // Of the block from register 0, 0x12 hits the input and is dropped, while 0x34 goes to
    // register 1.
    EXPECT_EQ(chip.write({0x00, 0x12, 0x34}), kStatusOk);
    EXPECT_EQ(chip.slave().value(0), 0x3C);
    EXPECT_EQ(chip.slave().stored(1), 0x34);
    // `setPins` on register 1, which is not an input, leaves its pins at 0.
    EXPECT_EQ(chip.slave().pins(1), 0);
}

TEST(EmuRegisterFile, InputWithoutPolarityShowsThePins) {
    RegisterFileLayout layout = fourRegisters(PointerRule::Wrap);
    // With no polarity register, the input shows the raw pins: 0x42 appears after register 2's
    // 0x12.
    layout.inputs = {InputRegister{3, std::nullopt}};
    Chip chip(layout);
    chip.slave().setPins(3, 0x42);
    EXPECT_EQ(chip.readFrom(0x02, 2), (Bytes{0x12, 0x42}));
}

TEST(EmuRegisterFile, PowerOnResetRestoresValuesAndPointer) {
    Chip chip(fourRegisters(PointerRule::Wrap));
    chip.write({0x01, 0x99, 0x98});
    // After the write the pointer was at 3. The reset restores register 1's 0x11 and brings the
    // pointer back to 0.
    chip.slave().powerOnReset();
    EXPECT_EQ(chip.slave().stored(1), 0x11);
    EXPECT_EQ(chip.slave().pointer(), 0u);
}

// A chip with more than storage subclasses it: here a register that clears
// when written.
class ClearOnWrite : public RegisterFileSlave {
  public:
    using RegisterFileSlave::RegisterFileSlave;

  protected:
    // Every byte that a bus write lands goes through this hook, and register 0 always stores 0.
    void writeRegister(std::size_t reg, uint8_t value) override {
        RegisterFileSlave::writeRegister(reg, reg == 0 ? 0 : value);
    }
};

TEST(EmuRegisterFile, SubclassHooksSeeEveryWrite) {
    auto slave = std::make_shared<ClearOnWrite>(fourRegisters(PointerRule::Wrap));
    I2cBus bus;
    bus.attach(kAddress, slave);
    const Bytes bytes{0x00, 0x55, 0x66};
    // 0x55 aimed at register 0 is stored as 0, and 0x66 reaches register 1 unchanged.
    bus.write(kAddress, bytes, true, false);
    EXPECT_EQ(slave->stored(0), 0x00);
    EXPECT_EQ(slave->stored(1), 0x66);
}

} // namespace
} // namespace emu
