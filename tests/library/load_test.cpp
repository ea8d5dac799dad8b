// Loading the real library into a client with zero, one, two and eleven fake
// adapters, plugging and unplugging while it runs, selection by serial number,
// ShutdownProcedure, unloading and reloading. Each case runs in a process of
// its own under umockdev-wrapper (without it every test is skipped), with an
// ioctl that needs the loader's lock (loader_lock_ioctl.cpp).

#include "tests/emulator/adapter.h"
#include "tests/emulator/register_file_slave.h"
#include "tests/emulator/umockdev_bridge.h"
#include "tests/library/dovrel_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using dovrel_test::capturedStderr;
using dovrel_test::eventually;
using dovrel_test::Fake;
using dovrel_test::threadCount;
using Clock = std::chrono::steady_clock;

class DovrelLoad : public dovrel_test::DovrelFixture {
  protected:
    // A fake adapter with serial number n (two digits) on bus 10 + n, answering
    // n as its firmware revision.
    Fake& addNumbered(int n, uint16_t product) {
        const std::u16string serial = u"00" + std::u16string(1, char16_t(u'0' + n / 10)) +
                                      std::u16string(1, char16_t(u'0' + n % 10));
        numbered.push_back(std::make_unique<Fake>(product, serial.c_str(), static_cast<uint8_t>(n),
                                                  static_cast<uint8_t>(10 + n)));
        return *numbered.back();
    }

    // Different products on purpose: 0x2004 uses pipes 3/0x83, 0x2001 2/0x82.
    Fake a17{0x2004, u"0017", 0x17, 1};
    Fake a42{0x2001, u"0042", 0x42, 2};
    // Members, so that they outlive the library's unload in TearDown also
    // when a test stops early: a fake device that goes while the library's
    // kit still talks to it would leave the kit waiting for its answer.
    std::vector<std::unique_ptr<Fake>> numbered;
};

// Adapters plugged before the library is loaded: serial numbers 1 to n, each
// answering its serial number as its firmware revision, the two products in
// turn (their pipe pairs differ).
class DovrelPresentAtLoad : public DovrelLoad, public testing::WithParamInterface<int> {
  protected:
    void plugAll() {
        for (int i = 1; i <= GetParam(); ++i)
            ASSERT_TRUE(addNumbered(i, i % 2 ? 0x2004 : 0x2001).bridge.plug());
    }
};

TEST_P(DovrelPresentAtLoad, TheFirstCallListsThemAllWithTheFirstActive) {
    ASSERT_NO_FATAL_FAILURE(plugAll());
    const auto loading = Clock::now();
    ASSERT_TRUE(library.load());
    const int32_t count = api().GetNumberOfDevices();
    const auto returned = Clock::now();
    const int listed = std::min(GetParam(), 10);
    EXPECT_EQ(count, listed);
    // It ended when the adapters were listed, not with the first-adapter wait.
    EXPECT_LT(returned - loading, 2s)
        << std::chrono::duration_cast<std::chrono::milliseconds>(returned - loading).count()
        << " ms";

    const std::vector<int32_t> table = serials();
    ASSERT_EQ(static_cast<int>(table.size()), listed);
    for (const int32_t serial : table) {
        EXPECT_GE(serial, 1);
        EXPECT_LE(serial, GetParam());
        EXPECT_EQ(std::count(table.begin(), table.end(), serial), 1);
    }
    // The first adapter of the list is the active one, with its own pipes.
    EXPECT_EQ(api().GetFirmwareRevision(), table[0]);
    // Each listed adapter is reached by its serial number.
    for (const int32_t serial : table) {
        EXPECT_EQ(api().SelectBySerialNumber(serial), 1);
        EXPECT_EQ(api().GetFirmwareRevision(), serial);
    }
    api().ShutdownProcedure();
}

INSTANTIATE_TEST_SUITE_P(Adapters, DovrelPresentAtLoad, testing::Values(1, 2, 11));

