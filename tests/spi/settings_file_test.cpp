// Serevo's settings file when it is no plain file: the program starts with
// the defaults (the quick start shows, the warning is asked for) without
// waiting, says so once on standard error, and at its end writes nothing
// into the file nor puts a new one in its place.
#include "tests/spi/serevo_fixture.h"

#include "spi/core/splash.h"
#include "tests/support/odd_settings.h"

#include <gtest/gtest.h>

namespace {

class SerevoOddSettings : public SerevoFixture,
                          public testing::WithParamInterface<odd_settings::Row> {};

TEST_P(SerevoOddSettings, StartWithTheDefaultsAndEndWithoutWriting) {
    if (const std::string why = odd_paths::cannotMake(GetParam().odd); !why.empty())
        GTEST_SKIP() << why;
    odd_settings::OddSettings odd(QStringLiteral("Serevo"), GetParam());
    window = serevo::startSerevo();
    EXPECT_TRUE(window->ShowSplash);
    EXPECT_TRUE(window->ShowWarning);
    EXPECT_NE(serevo::frmSplash, nullptr);
    // Something to write back at the end.
    window->ShowWarning = false;
    window.reset();
    odd.expectKept();
    odd.expectNamedOnce();
}

INSTANTIATE_TEST_SUITE_P(Kinds, SerevoOddSettings, testing::ValuesIn(odd_settings::rows()),
                         [](const auto& info) { return odd_settings::rowName(info); });

} // namespace
