// The memory panels as a user sees them after clicking and typing: no ASCII
// cell highlighted but the one the user chose, the copy edits' numbers after
// leaving them, and the fill To edit after its warning.
#include "tests/panels_memory/memory_fixture.h"

#include "tests/support/copy_edit_steps.h"
#include "tests/support/grid_look.h"

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTest>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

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

// At least 3 digits (2 in the one-byte EEPROM panel) at every size: the one-
// and two-character edits of the small panels grow to show them.
TEST_P(CopyEdits, ShowATypedNumberWithThePanelsDigitsOnLeaving) {
    window->activateWindow();
    TMemoryChipPanel* panel = open(GetParam().item);
    ASSERT_NE(panel, nullptr);
    QApplication::processEvents();
    expectTypedFiveShown(panel, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, CopyEdits,
    ::testing::Values(CopyEditCase{"mnu16Byte", "05"}, CopyEditCase{"mnu1K", "05"},
                      CopyEditCase{"mnu2K", "05"}, CopyEditCase{"mnu4K", "05"},
                      CopyEditCase{"mnu8K", "05"}, CopyEditCase{"mnu16K", "05"},
                      CopyEditCase{"mnuRAM_128_bit", "005"}, CopyEditCase{"mnuRAM_1K_bit", "005"},
                      CopyEditCase{"mnuRAM_2K_bit", "005"}, CopyEditCase{"mnuRAM_4K_bit", "005"},
                      CopyEditCase{"mnuRAM_8K_bit", "005"}, CopyEditCase{"mnuRAM_16K_bit", "005"},
                      CopyEditCase{"mnu4Kx8", "005"}, CopyEditCase{"mnu8Kx8", "005"},
                      CopyEditCase{"mnu16Kx8", "005"}, CopyEditCase{"mnu32Kx8", "005"},
                      CopyEditCase{"mnu64Kx8", "005"}, CopyEditCase{"mnuRAM_32K_bit", "005"},
                      CopyEditCase{"mnuRAM_64K_bit", "005"}, CopyEditCase{"mnuRAM_128K_bit", "005"},
                      CopyEditCase{"mnuRAM_256K_bit", "005"},
                      CopyEditCase{"mnuRAM_512K_bit", "005"}),
    [](const auto& info) { return std::string(info.param.item); });

// Selects what an edit holds and types over it.
void typeOver(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QLatin1String(text));
}

struct FillWarningCase {
    const char* item;
    const char* tooFar;    // typed into the To edit: beyond the chip
    const char* lastShown; // the To edit after the warning
};

void PrintTo(const FillWarningCase& c, std::ostream* os) {
    *os << c.item;
}

class FillWarning : public MemoryFixture, public ::testing::WithParamInterface<FillWarningCase> {};

// A fill To beyond the chip: the warning, the To edit set to the last address
// with at least 3 digits (a 2-character edit grows to show them all), the
// image left as it was; Fill then covers From to that address.
TEST_P(FillWarning, SetsTheLastAddressWithThreeDigitsAndFillThenCoversIt) {
    const FillWarningCase& c = GetParam();
    window->activateWindow();
    TMemoryChipPanel* panel = open(c.item);
    ASSERT_NE(panel, nullptr);
    QApplication::processEvents();
    const std::size_t size = panel->deviceSize();
    typeOver(panel->edtFillFrom, "10");
    typeOver(panel->edtFillWith, "3C");
    typeOver(panel->edtFillTo, c.tooFar);
    ASSERT_EQ(panel->edtFillTo->text(), QLatin1String(c.tooFar));
    responder.clear();
    click(panel->btnFill);
    EXPECT_EQ(responder.messageTexts(),
              QStringList{QStringLiteral("The \"To hex address\" must be less than\r") +
                          QString::number(size) + QStringLiteral("  (0x") +
                          QLatin1String(c.lastShown) + QStringLiteral(")")});
    EXPECT_EQ(panel->edtFillTo->text(), QLatin1String(c.lastShown));
    EXPECT_EQ(imageOf(panel), std::vector<uint8_t>(size, 0xFF)) << "nothing filled";

    responder.clear();
    click(panel->btnFill);
    EXPECT_TRUE(responder.messageTexts().isEmpty());
    EXPECT_EQ(panel->edtFillTo->text(), QLatin1String(c.lastShown));
    std::vector<uint8_t> expected(size, 0xFF);
    std::fill(expected.begin() + 0x10, expected.end(), 0x3C);
    EXPECT_EQ(imageOf(panel), expected);
}

INSTANTIATE_TEST_SUITE_P(Panels, FillWarning,
                         ::testing::Values(FillWarningCase{"mnu1K", "FF", "07F"},
                                           FillWarningCase{"mnuRAM_1K_bit", "FF", "07F"},
                                           FillWarningCase{"mnu4K", "FFF", "1FF"},
                                           FillWarningCase{"mnuRAM_64K_bit", "FFFF", "1FFF"}),
                         [](const auto& info) { return std::string(info.param.item); });

} // namespace
