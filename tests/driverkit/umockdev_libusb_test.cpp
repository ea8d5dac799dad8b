// The libusb source through a fake USB device (umockdev): enumeration,
// hot-plug, the serial descriptor, the bulk pipes, unplugging, and an adapter
// whose device node the user may not open.
// Runs under umockdev-wrapper; without the preload every test is skipped.

#include "platform/driverkit/driverkit.h"
#include "platform/driverkit/driverkit_source.h"
#include "tests/emulator/adapter.h"
#include "tests/emulator/umockdev_bridge.h"

#include <gtest/gtest.h>
#include <libusb.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The revision the adapter is set to report. The first reply byte of every firmware query in these
// tests is checked against it.
constexpr uint8_t kFirmwareRevision = 0x2A;

// Polls until the condition holds; false after about ten seconds.
bool eventually(const std::function<bool()>& condition) {
    // Each round calls driverkit::waitIdle before testing the condition, then sleeps 10 ms; 1000
    // rounds make the ten seconds. The last check after the loop catches a condition that became
    // true during the final sleep.
    for (int i = 0; i < 1000; ++i) {
        driverkit::waitIdle();
        if (condition()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return condition();
}

// Records every attach, detach and refusal the source reports. One mutex guards all three lists
// because the test reads them while the source may still be reporting. The getters return copies,
// so a test can look at them without holding the lock.
class RecordingSink : public driverkit::Sink {
  public:
    void attached(std::shared_ptr<driverkit::Device> device) override {
        const std::lock_guard lock(mutex_);
        attached_.push_back(std::move(device));
    }
    // Only the pointer is kept; the tests compare it with the attached shared_ptr's get() and
    // never dereference it.
    void detached(const driverkit::Device* device) override {
        const std::lock_guard lock(mutex_);
        detached_.push_back(device);
    }
    void refused(const DkRefusal& refusal) override {
        const std::lock_guard lock(mutex_);
        refused_.push_back(refusal);
    }
    std::vector<std::shared_ptr<driverkit::Device>> attachedDevices() const {
        const std::lock_guard lock(mutex_);
        return attached_;
    }
    std::vector<const driverkit::Device*> detachedDevices() const {
        const std::lock_guard lock(mutex_);
        return detached_;
    }
    std::vector<DkRefusal> refusals() const {
        const std::lock_guard lock(mutex_);
        return refused_;
    }

  private:
    // mutable so the const getters can lock it.
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<driverkit::Device>> attached_;
    std::vector<const driverkit::Device*> detached_;
    std::vector<DkRefusal> refused_;
};

// Fixture with one emulated adapter (product 0x2004, serial "0042") behind a umockdev bridge.
// SetUp skips every test outside umockdev-wrapper and sets the firmware revision before the bridge
// is built. The adapter is not plugged here: each test plugs it before or after starting a source,
// which decides whether the device is found already present or arrives by hot-plug.
class UmockdevLibusb : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!emu::UmockdevBridge::inMockEnvironment()) GTEST_SKIP() << "run under umockdev-wrapper";
        adapter_.setFirmwareRevision(kFirmwareRevision);
        bridge_ = std::make_unique<emu::UmockdevBridge>(adapter_);
    }
    // The source is stopped and released before the bridge is destroyed, the reverse of the order
    // in which they are made; stop is called only when a test made a source.
    void TearDown() override {
        if (source_) source_->stop();
        source_.reset();
        bridge_.reset();
    }

    // pollOnly chooses the periodic scan instead of hot-plug. The single match entry asks for
    // vendor 0x18E4, product 0x2004, and every report goes to sink_. The result is true only when
    // start returns DK_OK.
    bool startSource(bool pollOnly = false) {
        source_ = driverkit::makeLibusbSource(pollOnly);
        return source_->start({DkMatch{0x18E4, 0x2004}}, &sink_) == DK_OK;
    }
    // Waits for the first attach, then requires exactly one. If a second device was reported by
    // then, the result is null, so a duplicate report fails the caller's null check.
    std::shared_ptr<driverkit::Device> onlyDevice() {
        if (!eventually([&] { return !sink_.attachedDevices().empty(); })) return nullptr;
        const auto devices = sink_.attachedDevices();
        return devices.size() == 1 ? devices.front() : nullptr;
    }
    // Sends the firmware-revision query; its two-byte reply waits on IN.
    void queryFirmware(driverkit::Device& device) {
        // Written to OUT endpoint 0x03 with a 1000 ms time-out; both bytes must be accepted.
        uint8_t frame[] = {0x01, 0xF0};
        uint32_t sent = 0;
        ASSERT_EQ(device.bulk(0x03, frame, sizeof frame, &sent, 1000), DK_OK);
        ASSERT_EQ(sent, 2u);
    }

    emu::Adapter adapter_{0x2004, u"0042"};
    std::unique_ptr<emu::UmockdevBridge> bridge_;
    RecordingSink sink_;
    std::unique_ptr<driverkit::Source> source_;
};

