// Serevo as a user runs it: a process of its own, with nothing of the test
// set-up, its settings and the state of Qt's file dialogs where the user's
// configuration folder is. When either file is no plain file, the program
// starts at once with its defaults (the quick start shows), its Open and Save
// As dialogs open and close, it ends, and the file is kept as it was, named
// once on standard error; the other file, plain, is read and written as
// always.
#include "tests/support/session_run.h"

#include <gtest/gtest.h>

namespace {

const QString kProgram = QStringLiteral("Serevo");

const QStringList& said() {
    static const QStringList lines{QStringLiteral("quick start shown"),
                                   QStringLiteral("file dialog Open EEPROM File"),
                                   QStringLiteral("file dialog Save EEPROM Data As"),
                                   QStringLiteral("file dialog Open EEPROM File"),
                                   QStringLiteral("file dialog Save EEPROM Data As")};
    return lines;
}

class SerevoSession : public testing::TestWithParam<session_run::Row> {};

TEST_P(SerevoSession, KeepsTheFileThatIsNoPlainFile) {
    if (const std::string why = odd_paths::cannotMake(GetParam().odd.odd); !why.empty())
        GTEST_SKIP() << why;
    session_run::expectKept(kProgram, QStringLiteral(SEREVO_SESSION), GetParam(), said());
}

INSTANTIATE_TEST_SUITE_P(Files, SerevoSession, testing::ValuesIn(session_run::rows()),
                         [](const auto& info) { return session_run::Row::rowName(info.param); });

TEST(SerevoSessionPlain, ReadsAndWritesBothFiles) {
    session_run::expectBothUsed(kProgram, QStringLiteral(SEREVO_SESSION), said());
}

} // namespace
