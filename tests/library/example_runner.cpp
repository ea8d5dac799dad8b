// The example client against a fake adapter: the program named by
// DOVREL_CLIENT runs as a child of this one, which serves the fake device
// through umockdev (run it under umockdev-wrapper).

#include "tests/emulator/adapter.h"
#include "tests/emulator/register_file_slave.h"
#include "tests/emulator/umockdev_bridge.h"
#include "tests/library/dovrel_client.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using dovrel_test::ProgramRun;

// Runs the client with the arguments and waits for it.
ProgramRun runClient(const std::vector<std::string>& arguments) {
    const char* const client = std::getenv("DOVREL_CLIENT");
    if (!client) return {};
    return dovrel_test::runProgram(client, arguments);
}

class Example : public testing::Test {
  protected:
    void SetUp() override {
        if (!emu::UmockdevBridge::inMockEnvironment()) GTEST_SKIP() << "run under umockdev-wrapper";
        ASSERT_NE(std::getenv("DOVREL_CLIENT"), nullptr) << "DOVREL_CLIENT names the client";
        emu::RegisterFileLayout layout;
        layout.powerOn = {0x5A, 0x3C};
        adapter.attachSlave(0x48, std::make_shared<emu::RegisterFileSlave>(layout));
    }

    emu::Adapter adapter{0x2004, u"0042"};
    emu::UmockdevBridge bridge{adapter};
};

TEST_F(Example, ListsTheAdaptersAndReadsTheRegister) {
    ASSERT_TRUE(bridge.plug());
    ProgramRun run = runClient({});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "1 adapter(s)\n  serial 0042\n"
                       "adapter 0042, slave 0x90, register 0x00: 0x5A\n");
    EXPECT_EQ(run.err, "");

    run = runClient({"42", "0x90", "1"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "1 adapter(s)\n  serial 0042\n"
                       "adapter 0042, slave 0x90, register 0x01: 0x3C\n");
}

TEST_F(Example, AnAbsentAdapterIsAnErrorWithAMessage) {
    ASSERT_TRUE(bridge.plug());
    ProgramRun run = runClient({"17"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "no adapter with serial 0017\n");

    // A slave that does not answer: the status, and a failure.
    run = runClient({"42", "0xA0"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("adapter 0042, slave 0xA0, register 0x00: status 1\n"),
              std::string::npos)
        << run.out;
}

TEST_F(Example, NoAdapterIsAnErrorWithAMessage) {
    const ProgramRun run = runClient({});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "0 adapter(s)\n");
    EXPECT_EQ(run.err, "no adapter attached\n");
}

TEST_F(Example, BadArgumentsAreAUsageError) {
    const ProgramRun run = runClient({"0042x"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage: "), std::string::npos) << run.err;
}

} // namespace