// State shared by the C-style kit callbacks, reached through userData; every access takes mutex.
// infos[i] belongs to attached[i], and transferInDetach[i] is the status of the transfer onDetach
// tried for detached[i].
struct KitLog {
    std::mutex mutex;
    std::vector<WDU_DEVICE_HANDLE> attached;
    std::vector<DkDeviceInfo> infos;
    std::vector<WDU_DEVICE_HANDLE> detached;
    std::vector<uint32_t> transferInDetach;
    std::vector<DkRefusal> refused;
};

// The adapter answers the firmware-revision query through the kit's handle.
void expectFirmwareRevision(WDU_DEVICE_HANDLE device) {
    uint8_t frame[] = {0x01, 0xF0};
    uint32_t moved = 0;
    // The kit's bulk call takes the direction as its own argument: pipe 3 with false writes the
    // query, and 0x83 with true reads the reply.
    ASSERT_EQ(WDU_TransferBulk(device, 3, false, 0, frame, sizeof frame, &moved, 1000), DK_OK);
    uint8_t reply[2] = {};
    ASSERT_EQ(WDU_TransferBulk(device, 0x83, true, 0, reply, sizeof reply, &moved, 1000), DK_OK);
    EXPECT_EQ(reply[0], kFirmwareRevision);
}

bool onAttach(WDU_DEVICE_HANDLE device, const DkDeviceInfo* info, void* user) {
    auto* log = static_cast<KitLog*>(user);
    const std::lock_guard lock(log->mutex);
    log->attached.push_back(device);
    // The info is copied rather than the pointer kept, so the log does not depend on how long the
    // kit keeps it.
    log->infos.push_back(*info);
    return true;
}

void onDetach(WDU_DEVICE_HANDLE device, void* user) {
    // A program racing the unplug: its transfer must fail at once, not hang.
    uint8_t frame[] = {0x01, 0xF0};
    uint32_t sent = 99;
    // The status is only logged here; the test that unplugs the adapter expects it to be
    // DK_DEVICE_GONE.
    const uint32_t status = WDU_TransferBulk(device, 3, false, 0, frame, sizeof frame, &sent, 5000);
    auto* log = static_cast<KitLog*>(user);
    const std::lock_guard lock(log->mutex);
    log->detached.push_back(device);
    log->transferInDetach.push_back(status);
}

void onRefused(const DkRefusal* refusal, void* user) {
    auto* log = static_cast<KitLog*>(user);
    const std::lock_guard lock(log->mutex);
    log->refused.push_back(*refusal);
}

// The kit on the libusb source, reporting into the log; null when it failed.
WDU_DRIVER_HANDLE openKit(KitLog& log) {
    // Resetting the factory undoes a scan-only factory that a parameterised test may have set.
    // WDU_Init then gets one match entry and 0 as its last argument.
    driverkit::setSourceFactory({}); // the libusb source
    const DkMatch match{0x18E4, 0x2004};
    DkEventTable events;
    events.attach = &onAttach;
    events.detach = &onDetach;
    events.refused = &onRefused;
    events.userData = &log;
    WDU_DRIVER_HANDLE driver = nullptr;
    // On failure the handle is dropped and null is returned, which every caller checks with
    // ASSERT_NE.
    return WDU_Init(&driver, &match, 1, &events, 0) == DK_OK ? driver : nullptr;
}

