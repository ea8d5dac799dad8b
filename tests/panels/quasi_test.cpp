// The quasi-bidirectional expander panels (8-bit TfrmPCA9670, 16-bit
// TfrmPCA9671) driven as a user would, against their emulated chips.

#include "tests/panels/panel_fixture.h"

#include "common/adapter/status.h"
#include "i2c/panels/io/device_id.h"
#include "i2c/panels/io/pca9670.h"
#include "i2c/panels/io/pca9671.h"
#include "i2c/panels/io/register_io.h"
#include "i2c/panels/io/register_panel.h"
#include "platform/widgets/check_group.h"
#include "platform/widgets/hex_edit.h"
#include "tests/emulator/chips/quasi_expanders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace {

using Bytes = std::vector<uint8_t>;

// Drives the quasi-bidirectional expander panels through their menu items, address lists, edits,
// bit groups and buttons against emulated chips. Each test checks the logged frames, the chip
// latches and what the panel shows. Each 8-bit menu item opens a TfrmPCA9670 and each 16-bit one a
// TfrmPCA9671; the items differ in caption, address list and whether the reset and Device ID
// groups show. Quasi8Test opens a chosen 8-bit item and clears the log, while Quasi16Test attaches
// a PCA9671 at 0x20 and opens its panel in SetUp. bytes turns a regio frame into a plain vector to
// compare with the log.
template <typename Frame> Bytes bytes(const Frame& f) {
    return Bytes(f.begin(), f.end());
}

