// The library's adapter link on the real USB path: serial numbers as string
// descriptor 3 gives them, the request that reads them, selection among equal
// numbers, and transfers that fail or find no reply. Each case runs in a
// process of its own under umockdev-wrapper (without it every test is
// skipped).

#include "tests/emulator/adapter.h"
#include "tests/emulator/umockdev_bridge.h"
#include "tests/library/dovrel_fixture.h"
#include "tests/library/export_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using dovrel_test::capturedStderr;
using dovrel_test::eventually;
using dovrel_test::Fake;
using dovrel_test::kListingRoom;
using Clock = std::chrono::steady_clock;

// GET_DESCRIPTOR, string 3, language 0x0409, 10 bytes.
const std::vector<uint8_t> kSerialRequest = {0x80, 0x06, 0x03, 0x03, 0x09, 0x04, 0x0A, 0x00};
const std::string kSerialFailed = "WDU_Transfer() failed: error 0x20000007 (USB transfer failed)\n";

using DovrelLink = dovrel_test::DovrelFakes;

struct SerialCase {
    const char* name;
    std::u16string text; // the descriptor's characters
    int32_t listed;      // the number the table holds
    friend void PrintTo(const SerialCase& c, std::ostream* os) { *os << c.name; }
};

class DovrelSerial : public DovrelLink, public testing::WithParamInterface<SerialCase> {};

// The four characters at bytes 2 to 9 make the number; anything else is no
// number (-1), never 0, which would read as no adapter at all.
TEST_P(DovrelSerial, IsReadWithTheStringRequestAndTakenFromItsFourDigits) {
    const SerialCase& c = GetParam();
    Fake& fake = add(0x2004, c.text, 0x33);
    ASSERT_TRUE(fake.bridge.plug());
    ASSERT_TRUE(library.load());
    EXPECT_EQ(api().GetNumberOfDevices(), 1);
    EXPECT_EQ(serials(), std::vector<int32_t>{c.listed});
    EXPECT_EQ(api().SelectBySerialNumber(c.listed), 1);
    EXPECT_EQ(api().GetFirmwareRevision(), 0x33);
    const auto requests = fake.adapter.controlRequests();
    ASSERT_FALSE(requests.empty());
    for (const auto& r : requests)
        EXPECT_EQ(r, kSerialRequest);
    api().ShutdownProcedure();
    library.unload();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DovrelSerial,
    testing::Values(SerialCase{"FourDigits", u"0042", 42},
                    SerialCase{"LeadingZeroes", u"0123", 123}, SerialCase{"AllNine", u"9999", 9999},
                    SerialCase{"LongerText", u"004217", 42}, SerialCase{"Letters", u"12AB", -1},
                    SerialCase{"TooShort", u"17", -1}),
    [](const testing::TestParamInfo<SerialCase>& info) { return std::string(info.param.name); });

// A serial number that cannot be read: the kit's message, and the adapter is
// listed without a number (-1) and still reached.
TEST_F(DovrelLink, ASerialNumberThatCannotBeReadIsAMessageAndNoNumber) {
    Fake& fake = add(0x2004, u"0017", 0x17);
    fake.adapter.setStringRequestsFail(true);
    ASSERT_TRUE(fake.bridge.plug());
    ASSERT_TRUE(library.load());
    int32_t count = 0;
    EXPECT_EQ(capturedStderr([&] { count = api().GetNumberOfDevices(); }), kSerialFailed);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(serials(), std::vector<int32_t>{-1});
    EXPECT_EQ(api().GetFirmwareRevision(), 0x17);
    api().ShutdownProcedure();
    library.unload();
}

