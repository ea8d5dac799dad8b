// The memory panels as a user sees them after clicking and typing: no ASCII
// cell highlighted but the one the user chose, and the copy edits' numbers
// after leaving them.
#include "tests/panels_memory/memory_fixture.h"

#include "tests/support/copy_edit_steps.h"
#include "tests/support/grid_look.h"

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTest>

#include <ostream>
#include <string>

namespace {

struct HighlightCase {
    const char* item;
    bool hexClickSelectsText; // a click in the hex grid selects the ASCII cell too
};

void PrintTo(const HighlightCase& c, std::ostream* os) {
    *os << c.item;
}

class AsciiHighlight : public MemoryFixture, public ::testing::WithParamInterface<HighlightCase> {};

// The ASCII grid's first cell is current from the start; after a click in the
// hex grid at another address it is drawn as any other cell, so two cells at
// different addresses never look selected. A click in the ASCII grid
// highlights the cell clicked.
TEST_P(AsciiHighlight, OnlyTheCellsTheUserChose) {
    const HighlightCase& c = GetParam();
    window->activateWindow();
    TMemoryChipPanel* panel = open(c.item);
    ASSERT_NE(panel, nullptr);
    qobject_cast<QMdiSubWindow*>(panel->parentWidget())->showMaximized();
    QApplication::processEvents();
    MemoryGridView* text = panel->stgText;
    ASSERT_TRUE(text->isVisible());
    EXPECT_EQ(text->currentIndex(), text->gridModel()->indexOf(0)) << "current from the start";

    grid_look::clickCell(panel->stgMemory, 0x2C);
    EXPECT_EQ(panel->lblWordAddress->text().toUInt(nullptr, 16), 0x2Cu);
    EXPECT_TRUE(grid_look::selected(panel->stgMemory, 0x2C));
    EXPECT_FALSE(grid_look::selected(text, 0));
    EXPECT_TRUE(grid_look::drawnPlain(text, 0, 2)) << "the first ASCII cell after a hex click";
    EXPECT_EQ(grid_look::selected(text, 0x2C), c.hexClickSelectsText);
    EXPECT_EQ(grid_look::drawnPlain(text, 0x2C, 2), !c.hexClickSelectsText)
        << "the ASCII cell of the hex click";

    grid_look::clickCell(text, 0x21);
    EXPECT_TRUE(grid_look::selected(text, 0x21));
    EXPECT_FALSE(grid_look::drawnPlain(text, 0x21, 2)) << "the ASCII cell clicked";
    EXPECT_FALSE(grid_look::selected(text, 0));
    EXPECT_TRUE(grid_look::drawnPlain(text, 0, 2)) << "the first ASCII cell after an ASCII click";
    EXPECT_TRUE(grid_look::drawnPlain(text, 0x2C, 2)) << "the ASCII cell clicked before";
}

INSTANTIATE_TEST_SUITE_P(Panels, AsciiHighlight,
                         ::testing::Values(HighlightCase{"mnu4Kx8", false},
                                           HighlightCase{"mnu64Kx8", false},
                                           HighlightCase{"mnu4K", true}),
                         [](const auto& info) { return std::string(info.param.item); });

class CopyEdits : public MemoryFixture, public ::testing::WithParamInterface<CopyEditCase> {};

// At least 3 digits, as far as the edit's length allows: the one- and
// two-character edits of the small panels keep their length.
TEST_P(CopyEdits, ShowATypedNumberWithThePanelsDigitsOnLeaving) {
    window->activateWindow();
    TMemoryChipPanel* panel = open(GetParam().item);
    ASSERT_NE(panel, nullptr);
    QApplication::processEvents();
    expectTypedFiveShown(panel, GetParam().shown, true);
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