// Returns every entry of a combo box in order, so a whole address list can be compared at once.
QStringList items(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// ---- What each Device-menu item sets up.

struct MenuCase {
    // One Device-menu item and what its panel must show. sixteen picks the 16-bit form, and
    // entries is the length of the address list, with first and last as its two ends.
    const char* item;
    bool sixteen;
    const char* caption;
    int entries;
    const char* first;
    const char* last;
    bool old; // no reset and no Device ID
};

// Eight 8-bit items and five 16-bit ones. The six items marked old have 8-entry lists and hide the
// reset and Device ID groups.
const MenuCase kMenuCases[] = {
    {"mnuPCA9670", false, "PCA9670 8-bit IO Expander", 64, "0x20", "0xEE", false},
    {"mnuPCA9672", false, "PCA9672 8-bit I/O Expander", 16, "0x20", "0x56", false},
    {"mnuPCA9674", false, "PCA9674 8-bit I/O Expander", 64, "0x20", "0xEE", false},
    {"mnuPCA9674A", false, "PCA9674A 8-bit I/O Expander", 62, "0x02", "0xFE", false},
    {"mnuPCF8574", false, "PCF8574 8-bit I/O Expander", 8, "0x40", "0x4E", true},
    {"mnuPCF8574A", false, "PCF8574A 8-bit I/O Expander", 8, "0x70", "0x7E", true},
    {"mnuPCA8574", false, "PCA8574 8-bit IO Expander", 8, "0x40", "0x4E", true},
    {"mnuPCA8574A", false, "PCA8574A 8-bit IO Expander", 8, "0x70", "0x7E", true},
    {"mnuPCA9671", true, "PCA9671 16-bit I/O Expander", 64, "0x20", "0xEE", false},
    {"mnuPCA9673", true, "PCA9673 16-bit I/O Expander", 16, "0x20", "0x5E", false},
    {"mnuPCA9675", true, "PCA9675 16-bit I/O Expander", 64, "0x20", "0xEE", false},
    {"mnuPCF8575", true, "PCF8575 16-bit I/O Expander", 8, "0x40", "0x4E", true},
    {"mnuPCA8575", true, "PCA8575 16-bit I/O Expander", 8, "0x40", "0x4E", true},
};

class QuasiMenuTest : public PanelFixture {};

TEST_F(QuasiMenuTest, EveryItemGivesItsCaptionListAndGroups) {
    // All items open in turn in one fixture. Each click makes a new panel, and the form variable
    // for that width points at the newest one.
    for (const MenuCase& c : kMenuCases) {
        clickMenu(c.item);
        TQuasiPanel* panel = c.sixteen ? static_cast<TQuasiPanel*>(frmPCA9671)
                                       : static_cast<TQuasiPanel*>(frmPCA9670);
        ASSERT_NE(panel, nullptr) << c.item;
        EXPECT_EQ(panel->subWindow()->windowTitle(), QString::fromLatin1(c.caption)) << c.item;
        EXPECT_EQ(panel->cmbAddress->count(), c.entries) << c.item;
        EXPECT_EQ(panel->cmbAddress->currentIndex(), 0) << c.item;
        EXPECT_EQ(panel->cmbAddress->itemText(0), c.first) << c.item;
        EXPECT_EQ(panel->cmbAddress->itemText(c.entries - 1), c.last) << c.item;
        // The Device ID and software reset groups show only for items not marked old.
        EXPECT_EQ(panel->grbDeviceID->isVisible(), !c.old) << c.item;
        EXPECT_EQ(panel->grbSoftwareReset->isVisible(), !c.old) << c.item;
        EXPECT_TRUE(window->mnuCloseAll->isEnabled()) << c.item;
    }
    // Every click opened a panel of its own.
    EXPECT_EQ(childCount(), static_cast<int>(std::size(kMenuCases)));
}

TEST_F(QuasiMenuTest, TheListsHoldExactlyTheirAddressesInOrder) {
    // The PCA9670 and PCA9671 lists are the same.
    EXPECT_EQ(PCA9670AddressList, PCA9671AddressList);
    QStringList expected;
    // Builds 0x20 to 0x5E in steps of 2, 32 entries. toUpper also turns the prefix into 0X, so it
    // is put back to 0x: 0x2a becomes 0X2A and then 0x2A.
    for (int a = 0x20; a <= 0x5E; a += 2)
        expected << QStringLiteral("0x%1")
                        .arg(a, 2, 16, QLatin1Char('0'))
                        .toUpper()
                        .replace(QStringLiteral("0X"), QStringLiteral("0x"));
    // After those 32 come 0xA0 and 0xA2. The last eight, from index 56, run 0xE0 to 0xEE, making
    // 64 in all.
    EXPECT_EQ(PCA9670AddressList.mid(0, 32), expected);
    EXPECT_EQ(PCA9670AddressList.mid(32, 2), (QStringList{"0xA0", "0xA2"}));
    EXPECT_EQ(PCA9670AddressList.mid(56),
              (QStringList{"0xE0", "0xE2", "0xE4", "0xE6", "0xE8", "0xEA", "0xEC", "0xEE"}));
    EXPECT_EQ(PCA9672AddressList,
              (QStringList{"0x20", "0x22", "0x24", "0x26", "0x30", "0x32", "0x34", "0x36", "0x40",
                           "0x42", "0x44", "0x46", "0x50", "0x52", "0x54", "0x56"}));
    // Its head is 0x20, not 0x28: the list as the system has it.
    EXPECT_EQ(PCA9673AddressList,
              (QStringList{"0x20", "0x2A", "0x2C", "0x2E", "0x38", "0x3A", "0x3C", "0x3E", "0x48",
                           "0x4A", "0x4C", "0x4E", "0x58", "0x5A", "0x5C", "0x5E"}));
    // 62 entries, without 0x00 or 0xF8. Index 14 to 15 jumps from 0x1E to 0x60, and the last eight
    // run from 0xDE to 0xFE, skipping 0xF8.
    EXPECT_EQ(PCA9674AAddressList.size(), 62);
    EXPECT_FALSE(PCA9674AAddressList.contains("0x00"));
    EXPECT_FALSE(PCA9674AAddressList.contains("0xF8"));
    EXPECT_EQ(PCA9674AAddressList.mid(14, 2), (QStringList{"0x1E", "0x60"}));
    EXPECT_EQ(PCA9674AAddressList.mid(54, 8),
              (QStringList{"0xDE", "0xF0", "0xF2", "0xF4", "0xF6", "0xFA", "0xFC", "0xFE"}));
    EXPECT_EQ(PCF8574AAddressList.first(), "0x70");
    EXPECT_EQ(PCF8575AddressList, PCF8574AddressList);
}

TEST_F(QuasiMenuTest, Pca9670TwiceOpensTwoIndependentPanels) {
    // Two chips, at 0x20 and 0x22, one for each panel.
    auto first = attach(emu::makePca9670(), 0x20);
    auto second = attach(emu::makePca9670(), 0x22);
    clickMenu("mnuPCA9670");
    TfrmPCA9670* a = frmPCA9670;
    clickMenu("mnuPCA9670");
    TfrmPCA9670* b = frmPCA9670;
    // The second click makes a second form, and frmPCA9670 now points at it.
    ASSERT_NE(a, b);
    EXPECT_EQ(childCount(), 2);
    for (TfrmPCA9670* p : {a, b}) {
        EXPECT_EQ(p->cmbAddress->count(), 64);
        EXPECT_EQ(p->cmbAddress->currentText(), "0x20");
    }
    // Each panel keeps its own address and its own write value.
    pick(b->cmbAddress, 1);
    EXPECT_EQ(a->cmbAddress->currentText(), "0x20");
    typeInto(a->edtWrite, "5A");
    typeInto(b->edtWrite, "A5");
    EXPECT_EQ(first->latch(0), 0x5A);
    EXPECT_EQ(second->latch(0), 0xA5);
    // Closing one unsets the form variable but leaves the other working.
    b->subWindow()->close();
    flushDeletes();
    EXPECT_EQ(frmPCA9670, nullptr);
    EXPECT_EQ(childCount(), 1);
    adapter->clearLog();
    click(a->btnRead);
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], bytes(regio::readOnlyFrame(0x20)));
    EXPECT_EQ(a->edtRead->text(), "5A");
}