// The adapter is plugged before the kit opens, so it is found as already present rather than by
// hot-plug.
TEST_F(UmockdevLibusb, KitFindsTheAdapterTalksToItAndSeesItGo) {
    ASSERT_TRUE(bridge_->plug());
    KitLog log;
    const WDU_DRIVER_HANDLE driver = openKit(log);
    ASSERT_NE(driver, nullptr);
    // List sizes are read under the log mutex because the callbacks append to the lists from the
    // kit.
    const auto count = [&](const std::vector<WDU_DEVICE_HANDLE>& list) {
        const std::lock_guard lock(log.mutex);
        return list.size();
    };

    ASSERT_TRUE(eventually([&] { return count(log.attached) == 1; }));
    WDU_DEVICE_HANDLE device = nullptr;
    {
        const std::lock_guard lock(log.mutex);
        device = log.attached.front();
        const DkDeviceInfo& info = log.infos.front();
        EXPECT_EQ(info.idVendor, 0x18E4);
        EXPECT_EQ(info.idProduct, 0x2004);
        EXPECT_EQ(info.iSerialNumber, 3);
        // The interface checks pin the emulated adapter's descriptor: one active interface, number
        // 0, alternate setting 0, class 0xFF, and two endpoints, which serve as the OUT and IN
        // pipes used below.
        ASSERT_EQ(info.activeInterfaceCount, 1u);
        EXPECT_EQ(info.activeInterfaces[0].interfaceNumber, 0);
        EXPECT_EQ(info.activeInterfaces[0].alternateSetting, 0);
        EXPECT_EQ(info.activeInterfaces[0].interfaceClass, 0xFF);
        EXPECT_EQ(info.activeInterfaces[0].numEndpoints, 2);
    }

    const uint8_t setup[8] = {0x80, 0x06, 0x03, 0x03, 0x09, 0x04, 0x0A, 0x00};
    uint8_t serial[10] = {};
    uint32_t moved = 0;
    ASSERT_EQ(WDU_TransferDefaultPipe(device, true, 0, serial, sizeof serial, &moved, setup, 1000),
              DK_OK);
    EXPECT_EQ(moved, 10u);
    // The ten bytes expected back hold the serial u"0042" given to the adapter, each character
    // followed by a zero byte, after two leading bytes.
    const std::vector<uint8_t> expectedSerial = {0x0A, 0x03, '0', 0, '0', 0, '4', 0, '2', 0};
    EXPECT_EQ(std::vector<uint8_t>(serial, serial + 10), expectedSerial);

    uint8_t frame[] = {0x01, 0xF0};
    ASSERT_EQ(WDU_TransferBulk(device, 3, false, 0, frame, sizeof frame, &moved, 1000), DK_OK);
    EXPECT_EQ(moved, 2u);
    // The reply buffer starts as 0xEE, so the zero expected in reply[1] proves the adapter wrote
    // that byte.
    uint8_t reply[2] = {0xEE, 0xEE};
    ASSERT_EQ(WDU_TransferBulk(device, 0x83, true, 0, reply, sizeof reply, &moved, 1000), DK_OK);
    EXPECT_EQ(moved, 2u);
    EXPECT_EQ(reply[0], kFirmwareRevision);
    EXPECT_EQ(reply[1], 0);

    // The unplug must produce one detach, for the same handle that was attached, and the transfer
    // tried inside that callback must fail with DK_DEVICE_GONE.
    bridge_->unplug();
    ASSERT_TRUE(eventually([&] { return count(log.detached) == 1; }));
    {
        const std::lock_guard lock(log.mutex);
        EXPECT_EQ(log.detached.front(), device);
        EXPECT_EQ(log.transferInDetach.front(), DK_DEVICE_GONE);
    }
    WDU_Uninit(driver);
}

// The scan-only source starts before the plug, so both the arrival and the later departure have to
// be found by the periodic scan.
TEST_F(UmockdevLibusb, ThePeriodicScanFindsArrivalsAndDepartures) {
    ASSERT_TRUE(startSource(true));
    ASSERT_TRUE(bridge_->plug());
    const auto device = onlyDevice();
    ASSERT_NE(device, nullptr);
    queryFirmware(*device);
    uint8_t reply[2] = {};
    uint32_t moved = 0;
    ASSERT_EQ(device->bulk(0x83, reply, 2, &moved, 1000), DK_OK);
    EXPECT_EQ(reply[0], kFirmwareRevision);
    bridge_->unplug();
    ASSERT_TRUE(eventually([&] { return sink_.detachedDevices().size() == 1; }));
    EXPECT_EQ(sink_.detachedDevices().front(), device.get());
    // The Device object still exists through the test's shared_ptr after its detach report, but a
    // transfer on it answers DK_DEVICE_GONE.
    EXPECT_EQ(device->bulk(0x83, reply, 2, &moved, 1000), DK_DEVICE_GONE);
}

