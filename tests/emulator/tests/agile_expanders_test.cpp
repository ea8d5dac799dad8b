// The agile-I/O expander models on their bus: pointer and auto-increment
// rules, pull resistors, open-drain outputs, the interrupt logic (latch, mask,
// edges, status cleared by reading the input, interrupt clear), the Device ID
// and the general-call reset.

#include "tests/emulator/chips/agile_expanders.h"
#include "tests/emulator/reserved_addresses.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace emu {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t kAddress = 0x20;

class AgileBus {
  public:
    explicit AgileBus(std::shared_ptr<AgileExpander> chip) : chip(std::move(chip)) {
        bus.attach(kAddress, this->chip);
    }
    void write(const Bytes& bytes) { ASSERT_EQ(bus.write(kAddress, bytes, true, false).status, 0); }
    Bytes read(uint8_t registerByte, std::size_t count) {
        const Bytes select{registerByte};
        return bus.writeRead(kAddress, select, kAddress, count, false).data;
    }
    uint8_t read(uint8_t reg) { return read(reg, 1)[0]; }

    std::shared_ptr<AgileExpander> chip;
    I2cBus bus;
};

TEST(AgileModel, SixteenBitPairsStepInsideThePair) {
    AgileBus b(makePcal9555a());
    b.write({0x40, 0x1B, 0xE4});
    EXPECT_EQ(b.read(0x40, 2), (Bytes{0x1B, 0xE4}));
    EXPECT_EQ(b.read(0x41, 2), (Bytes{0xE4, 0x1B}));
    EXPECT_EQ(b.read(0x48, 2), (Bytes{0xFF, 0xFF}));
    EXPECT_EQ(b.read(0x4A, 2), (Bytes{0xFF, 0xFF}));
    // The input pair and the status pair take no writes.
    b.write({0x4C, 0x12, 0x34});
    EXPECT_EQ(b.read(0x4C, 2), (Bytes{0x00, 0x00}));
}

TEST(AgileModel, TwentyFourBitTriplesRunOnOnlyWithTheAutoIncrementFlag) {
    AgileBus b(makePcal6524());
    b.write({0x88, 0x01, 0x02, 0x03});
    EXPECT_EQ(b.read(0x88, 3), (Bytes{0x01, 0x02, 0x03}));
    EXPECT_EQ(b.read(0x08, 3), (Bytes{0x01, 0x01, 0x01})); // no flag: the pointer stays
    EXPECT_EQ(b.read(0xC0, 6), Bytes(6, 0xFF));
    b.write({0x76, 0x05});
    EXPECT_EQ(b.read(0xF4, 3), (Bytes{0x00, 0x00, 0x05}));
}

TEST(AgileModel, AFloatingInputReadsItsPullResistorAndHighWithoutOne) {
    AgileBus b(makePcal9555a());
    auto& chip = *b.chip;
    chip.setPortPins(0, 0x00);
    chip.floatPins(0, 0x0F);
    EXPECT_EQ(b.read(0x00), 0x0F); // no resistor connected
    b.write({0x46, 0x03});         // resistors on pins 0 and 1
    b.write({0x48, 0xFE});         // pin 0 pulled down, pin 1 up
    EXPECT_EQ(b.read(0x00), 0x0E);
    b.write({0x04, 0x01}); // polarity inversion of pin 0
    EXPECT_EQ(b.read(0x00), 0x0F);
}

TEST(AgileModel, AReleasedOpenDrainOutputReadsTheOutsideAPushPullOneItsOwnBit) {
    AgileBus b(makePcal9555a());
    auto& chip = *b.chip;
    b.write({0x06, 0x00}); // port 0 all outputs
    b.write({0x02, 0xF0});
    chip.setPortPins(0, 0x30); // the outside pulls pins 7 and 6 low
    EXPECT_EQ(b.read(0x00), 0xF0);
    b.write({0x4F, 0x01}); // port 0 open-drain
    EXPECT_EQ(b.read(0x00), 0x30);
    EXPECT_EQ(chip.levels(1), 0xFF); // port 1 untouched
}

TEST(AgileModel, ThePinOutputConfigurationReversesThePortsKindForOnePin) {
    AgileBus b(makePcal6524());
    auto& chip = *b.chip;
    b.write({0x0C, 0x00});
    b.write({0x04, 0xFF});
    chip.setPortPins(0, 0x00);
    EXPECT_EQ(chip.levels(0), 0xFF);
    b.write({0x70, 0x01}); // pin 0.0 open-drain on a push-pull port
    EXPECT_EQ(chip.levels(0), 0xFE);
}

TEST(AgileModel, AnUnlatchedChangeThatReturnsBeforeTheReadLeavesNoInterrupt) {
    AgileBus b(makePcal9538a());
    auto& chip = *b.chip;
    b.write({0x45, 0x00}); // all pins unmasked
    chip.setPortPins(0, 0xFE);
    EXPECT_EQ(b.read(0x46), 0x01);
    EXPECT_TRUE(chip.interruptAsserted());
    chip.setPortPins(0, 0xFF);
    EXPECT_EQ(b.read(0x46), 0x00);
    EXPECT_FALSE(chip.interruptAsserted());
}

TEST(AgileModel, ALatchedChangeHoldsItsLevelAndSourceUntilTheInputIsRead) {
    AgileBus b(makePcal9538a());
    auto& chip = *b.chip;
    b.write({0x45, 0x00});
    b.write({0x42, 0x01}); // latch pin 0
    chip.setPortPins(0, 0xFE);
    chip.setPortPins(0, 0xFF); // back before the read
    EXPECT_EQ(b.read(0x46), 0x01);
    EXPECT_EQ(b.read(0x00), 0xFE); // the latched level
    EXPECT_EQ(b.read(0x46), 0x00); // reading the input cleared the status
    EXPECT_EQ(b.read(0x00), 0xFF);
    EXPECT_FALSE(chip.interruptAsserted());
}