// ---- The 8-bit panel.

class Quasi8Test : public PanelFixture {
  protected:
    // Opens an 8-bit item and clears the log, so the frames counted start with the test's own
    // gestures.
    void open(const char* item = "mnuPCA9670") {
        clickMenu(item);
        panel = frmPCA9670;
        ASSERT_NE(panel, nullptr);
        adapter->clearLog();
    }
    TfrmPCA9670* panel = nullptr;
};

TEST_F(Quasi8Test, Pcf8574AWriteGoesTo70) {
    // A PCF8574 model at 0x70 serves the PCF8574A item, whose list starts at 0x70.
    auto chip = attach(emu::makePcf8574(), 0x70);
    open("mnuPCF8574A");
    EXPECT_EQ(panel->subWindow()->windowTitle(), "PCF8574A 8-bit I/O Expander");
    EXPECT_EQ(items(panel->cmbAddress), addressRange(0x70, 0x7E));
    EXPECT_FALSE(panel->grbSoftwareReset->isVisible());
    EXPECT_FALSE(panel->grbDeviceID->isVisible());
    panel->edtWrite->setText(QStringLiteral("3C")); // Auto Write on: the change writes
    adapter->clearLog();
    // The Write button sends the edit's value again, and the frame ends with the address 0x70 and
    // the byte 0x3C.
    click(panel->btnWrite);
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], (Bytes{0x01, 0x00, 0x00, 0x01, 0x70, 0x3C}));
    EXPECT_EQ(chip->latch(0), 0x3C);
    EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
}

TEST_F(Quasi8Test, ReadShowsTheByteAndItsPins) {
    // Pins 0xA5 are binary 1010 0101, so P7, P5, P2 and P0 are set and P6 is clear.
    auto chip = attach(emu::makePca9670(), 0x40);
    chip->setPins(0, 0xA5);
    open();
    // The list steps by 2 from 0x20, so index 16 is 0x20 + 32.
    pick(panel->cmbAddress, 16); // "0x40"
    ASSERT_EQ(panel->cmbAddress->currentText(), "0x40");
    click(panel->btnRead);
    ASSERT_EQ(frames().size(), 1u);
    // The read frame carries 0x41, the address 0x40 with the I2C read bit set.
    EXPECT_EQ(frames()[0], (Bytes{0x01, 0x20, 0x00, 0x01, 0x41}));
    EXPECT_EQ(panel->edtRead->text(), "A5");
    EXPECT_EQ(panel->chbReadRegister->value(), 0xA5u);
    for (const char* on : {"P7", "P5", "P2", "P0"})
        EXPECT_TRUE(child<QCheckBox>(panel->chbReadRegister, on)->isChecked()) << on;
    EXPECT_FALSE(child<QCheckBox>(panel->chbReadRegister, "P6")->isChecked());
    // The read group only displays its bits and cannot be edited.
    EXPECT_FALSE(panel->pnlRead->isEnabled());
    EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
}

TEST_F(Quasi8Test, TypingWritesOncePerCompleteValue) {
    auto chip = attach(emu::makePca9670(), 0x20);
    open();
    // One digit changes neither the bit group nor the chip. The second digit completes the byte,
    // which is then written once.
    typeInto(panel->edtWrite, "3");
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(panel->chbWriteRegister->value(), 0xFFu); // unchanged until two digits
    QTest::keyClicks(panel->edtWrite, "C");
    EXPECT_EQ(panel->edtWrite->text(), "3C");
    EXPECT_EQ(panel->chbWriteRegister->value(), 0x3Cu);
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], bytes(regio::writeOnlyFrame(0x20, 0x3C)));
    EXPECT_EQ(chip->latch(0), 0x3C);
}