// A number that could not be read is asked again at the next attach (here of
// another adapter): the table then holds it and it selects its adapter,
// without the adapter being plugged again. The active adapter stays active.
TEST_F(DovrelLink, ASerialNumberNotReadIsReadAgainAtTheNextAttach) {
    Fake& first = add(0x2004, u"0017", 0x17);
    Fake& second = add(0x2001, u"0042", 0x42);
    first.adapter.setStringRequestsFail(true);
    ASSERT_TRUE(first.bridge.plug());
    ASSERT_TRUE(library.load());
    int32_t count = 0;
    EXPECT_EQ(capturedStderr([&] { count = api().GetNumberOfDevices(); }), kSerialFailed);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(serials(), std::vector<int32_t>{-1});
    EXPECT_EQ(api().SelectBySerialNumber(17), 0);

    first.adapter.setStringRequestsFail(false);
    first.adapter.clearLog();
    ASSERT_TRUE(second.bridge.plug());
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 2; }));
    EXPECT_EQ(first.adapter.controlRequests(), std::vector<std::vector<uint8_t>>{kSerialRequest});
    EXPECT_EQ(serials(), (std::vector<int32_t>{17, 42}));
    EXPECT_EQ(api().GetFirmwareRevision(), 0x17);
    EXPECT_EQ(api().SelectBySerialNumber(17), 1);
    EXPECT_EQ(api().GetFirmwareRevision(), 0x17);
    EXPECT_EQ(api().SelectBySerialNumber(42), 1);
    EXPECT_EQ(api().GetFirmwareRevision(), 0x42);
    api().ShutdownProcedure();
    library.unload();
}

// How many times the adapter was asked for its serial number.
std::size_t serialRequests(const emu::Adapter& adapter) {
    const auto requests = adapter.controlRequests();
    return static_cast<std::size_t>(std::count(requests.begin(), requests.end(), kSerialRequest));
}

// An adapter's number cannot change while it stays attached: an attach asks
// the adapter plugged in, and no adapter read whole before. One plugged in
// again is a new attach and is asked again.
TEST_F(DovrelLink, AnAttachAsksOnlyTheAdapterPluggedIn) {
    Fake& first = add(0x2004, u"0017", 0x17);
    Fake& second = add(0x2001, u"0042", 0x42);
    Fake& third = add(0x2004, u"0099", 0x99);
    ASSERT_TRUE(first.bridge.plug());
    ASSERT_TRUE(library.load());
    ASSERT_EQ(api().GetNumberOfDevices(), 1);
    EXPECT_EQ(serialRequests(first.adapter), 1u);
    ASSERT_TRUE(second.bridge.plug());
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 2; }));
    ASSERT_TRUE(third.bridge.plug());
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 3; }));
    EXPECT_EQ(serialRequests(first.adapter), 1u);
    EXPECT_EQ(serialRequests(second.adapter), 1u);
    EXPECT_EQ(serialRequests(third.adapter), 1u);
    second.bridge.unplug();
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 2; }));
    ASSERT_TRUE(second.bridge.plug());
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 3; }));
    EXPECT_EQ(serialRequests(first.adapter), 1u);
    EXPECT_EQ(serialRequests(second.adapter), 2u);
    EXPECT_EQ(serialRequests(third.adapter), 1u);
    EXPECT_EQ(serials(), (std::vector<int32_t>{17, 99, 42}));
    api().ShutdownProcedure();
    library.unload();
}