TEST_F(DovrelLoad, WithNoAdapterTheFirstCallEndsWithTheWaitAndLaterCallsDoNotWait) {
    const auto loading = Clock::now();
    ASSERT_TRUE(library.load());
    EXPECT_EQ(api().GetNumberOfDevices(), 0);
    EXPECT_GE(Clock::now() - loading, 2s);
    const auto second = Clock::now();
    EXPECT_EQ(api().GetNumberOfDevices(), 0);
    EXPECT_EQ(api().SelectBySerialNumber(17), 0);
    EXPECT_LT(Clock::now() - second, 1s);
}

TEST_F(DovrelLoad, AFirstCallAfterTheWaitStillListsTheAdaptersPresent) {
    ASSERT_TRUE(a17.bridge.plug());
    ASSERT_TRUE(a42.bridge.plug());
    ASSERT_TRUE(library.load());
    std::this_thread::sleep_for(2200ms);
    EXPECT_EQ(api().GetNumberOfDevices(), 2);
    const std::vector<int32_t> table = serials();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(api().GetFirmwareRevision(), table[0] == 17 ? 0x17 : 0x42);
    api().ShutdownProcedure();
}

TEST_F(DovrelLoad, AnAdapterPluggedDuringTheWaitEndsIt) {
    // The wait ends 2 s after the load at the latest: a call that returns
    // sooner with the adapter listed was ended by its attach. A machine so
    // busy that the attach comes after the wait rightly gets the deadline;
    // another round gives it room. A wait the attach does not end never
    // returns sooner, whatever the round.
    bool endedByTheAttach = false;
    for (int round = 1; round <= 5 && !endedByTheAttach; ++round) {
        SCOPED_TRACE(round);
        const auto loading = Clock::now();
        ASSERT_TRUE(library.load());
        std::thread plugger([&] {
            std::this_thread::sleep_for(300ms);
            a17.bridge.plug();
        });
        const int32_t count = api().GetNumberOfDevices();
        const auto returned = Clock::now();
        plugger.join();
        endedByTheAttach = count == 1 && returned - loading < 2s;
        if (count == 1) {
            EXPECT_EQ(api().GetFirmwareRevision(), 0x17);
        }
        api().ShutdownProcedure();
        library.unload();
        a17.bridge.unplug();
    }
    EXPECT_TRUE(endedByTheAttach);
}

TEST_F(DovrelLoad, LoadPlugUnplugAndUnloadManyTimesWithAndWithoutShutdown) {
    ASSERT_TRUE(a17.bridge.plug());
    const int threads = threadCount();
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(library.load());
        ASSERT_EQ(api().GetNumberOfDevices(), 1);
        EXPECT_EQ(api().GetFirmwareRevision(), 0x17);

        ASSERT_TRUE(a42.bridge.plug());
        ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 2; }));
        EXPECT_EQ(api().SelectBySerialNumber(42), 1);
        EXPECT_EQ(api().GetFirmwareRevision(), 0x42);
        a42.bridge.unplug();
        ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 1; }));
        EXPECT_EQ(api().SelectBySerialNumber(17), 1);
        EXPECT_EQ(api().GetFirmwareRevision(), 0x17);

        if (round % 2 == 0) {
            api().ShutdownProcedure();
            // The kit's threads have ended when it returns.
            EXPECT_EQ(threadCount(), threads);
        }
        library.unload();
        EXPECT_FALSE(dovrel_test::libraryLoaded());
        // A kit left open is closed in the background; its threads end by
        // themselves, in code that stays loaded.
        EXPECT_TRUE(eventually([&] { return threadCount() == threads; })) << threadCount();
    }
}