TEST_F(Quasi8Test, LeavingTheEditPadsItAndWrites) {
    auto chip = attach(emu::makePca9670(), 0x20);
    open();
    // Leaving the edit with one digit pads it to 05 and writes that value.
    typeInto(panel->edtWrite, "5");
    ASSERT_TRUE(frames().empty());
    leave(panel->edtWrite);
    EXPECT_EQ(panel->edtWrite->text(), "05");
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(chip->latch(0), 0x05);
}

TEST_F(Quasi8Test, LeavingAnEmptyEditShowsTheConversionErrorAndSendsNothing) {
    attach(emu::makePca9670(), 0x20);
    open();
    // A backspace empties the edit. Leaving it then shows the conversion error for the empty text
    // and sends nothing.
    typeInto(panel->edtWrite, "\b");
    ASSERT_EQ(panel->edtWrite->text(), "");
    leave(panel->edtWrite);
    EXPECT_EQ(panel->edtWrite->text(), "");
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(responder.messageTexts(), QStringList{conversionErrorText("")});
    // Write reads the same empty text: the error again, no frame.
    click(panel->btnWrite);
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(responder.messageTexts().size(), 2);
}

TEST_F(Quasi8Test, AClickInTheWriteGroupWritesTheWholeByte) {
    auto chip = attach(emu::makePca9670(), 0x20);
    open();
    EXPECT_EQ(panel->chbWriteRegister->value(), 0xFFu); // matches the "FF" of the edit
    // Unticking P3 clears bit 3 of 0xFF, giving 0xF7, which is mirrored into the edit and written.
    tick(child<QCheckBox>(panel->chbWriteRegister, "P3"));
    EXPECT_EQ(panel->edtWrite->text(), "F7");
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(chip->latch(0), 0xF7);
    // Auto Write off: the edit follows, nothing is sent.
    tick(panel->chbAuto);
    EXPECT_EQ(panel->chbAuto->text(), "Auto Write Off");
    // P0 then clears bit 0: 0xF7 becomes 0xF6, shown in the edit only.
    tick(child<QCheckBox>(panel->chbWriteRegister, "P0"));
    EXPECT_EQ(panel->edtWrite->text(), "F6");
    EXPECT_EQ(frames().size(), 1u);
    // The item captions never change.
    EXPECT_EQ(child<QCheckBox>(panel->chbWriteRegister, "P0")->text(), "P0");
}

TEST_F(Quasi8Test, ResetSendsTheGeneralCallWhateverTheAddress) {
    // The chip is at 0x24, picked as index 2. Writing 00 sets its latch to 0 so the reset's effect
    // shows.
    auto chip = attach(emu::makePca9670(), 0x24);
    open();
    pick(panel->cmbAddress, 2);
    typeInto(panel->edtWrite, "00");
    ASSERT_EQ(chip->latch(0), 0x00);
    adapter->clearLog();
    // The reset goes to the I2C general call address 0x00 with byte 0x06, not to the picked
    // address, and the latch returns to 0xFF.
    click(panel->btnReset);
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], (Bytes{0x01, 0x00, 0x00, 0x01, 0x00, 0x06}));
    EXPECT_EQ(chip->latch(0), 0xFF);
    EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
}

TEST_F(Quasi8Test, DeviceIdIsReadAndDecoded) {
    // An expander built with 1 and the Device ID bytes 00 1C 81, at 0x22, which is index 1 of the
    // list.
    attach(std::make_shared<emu::QuasiExpander>(1, Bytes{0x00, 0x1C, 0x81}), 0x22);
    open();
    pick(panel->cmbAddress, 1);
    click(panel->grbDeviceID->btnReadDeviceID);
    ASSERT_EQ(frames().size(), 1u);
    // The frame carries the picked address 0x22 last. The three reply bytes show in hex and are
    // decoded into the labels.
    EXPECT_EQ(frames()[0], (Bytes{0x01, 0x40, 0x00, 0x01, 0x00, 0x03, 0xF8, 0xF9, 0x22}));
    EXPECT_EQ(panel->grbDeviceID->DeviceID0->text(), "00");
    EXPECT_EQ(panel->grbDeviceID->DeviceID1->text(), "1C");
    EXPECT_EQ(panel->grbDeviceID->DeviceID2->text(), "81");
    EXPECT_EQ(panel->grbDeviceID->lblManufacturer->text(), "Manufacturer ID : 001");
    EXPECT_EQ(panel->grbDeviceID->lblPartID->text(), "Part ID : 190");
    EXPECT_EQ(panel->grbDeviceID->lblRev->text(), "Revision : 1");
}

