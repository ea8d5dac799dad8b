#pragma once
// A test of the real library loaded into this process, with fake adapters on
// the umockdev test bed: skipped unless the process runs under
// umockdev-wrapper; the library is unloaded after each test, which must not
// have called the client's look-alike symbols.

#include "tests/emulator/adapter.h"
#include "tests/emulator/umockdev_bridge.h"
#include "tests/library/client_symbols.h"
#include "tests/library/dovrel_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dovrel_test {

// How long a case waits for the kit's thread to list a change: far beyond
// what it takes, for a busy machine.
inline constexpr std::chrono::seconds kListingRoom{30};

// A fake adapter with its own bus on the shared test bed, answering revision
// as its firmware revision.
struct Fake {
    Fake(uint16_t product, const std::u16string& serial, uint8_t revision, uint8_t bus)
        : adapter(product, serial), bridge((adapter.setFirmwareRevision(revision), adapter), bus) {}
    emu::Adapter adapter;
    emu::UmockdevBridge bridge;
};

class DovrelFixture : public testing::Test {
  protected:
    void SetUp() override {
        if (!emu::UmockdevBridge::inMockEnvironment()) GTEST_SKIP() << "run under umockdev-wrapper";
    }
    void TearDown() override {
        library.unload();
        EXPECT_EQ(clientSymbolCalls(), 0);
    }
    const Api& api() const { return library.api(); }
    // The serial numbers the library lists, in its order.
    std::vector<int32_t> serials() const {
        std::vector<int32_t> table(10, -7);
        table.resize(static_cast<std::size_t>(api().GetSerialNumbers(table.data())));
        return table;
    }

    Library library;
};

// With fake adapters of its own, each on a bus of its own; they outlive the
// library's unload, also when a test stops early.
class DovrelFakes : public DovrelFixture {
  protected:
    void TearDown() override {
        DovrelFixture::TearDown();
        fakes.clear();
    }
    Fake& add(uint16_t product, const std::u16string& serial, uint8_t revision) {
        fakes.push_back(std::make_unique<Fake>(product, serial, revision,
                                               static_cast<uint8_t>(fakes.size() + 1)));
        return *fakes.back();
    }

    // Whether the library lists `numbers`, in its order, within kListingRoom.
    bool listsInTime(const std::vector<int32_t>& numbers) const {
        return eventually([&] { return serials() == numbers; }, kListingRoom);
    }

    // 17 chosen (revision 0x17), a twin also numbered 0017 (0x71) and 42
    // (0x42), both not yet plugged in.
    struct ChosenAndTwin {
        Fake& chosen;
        Fake& twin;
        Fake& other;
    };
    ChosenAndTwin addChosenAndTwin() {
        return {add(0x2004, u"0017", 0x17), add(0x2001, u"0017", 0x71), add(0x2001, u"0042", 0x42)};
    }

    // Plugs `chosen` in alone, loads the library and selects `number`, its
    // own. Under ASSERT_NO_FATAL_FAILURE.
    void loadAndSelect(Fake& chosen, int32_t number) {
        ASSERT_TRUE(chosen.bridge.plug());
        ASSERT_TRUE(library.load());
        ASSERT_EQ(api().GetNumberOfDevices(), 1);
        api().ShowDLLErrorMessages(0);
        ASSERT_EQ(api().SelectBySerialNumber(number), 1);
    }

    // 17 selected, then its twin plugged in with its serial-number request
    // failing: listed without its number; its number reads from then on.
    // Under ASSERT_NO_FATAL_FAILURE.
    void listTheTwinUnread(const ChosenAndTwin& s) {
        ASSERT_NO_FATAL_FAILURE(loadAndSelect(s.chosen, 17));
        s.twin.adapter.setStringRequestsFail(true);
        ASSERT_TRUE(s.twin.bridge.plug());
        ASSERT_TRUE(listsInTime({17, -1}));
        s.twin.adapter.setStringRequestsFail(false);
    }

    std::vector<std::unique_ptr<Fake>> fakes;
};

} // namespace dovrel_test