// The kit's thread reads a newcomer's serial number outside the list lock:
// while the newcomer holds its answer back, the client's calls to the chosen
// adapter, and the list exports, answer without waiting for it. The newcomer
// is listed once it answers.
TEST_F(DovrelLink, ASlowSerialNumberHoldsNoCallBack) {
    Fake& chosen = add(0x2004, u"0017", 0x17);
    Fake& slow = add(0x2001, u"0042", 0x42);
    ASSERT_TRUE(chosen.bridge.plug());
    ASSERT_TRUE(library.load());
    ASSERT_EQ(api().SelectBySerialNumber(17), 1);
    slow.adapter.holdStringRequests(true);
    ASSERT_TRUE(slow.bridge.plug());
    ASSERT_TRUE(eventually([&] { return slow.adapter.stringRequestHeld(); }));

    // The calls run on a thread of their own, so that a call that waits
    // behind the held request cannot hang the test: the hold ends when they
    // are done, or after a bound far beyond what they take.
    std::atomic<bool> done{false};
    struct Answers {
        int32_t count = -1;
        int32_t selected = -1;
        int revision = -1;
    } answers;
    std::thread client([&] {
        answers.revision = api().GetFirmwareRevision();
        answers.selected = api().SelectBySerialNumber(17);
        answers.count = api().GetNumberOfDevices();
        done = true;
    });
    // Within the host's 4-second time-out of the held request.
    const auto bound = Clock::now() + 3s;
    while (!done && Clock::now() < bound)
        std::this_thread::sleep_for(10ms);
    const bool answeredWhileHeld = done && slow.adapter.stringRequestHeld();
    slow.adapter.holdStringRequests(false);
    client.join();
    EXPECT_TRUE(answeredWhileHeld);
    EXPECT_EQ(answers.revision, 0x17);
    EXPECT_EQ(answers.selected, 1);
    EXPECT_EQ(answers.count, 1);

    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 2; }));
    EXPECT_EQ(serials(), (std::vector<int32_t>{17, 42}));
    EXPECT_EQ(api().GetFirmwareRevision(), 0x17);
    EXPECT_EQ(slow.adapter.frameCount(), 0u);
    api().ShutdownProcedure();
    library.unload();
}

// Two adapters with the same number: the selection takes the later one in
// the list.
TEST_F(DovrelLink, EqualSerialNumbersSelectTheLaterAdapter) {
    emu::Adapter& first = add(0x2004, u"0017", 0x01).adapter;
    Fake& second = add(0x2001, u"0017", 0x02);
    ASSERT_TRUE(fakes[0]->bridge.plug());
    ASSERT_TRUE(library.load());
    ASSERT_EQ(api().GetNumberOfDevices(), 1);
    ASSERT_TRUE(second.bridge.plug());
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 2; }));
    EXPECT_EQ(serials(), (std::vector<int32_t>{17, 17}));
    first.clearLog();
    EXPECT_EQ(api().SelectBySerialNumber(17), 1);
    EXPECT_EQ(api().GetFirmwareRevision(), 0x02);
    EXPECT_TRUE(first.frames().empty());
    api().ShutdownProcedure();
    library.unload();
}

// The adapter first in the list goes: the table holds the one left, at the
// first position, and the number of the one gone selects nothing.
TEST_F(DovrelLink, TheTableFollowsTheDetachOfTheFirstAdapter) {
    Fake& first = add(0x2004, u"0017", 0x17);
    Fake& second = add(0x2001, u"0042", 0x42);
    ASSERT_TRUE(first.bridge.plug());
    ASSERT_TRUE(library.load());
    ASSERT_EQ(api().GetNumberOfDevices(), 1);
    ASSERT_TRUE(second.bridge.plug());
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 2; }));
    EXPECT_EQ(serials(), (std::vector<int32_t>{17, 42}));
    first.bridge.unplug();
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 1; }));
    EXPECT_EQ(serials(), (std::vector<int32_t>{42}));
    EXPECT_EQ(api().SelectBySerialNumber(17), 0);
    EXPECT_EQ(api().SelectBySerialNumber(42), 1);
    EXPECT_EQ(api().GetFirmwareRevision(), 0x42);
    api().ShutdownProcedure();
    library.unload();
}