TEST(DeviceIdDecoding, FieldsFromTheThreeBytes) {
    // The cases fit the manufacturer as the first 12 of the 24 bits, the part as the next 9, and
    // the revision as the last 3. 00 1C 81 gives 0x001, then 0xC << 5 | 0x81 >> 3 = 0x190, then 1.
    // 12 34 56 gives 0x123, 0x08A and 6.
    const std::tuple<std::array<uint8_t, 3>, uint16_t, uint16_t, uint8_t> cases[] = {
        {{0x00, 0x1C, 0x81}, 0x001, 0x190, 1},
        {{0xFF, 0xFF, 0xFF}, 0xFFF, 0x1FF, 7},
        {{0x12, 0x34, 0x56}, 0x123, 0x08A, 6},
    };
    for (const auto& [id, manufacturer, part, revision] : cases) {
        const DeviceIdFields f = decodeDeviceId(id);
        EXPECT_EQ(f.manufacturer, manufacturer);
        EXPECT_EQ(f.part, part);
        EXPECT_EQ(f.revision, revision);
    }
}

TEST_F(Quasi8Test, AFailedReadOrIdChangesNothing) {
    open(); // no chip on the bus
    click(panel->btnRead);
    EXPECT_EQ(panel->edtRead->text(), "??");
    EXPECT_EQ(shownStatus(), statusText(stAddressNotAcknowledged));
    click(panel->grbDeviceID->btnReadDeviceID);
    EXPECT_EQ(panel->grbDeviceID->DeviceID0->text(), "??");
    EXPECT_EQ(panel->grbDeviceID->lblManufacturer->text(), "Manufacturer ID : xxxxxxxxxxxx");
    EXPECT_EQ(shownStatus(), statusText(stDataNotAcknowledged));
}

TEST_F(Quasi8Test, AReplyThatFallsShortIsNoSuccess) {
    auto chip = attach(emu::makePca9670(), 0x20);
    chip->setPins(0, 0x12);
    open();
    adapter->cutNextReply(1); // the status alone, no data
    click(panel->btnRead);
    EXPECT_EQ(panel->edtRead->text(), "??");
    EXPECT_EQ(panel->chbReadRegister->value(), 0u);
    EXPECT_EQ(shownStatus(), statusText(stHardwareNotDetected));
}

TEST_F(Quasi8Test, AWriteNotSentWholeShows170) {
    attach(emu::makePca9670(), 0x20);
    open();
    // Only four bytes of the write frame leave the adapter, so the write is not sent whole.
    adapter->acceptOnlyNextOut(4);
    click(panel->btnWrite);
    EXPECT_EQ(shownStatus(), statusText(stNoHardwareConnected));
    // The read's own not-sent status is 255.
    adapter->acceptOnlyNextOut(2);
    click(panel->btnRead);
    EXPECT_EQ(shownStatus(), statusText(stHardwareNotDetected));
}

// ---- The 16-bit panel.

class Quasi16Test : public PanelFixture {
  protected:
    // Each test starts with a PCA9671 model at 0x20 and its panel open, with the log cleared.
    void SetUp() override {
        PanelFixture::SetUp();
        chip = attach(emu::makePca9671(), 0x20);
        clickMenu("mnuPCA9671");
        panel = frmPCA9671;
        ASSERT_NE(panel, nullptr);
        adapter->clearLog();
    }
    // child takes a non-const parent, hence the cast; the group is only searched, never changed.
    QCheckBox* item(const widgets::CheckGroup* group, const char* name) {
        return child<QCheckBox>(const_cast<widgets::CheckGroup*>(group), name);
    }
    std::shared_ptr<emu::QuasiExpander> chip;
    TfrmPCA9671* panel = nullptr;
};

TEST_F(Quasi16Test, AClickOnP8SendsBothPortsInOneFrame) {
    // All sixteen bits start set.
    EXPECT_EQ(panel->chbWriteRegister->value(), 0xFFFFu);
    // P8 is bit 0 of port 1, so port 1 becomes 0xFE while port 0 stays 0xFF. The one frame carries
    // port 0, then port 1.
    tick(item(panel->chbWriteRegister, "P8"));
    EXPECT_EQ(panel->edtWritePort1->text(), "FE");
    EXPECT_EQ(panel->edtWritePort0->text(), "FF");
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], (Bytes{0x01, 0x00, 0x00, 0x02, 0x20, 0xFF, 0xFE}));
    EXPECT_EQ(chip->latch(0), 0xFF);
    EXPECT_EQ(chip->latch(1), 0xFE);
}