// The adapter belongs to one program at a time, as its interface does under
// usbfs: another program is refused while this client holds it and gets it
// once the client has called ShutdownProcedure, or has unloaded the library
// without it.
TEST_F(DovrelLoad, AnotherProgramGetsTheAdapterOnceTheClientLetsItGo) {
    emu::RegisterFileLayout layout;
    layout.powerOn = {0x5A};
    a17.adapter.attachSlave(0x48, std::make_shared<emu::RegisterFileSlave>(layout));
    ASSERT_TRUE(a17.bridge.plug());
    const std::string other = DOVREL_OTHER_PROGRAM;
    const std::string listed = "1 adapter(s)\n  serial 0017\n"
                               "adapter 0017, slave 0x90, register 0x00: 0x5A\n";

    ASSERT_TRUE(library.load());
    ASSERT_EQ(api().GetNumberOfDevices(), 1);
    EXPECT_TRUE(a17.bridge.claimed());
    dovrel_test::ProgramRun run = dovrel_test::runProgram(other);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "0 adapter(s)\n");
    EXPECT_NE(run.err.find("Another program is using the adapter"), std::string::npos) << run.err;
    EXPECT_EQ(api().GetFirmwareRevision(), 0x17); // still this client's

    // ShutdownProcedure lets it go while the library stays loaded.
    api().ShutdownProcedure();
    EXPECT_TRUE(eventually([&] { return a17.bridge.openFiles() == 0; })) << a17.bridge.openFiles();
    EXPECT_FALSE(a17.bridge.claimed());
    run = dovrel_test::runProgram(other);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, listed);

    // Loaded again, and unloaded without ShutdownProcedure.
    library.unload();
    ASSERT_TRUE(library.load());
    ASSERT_EQ(api().GetNumberOfDevices(), 1);
    EXPECT_EQ(api().GetFirmwareRevision(), 0x17);
    library.unload();
    EXPECT_TRUE(eventually([&] { return a17.bridge.openFiles() == 0; })) << a17.bridge.openFiles();
    run = dovrel_test::runProgram(other);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, listed);
}

const std::string kNoHardware = "Hardware not connected\n";
const std::string kReadArrayLimit =
    "Maximum bytes is limited to\n256 in the I2CReadArray function.\nTransmission aborted.\n";

TEST_F(DovrelLoad, NoAdapterAtLoadThenPlugUnplugShutdownAndReload) {
    ASSERT_TRUE(library.load()); // returns after the 2-second wait
    EXPECT_EQ(api().GetNumberOfDevices(), 0);
    EXPECT_EQ(api().GetSerialNumbers(nullptr), 0);
    EXPECT_EQ(api().SelectBySerialNumber(17), 0);
    EXPECT_EQ(api().Get_DLL_Version(), 0x8300);

    int result = 0;
    EXPECT_EQ(capturedStderr([&] { result = api().I2CSendByte(0xA0, 1); }), kNoHardware);
    EXPECT_EQ(result, 255);
    EXPECT_EQ(api().ShowDLLErrorMessages(0), 1);
    EXPECT_EQ(capturedStderr([&] { result = api().I2CSendByte(0xA0, 1); }), "");
    EXPECT_EQ(result, 255);
    EXPECT_EQ(capturedStderr([&] { result = api().Enable3VOutputPower(1); }), "");
    EXPECT_EQ(result, 0);
    api().ShowDLLErrorMessages(1);

    // Plugged in while the client runs.
    ASSERT_TRUE(a17.bridge.plug());
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 1; }));
    EXPECT_EQ(serials(), (std::vector<int32_t>{17}));
    EXPECT_EQ(api().GetFirmwareRevision(), 0x17);

    // One plugged in later leaves the active one active.
    ASSERT_TRUE(a42.bridge.plug());
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 2; }));
    EXPECT_EQ(serials(), (std::vector<int32_t>{17, 42}));
    EXPECT_EQ(api().GetFirmwareRevision(), 0x17);
    EXPECT_EQ(api().SelectBySerialNumber(42), 1);
    EXPECT_EQ(api().GetFirmwareRevision(), 0x42);

    // The active adapter goes: its handle is dropped and nothing reaches the
    // other one until it is selected.
    a17.adapter.clearLog();
    a42.bridge.unplug();
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 1; }));
    EXPECT_EQ(serials(), (std::vector<int32_t>{17}));
    EXPECT_EQ(capturedStderr([&] { result = api().GetFirmwareRevision(); }), kNoHardware);
    EXPECT_EQ(result, 255);
    EXPECT_TRUE(a17.adapter.frames().empty());
    EXPECT_EQ(api().SelectBySerialNumber(42), 0);
    EXPECT_EQ(api().SelectBySerialNumber(17), 1);
    EXPECT_EQ(api().GetFirmwareRevision(), 0x17);

    api().ShutdownProcedure();
    api().ShutdownProcedure();
    EXPECT_EQ(api().GetNumberOfDevices(), 0);
    EXPECT_EQ(api().SelectBySerialNumber(17), 0);
    EXPECT_EQ(capturedStderr([&] { result = api().GetFirmwareRevision(); }), kNoHardware);
    EXPECT_EQ(result, 255);

    // Unloaded with the switch off, loaded again: the switch is 1.
    api().ShowDLLErrorMessages(0);
    library.unload();
    ASSERT_TRUE(library.load());
    ASSERT_EQ(api().GetNumberOfDevices(), 1);
    uint8_t buffer[4] = {};
    EXPECT_EQ(capturedStderr([&] { result = api().I2CReadArray(0xA0, 0, 257, buffer); }),
              kReadArrayLimit);
    EXPECT_EQ(result, 10);
    EXPECT_EQ(api().GetFirmwareRevision(), 0x17);

    // Unloaded without ShutdownProcedure: the kit is stopped all the same, and
    // the next load starts cleanly.
    api().ShowDLLErrorMessages(0);
    library.unload();
    ASSERT_TRUE(library.load());
    EXPECT_EQ(capturedStderr([&] { result = api().I2CReadArray(0xA0, 0, 257, buffer); }),
              kReadArrayLimit);
    EXPECT_EQ(api().GetNumberOfDevices(), 1);
    EXPECT_EQ(api().GetFirmwareRevision(), 0x17);
    api().ShutdownProcedure();
}