// The adapter the client chose stays the target of every export that sends a
// frame while a second and then a third adapter are plugged in; no call goes
// elsewhere while the library lists them on the kit's thread, and a failed
// selection in between changes nothing. Once the chosen adapter is gone, it
// alone becomes active again when it is plugged in (see
// AClientThatChoseGetsOnlyItsOwnAdapterBack for the others).
TEST_F(DovrelLink, AnAdapterPluggedInLeavesTheChosenOneActive) {
    // Different products: the newcomers' pipes are 2/0x82, the chosen one's 3/0x83.
    Fake& chosen = add(0x2004, u"0017", 0x17);
    ASSERT_TRUE(chosen.bridge.plug());
    ASSERT_TRUE(library.load());
    ASSERT_EQ(api().GetNumberOfDevices(), 1);
    ASSERT_EQ(api().SelectBySerialNumber(17), 1);
    api().ShowDLLErrorMessages(0);
    const std::u16string newcomers[] = {u"0042", u"0099"};
    for (int32_t listed = 2; listed <= 3; ++listed) {
        SCOPED_TRACE(listed);
        Fake& newcomer = add(0x2001, newcomers[listed - 2], 0x42);
        ASSERT_TRUE(newcomer.bridge.plug());
        // Calls from the client's thread all the while the kit's thread
        // lists the newcomer and reads its serial number.
        int elsewhere = 0;
        // Room for a busy machine: the answers decide, not how long the
        // kit's thread takes to list the newcomer.
        const auto deadline = Clock::now() + kListingRoom;
        while (api().GetNumberOfDevices() != listed && Clock::now() < deadline)
            elsewhere += api().GetFirmwareRevision() != 0x17;
        ASSERT_EQ(api().GetNumberOfDevices(), listed);
        EXPECT_EQ(elsewhere, 0);
        EXPECT_EQ(newcomer.adapter.frameCount(), 0u);

        for (const dovrel_test::Export& e : dovrel_test::kExports) {
            SCOPED_TRACE(e.name);
            for (const auto& fake : fakes)
                fake->adapter.clearLog();
            std::vector<uint8_t> buffer(16, 0xEE);
            e.call(api(), buffer.data());
            EXPECT_EQ(chosen.adapter.frames().size(), 1u);
            for (const auto& fake : fakes) {
                if (fake.get() != &chosen) {
                    EXPECT_TRUE(fake->adapter.frames().empty());
                }
            }
        }
        EXPECT_EQ(api().SelectBySerialNumber(55), 0);
    }

    chosen.bridge.unplug();
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 2; }, kListingRoom));
    EXPECT_EQ(api().GetFirmwareRevision(), 255);
    // Plugged in again, the chosen adapter is active again.
    ASSERT_TRUE(chosen.bridge.plug());
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 3; }, kListingRoom));
    EXPECT_EQ(serials(), (std::vector<int32_t>{42, 99, 17}));
    EXPECT_EQ(api().GetFirmwareRevision(), 0x17);
    for (const auto& fake : fakes) {
        if (fake.get() != &chosen) {
            EXPECT_EQ(fake->adapter.frameCount(), 0u);
        }
    }
    api().ShutdownProcedure();
    library.unload();
}

// How the client came to the adapter it has, and whether an adapter plugged
// in after the active one is gone takes over.
struct ChoiceCase {
    const char* name;
    std::function<void(const dovrel_test::Api&)> choose;
    bool newcomerTakesOver;
    friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }
};

class DovrelChoice : public DovrelLink, public testing::WithParamInterface<ChoiceCase> {};

