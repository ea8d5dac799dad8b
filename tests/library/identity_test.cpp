// The third adapter identity (vendor 0x04CC, product 0xF298) in the library:
// listed, selected by its serial number and talked to on its own pipes
// (OUT 2, IN 0x82), alone and beside an adapter whose pipes are 3 and 0x83.
// Each case runs in a process of its own under umockdev-wrapper; without it
// every test is skipped.

#include "tests/emulator/adapter.h"
#include "tests/emulator/register_file_slave.h"
#include "tests/emulator/umockdev_bridge.h"
#include "tests/library/dovrel_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A fake adapter with its own bus on the shared test bed, and a register chip
// at 0xA0 whose register 0 reads `mark`.
struct Fake {
    Fake(uint16_t vendor, uint16_t product, const char16_t* serial, uint8_t revision, uint8_t mark,
         uint8_t bus)
        : adapter(product, serial, vendor), bridge((setUp(adapter, revision, mark), adapter), bus) {
    }
    static void setUp(emu::Adapter& a, uint8_t revision, uint8_t mark) {
        a.setFirmwareRevision(revision);
        emu::RegisterFileLayout layout;
        layout.powerOn = {mark, 0x00};
        a.attachSlave(0x50, std::make_shared<emu::RegisterFileSlave>(layout));
    }
    emu::Adapter adapter;
    emu::UmockdevBridge bridge;
};

class DovrelThirdIdentity : public dovrel_test::DovrelFixture {
  protected:
    std::vector<int32_t> sortedSerials() const {
        std::vector<int32_t> table = serials();
        std::sort(table.begin(), table.end());
        return table;
    }
    // A query and an I2C read: both directions of the bulk pipes.
    void talksTo(Fake& fake, uint8_t revision, uint8_t mark) {
        fake.adapter.clearLog();
        EXPECT_EQ(api().GetFirmwareRevision(), revision);
        uint8_t value = 0;
        EXPECT_EQ(api().I2CReadByte(0xA0, 0x00, &value), 0);
        EXPECT_EQ(value, mark);
        EXPECT_EQ(
            fake.adapter.frames(),
            (std::vector<Bytes>{{1, 0xF0}, {1, 0x40, 0x00, 0x01, 0x00, 0x01, 0xA0, 0xA1, 0x00}}));
    }
};

TEST_F(DovrelThirdIdentity, AloneItIsListedSelectedAndAnswersOnItsPipes) {
    Fake third{0x04CC, 0xF298, u"0298", 0x29, 0x5A, 1};
    ASSERT_EQ(third.adapter.outEndpoint(), 0x02);
    ASSERT_EQ(third.adapter.inEndpoint(), 0x82);
    ASSERT_TRUE(third.bridge.plug());
    ASSERT_TRUE(library.load());
    EXPECT_EQ(api().GetNumberOfDevices(), 1);
    EXPECT_EQ(sortedSerials(), std::vector<int32_t>{298});
    // Active from the start.
    talksTo(third, 0x29, 0x5A);
    EXPECT_EQ(api().SelectBySerialNumber(298), 1);
    talksTo(third, 0x29, 0x5A);
    EXPECT_TRUE(third.adapter.problems().empty());
    api().ShutdownProcedure();
}

TEST_F(DovrelThirdIdentity, EachSelectionTakesThePipesOfItsProduct) {
    Fake other{0x18E4, 0x2004, u"0017", 0x17, 0x17, 1};
    Fake third{0x04CC, 0xF298, u"0298", 0x29, 0x5A, 2};
    ASSERT_TRUE(other.bridge.plug());
    ASSERT_TRUE(third.bridge.plug());
    ASSERT_TRUE(library.load());
    ASSERT_EQ(api().GetNumberOfDevices(), 2);
    EXPECT_EQ(sortedSerials(), (std::vector<int32_t>{17, 298}));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        other.adapter.clearLog();
        ASSERT_EQ(api().SelectBySerialNumber(298), 1);
        talksTo(third, 0x29, 0x5A);
        EXPECT_TRUE(other.adapter.frames().empty());

        third.adapter.clearLog();
        ASSERT_EQ(api().SelectBySerialNumber(17), 1);
        talksTo(other, 0x17, 0x17);
        EXPECT_TRUE(third.adapter.frames().empty());
    }
    EXPECT_TRUE(third.adapter.problems().empty());
    EXPECT_TRUE(other.adapter.problems().empty());
    api().ShutdownProcedure();
}

} // namespace