TEST(AgileModel, AMaskedSourceReadsZeroAndUnmaskingItAssertsTheInterrupt) {
    AgileBus b(makePcal9555a());
    auto& chip = *b.chip;
    chip.setPortPins(1, 0x7F); // pin 1.7 changes while masked
    EXPECT_EQ(b.read(0x4C, 2), (Bytes{0x00, 0x00}));
    EXPECT_FALSE(chip.interruptAsserted());
    b.write({0x4B, 0x7F}); // unmask 1.7
    EXPECT_EQ(b.read(0x4C, 2), (Bytes{0x00, 0x80}));
    EXPECT_TRUE(chip.interruptAsserted());
    b.write({0x4B, 0xFF}); // masking the source takes the output back
    EXPECT_FALSE(chip.interruptAsserted());
    EXPECT_EQ(chip.sources(1), 0x80);
}

TEST(AgileModel, ReadingOnePortsInputClearsOnlyThatPort) {
    AgileBus b(makePcal9555a());
    auto& chip = *b.chip;
    b.write({0x4A, 0x00, 0x00});
    chip.setPortPins(0, 0xFE);
    chip.setPortPins(1, 0xFD);
    EXPECT_EQ(b.read(0x4C, 2), (Bytes{0x01, 0x02}));
    EXPECT_EQ(b.read(0x00), 0xFE);
    EXPECT_EQ(b.read(0x4C, 2), (Bytes{0x00, 0x02}));
}

TEST(AgileModel, OutputPinsRaiseNoInterrupt) {
    AgileBus b(makePcal9538a());
    auto& chip = *b.chip;
    b.write({0x45, 0x00});
    b.write({0x03, 0xF0}); // pins 3-0 outputs
    b.write({0x01, 0x00});
    chip.setPortPins(0, 0x00);
    EXPECT_EQ(b.read(0x46), 0xF0);
}

struct EdgeCase {
    const char* name;
    uint8_t mode; // 0 level, 1 rising, 2 falling, 3 any
    bool onFall;  // a source after the pin fell
    bool onRise;  // a source after it rose again (the fall's source read away)
};

class AgileEdgeTest : public testing::TestWithParam<EdgeCase> {};

TEST_P(AgileEdgeTest, TheEdgeFieldDecidesWhichChangeIsASource) {
    const EdgeCase& c = GetParam();
    AgileBus b(makePcal6524());
    auto& chip = *b.chip;
    b.write({0x54, 0x00});
    b.write({0x61, static_cast<uint8_t>(c.mode << 2)}); // pin 0.5: bits 3:2 of 0x61
    chip.setPortPins(0, 0xDF);
    EXPECT_EQ(b.read(0x58) == 0x20, c.onFall) << c.name;
    b.read(0x00);
    chip.setPortPins(0, 0xFF);
    EXPECT_EQ(b.read(0x58) == 0x20, c.onRise) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Modes, AgileEdgeTest,
                         testing::Values(EdgeCase{"level", 0, true, true},
                                         EdgeCase{"rising", 1, false, true},
                                         EdgeCase{"falling", 2, true, false},
                                         EdgeCase{"any", 3, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AgileModel, TheInputStatusReadsTheLevelsAndClearsNothing) {
    AgileBus b(makePcal6524());
    auto& chip = *b.chip;
    b.write({0xD4, 0x00, 0x00, 0x00});
    chip.setPortPins(2, 0x0F);
    EXPECT_EQ(b.read(0xEC, 3), (Bytes{0xFF, 0xFF, 0x0F}));
    EXPECT_EQ(b.read(0x5A), 0xF0);
    EXPECT_EQ(b.read(0x02), 0x0F);
    EXPECT_EQ(b.read(0x5A), 0x00);
}

TEST(AgileModel, AnInterruptClearBitEndsThatSourceAndReadsBackZero) {
    AgileBus b(makePcal6524());
    auto& chip = *b.chip;
    b.write({0xD4, 0x00, 0x00, 0x00});
    b.write({0x49, 0xFF}); // port 1 latched
    chip.setPortPins(1, 0xF0);
    EXPECT_EQ(b.read(0x59), 0x0F);
    b.write({0x69, 0x08});
    EXPECT_EQ(b.read(0x59), 0x07);
    EXPECT_EQ(b.read(0x69), 0x00);
}

TEST(AgileModel, TheGeneralCallResetBringsThePowerOnValuesBack) {
    AgileBus b(makePcal6524());
    b.write({0x84, 0x00, 0x00, 0x00});
    b.write({0x76, 0x33});
    EXPECT_EQ(b.bus.write(kGeneralCallAddress, Bytes{0x06}, true, false).status, 0);
    EXPECT_EQ(b.read(0x84, 3), Bytes(3, 0xFF));
    EXPECT_EQ(b.read(0x76), 0x00);
    // The 16-bit chip has no general call.
    AgileBus other(makePcal9555a());
    EXPECT_EQ(other.bus.write(kGeneralCallAddress, Bytes{0x06}, true, false).status,
              kStatusAddressNack);
}

TEST(AgileModel, TheTwentyFourBitChipAnswersItsDeviceId) {
    AgileBus b(makePcal6524({0x00, 0x83, 0x1A}));
    const Bytes ask{static_cast<uint8_t>(kAddress << 1 | 1)};
    const I2cResult id = b.bus.writeRead(kDeviceIdAddress, ask, kDeviceIdAddress, 3, false);
    EXPECT_EQ(id.status, 0);
    EXPECT_EQ(id.data, (Bytes{0x00, 0x83, 0x1A}));
}

} // namespace
} // namespace emu