// Adapter 17 is active (the first at load), 63 plugged in later. Then the
// client chooses (or not), 17 is unplugged, 42 is plugged in, and 17 comes
// back. A client that never selected gets the newcomer; one that did gets
// nothing until its own adapter is back, and 63 never gets a frame.
TEST_P(DovrelChoice, AClientThatChoseGetsOnlyItsOwnAdapterBack) {
    const ChoiceCase& c = GetParam();
    Fake& chosen = add(0x2004, u"0017", 0x17);
    Fake& present = add(0x2001, u"0063", 0x63);
    Fake& newcomer = add(0x2001, u"0042", 0x42);
    ASSERT_TRUE(chosen.bridge.plug());
    ASSERT_TRUE(library.load());
    ASSERT_EQ(api().GetNumberOfDevices(), 1);
    ASSERT_TRUE(present.bridge.plug());
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 2; }));
    api().ShowDLLErrorMessages(0);
    c.choose(api());
    EXPECT_EQ(api().GetFirmwareRevision(), 0x17);

    chosen.bridge.unplug();
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 1; }));
    EXPECT_EQ(api().GetFirmwareRevision(), 255);

    ASSERT_TRUE(newcomer.bridge.plug());
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 2; }));
    EXPECT_EQ(serials(), (std::vector<int32_t>{63, 42}));
    const uint8_t data[] = {1, 2};
    if (c.newcomerTakesOver) {
        EXPECT_EQ(api().GetFirmwareRevision(), 0x42);
        EXPECT_EQ(api().I2CWriteArray(0xA0, 0x00, 2, data), 1); // no slave: address NACK
        EXPECT_EQ(newcomer.adapter.frames().size(), 2u);
    } else {
        EXPECT_EQ(api().GetFirmwareRevision(), 255);
        EXPECT_EQ(api().I2CWriteArray(0xA0, 0x00, 2, data), 255);
        EXPECT_EQ(newcomer.adapter.frameCount(), 0u);
    }

    // The chosen adapter back: active again for a client that chose; an
    // attach never moves the calls away from the newcomer otherwise.
    ASSERT_TRUE(chosen.bridge.plug());
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 3; }));
    EXPECT_EQ(serials(), (std::vector<int32_t>{63, 42, 17}));
    EXPECT_EQ(api().GetFirmwareRevision(), c.newcomerTakesOver ? 0x42 : 0x17);
    EXPECT_EQ(present.adapter.frameCount(), 0u);
    if (!c.newcomerTakesOver) {
        EXPECT_EQ(newcomer.adapter.frameCount(), 0u);
    }

    // Selecting again chooses anew: the newcomer now.
    EXPECT_EQ(api().SelectBySerialNumber(42), 1);
    EXPECT_EQ(api().GetFirmwareRevision(), 0x42);
    api().ShutdownProcedure();
    library.unload();
}

INSTANTIATE_TEST_SUITE_P(
    Clients, DovrelChoice,
    testing::Values(
        ChoiceCase{"NeverSelected", [](const dovrel_test::Api&) {}, true},
        ChoiceCase{"Selected",
                   [](const dovrel_test::Api& a) { EXPECT_EQ(a.SelectBySerialNumber(17), 1); },
                   false},
        // A failed selection keeps the earlier choice.
        ChoiceCase{"SelectedThenFailed",
                   [](const dovrel_test::Api& a) {
                       EXPECT_EQ(a.SelectBySerialNumber(17), 1);
                       EXPECT_EQ(a.SelectBySerialNumber(99), 0);
                   },
                   false},
        // With an adapter active, it chooses the one that stays active.
        ChoiceCase{"OnlyFailed",
                   [](const dovrel_test::Api& a) { EXPECT_EQ(a.SelectBySerialNumber(99), 0); },
                   false}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// 17 active (the first at load), 42 listed beside it; the client selects 17
// or never selects. Unplugging 42 changes nothing for the client, twice: its
// calls reach 17, and 42 plugged in again does not take them either.
class DovrelOtherUnplugged : public DovrelLink, public testing::WithParamInterface<bool> {};

TEST_P(DovrelOtherUnplugged, UnpluggingAnAdapterNotActiveChangesNothing) {
    const bool selects = GetParam();
    Fake& active = add(0x2004, u"0017", 0x17);
    Fake& other = add(0x2001, u"0042", 0x42);
    ASSERT_TRUE(active.bridge.plug());
    ASSERT_TRUE(library.load());
    ASSERT_EQ(api().GetNumberOfDevices(), 1);
    api().ShowDLLErrorMessages(0);
    if (selects) {
        ASSERT_EQ(api().SelectBySerialNumber(17), 1);
    }
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(other.bridge.plug());
        ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 2; }, kListingRoom));
        other.bridge.unplug();
        ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 1; }, kListingRoom));
        EXPECT_EQ(serials(), std::vector<int32_t>{17});
        EXPECT_EQ(api().GetFirmwareRevision(), 0x17);
    }
    EXPECT_EQ(other.adapter.frameCount(), 0u);
    api().ShutdownProcedure();
    library.unload();
}