// Hot-plug source started before the plug; the first check confirms that nothing was reported
// while no adapter was present.
TEST_F(UmockdevLibusb, HotPlugArrivalIsReportedAndALongerReplyIsNoOverflow) {
    ASSERT_TRUE(startSource());
    EXPECT_TRUE(sink_.attachedDevices().empty());
    ASSERT_TRUE(bridge_->plug());
    const auto device = onlyDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->info().idProduct, 0x2004);

    queryFirmware(*device);
    // The adapter answers two bytes; asking for one is not an error.
    uint8_t first = 0;
    uint32_t moved = 0;
    // Only the one byte asked for is delivered: moved is 1 and the status is DK_OK rather than an
    // overflow error, although the adapter had two bytes ready.
    ASSERT_EQ(device->bulk(0x83, &first, 1, &moved, 1000), DK_OK);
    EXPECT_EQ(moved, 1u);
    EXPECT_EQ(first, kFirmwareRevision);
}

TEST_F(UmockdevLibusb, ReadWithoutReplyTimesOut) {
    ASSERT_TRUE(bridge_->plug());
    ASSERT_TRUE(startSource());
    const auto device = onlyDevice();
    ASSERT_NE(device, nullptr);
    uint8_t buffer[4] = {};
    uint32_t moved = 77;
    // No query was sent, so the IN pipe has no reply. A 50 ms read times out, and moved, preset to
    // 77, must come back as 0.
    EXPECT_EQ(device->bulk(0x83, buffer, sizeof buffer, &moved, 50), DK_TIMEOUT);
    EXPECT_EQ(moved, 0u);
    // The pipe still works afterwards.
    queryFirmware(*device);
    ASSERT_EQ(device->bulk(0x83, buffer, 2, &moved, 1000), DK_OK);
    EXPECT_EQ(buffer[0], kFirmwareRevision);
}

