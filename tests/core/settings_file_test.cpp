// Lintara's settings file when it is no plain file: the program starts with
// the defaults (the quick start shows, the warning is asked for) without
// waiting, says so once on standard error, and at its end writes nothing
// into the file nor puts a new one in its place.
#include "tests/support/link_fixture.h"

#include "i2c/core/splash.h"
#include "tests/support/odd_settings.h"

#include <gtest/gtest.h>

namespace {

class LintaraOddSettings : public LinkFixture,
                           public testing::WithParamInterface<odd_settings::Row> {};

TEST_P(LintaraOddSettings, StartWithTheDefaultsAndEndWithoutWriting) {
    if (const std::string why = odd_paths::cannotMake(GetParam().odd); !why.empty())
        GTEST_SKIP() << why;
    odd_settings::OddSettings odd(QStringLiteral("Lintara"), GetParam());
    window = startLintara();
    EXPECT_TRUE(window->ShowSplash);
    EXPECT_TRUE(window->ShowWarning);
    EXPECT_NE(frmSplash, nullptr);
    EXPECT_EQ(TfrmMain::updateUrl(),
              QStringLiteral("https://www.tessmark.example/updates/lintara.html"));
    // Something to write back at the end.
    window->ShowSplash = false;
    window.reset();
    odd.expectKept();
    odd.expectNamedOnce();
}

INSTANTIATE_TEST_SUITE_P(Kinds, LintaraOddSettings, testing::ValuesIn(odd_settings::rows()),
                         [](const auto& info) { return odd_settings::rowName(info); });

} // namespace