INSTANTIATE_TEST_SUITE_P(Clients, DovrelOtherUnplugged, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Selected" : "NeverSelected");
                         });

// A client's choice lasts until ShutdownProcedure, or the unload without it:
// the library loaded again lists 17 active as at any load, and once 17 is
// unplugged the next adapter plugged in takes over, as for a client that
// never selected.
class DovrelChoiceEnds : public DovrelLink, public testing::WithParamInterface<bool> {};

TEST_P(DovrelChoiceEnds, AtShutdownAndAtUnload) {
    const bool shutsDown = GetParam();
    Fake& chosen = add(0x2004, u"0017", 0x17);
    Fake& newcomer = add(0x2001, u"0042", 0x42);
    ASSERT_TRUE(chosen.bridge.plug());
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(library.load());
        ASSERT_EQ(api().GetNumberOfDevices(), 1);
        ASSERT_EQ(api().SelectBySerialNumber(17), 1);
        if (shutsDown) api().ShutdownProcedure();
        library.unload();
    }
    ASSERT_TRUE(library.load());
    ASSERT_EQ(api().GetNumberOfDevices(), 1);
    EXPECT_EQ(api().GetFirmwareRevision(), 0x17);
    api().ShowDLLErrorMessages(0);
    chosen.bridge.unplug();
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 0; }, kListingRoom));
    ASSERT_TRUE(newcomer.bridge.plug());
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 1; }, kListingRoom));
    EXPECT_EQ(api().GetFirmwareRevision(), 0x42);
    api().ShutdownProcedure();
    library.unload();
}

INSTANTIATE_TEST_SUITE_P(Clients, DovrelChoiceEnds, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ShutdownThenUnload" : "UnloadAlone");
                         });

// A selection that fails with no adapter active chooses the number asked
// for: another adapter plugged in is listed but not active, the one asked for
// becomes active when it is plugged in. The latest failed request counts.
TEST_F(DovrelLink, ASelectionWithNoAdapterActiveWaitsForTheAdapterAskedFor) {
    Fake& other = add(0x2001, u"0042", 0x42);
    Fake& asked = add(0x2004, u"0017", 0x17);
    ASSERT_TRUE(library.load()); // returns after the first-adapter wait
    api().ShowDLLErrorMessages(0);
    EXPECT_EQ(api().SelectBySerialNumber(99), 0);
    EXPECT_EQ(api().SelectBySerialNumber(17), 0);
    ASSERT_TRUE(other.bridge.plug());
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 1; }));
    EXPECT_EQ(api().GetFirmwareRevision(), 255);
    EXPECT_EQ(other.adapter.frameCount(), 0u);
    ASSERT_TRUE(asked.bridge.plug());
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 2; }));
    EXPECT_EQ(api().GetFirmwareRevision(), 0x17);
    EXPECT_EQ(other.adapter.frameCount(), 0u);
    EXPECT_EQ(api().SelectBySerialNumber(42), 1);
    EXPECT_EQ(api().GetFirmwareRevision(), 0x42);
    api().ShutdownProcedure();
    library.unload();
}

