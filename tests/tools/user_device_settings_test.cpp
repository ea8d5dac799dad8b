// The user-definable device's recent files when the program's settings file
// is no plain file: the window opens, resets its grid and closes without
// waiting, with no recent files read, and its close writes nothing into the
// file nor puts a new one in its place; the list still works in the window.
#include "tests/tools/user_device_fixture.h"

#include "tests/support/odd_settings.h"

#include <gtest/gtest.h>

namespace {

class UserDeviceOddSettings : public UserDeviceFixture,
                              public testing::WithParamInterface<odd_settings::Row> {};

TEST_P(UserDeviceOddSettings, OpenResetGridAndCloseReadNoRecentFilesAndWriteNothing) {
    if (const std::string why = odd_paths::cannotMake(GetParam().odd); !why.empty())
        GTEST_SKIP() << why;
    writeAll(file("other.def"), kOtherDeviceFile);
    odd_settings::OddSettings odd(QStringLiteral("Lintara"), GetParam());
    ASSERT_NE(openDevice(), nullptr);
    EXPECT_TRUE(MRUList.isEmpty());
    EXPECT_TRUE(recentCaptions().isEmpty());

    responder.queueFile(file("other.def"));
    device->mnuLoad->trigger();
    EXPECT_EQ(recentCaptions(), QStringList{file("other.def")});
    EXPECT_TRUE(MRUChanged);

    // Reset Grid reads the list again: still nothing there.
    responder.queueAnswer(ui::Answer::Yes);
    device->mnuResetGrid->trigger();
    EXPECT_TRUE(MRUList.isEmpty());
    EXPECT_TRUE(MRUChanged);

    // The close writes the changed list back: not into this file.
    closeDeviceBy(CloseWay::Close);
    EXPECT_EQ(frmLongI2C, nullptr);
    odd.expectKept();
    odd.expectNamedOnce();
}

INSTANTIATE_TEST_SUITE_P(Kinds, UserDeviceOddSettings, testing::ValuesIn(odd_settings::rows()),
                         [](const auto& info) { return odd_settings::rowName(info); });

} // namespace
