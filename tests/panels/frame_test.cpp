// The register-panel frame itself: its raw frames byte for byte, a panel that
// is only a table and a policy, per-bit captions, the stop rules, leaving an
// edit, and the Device menu's set-up records against its table.

#include "tests/panels/panel_fixture.h"

#include "i2c/core/device_menu.h"
#include "i2c/core/menu_registry.h"
#include "i2c/panels/io/pca9554.h"
#include "i2c/panels/io/register_io.h"
#include "i2c/panels/io/register_panel.h"
#include "platform/widgets/bit_check_box.h"
#include "platform/widgets/hex_edit.h"
#include "tests/emulator/register_file_slave.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies any frame with begin() and end(), whether a fixed array or a vector, into a Bytes vector
// so that EXPECT_EQ compares builder output and literals as one type.
template <typename Frame> Bytes bytes(const Frame& f) {
    return Bytes(f.begin(), f.end());
}

// ---- Raw frames, each with its exact bytes.

struct FrameCase {
    // Printed with a failing comparison so the loop below shows which builder differs.
    const char* name;
    // What the builder returned, kept as Bytes so array-returning and vector-returning builders
    // fit one table.
    Bytes built;
    // The literal frame. Across the cases the fourth byte counts the bytes written after the
    // address byte: 1 for a register alone, 2 for register and value, 3 for register and two
    // values, 5 for a 16-bit pointer and three values.
    Bytes expected;
};

TEST(RegisterFrames, EveryBuilderGivesItsExactBytes) {
    const uint8_t values[] = {0x11, 0x22, 0x33};
    // The literals show each builder's address handling. Bit 0 is cleared on the write address and
    // set on the read address, so 0x41 goes out as 0x40 then 0x41. The auto-increment flag is ORed
    // into the register: 0x00 | kAutoIncrement7 gives 0x80, and 0x02 | kAutoIncrement4 gives 0x12.
    // A 16-bit count or pointer goes high byte first, so 0x0102 becomes 0x01, 0x02.
    const FrameCase cases[] = {
        {"read byte",
         bytes(regio::readFrame(0x41, 0x05, 1)),
         {0x01, 0x40, 0x00, 0x01, 0x00, 0x01, 0x40, 0x41, 0x05}},
        {"write byte",
         bytes(regio::writeByteFrame(0x41, 0x05, 0xA5)),
         {0x01, 0x00, 0x00, 0x02, 0x40, 0x05, 0xA5}},
        {"write word",
         bytes(regio::writeWordFrame(0xE8, 0x04, 0x0F, 0xF0)),
         {0x01, 0x00, 0x00, 0x03, 0xE8, 0x04, 0x0F, 0xF0}},
        {"register-less write",
         bytes(regio::writeOnlyFrame(0xE1, 0x07)),
         {0x01, 0x00, 0x00, 0x01, 0xE0, 0x07}},
        {"register-less read", bytes(regio::readOnlyFrame(0xE0)), {0x01, 0x20, 0x00, 0x01, 0xE1}},
        {"block read, bit-7 flag",
         bytes(regio::readBlockFrame(0x40, 0x00, 8, regio::kAutoIncrement7)),
         {0x01, 0x40, 0x00, 0x01, 0x00, 0x08, 0x40, 0x41, 0x80}},
        {"block read, 16-bit count, bit-4 flag",
         bytes(regio::readBlockFrame(0xC0, 0x02, 0x0102, regio::kAutoIncrement4)),
         {0x01, 0x40, 0x00, 0x01, 0x01, 0x02, 0xC0, 0xC1, 0x12}},
        {"block write, bit-7 flag",
         regio::writeBlockFrame(0x41, 0x01, values, regio::kAutoIncrement7),
         {0x01, 0x00, 0x00, 0x04, 0x40, 0x81, 0x11, 0x22, 0x33}},
        {"block write, no flag",
         regio::writeBlockFrame(0x40, 0x02, {}),
         {0x01, 0x00, 0x00, 0x01, 0x40, 0x02}},
        {"16-bit pointer read",
         bytes(regio::readFrame16(0xA1, 0x1234, 2)),
         {0x01, 0x40, 0x00, 0x02, 0x00, 0x02, 0xA0, 0xA1, 0x12, 0x34}},
        {"16-bit pointer write",
         regio::writeFrame16(0xA0, 0xBEEF, values),
         {0x01, 0x00, 0x00, 0x05, 0xA0, 0xBE, 0xEF, 0x11, 0x22, 0x33}},
    };
    // Every case is checked even after one fails, so a single run reports all wrong builders.
    for (const FrameCase& c : cases)
        EXPECT_EQ(c.built, c.expected) << c.name;
}