TEST_F(UmockdevLibusb, UnplugEndsAWaitingReadAndLaterTransfersWithDeviceGone) {
    ASSERT_TRUE(bridge_->plug());
    ASSERT_TRUE(startSource());
    const auto device = onlyDevice();
    ASSERT_NE(device, nullptr);

    // The read runs on another thread with a 30000 ms time-out. The lambda holds its own copy of
    // the shared_ptr, so the Device stays alive for the whole call.
    auto read = std::async(std::launch::async, [device] {
        uint8_t buffer[2] = {};
        uint32_t moved = 0;
        return device->bulk(0x83, buffer, sizeof buffer, &moved, 30000);
    });
    bridge_->unplug();
    // Far below the read's own time-out: the unplug ends it.
    ASSERT_EQ(read.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(read.get(), DK_DEVICE_GONE);

    ASSERT_TRUE(eventually([&] { return sink_.detachedDevices().size() == 1; }));
    EXPECT_EQ(sink_.detachedDevices().front(), device.get());
    uint8_t frame[] = {0x01, 0xF0};
    // moved is preset to 5 to show that a refused transfer resets it to 0. The control transfer
    // after it must fail the same way.
    uint32_t moved = 5;
    EXPECT_EQ(device->bulk(0x03, frame, sizeof frame, &moved, 1000), DK_DEVICE_GONE);
    EXPECT_EQ(moved, 0u);
    const uint8_t setup[8] = {0x80, 0x06, 0x03, 0x03, 0x09, 0x04, 0x0A, 0x00};
    uint8_t serial[10] = {};
    EXPECT_EQ(device->control(setup, serial, sizeof serial, &moved, 1000), DK_DEVICE_GONE);
}

// A second adapter on bus 2 whose device nodes the program may not open.
class UnopenableAdapter : public UmockdevLibusb {
  protected:
    // The base SetUp may have skipped, and IsSkipped then keeps this one from building a second
    // bridge. The denied adapter gets a bridge on bus 2; when denyAccess fails without root, the
    // test is skipped.
    void SetUp() override {
        UmockdevLibusb::SetUp();
        if (IsSkipped()) return;
        deniedBridge_ = std::make_unique<emu::UmockdevBridge>(denied_, 2);
        if (!deniedBridge_->denyAccess()) GTEST_SKIP() << "needs root to set up the device nodes";
    }
    // The base teardown runs first, so the source is stopped before the denied bridge is
    // destroyed.
    void TearDown() override {
        UmockdevLibusb::TearDown();
        deniedBridge_.reset();
    }
    // Checks that a refusal names the denied adapter: bus 2, the expected address, the same vendor
    // and product as the readable adapter, and DK_ACCESS_DENIED.
    void expectRefused(const DkRefusal& refusal, uint8_t address) {
        EXPECT_EQ(refusal.bus, 2);
        EXPECT_EQ(refusal.address, address);
        EXPECT_EQ(refusal.info.idVendor, 0x18E4);
        EXPECT_EQ(refusal.info.idProduct, 0x2004);
        EXPECT_EQ(refusal.status, DK_ACCESS_DENIED);
    }

    emu::Adapter denied_{0x2004, u"0099"};
    std::unique_ptr<emu::UmockdevBridge> deniedBridge_;
};

TEST_F(UnopenableAdapter, IsReportedOncePerPlugInAndTheOtherAdapterWorks) {
    ASSERT_TRUE(bridge_->plug());
    // nextAddress is read before plug, and the refusal is expected at that address. Both adapters
    // are plugged before the kit opens.
    const uint8_t firstAddress = deniedBridge_->nextAddress();
    ASSERT_TRUE(deniedBridge_->plug());
    KitLog log;
    WDU_DRIVER_HANDLE driver = nullptr;
    {
        // The permission override is lifted only for this scope, which covers the kit's opening.
        // The wait below then expects exactly one attach, the readable adapter, and one refusal.
        const emu::WithoutPermissionOverride asAUser;
        driver = openKit(log);
    }
    ASSERT_NE(driver, nullptr);
    const auto counts = [&] {
        const std::lock_guard lock(log.mutex);
        return std::pair(log.attached.size(), log.refused.size());
    };
    ASSERT_TRUE(eventually([&] { return counts() == std::pair<size_t, size_t>(1, 1); }));
    {
        const std::lock_guard lock(log.mutex);
        expectRefused(log.refused.front(), firstAddress);
    }

    // The readable adapter is the program's as usual.
    WDU_DEVICE_HANDLE device = nullptr;
    {
        const std::lock_guard lock(log.mutex);
        device = log.attached.front();
    }
    expectFirmwareRevision(device);
    // No frame ever reached the denied adapter.
    EXPECT_TRUE(denied_.frames().empty());

    // Out and in again: told again, at its new address; nothing else.
    deniedBridge_->unplug();
    // Its new address, again read before the plug.
    const uint8_t secondAddress = deniedBridge_->nextAddress();
    ASSERT_TRUE(deniedBridge_->plug());
    ASSERT_TRUE(eventually([&] { return counts().second == 2; }));
    {
        const std::lock_guard lock(log.mutex);
        expectRefused(log.refused.back(), secondAddress);
        // No detach either: the refused adapter was never attached, so its unplug is not reported.
        EXPECT_TRUE(log.detached.empty());
    }
    // Still only the one attach from the start.
    EXPECT_EQ(counts().first, 1u);
    WDU_Uninit(driver);
}

// Here the refused adapter is already present when the scan-only source starts, and the readable
// one arrives later.
TEST_F(UnopenableAdapter, TheScanDoesNotReportItAgain) {
    ASSERT_TRUE(deniedBridge_->plug());
    {
        const emu::WithoutPermissionOverride asAUser;
        ASSERT_TRUE(startSource(true));
    }
    ASSERT_TRUE(eventually([&] { return sink_.refusals().size() == 1; }));
    // The readable adapter is found by a later scan, which passes the refused
    // one again.
    ASSERT_TRUE(bridge_->plug());
    ASSERT_NE(onlyDevice(), nullptr);
    // The scan that found the readable adapter passed the refused one again without adding a
    // second refusal.
    ASSERT_EQ(sink_.refusals().size(), 1u);
    // The single refusal is the one from the first scan, at address 2.
    expectRefused(sink_.refusals().front(), 2);
}

} // namespace

