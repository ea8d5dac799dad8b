// The SPI EEPROM panels as a user sees them: the navigation bar's sections in
// each panel's order, every section and the hex grid whole in a 1024 x 700
// main window, the address shown in both sections, the small panel
// maximised from its first opening, and the texts the panels leave.

#include "tests/spi/memory_fixture.h"

#include "common/memory/memory_views.h"
#include "platform/ui/status_bar.h"
#include "spi/panels/eeprom.h"
#include "spi/panels/sa3_eeprom.h"
#include "spi/panels/small_ee.h"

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
#include <QTemporaryDir>
#include <QTest>
#include <QToolBox>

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