// A block write longer than one packet must still carry the total: the first byte counts packets
// and the fourth byte counts the written bytes.
TEST(RegisterFrames, ABlockWriteBeyondOnePacketCountsItsPackets) {
    const Bytes values(60, 0xAB); // 5 + 1 + 60 = 66 bytes: two packets
    const Bytes frame = regio::writeBlockFrame(0x40, 0x00, values, regio::kAutoIncrement7);
    ASSERT_EQ(frame.size(), 66u);
    // Two packets for 66 bytes.
    EXPECT_EQ(frame[0], 2);
    EXPECT_EQ(frame[2], 0x00);
    // 61 is the register byte plus the 60 values, i.e. the whole write.
    EXPECT_EQ(frame[3], 61);
}

// ---- A panel that is nothing but a table and a policy.

constexpr BoxCaptions kMixed[] = {{"On", "Off"}, {"Latched", "Not Latched"}};

// The panel table writes the selected address here through .unit. SetUp zeroes it, so a value seen
// in a test came from the panel.
uint8_t TestAddress = 0;
// The transfer buffer the table hands the panel. SetUp clears it before each test.
std::array<uint8_t, 2> TestBuffer{};

// With .current = 1 in the table the panel starts on the second entry, 0x22.
constexpr uint8_t kTestAddresses[] = {0x20, 0x22};

// Three rows show the row kinds. Register 0 has a read button and no write button, so it is shown
// read-only. Register 4 gives its own caption pair per bit through bitCaptions. Register 5 gives
// one caption pair for all eight bits.
constexpr RegisterRowDef kTestRows[] = {
    {.reg = 0,
     .group = "Status",
     .title = "Input",
     .edit = "edtIn",
     .boxes = "chbIn",
     .container = "pnlIn",
     .labels = "S1 S0",
     .defaultText = "00",
     .read = "btnInRead",
     .bits = 2},
    {.reg = 4,
     .group = "Control",
     .title = "Mixed",
     .edit = "edtMixed",
     .boxes = "chbMixed",
     .container = "pnlMixed",
     .labels = "L1 E0",
     .bitCaptions = kMixed,
     .defaultText = "01",
     .read = "btnMixedRead",
     .write = "btnMixedWrite",
     .bits = 2},
    {.reg = 5,
     .group = "Control",
     .title = "Mask",
     .edit = "edtMask",
     .boxes = "chbMask",
     .container = "pnlMask",
     .labels = "M7 M6 M5 M4 M3 M2 M1 M0",
     .captions = {"Masked", "Not Masked"},
     .defaultText = "00",
     .read = "btnMaskRead",
     .write = "btnMaskWrite"},
};

// ListTable addressing selects kTestAddresses[current], and setOnCreate stores it in TestAddress
// while the panel is built. WriteAllStop::OnFailure ends Write All at the first row whose write
// fails; WriteAllStopsAtTheFirstFailure relies on it.
const RegisterPanelDef kTestPanel{
    .caption = "Test Panel",
    .rows = kTestRows,
    .address = {.from = AddressFrom::ListTable,
                .list = kTestAddresses,
                .current = 1,
                .unit = &TestAddress,
                .setOnCreate = true},
    .transfer = {.buffer = TestBuffer, .writeAllStop = WriteAllStop::OnFailure},
};

// A panel made from kTestPanel alone, placed in the host's panel area. finish() runs once the base
// is built. The using line makes row() public for the death test.
class TTestPanel : public TRegisterPanel {
  public:
    // Builds the panel from the table into the fixture's area, then calls finish().
    TTestPanel() : TRegisterPanel(kTestPanel, panelHost()->panelArea()) { finish(); }
    using TRegisterPanel::row;
};

