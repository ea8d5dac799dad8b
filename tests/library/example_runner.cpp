// The example client against a fake adapter: the program named by
// DOVREL_CLIENT runs as a child of this one, which serves the fake device
// through umockdev (run it under umockdev-wrapper).

#include "tests/emulator/adapter.h"
#include "tests/emulator/register_file_slave.h"
#include "tests/emulator/umockdev_bridge.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ClientRun {
    int status = -1; // exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

std::string readAll(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs the client with the arguments and waits for it.
ClientRun runClient(const std::vector<std::string>& arguments) {
    const char* const client = std::getenv("DOVREL_CLIENT");
    ClientRun run;
    if (!client) return run;
    char dir[] = "/tmp/dovrel-example-XXXXXX";
    if (!mkdtemp(dir)) return run;
    const std::string out = std::string(dir) + "/out";
    const std::string err = std::string(dir) + "/err";
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv{const_cast<char*>(client)};
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr))
            _exit(126);
        execv(client, argv.data());
        _exit(127);
    }
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.out = readAll(out);
    run.err = readAll(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    rmdir(dir);
    return run;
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
    ClientRun run = runClient({});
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
    ClientRun run = runClient({"17"});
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
    const ClientRun run = runClient({});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "0 adapter(s)\n");
    EXPECT_EQ(run.err, "no adapter attached\n");
}

TEST_F(Example, BadArgumentsAreAUsageError) {
    const ClientRun run = runClient({"0042x"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage: "), std::string::npos) << run.err;
}

} // namespace