TEST_F(Quasi16Test, TypingPortZeroSendsOneByteTypingPortOneSendsBoth) {
    // Port 0 alone goes out as a one-byte write. Typing into port 1 sends both bytes, port 0
    // first, so the group's value becomes 0x3CA5.
    typeInto(panel->edtWritePort0, "A5");
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], bytes(regio::writeOnlyFrame(0x20, 0xA5)));
    EXPECT_EQ(panel->chbWriteRegister->byteAt(8), 0xA5);
    typeInto(panel->edtWritePort1, "3C");
    ASSERT_EQ(frames().size(), 2u);
    EXPECT_EQ(frames()[1], bytes(regio::writeOnlyFrame(0x20, 0xA5, 0x3C)));
    EXPECT_EQ(panel->chbWriteRegister->value(), 0x3CA5u);
    EXPECT_EQ(chip->latch(1), 0x3C);
}

TEST_F(Quasi16Test, ReadPortZeroLeavesPortOneAsItWas) {
    chip->setPins(0, 0x5A);
    chip->setPins(1, 0x81);
    // Reading both ports fetches two bytes from 0x21 and combines them with port 1 high: 0x81 and
    // 0x5A give 0x815A.
    click(panel->btnReadPorts);
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], (Bytes{0x01, 0x20, 0x00, 0x02, 0x21}));
    EXPECT_EQ(panel->edtReadPort0->text(), "5A");
    EXPECT_EQ(panel->edtReadPort1->text(), "81");
    EXPECT_EQ(panel->chbReadRegister->value(), 0x815Au);
    chip->setPins(0, 0x0F);
    chip->setPins(1, 0x00);
    // Reading port 0 fetches one byte only. Port 1's edit and the group's high byte keep 0x81 even
    // though those pins now read 0x00, so P15 stays checked.
    click(panel->btnReadPort0);
    EXPECT_EQ(frames()[1], (Bytes{0x01, 0x20, 0x00, 0x01, 0x21}));
    EXPECT_EQ(panel->edtReadPort0->text(), "0F");
    EXPECT_EQ(panel->edtReadPort1->text(), "81");
    EXPECT_EQ(panel->chbReadRegister->value(), 0x810Fu);
    EXPECT_TRUE(item(panel->chbReadRegister, "P15")->isChecked());
}

TEST_F(Quasi16Test, WriteButtonsSendTheirFrames) {
    tick(panel->chbAuto); // off: the edits change without writing
    typeInto(panel->edtWritePort0, "12");
    typeInto(panel->edtWritePort1, "34");
    ASSERT_TRUE(frames().empty());
    // With Auto Write off, the buttons send the edits' values: port 0 alone first, then both
    // ports.
    click(panel->btnWritePort0);
    click(panel->btnWritePorts);
    ASSERT_EQ(frames().size(), 2u);
    EXPECT_EQ(frames()[0], bytes(regio::writeOnlyFrame(0x20, 0x12)));
    EXPECT_EQ(frames()[1], bytes(regio::writeOnlyFrame(0x20, 0x12, 0x34)));
    EXPECT_EQ(chip->latch(0), 0x12);
    EXPECT_EQ(chip->latch(1), 0x34);
}

TEST_F(Quasi16Test, LeavingEitherEditPadsThatEdit) {
    // Padding port 1's 7 to 07 writes both ports, with port 0 still at FF.
    typeInto(panel->edtWritePort1, "7");
    leave(panel->edtWritePort1);
    EXPECT_EQ(panel->edtWritePort1->text(), "07");
    EXPECT_EQ(panel->edtWritePort0->text(), "FF");
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], bytes(regio::writeOnlyFrame(0x20, 0xFF, 0x07)));
}

TEST_F(Quasi16Test, DeviceIdAndResetAreThere) {
    // The 16-bit panel has the Device ID group and sends the same general-call reset frame as the
    // 8-bit panel.
    click(panel->grbDeviceID->btnReadDeviceID);
    EXPECT_EQ(panel->grbDeviceID->lblPartID->text(), "Part ID : 190");
    click(panel->btnReset);
    EXPECT_EQ(frames().back(), (Bytes{0x01, 0x00, 0x00, 0x01, 0x00, 0x06}));
}

} // namespace
