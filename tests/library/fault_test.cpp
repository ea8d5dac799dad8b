// Resources that run out: a thread that cannot start while the library opens
// its kit, and memory that cannot be had at start-up and in every export. The
// client gets the failure values and the library's messages, never an
// exception or an abort. Each case runs in a process of its own under
// umockdev-wrapper; without it every test is skipped.

#include "tests/emulator/adapter.h"
#include "tests/emulator/umockdev_bridge.h"
#include "tests/library/dovrel_client.h"
#include "tests/library/export_table.h"
#include "tests/library/failing_resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using dovrel_test::Api;
using dovrel_test::capturedStderr;

const std::string kNoHardware = "Hardware not connected\n";

class DovrelFaults : public testing::Test {
  protected:
    void SetUp() override {
        if (!emu::UmockdevBridge::inMockEnvironment()) GTEST_SKIP() << "run under umockdev-wrapper";
        adapter.setFirmwareRevision(0x17);
        ASSERT_TRUE(bridge.plug());
        ASSERT_TRUE(library.load());
    }
    void TearDown() override {
        dovrel_test::failThreadCreationOnThisThread(false);
        library.unload();
    }
    const Api& api() const { return library.api(); }

    // The first call after loading, with what it printed.
    std::string firstCall(int32_t* count) {
        return capturedStderr([&] { *count = api().GetNumberOfDevices(); });
    }
    // After a failed start-up: no adapter, failure values, nothing on the
    // wire; loaded again without the fault, the library works.
    void expectNoAdapterThenRecovery() {
        int result = 0;
        EXPECT_EQ(capturedStderr([&] { result = api().I2CSendByte(0xA0, 1); }), kNoHardware);
        EXPECT_EQ(result, 255);
        EXPECT_EQ(capturedStderr([&] { result = api().Enable5VOutputPower(1); }), kNoHardware);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(api().GetSerialNumbers(nullptr), 0);
        EXPECT_EQ(api().SelectBySerialNumber(17), 0);
        EXPECT_TRUE(adapter.frames().empty());

        library.unload();
        ASSERT_TRUE(library.load());
        EXPECT_EQ(api().GetNumberOfDevices(), 1);
        EXPECT_EQ(api().GetFirmwareRevision(), 0x17);
        api().ShutdownProcedure();
    }

    emu::Adapter adapter{0x2004, u"0017"};
    emu::UmockdevBridge bridge{adapter};
    dovrel_test::Library library;
};

TEST_F(DovrelFaults, AThreadThatCannotStartLeavesTheLibraryWithNoAdapter) {
    dovrel_test::failThreadCreationOnThisThread(true);
    int32_t count = -1;
    const std::string printed = firstCall(&count);
    dovrel_test::failThreadCreationOnThisThread(false);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(printed, "main: failed to initialize USB driver: error 0x20000003 Out of memory\n");
    expectNoAdapterThenRecovery();
}

TEST_F(DovrelFaults, MemoryThatCannotBeHadAtStartUpLeavesTheLibraryWithNoAdapter) {
    int32_t count = -1;
    const std::string printed = capturedStderr([&] {
        dovrel_test::failAllocationsOnThisThread(true);
        count = api().GetNumberOfDevices();
        dovrel_test::failAllocationsOnThisThread(false);
    });
    EXPECT_EQ(count, 0);
    EXPECT_EQ(printed,
              "main: OsEventCreate() failed on event 0x0: error 0x20000003 Out of memory\n");
    expectNoAdapterThenRecovery();
}

using dovrel_test::Export;
using dovrel_test::kExports;

class DovrelExportFaults : public DovrelFaults, public testing::WithParamInterface<Export> {};

TEST_P(DovrelExportFaults, MemoryThatCannotBeHadIsTheFailureValueAndAMessage) {
    ASSERT_EQ(api().GetNumberOfDevices(), 1);
    adapter.clearLog();
    const Export& e = GetParam();
    std::vector<uint8_t> buffer(16, 0xEE);
    int64_t result = -1;
    const std::string printed = capturedStderr([&] {
        dovrel_test::failAllocationsOnThisThread(true);
        result = e.call(api(), buffer.data());
        dovrel_test::failAllocationsOnThisThread(false);
    });
    EXPECT_EQ(result, e.notSent);
    EXPECT_EQ(printed, std::string(e.name) + ": failed allocating memory\n");
    EXPECT_TRUE(adapter.frames().empty());
    EXPECT_EQ(buffer, std::vector<uint8_t>(16, 0xEE));
    // Nothing is left behind: the same call goes through now.
    const std::string again = capturedStderr([&] { e.call(api(), buffer.data()); });
    EXPECT_EQ(again.find("failed"), std::string::npos) << again;
    EXPECT_FALSE(adapter.frames().empty());
    api().ShutdownProcedure();
}

INSTANTIATE_TEST_SUITE_P(Exports, DovrelExportFaults, testing::ValuesIn(kExports),
                         [](const testing::TestParamInfo<Export>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
