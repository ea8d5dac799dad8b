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

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dovrel_test {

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
    std::vector<std::unique_ptr<Fake>> fakes;
};

} // namespace dovrel_test