// Two programs on one adapter, as usbfs has it: the interface belongs to the
// open file that claimed it, until that file releases it or is closed.
TEST_F(UmockdevLibusb, TheFakeDeviceGrantsItsInterfaceToOneOpenFileAtATime) {
    ASSERT_TRUE(bridge_->plug());
    libusb_context* context = nullptr;
    // A libusb context of its own, outside the kit: two handles on one device behave here as the
    // open files of two programs.
    ASSERT_EQ(libusb_init(&context), 0);
    libusb_device_handle* first = libusb_open_device_with_vid_pid(context, 0x18E4, 0x2004);
    libusb_device_handle* second = libusb_open_device_with_vid_pid(context, 0x18E4, 0x2004);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The bridge counts opened files with some delay, so the count is polled rather than read
    // once.
    EXPECT_TRUE(eventually([&] { return bridge_->openFiles() == 2; })) << bridge_->openFiles();
    EXPECT_FALSE(bridge_->claimed());

    EXPECT_EQ(libusb_claim_interface(first, 0), LIBUSB_SUCCESS);
    EXPECT_TRUE(bridge_->claimed());
    EXPECT_EQ(libusb_claim_interface(second, 0), LIBUSB_ERROR_BUSY);
    // The same again with the kernel-driver detach that the kit turns on.
    libusb_set_auto_detach_kernel_driver(second, 1);
    EXPECT_EQ(libusb_claim_interface(second, 0), LIBUSB_ERROR_BUSY);
    EXPECT_EQ(libusb_claim_interface(first, 0), LIBUSB_SUCCESS); // its own again

    // Released: the other file may claim it, and then holds it.
    EXPECT_EQ(libusb_release_interface(first, 0), LIBUSB_SUCCESS);
    // Releasing drops the claim at once, with no other file holding it.
    EXPECT_FALSE(bridge_->claimed());
    EXPECT_EQ(libusb_claim_interface(second, 0), LIBUSB_SUCCESS);
    EXPECT_EQ(libusb_claim_interface(first, 0), LIBUSB_ERROR_BUSY);

    // Closed without a release: the claim goes with the file.
    libusb_close(second);
    // Closing a file drops its claim with it, although no release was made.
    EXPECT_TRUE(eventually([&] { return bridge_->openFiles() == 1; })) << bridge_->openFiles();
    EXPECT_FALSE(bridge_->claimed());
    EXPECT_EQ(libusb_claim_interface(first, 0), LIBUSB_SUCCESS);
    libusb_close(first);
    EXPECT_TRUE(eventually([&] { return bridge_->openFiles() == 0; })) << bridge_->openFiles();

    // A new plug is a new device: nothing of the old one is claimed.
    libusb_device_handle* third = libusb_open_device_with_vid_pid(context, 0x18E4, 0x2004);
    ASSERT_NE(third, nullptr);
    ASSERT_EQ(libusb_claim_interface(third, 0), LIBUSB_SUCCESS);
    // The adapter is unplugged while the third handle still holds its claim; after the new plug,
    // nothing is claimed.
    bridge_->unplug();
    ASSERT_TRUE(bridge_->plug());
    EXPECT_FALSE(bridge_->claimed());
    libusb_close(third);
    // The context is freed last, after every handle has been closed.
    libusb_exit(context);
}

