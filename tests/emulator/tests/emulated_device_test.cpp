/*
 * Runs the emulated adapter first as a bare device and then through the driver kit's emulated
 * source. The device routes bulk endpoint 0x03 out and 0x83 in to the adapter, fails other
 * endpoints and answers string descriptor requests on the control pipe. In the kit tests, each
 * fixture installs the emulated source before WDU_Init registers for vendor 0x18E4, product
 * 0x2004. Attach and detach callbacks then arrive on the kit's thread, and each test calls
 * driverkit::waitIdle before reading what they recorded.
 */
#include "tests/emulator/emulated_device.h"
#include "platform/driverkit/emulated_source.h"
#include "tests/emulator/tests/test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <mutex>
#include <vector>

namespace emu {
namespace {

using test::Bytes;

// A standard USB setup packet: device-to-host GET_DESCRIPTOR (0x06) for string index 3, language
// 0x0409, wLength 10.
const std::array<uint8_t, 8> kSerialSetup{0x80, 0x06, 0x03, 0x03, 0x09, 0x04, 0x0A, 0x00};

TEST(EmuDevice, RoutesEndpointsToTheAdapter) {
    auto adapter = std::make_shared<Adapter>(0x2004, u"4711");
    EmulatedAdapterDevice device(adapter);
    EXPECT_EQ(device.info().idProduct, 0x2004);

    std::array<uint8_t, 2> frame{1, 0xF0};
    uint32_t moved = 0;
    EXPECT_EQ(device.bulk(0x03, frame.data(), 2, &moved, 4000), DK_OK);
    EXPECT_EQ(moved, 2u);
    std::array<uint8_t, 2> reply{};
    EXPECT_EQ(device.bulk(0x83, reply.data(), 2, &moved, 4000), DK_OK);
    // The firmware query {1, 0xF0} answers with the revision byte 0x1A followed by 0.
    EXPECT_EQ(reply, (std::array<uint8_t, 2>{0x1A, 0}));
    // 0x82 is an IN endpoint that the device does not route, so the transfer fails.
    EXPECT_EQ(device.bulk(0x82, reply.data(), 2, &moved, 4000), DK_TRANSFER_FAILED);

    std::array<uint8_t, 10> serial{};
    EXPECT_EQ(device.control(kSerialSetup.data(), serial.data(), 10, &moved, 10000), DK_OK);
    // The serial is UTF-16LE behind a two-byte header. For "4711", '4' is at byte 2 and the last
    // '1' is at byte 8.
    EXPECT_EQ(serial[2], '4');
    EXPECT_EQ(serial[8], '1');
}

// What the kit reported, from its own thread.
struct Events {
    std::mutex mutex;
    std::vector<WDU_DEVICE_HANDLE> attached;
    int detached = 0;

