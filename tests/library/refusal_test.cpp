// An adapter that is plugged in but whose device node the client may not open:
// the library says so on standard error, once per plug-in, and works with the
// other adapter. Runs under umockdev-wrapper, as root (to set the nodes up).

#include "tests/emulator/adapter.h"
#include "tests/emulator/umockdev_bridge.h"
#include "tests/library/client_symbols.h"
#include "tests/library/dovrel_client.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dovrel_test::eventually;

std::string refusalLine(unsigned address) {
    char node[32];
    std::snprintf(node, sizeof node, "/dev/bus/usb/002/%03u", address);
    return "DeviceAttach: cannot open the USB device 18E4:2004 on bus 2, address " +
           std::to_string(address) +
           ": error 0x20000008 (Access to the device denied). Install the udev rule "
           "packaging/70-tessmark-adapters.rules in /etc/udev/rules.d and plug the adapter in "
           "again, or run the program as a user whose group may read and write " +
           node + ".\n";
}

int count(const std::string& text, const std::string& part) {
    int found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

TEST(DovrelUnopenableAdapter, IsToldOnStandardErrorOncePerPlugIn) {
    if (!emu::UmockdevBridge::inMockEnvironment()) GTEST_SKIP() << "run under umockdev-wrapper";
    emu::Adapter readable(0x2004, u"0017");
    readable.setFirmwareRevision(0x17);
    emu::UmockdevBridge readableBridge(readable, 1);
    emu::Adapter denied(0x2004, u"0042");
    emu::UmockdevBridge deniedBridge(denied, 2);
    if (!deniedBridge.denyAccess()) GTEST_SKIP() << "needs root to set up the device nodes";
    ASSERT_TRUE(readableBridge.plug());
    const unsigned first = deniedBridge.nextAddress();
    ASSERT_TRUE(deniedBridge.plug());

    dovrel_test::Library library;
    const dovrel_test::StderrCapture stderrText;
    {
        // The first call after loading opens the kit and lists what is present.
        const emu::WithoutPermissionOverride asAUser;
        ASSERT_TRUE(library.load());
        EXPECT_EQ(library->GetNumberOfDevices(), 1);
    }
    ASSERT_TRUE(eventually([&] { return count(stderrText.text(), "DeviceAttach:") == 1; }));
    EXPECT_EQ(stderrText.text(), refusalLine(first));
    EXPECT_EQ(library->GetFirmwareRevision(), 0x17);
    EXPECT_TRUE(denied.frames().empty());

    // In again after an unplug: one more line, with the new address.
    deniedBridge.unplug();
    const unsigned second = deniedBridge.nextAddress();
    ASSERT_TRUE(deniedBridge.plug());
    ASSERT_TRUE(eventually([&] { return count(stderrText.text(), "DeviceAttach:") == 2; }));
    EXPECT_EQ(stderrText.text(), refusalLine(first) + refusalLine(second));

    // The client switched the messages off: nothing more is written.
    library->ShowDLLErrorMessages(0);
    deniedBridge.unplug();
    ASSERT_TRUE(deniedBridge.plug());
    readableBridge.unplug();
    ASSERT_TRUE(eventually([&] { return library->GetNumberOfDevices() == 0; }));
    EXPECT_EQ(count(stderrText.text(), "DeviceAttach:"), 2);
    library.unload();
    EXPECT_EQ(dovrel_test::clientSymbolCalls(), 0);
}

} // namespace
