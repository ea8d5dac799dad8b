// The library beside its own hot-plug thread, and a client with a second
// thread of its own. Each case runs in a process of its own under
// umockdev-wrapper (without it every test is skipped).
//
// A data race only shows under ThreadSanitizer. To run these cases so, and
// the link and load tests, which plug and unplug as well, configure a build of
// its own by hand (CI has none): from the repository's root,
//   cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLINTARA_BENCH=OFF
//     -DCMAKE_C_FLAGS=-fsanitize=thread -DCMAKE_CXX_FLAGS=-fsanitize=thread
//     -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
//     -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread
// (one command), then
//   cmake --build build/tsan -j 3 --target dovrel_thread_tests dovrel_link_tests dovrel_load_tests
//   ctest --test-dir build/tsan -R 'dovrel_(thread|link|load)_tests'
// A report fails the case. The suppressions (tsan_suppressions.cpp) cover
// only the test bed and the libraries beneath it.

#include "tests/emulator/adapter.h"
#include "tests/emulator/umockdev_bridge.h"
#include "tests/library/dovrel_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using dovrel_test::capturedStderr;
using dovrel_test::eventually;
using dovrel_test::Fake;
using Clock = std::chrono::steady_clock;

class DovrelThreads : public dovrel_test::DovrelFixture {
  protected:
    // Members, so that they outlive the library's unload in TearDown.
    Fake chosen{0x2004, u"0017", 0x17, 1};
    Fake other{0x2001, u"0042", 0x42, 2};
};

// A client on one thread, as dovrel.h asks, calls the list and selection
// exports and a transfer all the while the kit's thread lists an adapter
// plugged in and drops it again: the answers stay those of the chosen adapter
// and no frame goes to the other one (and ThreadSanitizer sees no race).
TEST_F(DovrelThreads, AClientCallsWhileTheKitThreadListsAdaptersComingAndGoing) {
    ASSERT_TRUE(chosen.bridge.plug());
    ASSERT_TRUE(library.load());
    ASSERT_EQ(api().GetNumberOfDevices(), 1);
    api().ShowDLLErrorMessages(0);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (const int32_t listed : {2, 1}) {
            if (listed == 2)
                ASSERT_TRUE(other.bridge.plug());
            else
                other.bridge.unplug();
            int wrong = 0;
            // Room for a busy machine: the calls' answers decide, not how
            // long the kit's thread takes to list the change.
            const auto deadline = Clock::now() + 30s;
            while (api().GetNumberOfDevices() != listed && Clock::now() < deadline) {
                wrong += api().SelectBySerialNumber(17) != 1;
                wrong += api().GetFirmwareRevision() != 0x17;
            }
            ASSERT_EQ(api().GetNumberOfDevices(), listed);
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(api().SelectBySerialNumber(17), 1);
            EXPECT_EQ(api().GetFirmwareRevision(), 0x17);
        }
    }
    EXPECT_EQ(other.adapter.frameCount(), 0u);
    api().ShutdownProcedure();
    library.unload();
}

const std::string kTimedOut = "WDU_Transfer() failed: error 0x20000015 (Timeout expired)\n";

// ShutdownProcedure while another thread's call waits for a reply that never
// comes: the shutdown waits until that call has ended on its own time-out (the
// kit still open under it), and then closes; nothing is freed under the call.
// Calls afterwards find no adapter.
TEST_F(DovrelThreads, AShutdownWaitsForACallThatWaitsForItsReply) {
    ASSERT_TRUE(chosen.bridge.plug());
    ASSERT_TRUE(library.load());
    ASSERT_EQ(api().GetNumberOfDevices(), 1);
    chosen.adapter.clearLog();
    chosen.adapter.dropNextReply();
    std::atomic<int> result{-1};
    std::string said;
    std::thread caller;
    {
        const dovrel_test::StderrCapture capture;
        caller = std::thread([&] { result = api().GetFirmwareRevision(); });
        // The call's frame is out: it waits for its reply now.
        ASSERT_TRUE(eventually([&] { return chosen.adapter.frameCount() == 1; }));
        api().ShutdownProcedure();
        caller.join();
        said = capture.text();
    }
    // The call's transfer ran to its own time-out: the kit was not closed
    // under it.
    EXPECT_EQ(said, kTimedOut);
    EXPECT_EQ(result, 255);
    api().ShowDLLErrorMessages(0);
    EXPECT_EQ(api().GetNumberOfDevices(), 0);
    EXPECT_EQ(api().GetFirmwareRevision(), 255);
    EXPECT_EQ(chosen.adapter.frameCount(), 1u);
    // A second shutdown with nothing in flight returns at once.
    api().ShutdownProcedure();
    library.unload();
}

// A call made on another thread while ShutdownProcedure waits for a call in
// flight: it waits for the shutdown (it sends nothing, and returns only once
// the call in flight has ended), is woken when the shutdown ends, and then fails
// as with no adapter. The wake-up is bounded: a call never woken fails the
// test instead of hanging it.
TEST_F(DovrelThreads, ACallMadeDuringAShutdownWaitsForItAndFindsNoAdapter) {
    ASSERT_TRUE(chosen.bridge.plug());
    ASSERT_TRUE(library.load());
    ASSERT_EQ(api().GetNumberOfDevices(), 1);
    api().ShowDLLErrorMessages(0);
    chosen.adapter.clearLog();
    // The call in flight: its reply never comes, so it holds the shutdown
    // for the transfer's 4-second time-out.
    chosen.adapter.dropNextReply();
    std::thread inFlight([&] { api().GetFirmwareRevision(); });
    ASSERT_TRUE(eventually([&] { return chosen.adapter.frameCount() == 1; }));
    // The frame went out before this: the call in flight gives up no sooner
    // than 4 seconds after it.
    const auto frameSeen = Clock::now();

    std::atomic<bool> shutdownCalled{false};
    std::thread shutdown([&] {
        shutdownCalled = true;
        api().ShutdownProcedure();
    });
    ASSERT_TRUE(eventually([&] { return shutdownCalled.load(); }));
    // Time for the shutdown to begin its wait, far less than the call in
    // flight has left.
    std::this_thread::sleep_for(500ms);

    std::atomic<bool> lateReturned{false};
    std::atomic<int> lateResult{-1};
    Clock::time_point lateReturnedAt{}; // read after the join
    std::thread late([&] {
        lateResult = api().GetFirmwareRevision();
        lateReturnedAt = Clock::now();
        lateReturned = true;
    });
    shutdown.join();
    inFlight.join();
    // Woken by the shutdown's end: well within this bound.
    const auto bound = Clock::now() + 10s;
    while (!lateReturned && Clock::now() < bound)
        std::this_thread::sleep_for(10ms);
    const bool woken = lateReturned;
    if (!woken) {
        // Another call's end wakes it, so that the test can end.
        api().GetNumberOfDevices();
    }
    late.join();
    EXPECT_TRUE(woken) << "the call made during the shutdown was not woken by its end";
    // It waited for the shutdown, which waited for the call in flight: it came
    // back no sooner than that call could give up (less a second for the
    // time between the frame going out and this test seeing it). A call that
    // did not wait comes back at once.
    EXPECT_GE(lateReturnedAt - frameSeen, 3s) << "the call made during the shutdown did not wait";
    EXPECT_EQ(lateResult, 255);
    // Only the frame of the call in flight went out.
    EXPECT_EQ(chosen.adapter.frameCount(), 1u);
    library.unload();
}

} // namespace
