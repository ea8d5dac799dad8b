// The reserved addresses on the bus: general call, Device ID and the SMBus
// alert response, against chips that answer them and chips that do not.

#include "tests/emulator/reserved_addresses.h"

#include "tests/emulator/chips/forty_bit_expanders.h"
#include "tests/emulator/chips/io_expanders.h"
#include "tests/emulator/chips/quasi_expanders.h"
#include "tests/emulator/i2c_bus.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace emu {
namespace {

using Bytes = std::vector<uint8_t>;

// Wraps the status in a one-element vector so tests can compare it with `Bytes{...}`.
Bytes write1(I2cBus& bus, uint8_t address7, uint8_t byte) {
    const std::array<uint8_t, 1> b{byte};
    return {bus.write(address7, b, true, false).status};
}

TEST(ReservedAddressTest, GeneralCallResetReachesEveryListenerAndNoOneElse) {
    I2cBus bus;
    auto a = makePca9670();
    auto b = makePca9671();
    auto old = makePcf8574();
    bus.attach(0x20, a);
    bus.attach(0x21, b);
    bus.attach(0x22, old);
    for (const uint8_t address : {0x20, 0x21, 0x22})
        write1(bus, address, 0x00);
    EXPECT_EQ(write1(bus, kGeneralCallAddress, kSoftwareReset), Bytes{kStatusOk});
    EXPECT_EQ(a->latch(0), 0xFF);
    EXPECT_EQ(b->latch(0), 0xFF);
    EXPECT_EQ(old->latch(0), 0x00); // no general call on the old part
}

TEST(ReservedAddressTest, GeneralCallWithNobodyListeningOrAnUnknownByteIsRefused) {
    I2cBus bus;
    bus.attach(0x20, makePcf8574());
    // The only chip present does not take the general call, so the address itself is NACKed.
    EXPECT_EQ(write1(bus, kGeneralCallAddress, kSoftwareReset), Bytes{kStatusAddressNack});
    bus.attach(0x21, makePca9670());
    // With a PCA9670 attached the address is acknowledged, but the data byte 0x04 is refused.
    EXPECT_EQ(write1(bus, kGeneralCallAddress, 0x04), Bytes{kStatusDataNack});
}

TEST(ReservedAddressTest, DeviceIdOfTheAddressedChipOnly) {
    I2cBus bus;
    // One port and a three-byte device ID.
    auto chip = std::make_shared<QuasiExpander>(1, Bytes{0x12, 0x34, 0x56});
    bus.attach(0x27, chip);
    bus.attach(0x20, makePca9670());
    bus.attach(0x21, makePcf8574());
    // The address byte is the target's 7-bit address shifted left: 0x27 << 1 = 0x4E.
    const std::array<uint8_t, 1> address{0x4E};
    const I2cResult id = bus.writeRead(kDeviceIdAddress, address, kDeviceIdAddress, 4, false);
    EXPECT_EQ(id.status, kStatusOk);
    EXPECT_EQ(id.data, (Bytes{0x12, 0x34, 0x56, 0x12})); // the bytes repeat
    // A chip without a Device ID, or no chip, refuses its address byte.
    for (const uint8_t none : {0x42, 0x60}) {
        const std::array<uint8_t, 1> a{none};
        EXPECT_EQ(bus.writeRead(kDeviceIdAddress, a, kDeviceIdAddress, 3, false).status,
                  kStatusDataNack)
            << int(none);
    }
    // The read form alone selects nobody.
    EXPECT_EQ(bus.read(kDeviceIdAddress, 3, true, false).status, kStatusAddressNack);
}

TEST(ReservedAddressTest, AlertResponseGoesToTheLowestAlertingAddressAndReleasesIt) {
    I2cBus bus;
    auto low = makePca9698();
    auto high = makePca9698();
    bus.attach(0x21, low);
    bus.attach(0x40, high);
    // Nothing is alerting yet, so the alert response address is NACKed.
    EXPECT_EQ(bus.read(kAlertResponseAddress, 1, true, false).status, kStatusAddressNack);
    for (auto& chip : {low, high}) {
        chip->set(kMode, 0x02 | kModeSmba);
        chip->set(0x20, 0xFE); // pin 0 of bank 0 unmasked
        chip->setBankPins(0, 0xFE);
        EXPECT_TRUE(chip->alerting());
    }
    // Both chips alert, and the answer is the lower one's address shifted left: 0x21 << 1 = 0x42.
    // Answering releases that chip.
    I2cResult r = bus.read(kAlertResponseAddress, 1, true, false);
    EXPECT_EQ(r.status, kStatusOk);
    EXPECT_EQ(r.data, Bytes{0x42});
    EXPECT_FALSE(low->alerting());
    r = bus.read(kAlertResponseAddress, 1, true, false);
    // The second answer comes from the remaining chip, 0x40 << 1 = 0x80, and after that nobody
    // answers.
    EXPECT_EQ(r.data, Bytes{0x80});
    EXPECT_EQ(bus.read(kAlertResponseAddress, 1, true, false).status, kStatusAddressNack);
}

TEST(ReservedAddressTest, AChipHoldingAReservedAddressKeepsIt) {
    I2cBus bus;
    auto chip = makePca9554();
    bus.attach(kAlertResponseAddress, chip);
    const std::array<uint8_t, 2> out{1, 0x5A};
    // A chip attached at a reserved address handles an ordinary register write there: register
    // byte 1, value 0x5A.
    EXPECT_EQ(bus.write(kAlertResponseAddress, out, true, false).status, kStatusOk);
    EXPECT_EQ(chip->stored(1), 0x5A);
}

} // namespace
} // namespace emu