class FrameTest : public PanelFixture {
  protected:
    // Runs the fixture's own set-up first, then resets the two globals the table points at, so no
    // test sees what an earlier one stored.
    void SetUp() override {
        PanelFixture::SetUp();
        TestAddress = 0;
        TestBuffer = {};
    }
    // Processing events after construction lets queued work from creation run before the test
    // looks at widgets or frames.
    TTestPanel* open() {
        auto* panel = new TTestPanel;
        QCoreApplication::processEvents();
        return panel;
    }
    // An emulated register file of eight registers, all 0 at power-on, answering at the given
    // 8-bit address. The panel's reads and writes land in it.
    std::shared_ptr<emu::RegisterFileSlave> chipAt(uint8_t address8) {
        emu::RegisterFileLayout layout;
        layout.powerOn.assign(8, 0);
        return attach(std::make_shared<emu::RegisterFileSlave>(layout), address8);
    }
};

// Looks up a bit box by object name, e.g. "chbMixed1" is bit 1 of the Mixed row.
widgets::BitCheckBox* box(QWidget* panel, const char* name) {
    return child<widgets::BitCheckBox>(panel, name);
}

TEST_F(FrameTest, ATableAloneBuildsRowsAddressAndCaptions) {
    TTestPanel* panel = open();
    // The creation selected the second address and stored it.
    EXPECT_EQ(panel->cmbAddress->currentText(), "0x22");
    EXPECT_EQ(TestAddress, 0x22);
    // Per-bit captions on one row, a row pair on another.
    EXPECT_EQ(box(panel, "chbMixed0")->text(), "On");
    EXPECT_EQ(box(panel, "chbMixed1")->text(), "Not Latched");
    EXPECT_EQ(box(panel, "chbMask7")->text(), "Not Masked");
    // The Input row has no write button, so its boxes are disabled and its edit is read-only.
    EXPECT_FALSE(child<QWidget>(panel, "pnlIn")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(panel, "edtIn")->isReadOnly());
}

TEST_F(FrameTest, ABoxClickUsesThatBitsCaptionAndWritesTheRegister) {
    auto chip = chipAt(0x22);
    TTestPanel* panel = open();
    // On the box's own caption: a box in a wide cell takes no click beside it.
    widgets::BitCheckBox* b = box(panel, "chbMixed1");
    // Clicking 4 pixels in, on the caption, toggles bit 1. 0x01 | 0x02 gives 0x03, which is
    // written at once to register 4 of the chip at 0x22.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
    EXPECT_EQ(box(panel, "chbMixed1")->text(), "Latched");
    EXPECT_EQ(child<QLineEdit>(panel, "edtMixed")->text(), "03");
    ASSERT_EQ(frames().size(), 1u);
    // Exactly one byte write, to the selected address 0x22 and not to the first list entry.
    EXPECT_EQ(frames()[0], bytes(regio::writeByteFrame(0x22, 4, 0x03)));
    EXPECT_EQ(chip->value(4), 0x03);
    EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
}

// Every row has a read button, so Read All sends three one-byte reads in table order: registers 0,
// 4, 5.
TEST_F(FrameTest, ReadAllReadsEveryReadableRowAndShowsInputBoxesAtOnce) {
    auto chip = chipAt(0x22);
    chip->set(0, 0x02);
    chip->set(4, 0x02);
    chip->set(5, 0x81);
    TTestPanel* panel = open();
    click(panel->btnReadAll);
    ASSERT_EQ(frames().size(), 3u);
    EXPECT_EQ(frames()[0], bytes(regio::readFrame(0x22, 0, 1)));
    EXPECT_EQ(frames()[1], bytes(regio::readFrame(0x22, 4, 1)));
    EXPECT_EQ(frames()[2], bytes(regio::readFrame(0x22, 5, 1)));
    EXPECT_EQ(child<QLineEdit>(panel, "edtIn")->text(), "02");
    // The chip's 0x02 sets bit 1 of the Input row. That row gives no captions, yet a set box reads
    // "High".
    EXPECT_TRUE(box(panel, "chbIn1")->isChecked());
    EXPECT_EQ(box(panel, "chbIn1")->text(), "High");
    EXPECT_EQ(box(panel, "chbMixed1")->text(), "Latched");
    // 0x81 sets bit 7 of the mask register, so its box takes the set caption "Masked".
    EXPECT_EQ(box(panel, "chbMask7")->text(), "Masked");
    // After a Read All the auto-write box is checked.
    EXPECT_TRUE(panel->autoWrite()->isChecked());
}