    // Records each handle the kit hands over and returns true to it. The lock is needed because
    // the kit calls this from its own thread while the test thread reads the counts.
    static bool onAttach(WDU_DEVICE_HANDLE device, const DkDeviceInfo*, void* data) {
        auto* events = static_cast<Events*>(data);
        const std::lock_guard lock(events->mutex);
        events->attached.push_back(device);
        return true;
    }
    static void onDetach(WDU_DEVICE_HANDLE, void* data) {
        auto* events = static_cast<Events*>(data);
        const std::lock_guard lock(events->mutex);
        ++events->detached;
    }
    std::size_t attachCount() {
        const std::lock_guard lock(mutex);
        return attached.size();
    }
    int detachCount() {
        const std::lock_guard lock(mutex);
        return detached;
    }
};

class EmuKitTest : public testing::Test {
  protected:
    void SetUp() override {
        driverkit::emulated::install();
        const DkMatch match{0x18E4, 0x2004};
        DkEventTable table;
        table.attach = &Events::onAttach;
        table.detach = &Events::onDetach;
        table.userData = &events;
        // WDU_Init must follow install(), so that the kit enumerates the emulated devices rather
        // than real ones.
        ASSERT_EQ(WDU_Init(&driver, &match, 1, &table, 1), DK_OK);
    }
    void TearDown() override {
        WDU_Uninit(driver);
        // unplugAll runs after WDU_Uninit, so no device stays plugged into the next test.
        driverkit::emulated::unplugAll();
    }
    Events events;
    WDU_DRIVER_HANDLE driver = nullptr;
};

TEST_F(EmuKitTest, PluggedAdapterAnswersThroughTheKit) {
    const auto adapter = std::make_shared<Adapter>(0x2004, u"0042");
    plug(adapter);
    driverkit::waitIdle();
    ASSERT_EQ(events.attachCount(), 1u);
    // Read without the lock, which is fine here because waitIdle has returned and the count was
    // just checked to be 1.
    WDU_DEVICE_HANDLE handle = events.attached[0];

    std::array<uint8_t, 2> frame{1, 0xF0};
    uint32_t moved = 0;
    ASSERT_EQ(WDU_TransferBulk(handle, 3, false, 0, frame.data(), 2, &moved, 4000), DK_OK);
    EXPECT_EQ(moved, 2u);
    std::array<uint8_t, 2> reply{};
    ASSERT_EQ(WDU_TransferBulk(handle, 0x83, true, 0, reply.data(), 2, &moved, 4000), DK_OK);
    EXPECT_EQ(reply, (std::array<uint8_t, 2>{0x1A, 0}));

    std::array<uint8_t, 10> serial{};
    ASSERT_EQ(WDU_TransferDefaultPipe(handle, true, 0, serial.data(), 10, &moved,
                                      kSerialSetup.data(), 10000),
              DK_OK);
    EXPECT_EQ(moved, 10u);
    // For serial "0042", bytes 6 and 8 carry its last two characters, '4' and '2'.
    EXPECT_EQ((Bytes{serial[6], serial[8]}), (Bytes{'4', '2'}));
    // Only the bulk frame is logged as a frame, not the control request.
    EXPECT_EQ(adapter->frames().size(), 1u);
}

TEST_F(EmuKitTest, DetachFaultReachesTheKit) {
    const auto adapter = std::make_shared<Adapter>();
    const auto device = plug(adapter);
    driverkit::waitIdle();
    ASSERT_EQ(events.attachCount(), 1u);

    // The detach fires after the next frame has run, so the write still succeeds, and the kit's
    // detach callback follows once it is idle.
    adapter->detachAfterNextFrame();
    std::array<uint8_t, 7> frame{1, 0x00, 0, 2, 0xC0, 2, 0x55};
    uint32_t moved = 0;
    EXPECT_EQ(WDU_TransferBulk(events.attached[0], 3, false, 0, frame.data(), 7, &moved, 4000),
              DK_OK);
    driverkit::waitIdle();
    EXPECT_EQ(events.detachCount(), 1);
    std::array<uint8_t, 2> reply{};
    // The device handle that plug returned reports the adapter as gone afterwards.
    EXPECT_EQ(device->bulk(0x83, reply.data(), 2, &moved, 4000), DK_DEVICE_GONE);
}

TEST_F(EmuKitTest, UnplugAndPlugAgain) {
    const auto adapter = std::make_shared<Adapter>();
    const auto first = plug(adapter);
    driverkit::waitIdle();
    unplug(adapter);
    driverkit::waitIdle();
    EXPECT_EQ(events.detachCount(), 1);
    EXPECT_FALSE(adapter->present());
    std::array<uint8_t, 2> frame{1, 0xF0};
    uint32_t moved = 0;
    // The handle from the first plug stays gone.
    EXPECT_EQ(first->bulk(0x03, frame.data(), 2, &moved, 4000), DK_DEVICE_GONE);

    // Plugging the same adapter again produces a new device and a second attach.
    const auto second = plug(adapter);
    driverkit::waitIdle();
    EXPECT_EQ(events.attachCount(), 2u);
    EXPECT_TRUE(adapter->present());
    EXPECT_EQ(second->bulk(0x03, frame.data(), 2, &moved, 4000), DK_OK);
}

TEST_F(EmuKitTest, OtherProductIsNotTaken) {
    // Product 0x2001 does not match the kit's 0x2004 filter, so no attach is reported.
    plug(std::make_shared<Adapter>(0x2001));
    driverkit::waitIdle();
    EXPECT_EQ(events.attachCount(), 0u);
}

} // namespace
} // namespace emu