// A kit holds its adapter until it is closed: a second kit (another program)
// is refused with "busy" meanwhile, and gets the adapter once the first one
// has been closed.
TEST_F(UmockdevLibusb, AClosedKitLetsTheNextProgramHaveTheAdapter) {
    ASSERT_TRUE(bridge_->plug());
    KitLog firstLog;
    const WDU_DRIVER_HANDLE first = openKit(firstLog);
    ASSERT_NE(first, nullptr);
    // DkWaitEnumerated bounds the wait at 5000 ms. The first kit must have reported its attach
    // before the second kit opens.
    ASSERT_EQ(DkWaitEnumerated(first, 5000), DK_OK);
    {
        const std::lock_guard lock(firstLog.mutex);
        ASSERT_EQ(firstLog.attached.size(), 1u);
    }
    // While the kit is open, it holds exactly one open file and the claim on the interface.
    EXPECT_EQ(bridge_->openFiles(), 1);
    EXPECT_TRUE(bridge_->claimed());

    KitLog secondLog;
    const WDU_DRIVER_HANDLE second = openKit(secondLog);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(DkWaitEnumerated(second, 5000), DK_OK);
    {
        const std::lock_guard lock(secondLog.mutex);
        EXPECT_TRUE(secondLog.attached.empty());
        ASSERT_EQ(secondLog.refused.size(), 1u);
        // The second kit gets no attach, only a refusal with DK_BUSY, because the first kit still
        // holds the interface.
        EXPECT_EQ(secondLog.refused.front().status, DK_BUSY);
    }
    WDU_Uninit(second);
    // Closing the refused kit leaves the first kit's open file and claim in place.
    EXPECT_TRUE(eventually([&] { return bridge_->openFiles() == 1; })) << bridge_->openFiles();
    EXPECT_TRUE(bridge_->claimed());

    // Closing the kit releases the interface and closes the device node.
    WDU_Uninit(first);
    EXPECT_TRUE(eventually([&] { return bridge_->openFiles() == 0; })) << bridge_->openFiles();
    EXPECT_FALSE(bridge_->claimed());

    KitLog thirdLog;
    // A third kit, opened after the first was closed, gets the adapter with no refusal and can
    // talk to it.
    const WDU_DRIVER_HANDLE third = openKit(thirdLog);
    ASSERT_NE(third, nullptr);
    ASSERT_EQ(DkWaitEnumerated(third, 5000), DK_OK);
    WDU_DEVICE_HANDLE device = nullptr;
    {
        const std::lock_guard lock(thirdLog.mutex);
        EXPECT_TRUE(thirdLog.refused.empty());
        ASSERT_EQ(thirdLog.attached.size(), 1u);
        device = thirdLog.attached.front();
    }
    expectFirmwareRevision(device);
    WDU_Uninit(third);
}

// The devices present when the kit opens, by hot-plug and by the periodic
// scan: once the kit says they are all reported, every attach callback for
// them has returned; with none present it says so at once.
class UmockdevEnumeration : public UmockdevLibusb, public testing::WithParamInterface<bool> {};

// Runs once with hot-plug (false) and once with the periodic scan (true). The factory makes every
// kit opened in this test use that source, and it is reset at the end. Two adapters, the second on
// bus 2, are present before WDU_Init.
TEST_P(UmockdevEnumeration, TheKitSaysWhenTheDevicesPresentAreAllReported) {
    const bool pollOnly = GetParam();
    driverkit::setSourceFactory([pollOnly] { return driverkit::makeLibusbSource(pollOnly); });
    emu::Adapter second{0x2004, u"0043"};
    emu::UmockdevBridge secondBridge{second, 2};
    ASSERT_TRUE(bridge_->plug());
    ASSERT_TRUE(secondBridge.plug());
    KitLog log;
    const DkMatch match{0x18E4, 0x2004};
    DkEventTable events;
    // Only attach is set, because this test counts arrivals alone.
    events.attach = &onAttach;
    events.userData = &log;
    WDU_DRIVER_HANDLE driver = nullptr;
    ASSERT_EQ(WDU_Init(&driver, &match, 1, &events, 0), DK_OK);
    // Once DkWaitEnumerated returns DK_OK, both attaches must already be logged, without any
    // further waiting.
    EXPECT_EQ(DkWaitEnumerated(driver, 5000), DK_OK);
    {
        const std::lock_guard lock(log.mutex);
        EXPECT_EQ(log.attached.size(), 2u);
    }
    WDU_Uninit(driver);

    bridge_->unplug();
    secondBridge.unplug();
    // The same event table is reused with an empty log. With nothing plugged, the wait must still
    // return DK_OK and report no device.
    KitLog none;
    events.userData = &none;
    ASSERT_EQ(WDU_Init(&driver, &match, 1, &events, 0), DK_OK);
    EXPECT_EQ(DkWaitEnumerated(driver, 5000), DK_OK);
    EXPECT_TRUE(none.attached.empty());
    WDU_Uninit(driver);
    // The factory is reset to the default libusb source for the tests that follow.
    driverkit::setSourceFactory({});
}

// The two instances are named HotPlug and PeriodicScan after the parameter.
INSTANTIATE_TEST_SUITE_P(Sources, UmockdevEnumeration, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "PeriodicScan" : "HotPlug");
                         });
