// The SPI EEPROM panels as a user sees them: the navigation bar's sections in
// each panel's order, every section and the hex grid whole in a 1024 x 700
// main window, the splitter that brings every ASCII column into view there,
// the address shown in both sections and kept until a cell is clicked, no
// ASCII cell highlighted but the one the user clicked, the small panel
// maximised from its first opening, and the texts the panels leave.

#include "tests/spi/memory_fixture.h"

#include "common/memory/memory_model.h"
#include "common/memory/memory_views.h"
#include "platform/ui/status_bar.h"
#include "spi/panels/eeprom.h"
#include "spi/panels/sa3_eeprom.h"
#include "spi/panels/small_ee.h"
#include "tests/support/copy_edit_steps.h"
#include "tests/support/grid_look.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBox>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <vector>

using serevo::TSpiMemoryPanel;

namespace {

QMdiSubWindow* subOf(QWidget* panel) {
    return qobject_cast<QMdiSubWindow*>(panel->parentWidget());
}

// The section of the navigation bar a control sits in; empty when none.
QString sectionOf(const QToolBox* bar, const QWidget* control) {
    for (int i = 0; i < bar->count(); ++i)
        if (bar->widget(i)->isAncestorOf(control)) return bar->itemText(i);
    return {};
}

struct NavCase {
    const char* item;
    std::vector<const char*> sections;
};

void PrintTo(const NavCase& c, std::ostream* os) {
    *os << c.item;
}

class NavigationBar : public SpiMemoryFixture, public ::testing::WithParamInterface<NavCase> {};

TEST_P(NavigationBar, SectionsHoldTheirControlsAndFitA1024By700Window) {
    const NavCase& c = GetParam();
    window->resize(1024, 700);
    ASSERT_EQ(window->size(), QSize(1024, 700));
    auto* panel = qobject_cast<TSpiMemoryPanel*>(open(c.item));
    ASSERT_NE(panel, nullptr);
    QToolBox* bar = panel->navBar;
    ASSERT_NE(bar, nullptr);
    QApplication::processEvents();
    // As it opens: whole in the MDI area, its first section not cut.
    EXPECT_TRUE(window->mdiArea->viewport()->rect().contains(subOf(panel)->geometry()));
    EXPECT_EQ(qobject_cast<QScrollArea*>(bar->widget(0))->verticalScrollBar()->maximum(), 0);

    subOf(panel)->showMaximized();
    QApplication::processEvents();

    QStringList titles;
    for (int i = 0; i < bar->count(); ++i)
        titles << bar->itemText(i);
    QStringList expected;
    for (const char* s : c.sections)
        expected << QLatin1String(s);
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(bar->currentIndex(), 0);

    const auto in = [&](const char* name) {
        auto* w = panel->findChild<QWidget*>(QLatin1String(name));
        return w ? sectionOf(bar, w) : QStringLiteral("<missing>");
    };
    for (const char* name : {"lblDeviceSize", "cmbPageSize", "spnCycleTime", "edtWREN",
                             "edtReadOpCode", "btnReadRDSR", "edtWRSRdata"})
        EXPECT_EQ(in(name), "Device Setup") << name;
    for (const char* name : {"lblWordAddress2", "edtFrom", "edtTo", "edtPreset", "btnFill"})
        EXPECT_EQ(in(name), "Edit") << name;
    for (const char* name :
         {"lblWordAddress", "btnReadOne", "btnRead", "btnWriteOne", "btnWrite", "btnVerify"})
        EXPECT_EQ(in(name), "Read and Write") << name;
    EXPECT_FALSE(bar->isAncestorOf(panel->stgMemory));

    // Each section in turn: the panel fits the window's MDI area, the section
    // needs no scrolling, and the hex grid shows its 16 columns whole.
    const QRect area = panel->rect();
    for (int i = 0; i < bar->count(); ++i) {
        SCOPED_TRACE(bar->itemText(i).toStdString());
        bar->setCurrentIndex(i);
        QApplication::processEvents();
        EXPECT_LE(panel->minimumSizeHint().width(), area.width());
        EXPECT_LE(panel->minimumSizeHint().height(), area.height());
        auto* page = qobject_cast<QScrollArea*>(bar->widget(i));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->verticalScrollBar()->maximum(), 0) << "the section is cut";
        EXPECT_EQ(page->horizontalScrollBar()->maximum(), 0) << "the section is cut";
        for (QWidget* w : page->widget()->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(panel)) continue;
            const QRect r(w->mapTo(panel, QPoint(0, 0)), w->size());
            EXPECT_TRUE(area.contains(r)) << w->objectName().toStdString();
        }
        const QRect grid(panel->stgMemory->mapTo(panel, QPoint(0, 0)), panel->stgMemory->size());
        EXPECT_TRUE(area.contains(grid));
        EXPECT_GE(panel->stgMemory->viewport()->width(),
                  16 * panel->stgMemory->horizontalHeader()->defaultSectionSize());
        EXPECT_EQ(panel->stgMemory->horizontalScrollBar()->maximum(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Panels, NavigationBar,
    ::testing::Values(NavCase{"mnu8K", {"Device Setup", "Edit", "Read and Write"}},
                      NavCase{"mnu4Kx8", {"Device Setup", "Edit", "Read and Write"}},
                      NavCase{"mnu64Kx8", {"Device Setup", "Edit", "Read and Write"}},
                      NavCase{"mnu16B", {"Read and Write", "Edit", "Device Setup"}},
                      NavCase{"mnu4K", {"Read and Write", "Edit", "Device Setup"}},
                      NavCase{"mnu1M", {"Edit", "Read and Write", "Device Setup"}}),
    [](const auto& info) { return std::string(info.param.item); });

// Clicks a grid's cell as the user does, scrolled into view first.
void clickCell(MemoryGridView* grid, std::size_t address) {
    const QModelIndex cell = grid->gridModel()->indexOf(address);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

struct LabelCase {
    const char* item;
    const char* opened;     // the label as the panel opens
    const char* firstCell;  // after a click on the hex cell of address 0
    const char* asciiClick; // after a click on the ASCII cell of 0x21
};

void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.item;
}

class AddressLabel : public SpiMemoryFixture, public ::testing::WithParamInterface<LabelCase> {};

// Maximising or restoring the panel lays its grids out anew and may give one
// of them the focus: no click, so the label keeps the text the panel opened
// with. A click sets it, also on the cell that is already the current one.
TEST_P(AddressLabel, KeepsItsTextUntilACellIsClicked) {
    const LabelCase& c = GetParam();
    window->resize(1024, 700);
    window->show();
    window->activateWindow();
    auto* panel = qobject_cast<TSpiMemoryPanel*>(open(c.item));
    ASSERT_NE(panel, nullptr);
    QApplication::processEvents();
    const auto expectLabels = [&](const char* text, const char* when) {
        EXPECT_EQ(panel->lblWordAddress->text(), text) << when;
        EXPECT_EQ(panel->lblWordAddress2->text(), text) << when;
    };
    expectLabels(c.opened, "opened");

    subOf(panel)->showMaximized();
    QApplication::processEvents();
    expectLabels(c.opened, "maximised");
    subOf(panel)->showNormal();
    QApplication::processEvents();
    expectLabels(c.opened, "restored");
    subOf(panel)->showMaximized();
    QApplication::processEvents();
    expectLabels(c.opened, "maximised again");

    clickCell(panel->stgMemory, 0);
    expectLabels(c.firstCell, "the first hex cell clicked");
    clickCell(panel->stgText, 0x21);
    EXPECT_EQ(panel->lblWordAddress->text(), c.asciiClick);
    EXPECT_EQ(MemoryGridModel::address(panel->stgMemory->currentIndex()), 0x21u);
}

INSTANTIATE_TEST_SUITE_P(Panels, AddressLabel,
                         ::testing::Values(LabelCase{"mnu8K", "000", "0000", "0021"},
                                           LabelCase{"mnu4Kx8", "000", "0000", "0021"},
                                           LabelCase{"mnu64Kx8", "000", "0000", "0021"},
                                           LabelCase{"mnu4K", "000", "000", "021"}),
                         [](const auto& info) { return std::string(info.param.item); });

struct SplitterCase {
    const char* item;
    bool maximised;
};

void PrintTo(const SplitterCase& c, std::ostream* os) {
    *os << c.item << (c.maximised ? " maximised" : " normal");
}

class GridSplitter : public SpiMemoryFixture, public ::testing::WithParamInterface<SplitterCase> {
  protected:
    // All 16 ASCII columns in view: none behind a scroll bar, the grid not
    // cut by the panel nor by the main window's MDI area.
    static bool asciiWhole(TSpiMemoryPanel* panel, QMdiArea* area) {
        QTableView* text = panel->stgText;
        const QRect inArea(text->mapTo(area->viewport(), QPoint(0, 0)), text->size());
        const QRect inPanel(text->mapTo(panel, QPoint(0, 0)), text->size());
        return text->horizontalScrollBar()->maximum() == 0 &&
               text->viewport()->width() >= 16 * text->horizontalHeader()->defaultSectionSize() &&
               panel->rect().contains(inPanel) && area->viewport()->rect().contains(inArea);
    }
};

// At 1024 x 700 the ASCII grid is cut at first; dragging the splitter's
// handle to the left brings all its columns into view, the hex grid giving
// way and scrolling.
TEST_P(GridSplitter, DraggingItBringsEveryAsciiColumnIntoView) {
    const SplitterCase& c = GetParam();
    window->resize(1024, 700);
    window->show();
    auto* panel = qobject_cast<TSpiMemoryPanel*>(open(c.item));
    ASSERT_NE(panel, nullptr);
    if (c.maximised)
        subOf(panel)->showMaximized();
    else
        subOf(panel)->showNormal();
    QApplication::processEvents();
    auto* splitter = panel->findChild<QSplitter*>("splGrids");
    ASSERT_NE(splitter, nullptr);
    ASSERT_EQ(splitter->count(), 2);
    ASSERT_FALSE(asciiWhole(panel, window->mdiArea)) << "the case needs a cut ASCII grid";
    const int hexBefore = panel->stgMemory->width();
    EXPECT_EQ(hexBefore, panel->stgMemory->maximumWidth()) << "the hex grid opens whole";
    EXPECT_EQ(panel->stgMemory->horizontalScrollBar()->maximum(), 0);
    const int asciiBefore = panel->stgText->width();

    QSplitterHandle* handle = splitter->handle(1);
    const QPoint start = handle->rect().center();
    const int wanted = panel->stgText->maximumWidth() - asciiBefore + 20;
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(handle, start - QPoint(wanted * step / 4, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start - QPoint(wanted, 0));
    QApplication::processEvents();

    EXPECT_TRUE(asciiWhole(panel, window->mdiArea))
        << "ASCII grid " << panel->stgText->width() << " of " << panel->stgText->maximumWidth();
    EXPECT_LT(panel->stgMemory->width(), hexBefore) << "the hex grid gives way";
    EXPECT_GT(panel->stgMemory->horizontalScrollBar()->maximum(), 0) << "and scrolls";

    // The choice holds when the panel is laid out anew at the same size.
    if (c.maximised) {
        subOf(panel)->showNormal();
        QApplication::processEvents();
        subOf(panel)->showMaximized();
        QApplication::processEvents();
        EXPECT_TRUE(asciiWhole(panel, window->mdiArea)) << "after restoring and maximising";
    }

    // Dragging back to the right gives the hex grid its columns again.
    const QPoint back = splitter->handle(1)->rect().center();
    QTest::mousePress(splitter->handle(1), Qt::LeftButton, {}, back);
    QTest::mouseMove(splitter->handle(1), back + QPoint(wanted, 0));
    QTest::mouseRelease(splitter->handle(1), Qt::LeftButton, {}, back + QPoint(wanted, 0));
    QApplication::processEvents();
    EXPECT_EQ(panel->stgMemory->width(), hexBefore);
    EXPECT_EQ(panel->stgMemory->horizontalScrollBar()->maximum(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, GridSplitter,
    ::testing::Values(SplitterCase{"mnu8K", true}, SplitterCase{"mnu8K", false},
                      SplitterCase{"mnu64Kx8", true}, SplitterCase{"mnu64Kx8", false},
                      SplitterCase{"mnu4K", true}),
    [](const auto& info) {
        return std::string(info.param.item) + (info.param.maximised ? "Maximised" : "Normal");
    });

class AsciiHighlight : public SpiMemoryFixture,
                       public ::testing::WithParamInterface<const char*> {};

// The ASCII grid's first cell is its current one from the start, yet drawn
// as any other: a click in the hex grid selects nothing there, so no second
// cell at another address looks selected. A click in the ASCII grid
// highlights the cell clicked.
TEST_P(AsciiHighlight, OnlyTheCellTheUserClicked) {
    window->resize(1024, 700);
    window->show();
    window->activateWindow();
    auto* panel = qobject_cast<TSpiMemoryPanel*>(open(GetParam()));
    ASSERT_NE(panel, nullptr);
    subOf(panel)->showMaximized();
    QApplication::processEvents();
    MemoryGridView* text = panel->stgText;
    ASSERT_TRUE(text->isVisible());
    EXPECT_EQ(text->currentIndex(), text->gridModel()->indexOf(0)) << "current from the start";
    EXPECT_FALSE(grid_look::selected(text, 0));
    EXPECT_TRUE(grid_look::drawnPlain(text, 0, 2)) << "highlighted as the panel opens";

    grid_look::clickCell(panel->stgMemory, 0x2C);
    EXPECT_EQ(MemoryGridModel::address(panel->stgMemory->currentIndex()), 0x2Cu);
    EXPECT_TRUE(grid_look::selected(panel->stgMemory, 0x2C));
    EXPECT_FALSE(grid_look::drawnPlain(panel->stgMemory, 0x2C, 2)) << "the hex cell clicked";
    EXPECT_TRUE(text->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_TRUE(grid_look::drawnPlain(text, 0, 2)) << "the first ASCII cell after a hex click";
    EXPECT_TRUE(grid_look::drawnPlain(text, 0x2C, 2)) << "the ASCII cell of the hex click";

    grid_look::clickCell(text, 0x21);
    EXPECT_TRUE(grid_look::selected(text, 0x21));
    EXPECT_FALSE(grid_look::drawnPlain(text, 0x21, 2)) << "the ASCII cell clicked";
    EXPECT_FALSE(grid_look::selected(text, 0));
    EXPECT_TRUE(grid_look::drawnPlain(text, 0, 2)) << "the first ASCII cell after an ASCII click";
    EXPECT_EQ(MemoryGridModel::address(panel->stgMemory->currentIndex()), 0x21u);
}

INSTANTIATE_TEST_SUITE_P(Panels, AsciiHighlight, ::testing::Values("mnu8K", "mnu64Kx8", "mnu4K"),
                         [](const auto& info) { return std::string(info.param); });

class CopyEdits : public SpiMemoryFixture, public ::testing::WithParamInterface<CopyEditCase> {};

// The two-byte panels show a copy edit's number with at least 4 digits once
// the user leaves it, also where the preset gave the edit 3 characters; the
// small panel shows at least 2, also in the 16-byte panel's 1-character edits.
TEST_P(CopyEdits, ShowATypedNumberWithThePanelsDigitsOnLeaving) {
    window->show();
    window->activateWindow();
    auto* panel = qobject_cast<TSpiMemoryPanel*>(open(GetParam().item));
    ASSERT_NE(panel, nullptr);
    QApplication::processEvents();
    expectTypedFiveShown(panel, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, CopyEdits,
    ::testing::Values(CopyEditCase{"mnu16B", "05"}, CopyEditCase{"mnu1K", "05"},
                      CopyEditCase{"mnu2K", "05"}, CopyEditCase{"mnu4K", "05"},
                      CopyEditCase{"mnu8K", "0005"}, CopyEditCase{"mnu16K", "0005"},
                      CopyEditCase{"mnu4Kx8", "0005"}, CopyEditCase{"mnu8Kx8", "0005"},
                      CopyEditCase{"mnu16Kx8", "0005"}, CopyEditCase{"mnu32Kx8", "0005"},
                      CopyEditCase{"mnu64Kx8", "0005"}),
    [](const auto& info) { return std::string(info.param.item); });

class PanelView : public SpiMemoryFixture {};

TEST_F(PanelView, BothAddressLabelsFollowTheGrids) {
    auto* panel = openPanel<serevo::TfrmEEPROM>("mnu8K");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->lblWordAddress2, nullptr);
    EXPECT_EQ(panel->lblWordAddress2->text(), panel->lblWordAddress->text());
    panel->stgMemory->setCurrentAddress(0x2A7);
    EXPECT_EQ(panel->lblWordAddress->text(), "02A7");
    EXPECT_EQ(panel->lblWordAddress2->text(), "02A7");
    panel->stgText->setCurrentAddress(0x31);
    EXPECT_EQ(panel->lblWordAddress->text(), "0031");
    EXPECT_EQ(panel->lblWordAddress2->text(), "0031");

    for (const char* item : {"mnu8Kx8", "mnu128k", "mnu2K"}) {
        auto* other = openPanel<TSpiMemoryPanel>(item);
        ASSERT_NE(other, nullptr) << item;
        EXPECT_EQ(other->lblWordAddress2->text(), other->lblWordAddress->text()) << item;
        other->stgMemory->setCurrentAddress(0x1F);
        EXPECT_EQ(other->lblWordAddress2->text(), other->lblWordAddress->text()) << item;
        EXPECT_TRUE(other->lblWordAddress2->text().endsWith("1F")) << item;
    }
}

// The small panel maximises itself when it is activated, its first opening
// included; the other panels open as they are.
TEST_F(PanelView, TheSmallPanelOpensMaximised) {
    auto* small = open("mnu1K");
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(subOf(small)->isMaximized());
    subOf(small)->showNormal();
    auto* two = open("mnu8K");
    ASSERT_NE(two, nullptr);
    EXPECT_FALSE(subOf(two)->isMaximized());
    window->mdiArea->setActiveSubWindow(subOf(small));
    EXPECT_TRUE(subOf(small)->isMaximized()) << "and each time it is activated";
}

TEST_F(PanelView, TheTwoByteHexReaderFailsWhiteOnRed) {
    auto* panel = openPanel<serevo::TfrmEEPROM>("mnu8K");
    ASSERT_NE(panel, nullptr);
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& text) {
        QFile file(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    setImage(panel, pattern(1024));
    EXPECT_FALSE(panel->loadFile(write("bad.hex", "x\r\n"), MemFileKind::Hex));
    EXPECT_EQ(
        shown(),
        R"(<P align="center"><BODY bgcolor="clRed"><FONT color="clWhite"> Invalid Hex File</FONT>)");
    EXPECT_FALSE(
        panel->loadFile(write("far.hex", ":01100000AA45\r\n:00000001FF\r\n"), MemFileKind::Hex));
    EXPECT_EQ(
        shown(),
        R"(<P align="center"><BODY bgcolor="clRed"><FONT color="clWhite"> Invalid Hex File Address</FONT>)");
    EXPECT_EQ(imageOf(panel), pattern(1024)) << "the image stays as it was";
}

// Leaving a fill edit of the small panel pads it as a cell is padded.
TEST_F(PanelView, TheSmallPanelPadsItsFillEditsOnLeaving) {
    window->show();
    window->activateWindow();
    auto* panel = openPanel<serevo::TfrmSmallEE>("mnu2K");
    ASSERT_NE(panel, nullptr);
    QApplication::processEvents();
    const struct {
        const char* name;
        const char* typed;
        const char* shown;
    } cases[] = {{"edtFrom", "5", "05"},
                 {"edtTo", "", "FF"},
                 {"edtPreset", "a", "0A"},
                 {"edtFrom", "3C", "3C"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* edit = panel->findChild<QLineEdit*>(QLatin1String(c.name));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QLatin1String(c.typed));
        // Leaving for another control of the panel.
        panel->btnFill->setFocus();
        EXPECT_EQ(edit->text(), QLatin1String(c.shown));
    }
    // The two-byte panel leaves its range edits as typed.
    auto* two = openPanel<serevo::TfrmEEPROM>("mnu8K");
    auto* from = two->findChild<QLineEdit*>("edtFrom");
    from->setFocus();
    from->setText("5");
    two->btnFill->setFocus();
    EXPECT_EQ(from->text(), "5");
}

// The user opens the "Edit" section, where the fill edits are.
void openEditSection(TSpiMemoryPanel* panel) {
    for (int i = 0; i < panel->navBar->count(); ++i)
        if (panel->navBar->widget(i)->isAncestorOf(panel->btnFill))
            panel->navBar->setCurrentIndex(i);
    QApplication::processEvents();
}

// Selects what an edit holds and types over it.
void typeOver(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QLatin1String(text));
}

std::vector<uint8_t> filled(std::size_t size, std::size_t from, std::size_t to, uint8_t value) {
    std::vector<uint8_t> bytes(size, 0xFF);
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(from),
              bytes.begin() + static_cast<std::ptrdiff_t>(to) + 1, value);
    return bytes;
}

struct FillCase {
    const char* item;
    std::size_t size;
    const char* from; // the range edits after Fill Buffer with their presets
    const char* to;
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.item;
}

class FillBuffer : public SpiMemoryFixture, public ::testing::WithParamInterface<FillCase> {};

// Fill Buffer with the range the panel presets: the range edits show the
// whole range (the small panel pads them, growing a 1-character edit to the
// two digits), the grid gets the value over all of it, twice in a row alike,
// and Write All puts it on the chip.
TEST_P(FillBuffer, CoversTheRangeTheEditsShowAndWriteAllSendsIt) {
    const FillCase& c = GetParam();
    const auto chip = attach(emu::spiEeprom(c.size, 8, 5'000'000));
    window->show();
    window->activateWindow();
    auto* panel = qobject_cast<TSpiMemoryPanel*>(open(c.item));
    ASSERT_NE(panel, nullptr);
    openEditSection(panel);
    typeOver(panel->edtFillWith, "AB");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        click(panel->btnFill);
        EXPECT_TRUE(responder.messageTexts().isEmpty())
            << responder.messageTexts().join("|").toStdString();
        EXPECT_EQ(panel->edtFillFrom->text(), QLatin1String(c.from));
        EXPECT_EQ(panel->edtFillTo->text(), QLatin1String(c.to));
        EXPECT_EQ(panel->edtFillWith->text(), "AB");
        const auto& model = *panel->stgMemory->gridModel();
        EXPECT_EQ(model.data(model.indexOf(0)).toString(), "AB");
        EXPECT_EQ(model.data(model.indexOf(c.size - 1)).toString(), "AB");
        EXPECT_EQ(imageOf(panel), filled(c.size, 0, c.size - 1, 0xAB));
    }
    if (c.size > 8192) return;              // the three-byte panels write as the others do
    panel->cmbPageSize->setCurrentIndex(0); // "8", the chip's page
    click(panel->btnWrite);
    EXPECT_EQ(shown(), status("clGreen", "SPI Transmission Complete"));
    EXPECT_EQ(bytesOf(*chip), filled(c.size, 0, c.size - 1, 0xAB));
}

INSTANTIATE_TEST_SUITE_P(Panels, FillBuffer,
                         ::testing::Values(FillCase{"mnu16B", 16, "00", "0F"},
                                           FillCase{"mnu1K", 128, "00", "7F"},
                                           FillCase{"mnu2K", 256, "00", "FF"},
                                           FillCase{"mnu4K", 512, "000", "1FF"},
                                           FillCase{"mnu8K", 1024, "000", "3FF"},
                                           FillCase{"mnu4Kx8", 4096, "0000", "FFF"},
                                           FillCase{"mnu8Kx8", 8192, "0000", "1FFF"},
                                           FillCase{"mnu128k", 131072, "0000", "1FFFF"}),
                         [](const auto& info) { return std::string(info.param.item); });

struct TypedFillCase {
    const char* item;
    std::size_t size;
    const char* tooFar;    // typed into To beyond the chip; null: none fits
    const char* lastShown; // To after the warning: the last address, 3 digits
};

void PrintTo(const TypedFillCase& c, std::ostream* os) {
    *os << c.item;
}

class TypedFill : public SpiMemoryFixture, public ::testing::WithParamInterface<TypedFillCase> {};

// The small panel's fill edits as a user types into them at each size: each
// shows the padded digits on leaving (a 1-character edit growing to two),
// Return pads and keeps the focus with the cursor at the end, Undo keeps the
// number, a grown edit takes the user's two digits and leaves them with their
// Undo, and Fill covers the range shown. A To beyond the chip gets the
// warning and the last address with 3 digits, with which Fill then covers
// the rest of the chip.
TEST_P(TypedFill, ShowsThePaddedDigitsAndFillsThatRange) {
    const TypedFillCase& c = GetParam();
    window->show();
    window->activateWindow();
    auto* panel = qobject_cast<serevo::TfrmSmallEE*>(open(c.item));
    ASSERT_NE(panel, nullptr);
    openEditSection(panel);
    QLineEdit* from = panel->edtFillFrom;
    QLineEdit* to = panel->edtFillTo;
    QLineEdit* with = panel->edtFillWith;
    const int length = to->maxLength();

    typeOver(from, "5");
    ASSERT_EQ(from->text(), "5");
    QTest::keyClick(from, Qt::Key_Tab);
    EXPECT_FALSE(from->hasFocus());
    EXPECT_EQ(from->text(), "05");
    EXPECT_EQ(from->maxLength(), std::max(length, 2));

    typeOver(to, "F");
    ASSERT_EQ(to->text(), "F");
    QTest::keyClick(to, Qt::Key_Return);
    EXPECT_EQ(to->text(), "0F");
    EXPECT_TRUE(to->hasFocus());
    EXPECT_EQ(to->cursorPosition(), 2);
    QTest::keyClick(to, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(to->text().toUInt(nullptr, 16), 0xFu) << to->text().toStdString();
    typeOver(to, "0E");
    EXPECT_EQ(to->text(), "0E") << "the grown edit takes both digits";
    // Digits already padded are left as typed, with the user's Undo.
    QTest::keyClick(to, Qt::Key_Return);
    EXPECT_EQ(to->text(), "0E");
    EXPECT_TRUE(to->isUndoAvailable());
    QTest::keyClick(to, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(to->text(), "0F") << "Undo brings back what the edit showed";

    typeOver(with, "a");
    panel->btnFill->setFocus();
    EXPECT_EQ(with->text(), "0A");

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        click(panel->btnFill);
        EXPECT_TRUE(responder.messageTexts().isEmpty())
            << responder.messageTexts().join("|").toStdString();
        EXPECT_EQ(from->text(), "05");
        EXPECT_EQ(to->text(), "0F");
        EXPECT_EQ(imageOf(panel), filled(c.size, 5, 15, 0x0A));
    }

    if (!c.tooFar) return;
    typeOver(to, c.tooFar);
    ASSERT_EQ(to->text(), QLatin1String(c.tooFar));
    click(panel->btnFill);
    EXPECT_EQ(responder.messageTexts(),
              QStringList{QStringLiteral("The \"To hex address\" must be less than\r") +
                          QString::number(c.size) + QStringLiteral("  (0x") +
                          QLatin1String(c.lastShown) + QStringLiteral(")")});
    EXPECT_EQ(to->text(), QLatin1String(c.lastShown));
    EXPECT_EQ(imageOf(panel), filled(c.size, 5, 15, 0x0A)) << "nothing filled";
    responder.clear();
    click(panel->btnFill);
    EXPECT_TRUE(responder.messageTexts().isEmpty());
    EXPECT_EQ(to->text(), QLatin1String(c.lastShown));
    EXPECT_EQ(imageOf(panel), filled(c.size, 5, c.size - 1, 0x0A));
}

INSTANTIATE_TEST_SUITE_P(Panels, TypedFill,
                         ::testing::Values(TypedFillCase{"mnu16B", 16, "1F", "00F"},
                                           TypedFillCase{"mnu1K", 128, "FF", "07F"},
                                           TypedFillCase{"mnu2K", 256, nullptr, nullptr},
                                           TypedFillCase{"mnu4K", 512, "FFF", "1FF"}),
                         [](const auto& info) { return std::string(info.param.item); });

TEST_F(PanelView, CloseAllLeavesEachPanelsLine) {
    const struct {
        const char* item;
        QString after;
    } cases[] = {
        {"mnu128k",
         R"(<P align="center"><BODY bgcolor="clBtnFace"><FONT color="clBlack"> </FONT>)"},
        {"mnu8K", QString()},
        {"mnu4K", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        auto* panel = qobject_cast<MemoryPanel*>(open(c.item));
        ASSERT_NE(panel, nullptr);
        open("mnu8K");
        window->ErrorMessage(74);
        panel->mnuCloseAll->trigger();
        flushDeletes();
        EXPECT_TRUE(window->mdiArea->subWindowList().isEmpty());
        EXPECT_EQ(shown(), c.after);
    }
}

} // namespace
