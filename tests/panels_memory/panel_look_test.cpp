// The memory panels as a user sees them after typing: the copy edits'
// numbers after leaving them.
#include "tests/panels_memory/memory_fixture.h"

#include <QApplication>
#include <QTest>

#include <ostream>
#include <string>

namespace {

struct CopyEditCase {
    const char* item;
    const char* shown; // a typed 5 after leaving the edit, in each copy edit
};

void PrintTo(const CopyEditCase& c, std::ostream* os) {
    *os << c.item;
}

class CopyEdits : public MemoryFixture, public ::testing::WithParamInterface<CopyEditCase> {};

// At least 3 digits, as far as the edit's length allows: the one- and
// two-character edits of the small panels keep their length.
TEST_P(CopyEdits, ShowATypedNumberWithThePanelsDigitsOnLeaving) {
    const CopyEditCase& c = GetParam();
    window->activateWindow();
    TMemoryChipPanel* panel = open(c.item);
    ASSERT_NE(panel, nullptr);
    QApplication::processEvents();
    for (QLineEdit* edit : {panel->edtCopyStart, panel->edtCopyEnd, panel->edtTargetStart}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        const int length = edit->maxLength();
        edit->setFocus();
        ASSERT_TRUE(edit->hasFocus());
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, "5");
        ASSERT_EQ(edit->text(), "5");
        // Leaving for another control of the panel.
        panel->btnCopy->setFocus();
        ASSERT_FALSE(edit->hasFocus());
        EXPECT_EQ(edit->text(), QLatin1String(c.shown));
        EXPECT_EQ(edit->maxLength(), length);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Panels, CopyEdits,
    ::testing::Values(CopyEditCase{"mnu16Byte", "5"}, CopyEditCase{"mnuRAM_128_bit", "5"},
                      CopyEditCase{"mnuRAM_1K_bit", "05"}, CopyEditCase{"mnuRAM_2K_bit", "05"},
                      CopyEditCase{"mnuRAM_4K_bit", "005"}, CopyEditCase{"mnuRAM_8K_bit", "005"},
                      CopyEditCase{"mnuRAM_16K_bit", "005"}, CopyEditCase{"mnu4Kx8", "005"},
                      CopyEditCase{"mnu8Kx8", "005"}),
    [](const auto& info) { return std::string(info.param.item); });

} // namespace