// A client that chose by number: an adapter without a number is not the
// chosen one, also where the number asked for is -1 (what a text that is no
// number lists as). The chosen adapter listed without its number (its
// request failed) becomes active once its number is read whole, at the next
// attach; the adapter plugged in then does not.
TEST_F(DovrelLink, AnAdapterWithoutItsNumberIsNotTakenForTheChosenOne) {
    Fake& noNumber = add(0x2001, u"00A3", 0x63);
    Fake& chosen = add(0x2004, u"0017", 0x17);
    Fake& other = add(0x2001, u"0042", 0x42);
    chosen.adapter.setStringRequestsFail(true);
    ASSERT_TRUE(library.load()); // returns after the first-adapter wait
    api().ShowDLLErrorMessages(0);
    EXPECT_EQ(api().SelectBySerialNumber(-1), 0);
    ASSERT_TRUE(noNumber.bridge.plug());
    ASSERT_TRUE(eventually([&] { return serials() == std::vector<int32_t>{-1}; }));
    EXPECT_EQ(api().GetFirmwareRevision(), 255);

    EXPECT_EQ(api().SelectBySerialNumber(17), 0);
    ASSERT_TRUE(chosen.bridge.plug());
    ASSERT_TRUE(eventually([&] { return serials() == std::vector<int32_t>{-1, -1}; }));
    EXPECT_EQ(api().GetFirmwareRevision(), 255);

    chosen.adapter.setStringRequestsFail(false);
    ASSERT_TRUE(other.bridge.plug());
    ASSERT_TRUE(eventually([&] { return serials() == std::vector<int32_t>{-1, 17, 42}; }));
    EXPECT_EQ(api().GetFirmwareRevision(), 0x17);
    EXPECT_EQ(noNumber.adapter.frameCount(), 0u);
    EXPECT_EQ(other.adapter.frameCount(), 0u);
    api().ShutdownProcedure();
    library.unload();
}

// A client that chose 17: another adapter also numbered 17, listed without
// its number when 17 is unplugged, is another adapter, also once its number
// is read at the next attach; 17 plugged in again afterwards is active again.
TEST_F(DovrelLink, AnAdapterListedWhenTheChosenOneWentNeverTakesItsPlace) {
    const ChosenAndTwin s = addChosenAndTwin();
    Fake& chosen = s.chosen;
    ASSERT_NO_FATAL_FAILURE(listTheTwinUnread(s));
    chosen.bridge.unplug();
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 1; }, kListingRoom));
    ASSERT_TRUE(s.other.bridge.plug());
    ASSERT_TRUE(listsInTime({17, 42}));
    EXPECT_EQ(api().GetFirmwareRevision(), 255);
    ASSERT_TRUE(chosen.bridge.plug());
    ASSERT_TRUE(eventually([&] { return api().GetNumberOfDevices() == 3; }, kListingRoom));
    EXPECT_EQ(api().GetFirmwareRevision(), 0x17);
    EXPECT_EQ(s.twin.adapter.frameCount(), 0u);
    EXPECT_EQ(s.other.adapter.frameCount(), 0u);
    api().ShutdownProcedure();
    library.unload();
}

