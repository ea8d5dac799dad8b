// Resources that run out: a thread that cannot start while the library opens
// its kit, and memory that cannot be had at start-up and in every export. The
// client gets the failure values and the library's messages, never an
// exception or an abort. Each case runs in a process of its own under
// umockdev-wrapper; without it every test is skipped.

#include "tests/emulator/adapter.h"
#include "tests/emulator/umockdev_bridge.h"
#include "tests/library/dovrel_client.h"
#include "tests/library/failing_resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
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

// One export with arguments that would send a frame, and its failure value.
struct Export {
    const char* name;
    std::function<int64_t(const Api&, uint8_t* buffer)> call;
    int64_t failure;
    friend void PrintTo(const Export& e, std::ostream* os) { *os << e.name; }
};

#define EXPORT(name, failure, ...)                                                                 \
    Export {                                                                                       \
#name, [](const Api& a, uint8_t* b) -> int64_t { return a.name(__VA_ARGS__); }, failure    \
    }

const uint8_t kData[8] = {1, 2, 3, 4, 5, 6, 7, 8};

const Export kExports[] = {
    EXPORT(I2CWriteByte, 255, 0xA0, 1, 2),
    EXPORT(I2CSendByte, 255, 0xA0, 1),
    EXPORT(I2CReceiveByte, 255, 0xA0, b),
    EXPORT(I2CReadByte, 255, 0xA0, 1, b),
    EXPORT(I2CReadArray, 255, 0xA0, 0, 4, b),
    EXPORT(I2CReadArrayDB, 255, 0xA0, 0, 0, 4, b),
    EXPORT(I2CWriteRepRead, 255, 0xA0, 1, kData, 4, b),
    EXPORT(I2CRead, 255, 0xA0, 4, b, 1),
    EXPORT(I2C10ReadArray, 255, 0x2A5, 0, 4, b),
    EXPORT(I2CWrite, 255, 0xA0, 4, kData, 1),
    EXPORT(I2CWriteArray, 255, 0xA0, 0, 4, kData),
    EXPORT(I2CWriteArrayDB, 255, 0xA0, 0, 0, 4, kData),
    EXPORT(I2CWriteRepWrite, 255, 0x40, 2, kData, 0x42, 1, kData),
    EXPORT(I2C10WriteArray, 255, 0x2A5, 0, 4, kData),
    EXPORT(SetI2CFrequency, 0, 100),
    EXPORT(SetI2CFrequency_DC, 0, 40, 40),
    EXPORT(GetI2CFrequency, 0),
    EXPORT(I2CIgnoreAck, 255, 1),
    EXPORT(I2CGetIgnoreAck, 255),
    EXPORT(SPI_Configure, 255, 3),
    EXPORT(SPI_SetFrequency, 255, 1000),
    EXPORT(SPI_Generic, 255, 3, kData, b),
    EXPORT(SPI_Write, 255, 3, kData),
    EXPORT(SPI_WriteRead, 255, 1, 3, kData, b),
    EXPORT(SPI_WriteWithOC, 255, 4, kData),
    EXPORT(Disable_SPI, 0),
    EXPORT(Enable_SPI, 0),
    EXPORT(Disable_I2C, 0),
    EXPORT(Enable_I2C, 0),
    EXPORT(Configure_SPI_GPIO, 0, 0x0F),
    EXPORT(GPIO_SPI_Configure, 0, 0x0F),
    EXPORT(GPIO_SPI_Write, 0, 5),
    EXPORT(GPIO_SPI_Read, 255),
    EXPORT(GPIO_I2C_Write, 0, 3),
    EXPORT(GPIO_I2C_Read, 255),
    EXPORT(Read_IO, 255),
    EXPORT(Write_IO, 0, 1),
    EXPORT(Enable3VOutputPower, 0, 1),
    EXPORT(Enable5VOutputPower, 0, 1),
    EXPORT(GetFirmwareRevision, 255),
    EXPORT(GetHardwareInfo, 255, b),
};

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
    EXPECT_EQ(result, e.failure);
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