TEST_F(DovrelLoad, TwoAdaptersAtLoadAreSelectedBySerialNumber) {
    ASSERT_TRUE(a17.bridge.plug());
    ASSERT_TRUE(a42.bridge.plug());
    ASSERT_TRUE(library.load());
    ASSERT_EQ(api().GetNumberOfDevices(), 2);
    // The 10 slots dovrel.h asks for; those behind the count stay as they were.
    std::vector<int32_t> table(10, -7);
    EXPECT_EQ(api().GetSerialNumbers(table.data()), 2);
    EXPECT_EQ(std::count(table.begin(), table.end(), -7), 8);
    table.resize(2);
    // In the order the system reported them.
    std::sort(table.begin(), table.end());
    EXPECT_EQ(table, (std::vector<int32_t>{17, 42}));

    EXPECT_EQ(api().SelectBySerialNumber(42), 1);
    EXPECT_EQ(api().GetFirmwareRevision(), 0x42);
    a17.adapter.clearLog();
    EXPECT_EQ(api().SelectBySerialNumber(99), 0);
    EXPECT_EQ(api().GetFirmwareRevision(), 0x42);
    EXPECT_EQ(api().I2CWriteByte(0xA0, 1, 2), 1); // no slave there: address NACK
    EXPECT_TRUE(a17.adapter.frames().empty());
    EXPECT_EQ(api().SelectBySerialNumber(17), 1);
    EXPECT_EQ(api().GetFirmwareRevision(), 0x17);
    EXPECT_EQ(a17.adapter.frames(), (std::vector<std::vector<uint8_t>>{{1, 0xF0}}));
    api().ShutdownProcedure();
}

TEST_F(DovrelLoad, SerialNumberZeroReadsAsNoAdapter) {
    Fake zero{0x2004, u"0000", 0x10, 3};
    ASSERT_TRUE(zero.bridge.plug());
    ASSERT_TRUE(library.load());
    // It is attached and active, but the table's first slot reads 0.
    ASSERT_EQ(api().GetFirmwareRevision(), 0x10);
    EXPECT_EQ(api().GetNumberOfDevices(), 0);
    int32_t table[10] = {-7, -7};
    EXPECT_EQ(api().GetSerialNumbers(table), 0);
    EXPECT_EQ(table[0], -7);
    api().ShutdownProcedure();
    library.unload();
}