TEST_F(FrameTest, WriteAllStopsAtTheFirstFailureWhenThePolicySaysSo) {
    chipAt(0x22);
    TTestPanel* panel = open();
    // The forced status applies only to the next transfer. The Input row has no write, so that
    // transfer is register 4's write.
    adapter->forceNextStatus(stAddressNotAcknowledged);
    click(panel->btnWriteAll);
    // Under OnFailure the loop ends after the failed first write, so register 5 never goes out.
    ASSERT_EQ(frames().size(), 1u); // the mask register is not written
    EXPECT_EQ(shownStatus(), statusText(stAddressNotAcknowledged));
}

TEST_F(FrameTest, ARightClickOnAnEditWritesNothingTabOutWritesThePaddedValue) {
    chipAt(0x22);
    TTestPanel* panel = open();
    auto* edit = child<widgets::HexEdit>(panel, "edtMask");
    QApplication::setActiveWindow(edit->window());
    edit->setFocus(Qt::OtherFocusReason);
    // A single hex digit is not yet a byte, so typing it sends nothing.
    typeInto(edit, "7"); // one digit: nothing yet
    ASSERT_TRUE(frames().empty());

    // The context menu takes the focus as it shows.
    const QPoint at = edit->rect().center();
    // A mouse context-menu event opens the edit's menu, which takes the focus. The test then
    // checks this loss of focus is not handled as leaving the edit: nothing is padded and nothing
    // is written.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
    QCoreApplication::sendEvent(edit, &menu);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(qobject_cast<QMenu*>(popup), nullptr);
    popup->close();
    QCoreApplication::processEvents();
    // Still one digit: the popup's focus change did not pad it.
    EXPECT_EQ(edit->text(), "7");
    EXPECT_TRUE(frames().empty());

    // The popup took the window's activation with it; Tab as a user would.
    QApplication::setActiveWindow(edit->window());
    edit->setFocus(Qt::OtherFocusReason);
    // Tabbing out is a real leave: "7" is padded to "07" and 0x07 is written to register 5.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(edit->text(), "07");
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], bytes(regio::writeByteFrame(0x22, 5, 0x07)));
}

// Focus moving into another panel's edit must not count as leaving this edit; the half-typed digit
// stays and no frame goes out.
TEST_F(FrameTest, MovingToAnotherPanelIsNoLeaving) {
    chipAt(0x22);
    TTestPanel* panel = open();
    // Opens the PCA9554 panel, whose edit takes the focus later.
    clickMenu("mnuPCA9554");
    auto* edit = child<widgets::HexEdit>(panel, "edtMask");
    QApplication::setActiveWindow(edit->window());
    edit->setFocus(Qt::OtherFocusReason);
    typeInto(edit, "7");
    // Drops whatever opening the second panel sent, so only the focus change is judged.
    adapter->clearLog();
    frmPCA9554->edtOutput->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), frmPCA9554->edtOutput);
    EXPECT_EQ(edit->text(), "7");
    EXPECT_TRUE(frames().empty());
}

using FrameDeathTest = FrameTest;

// Asking for a register with no row in the table ends the process with a message naming that
// register, instead of returning a row.
TEST_F(FrameDeathTest, AskingForARegisterThePanelHasNotStopsLoudly) {
    TTestPanel* panel = open();
    // Register 9 is in no row of kTestRows.
    EXPECT_DEATH(panel->row(9), "no row for register 9");
}

// ---- The Device menu's set-up records against its table.