// A client sizes its table by GetNumberOfDevices, then the kit's thread lists
// another adapter before the copy: the copy holds more than the count said,
// so the table must have the 10 slots dovrel.h asks for, and they are never
// overrun, also with more than 10 adapters coming and going between the count
// and the copy.
TEST_F(DovrelLink, ATableOfTenIsNeverOverrunByAnAttachBetweenCountAndCopy) {
    constexpr int32_t kGuard = -7;
    // 10 slots and two behind them that must stay as they are.
    const auto copy = [&](std::vector<int32_t>& table) {
        table.assign(12, kGuard);
        const int32_t copied = api().GetSerialNumbers(table.data());
        EXPECT_EQ(table[10], kGuard);
        EXPECT_EQ(table[11], kGuard);
        EXPECT_EQ(std::count(table.begin(), table.begin() + 10, kGuard), 10 - copied);
        return copied;
    };
    std::vector<int32_t> table;
    for (int n = 1; n <= 12; ++n) {
        const std::u16string serial = u"00" + std::u16string(1, char16_t(u'0' + n / 10)) +
                                      std::u16string(1, char16_t(u'0' + n % 10));
        add(0x2004, serial, static_cast<uint8_t>(n));
    }
    ASSERT_TRUE(fakes[0]->bridge.plug());
    ASSERT_TRUE(library.load());
    ASSERT_EQ(api().GetNumberOfDevices(), 1);
    ASSERT_TRUE(fakes[1]->bridge.plug());
    // The count was 1; the copy after the attach holds 2.
    ASSERT_TRUE(eventually([&] { return copy(table) == 2; }));
    EXPECT_EQ(std::vector<int32_t>(table.begin(), table.begin() + 2), (std::vector<int32_t>{1, 2}));

    for (int n = 2; n < 11; ++n)
        ASSERT_TRUE(fakes[n]->bridge.plug());
    ASSERT_TRUE(eventually([&] {
        return std::all_of(fakes.begin(), fakes.begin() + 11,
                           [](const auto& f) { return !f->adapter.controlRequests().empty(); });
    }));
    // Eleven attached and more coming and going: always 10 copied, no more.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(api().GetNumberOfDevices(), 10);
        fakes[11]->adapter.clearLog();
        ASSERT_TRUE(fakes[11]->bridge.plug());
        EXPECT_EQ(copy(table), 10);
        ASSERT_TRUE(eventually([&] { return !fakes[11]->adapter.controlRequests().empty(); }));
        EXPECT_EQ(copy(table), 10);
        fakes[11]->bridge.unplug();
        EXPECT_EQ(copy(table), 10);
    }
    api().ShutdownProcedure();
    library.unload();
}

const std::string kTimedOut = "WDU_Transfer() failed: error 0x20000015 (Timeout expired)\n";

// A frame the adapter does not take whole, and a reply that never comes:
// each ends after the transfer's 4-second time-out with the kit's message
// and the export's failure value; a frame not sent whole has no reply read,
// so the next export gets its own reply.
TEST_F(DovrelLink, AFailedTransferEndsAfterItsTimeOutWithAMessage) {
    Fake& fake = add(0x2004, u"0017", 0x17);
    emu::Adapter& adapter = fake.adapter;
    ASSERT_TRUE(fake.bridge.plug());
    ASSERT_TRUE(library.load());
    ASSERT_EQ(api().GetNumberOfDevices(), 1);

    adapter.acceptOnlyNextOut(3);
    uint8_t value = 0xEE;
    int result = 0;
    auto start = Clock::now();
    EXPECT_EQ(capturedStderr([&] { result = api().I2CReadByte(0xA0, 0x05, &value); }), kTimedOut);
    EXPECT_GE(Clock::now() - start, 3500ms);
    EXPECT_EQ(result, 255);
    EXPECT_EQ(value, 0xEE);
    EXPECT_EQ(adapter.frames(), (std::vector<std::vector<uint8_t>>{{1, 0x40, 0x00}}));
    EXPECT_EQ(api().GetFirmwareRevision(), 0x17);

    // An export without a status: 0 for a frame not sent.
    adapter.acceptOnlyNextOut(1);
    EXPECT_EQ(capturedStderr([&] { result = api().Enable3VOutputPower(1); }), kTimedOut);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(adapter.supply3V3On());

    adapter.dropNextReply();
    start = Clock::now();
    EXPECT_EQ(capturedStderr([&] { result = api().GetFirmwareRevision(); }), kTimedOut);
    EXPECT_GE(Clock::now() - start, 3500ms);
    EXPECT_EQ(result, 255);
    // With the switch off the same failure is silent.
    api().ShowDLLErrorMessages(0);
    adapter.dropNextReply();
    EXPECT_EQ(capturedStderr([&] { result = api().GetFirmwareRevision(); }), "");
    EXPECT_EQ(result, 255);
    EXPECT_EQ(api().GetFirmwareRevision(), 0x17);
    api().ShutdownProcedure();
    library.unload();
}

} // namespace