TEST_F(DovrelLoad, MoreThanTenAdaptersStayWithinTheTable) {
    for (int i = 1; i <= 11; ++i)
        addNumbered(i, 0x2004);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(numbered[i]->bridge.plug());
    ASSERT_TRUE(library.load());
    ASSERT_EQ(api().GetNumberOfDevices(), 10);
    // The eleventh: the table and the client's array of 10 are not overrun,
    // and the active adapter stays active. With the table full its listing
    // shows nowhere: this waits for its serial number to be read, which comes
    // just before; the checks hold either side of it.
    const int32_t active = api().GetFirmwareRevision();
    ASSERT_TRUE(numbered[10]->bridge.plug());
    ASSERT_TRUE(eventually([&] { return !numbered[10]->adapter.controlRequests().empty(); }));
    EXPECT_EQ(api().GetFirmwareRevision(), active);
    EXPECT_EQ(api().GetNumberOfDevices(), 10);
    std::vector<int32_t> table(10);
    EXPECT_EQ(api().GetSerialNumbers(table.data()), 10);
    for (const int32_t serial : table) {
        EXPECT_GE(serial, 1);
        EXPECT_LE(serial, 11);
    }
    EXPECT_EQ(api().SelectBySerialNumber(table[9]), 1);
    EXPECT_EQ(api().GetFirmwareRevision(), table[9]);
    api().ShutdownProcedure();
}

// An adapter that holds its serial-number request back keeps the kit's
// thread in that request until it gives up, as a transfer does, after 4
// seconds; closing the kit waits for it. Each bound below is measured from
// before the held adapter is plugged in, so a request that gives up only
// after 10 seconds (its time-out never ends early) always takes longer than
// the bound, however slow the machine; a 4-second request leaves the bound
// at least 5 seconds for a busy machine's delays.
constexpr auto kCloseBound = 9s;

std::chrono::milliseconds since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// A held serial-number request gives up 4 seconds after it was made: timed
// from the moment the adapter is seen holding it, so that a request that
// gave up only after 8 seconds exceeds the bound; the 3 seconds left are a
// busy machine's room. Timed from before the plug, it never gives up sooner.
// The adapter is then listed without a number.
TEST_F(DovrelLoad, AHeldSerialNumberRequestGivesUpAfterFourSeconds) {
    ASSERT_TRUE(a17.bridge.plug());
    ASSERT_TRUE(library.load());
    ASSERT_EQ(api().GetNumberOfDevices(), 1);
    api().ShowDLLErrorMessages(0);
    a42.adapter.holdStringRequests(true);
    const auto plugging = Clock::now();
    ASSERT_TRUE(a42.bridge.plug());
    ASSERT_TRUE(eventually([&] { return a42.adapter.stringRequestHeld(); }, 20s));
    const auto held = Clock::now();
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 2; }, 20s));
    EXPECT_LT(since(held), 7s) << since(held).count() << " ms";
    EXPECT_GE(since(plugging), 3900ms) << since(plugging).count() << " ms";
    EXPECT_EQ(serials(), (std::vector<int32_t>{17, -1}));
    EXPECT_EQ(api().GetFirmwareRevision(), 0x17);
    a42.adapter.holdStringRequests(false);
    api().ShutdownProcedure();
    library.unload();
}

TEST_F(DovrelLoad, AShutdownEndsSoonAfterAnAdapterThatHoldsItsSerialNumberBack) {
    ASSERT_TRUE(a17.bridge.plug());
    const int threads = threadCount();
    ASSERT_TRUE(library.load());
    ASSERT_EQ(api().GetNumberOfDevices(), 1);
    a42.adapter.holdStringRequests(true);
    const auto start = Clock::now();
    ASSERT_TRUE(a42.bridge.plug());
    ASSERT_TRUE(eventually([&] { return a42.adapter.stringRequestHeld(); }));
    api().ShutdownProcedure();
    EXPECT_LT(since(start), kCloseBound) << since(start).count() << " ms";
    EXPECT_EQ(threadCount(), threads);
    api().ShowDLLErrorMessages(0);
    EXPECT_EQ(api().GetNumberOfDevices(), 0);
    a42.adapter.holdStringRequests(false);
    library.unload();
}