TEST(DeviceMenuRecords, EveryRegisteredItemOpensTheClassAndCreationTheMenuNames) {
    // Counts matched openers so the final check can show the loop really compared records.
    int checked = 0;
    for (const device_menu::Entry& e : device_menu::entries()) {
        // Separators and other non-item entries have no opener to match.
        if (e.kind != device_menu::Kind::Item) continue;
        const device_menu::Opener* opener = device_menu::openerOf(QLatin1String(e.name));
        // Items with no opener registered are skipped here; the next tests cover registration.
        if (!opener) continue;
        EXPECT_EQ(std::string(opener->formClass), std::string(e.formClass)) << e.name;
        // A PerClick creation in the table must match an opener that builds a new form per click,
        // and the reverse.
        EXPECT_EQ(opener->perClick, e.creation == device_menu::Creation::PerClick) << e.name;
        ++checked;
    }
    // At least 11 items must have been compared, so an empty or mostly unregistered table cannot
    // pass by skipping.
    EXPECT_GE(checked, 11);
}

// The item names the panels' and tools' registrations hold, read from their
// own sources rather than from the registry's list: every quoted name in a
// unit that holds a registration which the registry knows as registered.
QStringList itemsTheSourcesRegister() {
    // Names stay in first-seen order, with no duplicates.
    QStringList found;
    // Captures the text inside double quotes when it looks like an identifier: a letter or
    // underscore, then letters, digits or underscores.
    const QRegularExpression quoted(QStringLiteral(R"re("([A-Za-z_][A-Za-z0-9_]*)")re"));
    // Both folders are walked with their subfolders, *.cpp files only, under the source root given
    // by LINTARA_SOURCE_DIR.
    for (const char* folder : {"i2c/panels", "i2c/tools"}) {
        QDirIterator files(QStringLiteral(LINTARA_SOURCE_DIR "/") + QLatin1String(folder),
                           {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            // A file that cannot be opened is skipped and adds no names.
            if (!file.open(QIODevice::ReadOnly)) continue;
            const QString text = QString::fromUtf8(file.readAll());
            // Only files that contain a registration are searched, so quoted names in other files
            // are ignored.
            if (!text.contains(QLatin1String("device_menu::Registration"))) continue;
            for (const QRegularExpressionMatch& m : quoted.globalMatch(text)) {
                const QString name = m.captured(1);
                // Keeps a quoted name only when the registry answers that it is registered. Other
                // strings in the same file, such as captions, drop out.
                if (device_menu::registered(name) && !found.contains(name)) found << name;
            }
        }
    }
    return found;
}

// A panel whose item has no row in the table never shows in the menu. The
// registry's list is checked against the registrations themselves, so that
// an item it leaves out is no row missed.
TEST(DeviceMenuRecords, EveryRegisteredItemHasARowInTheTable) {
    // The registry's own list of registered items.
    const QStringList items = device_menu::registeredItems();
    const QStringList inSources = itemsTheSourcesRegister();
    // Both lists must be large. A scan that found no sources, or a registry that lost its list,
    // fails here instead of passing with nothing to check.
    EXPECT_GT(items.size(), 60);
    EXPECT_GT(inSources.size(), 60);
    // Every name a source registers must also be in the registry's list.
    for (const QString& item : inSources)
        EXPECT_TRUE(items.contains(item))
            << item.toStdString() << " is registered but left out of the registry's list";
    // Checks the union, so an item missing from either list is still looked up in the table.
    QStringList every = items;
    for (const QString& item : inSources)
        if (!every.contains(item)) every << item;
    for (const QString& item : every) {
        const device_menu::Entry* row = device_menu::find(item);
        // A registered item with no table row can never be shown in the menu.
        EXPECT_NE(row, nullptr) << item.toStdString() << " is registered but not in the table";
        if (row) {
            // The row must be a menu item, not another kind of entry.
            EXPECT_EQ(row->kind, device_menu::Kind::Item) << item.toStdString();
        }
    }
}

TEST(DeviceMenuRecords, OnlyItemsOfTheTableAreRegistered) {
    // Names that must be registered; the last two are memory items.
    for (const char* name : {"mnuPCA9554", "mnuPCA9537", "mnu16Byte", "mnuRAM_512K_bit"})
        EXPECT_TRUE(device_menu::registered(QLatin1String(name))) << name;
    // An unknown name must report unregistered rather than defaulting to true.
    EXPECT_FALSE(device_menu::registered(QStringLiteral("mnuNoSuchChip")));
}

} // namespace