// Two adapters holding their numbers back: the attach of the second asks the
// first again, then the second. A shutdown meanwhile waits for the request
// under way and asks no more.
TEST_F(DovrelLoad, AShutdownWaitsForOneHeldSerialNumberRequestAtMost) {
    Fake& third = addNumbered(99, 0x2004);
    ASSERT_TRUE(a17.bridge.plug());
    ASSERT_TRUE(library.load());
    ASSERT_EQ(api().GetNumberOfDevices(), 1);
    a42.adapter.holdStringRequests(true);
    third.adapter.holdStringRequests(true);
    const auto plugged = Clock::now();
    ASSERT_TRUE(a42.bridge.plug());
    ASSERT_TRUE(eventually([&] { return a42.adapter.stringRequestHeld(); }));
    ASSERT_TRUE(third.bridge.plug());
    // The first attach ends when its request gives up (the adapter listed
    // without a number); the second begins at once, with the first again.
    api().ShowDLLErrorMessages(0);
    // Polled across a held request's time-out.
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 2; }, 20s));
    EXPECT_LT(since(plugged), kCloseBound)
        << "the first request gave up after " << since(plugged).count() << " ms";
    const auto start = Clock::now();
    api().ShutdownProcedure();
    // One request's 4 seconds at most, not two: the third adapter is never
    // asked, whatever the time.
    EXPECT_LT(since(start), kCloseBound) << since(start).count() << " ms";
    EXPECT_FALSE(third.adapter.stringRequestHeld());
    a42.adapter.holdStringRequests(false);
    third.adapter.holdStringRequests(false);
    library.unload();
}

// A client whose process ends without ShutdownProcedure, the library loaded
// and the kit's thread in a held request: the exit waits for it no longer
// than its time-out. The client is this program run again as a child,
// under the same test bed, doing only that.
TEST_F(DovrelLoad, AProcessExitEndsSoonAfterAnAdapterThatHoldsItsSerialNumberBack) {
    a42.adapter.holdStringRequests(true);
    ASSERT_TRUE(a42.bridge.plug());
    // The client's request is made after it starts: from here.
    const auto start = Clock::now();
    setenv("DOVREL_EXIT_CLIENT", "1", 1);
    const dovrel_test::ProgramRun run = dovrel_test::runProgram(
        "/proc/self/exe", {"--gtest_filter=DovrelExitClient.LoadsCallsAndExits"});
    unsetenv("DOVREL_EXIT_CLIENT");
    const auto took = since(start);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("listed 0\n"), std::string::npos) << run.out;
    EXPECT_TRUE(a42.adapter.stringRequestHeld());
    // The first call's 2-second listing, then the exit's wait for the rest
    // of the request.
    EXPECT_LT(took, kCloseBound) << took.count() << " ms";
    a42.adapter.holdStringRequests(false);
}

// The child of the test above: skipped unless it runs as that child.
TEST(DovrelExitClient, LoadsCallsAndExits) {
    if (!std::getenv("DOVREL_EXIT_CLIENT")) GTEST_SKIP() << "run by another test";
    dovrel_test::Library client;
    ASSERT_TRUE(client.load());
    std::printf("listed %d\n", static_cast<int>(client->GetNumberOfDevices()));
    std::fflush(stdout);
    std::exit(0); // the library loaded, the kit open
}

// Unloaded without ShutdownProcedure while the kit's thread waits in a held
// request, and loaded again: the first call closes the earlier kit first
// (no longer than the request's time-out), then lists for its 2 seconds.
TEST_F(DovrelLoad, TheFirstCallAfterAReloadEndsSoonAfterAHeldSerialNumberRequest) {
    a42.adapter.holdStringRequests(true);
    const auto start = Clock::now();
    ASSERT_TRUE(a42.bridge.plug());
    ASSERT_TRUE(library.load());
    api().ShowDLLErrorMessages(0);
    EXPECT_EQ(api().GetNumberOfDevices(), 0); // not listed within the first call's listing
    ASSERT_TRUE(a42.adapter.stringRequestHeld());
    library.unload();
    ASSERT_TRUE(library.load());
    api().ShowDLLErrorMessages(0);
    // The held request (made after the plug) and the new listing's 2 seconds:
    // a 10-second request makes it 12 at least.
    EXPECT_LT(since(start), kCloseBound + 2s) << since(start).count() << " ms";
    a42.adapter.holdStringRequests(false);
    api().ShutdownProcedure();
    library.unload();
}

} // namespace
