// The 40-bit expander panel TfrmPCA9698 driven as a user would, against the
// emulated PCA9698 (and PCA9505): tabs, banks, the configuration registers,
// block transfers, Device ID and the alert response.

#include "tests/panels/panel_fixture.h"

#include "common/adapter/frames.h"
#include "common/adapter/status.h"
#include "i2c/panels/io/device_id.h"
#include "i2c/panels/io/pca9698.h"
#include "i2c/panels/io/register_io.h"
#include "i2c/panels/io/register_panel.h"
#include "platform/widgets/bit_check_box.h"
#include "platform/widgets/hex_edit.h"
#include "tests/emulator/chips/forty_bit_expanders.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies any frame container into a vector, for comparison with the logged frames.
template <typename Frame> Bytes bytes(const Frame& f) {
    return Bytes(f.begin(), f.end());
}

// Indices into the panel's kinds. Each kind's five bank registers start 8 apart: IP at 0x00, OP at
// 0x08, PI at 0x10, IOC at 0x18 and MSK at 0x20. For example, OP of bank 2 is 0x0A.
enum { IP, OP, PI, IOC, MSK };
// Bank b's tab is Bank0 + b, for b from 0 to 4.
enum { Configuration = 0, Bank0 = 1, DeviceIdTab = 6, AlertTab = 7 };

// These frames all go to 0x42, where SetUp attaches the chip.
Bytes readByte(uint8_t reg) {
    return bytes(regio::readFrame(0x42, reg, 1));
}
Bytes writeByte(uint8_t reg, uint8_t value) {
    return bytes(regio::writeByteFrame(0x42, reg, value));
}
Bytes readBlock(uint8_t first) {
    // A read of five registers from first, with regio's auto-increment flag.
    return bytes(regio::readBlockFrame(0x42, first, 5, regio::kAutoIncrement7));
}
// The block write as the panel sends it: count 6 (register and five values)
// and the buffer's sixth byte behind them.
Bytes writeBlock(uint8_t first, std::array<uint8_t, 5> v) {
    // The sixth buffer byte is 0 and still goes on the wire. The register byte is first with bit 7
    // set.
    const std::array<uint8_t, 6> buffer{v[0], v[1], v[2], v[3], v[4], 0};
    return frames::i2cWriteArray(0x42, first | 0x80, 6, buffer);
}

class Pca9698Test : public PanelFixture {
  protected:
    // Each test starts with the PCA9698 emulation at 0x42, its panel open and the log cleared.
    void SetUp() override {
        PanelFixture::SetUp();
        chip = attach(emu::makePca9698(), 0x42);
        clickMenu("mnuPCA9698");
        panel = frmPCA9698;
        ASSERT_NE(panel, nullptr);
        adapter->clearLog();
    }
    void showTab(int tab) {
        // Clicks the centre of the tab, as a user would, and asserts that the tab became current.
        QTest::mouseClick(panel->AdvTabSet, Qt::LeftButton, {},
                          panel->AdvTabSet->tabRect(tab).center());
        ASSERT_EQ(panel->AdvTabSet->currentIndex(), tab);
    }
    TfrmPCA9698::Kind& kind(int k) { return panel->kinds[static_cast<size_t>(k)]; }
    widgets::HexEdit* edit(int k, int bank) { return kind(k).edits[static_cast<size_t>(bank)]; }
    widgets::BitCheckBox* box(int k, int bit) { return kind(k).boxes[static_cast<size_t>(bit)]; }
    template <typename T> T* named(const char* name) { return child<T>(panel, name); }
    // Activating the window and giving the edit focus makes later key input count as typing; text
    // set while the edit lacks focus sends nothing.
    static void focus(QWidget* w) {
        QApplication::setActiveWindow(w->window());
        w->setFocus(Qt::OtherFocusReason);
    }
    std::shared_ptr<emu::BankExpander> chip;
    TfrmPCA9698* panel = nullptr;
};

TEST_F(Pca9698Test, OpensWithItsOwnListAt42) {
    EXPECT_EQ(panel->subWindow()->windowTitle(), "PCA9505 / PCA9506 / PCA9698 40-bit IO Expander");
    EXPECT_EQ(panel->cmbAddress->count(), 64);
    EXPECT_EQ(panel->cmbAddress->currentText(), "0x42");
    EXPECT_EQ(PCA9698Address, 0x42);
    EXPECT_EQ(panel->AdvTabSet->currentIndex(), Configuration);
    EXPECT_TRUE(panel->grbOUTCONF->isVisible());
    // The Configuration tab is on view, and the bank groups are hidden.
    EXPECT_FALSE(kind(OP).group->isVisible());
    EXPECT_EQ(named<QLabel>("lblOUTCONF")->text(), "OUTCONF=0xFF");
    EXPECT_EQ(named<QLabel>("lblALLBNK")->text(), "ALLBNK=0x80");
    EXPECT_EQ(named<QLabel>("lblMODE")->text(), "MODE=0x02");
    chip->set(0x2A, 0x13);
    // Reading MODE sends one frame with no write-back, and the label shows the chip's value.
    click(named<QPushButton>("btnReadMODE"));
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], readByte(0x2A));
    EXPECT_EQ(named<QLabel>("lblMODE")->text(), "MODE=0x13");
    // A user's choice of address goes into every later frame.
    pick(panel->cmbAddress, 3);
    // Item 3 of the address list gives 0x26.
    EXPECT_EQ(PCA9698Address, 0x26);
}

TEST_F(Pca9698Test, Pca9505ReplacesTheListAndTheAddressAtOnce) {
    // A PCA9505 emulation at 0x40, with its bank 3 output register set, is read through the reused
    // panel.
    auto old = attach(emu::makePca9505(), 0x40);
    old->set(0x0B, 0x5A);
    clickMenu("mnuPCA9505");
    EXPECT_EQ(frmPCA9698, panel); // the one open panel
    EXPECT_EQ(childCount(), 1);
    EXPECT_EQ(panel->cmbAddress->count(), 8);
    EXPECT_EQ(panel->cmbAddress->itemText(7), "0x4E");
    EXPECT_EQ(panel->cmbAddress->currentText(), "0x40");
    EXPECT_EQ(PCA9698Address, 0x40);
    showTab(Bank0 + 3);
    click(kind(OP).read);
    ASSERT_EQ(frames().size(), 2u); // the read, and Auto Write's write-back
    // OP of bank 3 is 0x08 + 3 = 0x0B.
    EXPECT_EQ(frames()[0], bytes(regio::readFrame(0x40, 0x0B, 1)));
    EXPECT_EQ(frames()[1], bytes(regio::writeByteFrame(0x40, 0x0B, 0x5A)));
    EXPECT_EQ(edit(OP, 3)->text(), "5A");
    // The PCA9698 item sets nothing: the short list stays while the form lives.
    clickMenu("mnuPCA9698");
    EXPECT_EQ(panel->cmbAddress->count(), 8);
    EXPECT_EQ(PCA9698Address, 0x40);
    // A new form starts from its own list again.
    window->mnuCloseAllClick();
    flushDeletes();
    clickMenu("mnuPCA9698");
    ASSERT_NE(frmPCA9698, nullptr);
    EXPECT_EQ(frmPCA9698->cmbAddress->count(), 64);
    EXPECT_EQ(PCA9698Address, 0x42);
}

TEST_F(Pca9698Test, Bank2ReadsAndWritesItsOwnRegisters) {
    chip->set(0x0A, 0x3C);
    showTab(Bank0 + 2);
    click(kind(OP).read);
    ASSERT_EQ(frames().size(), 2u);
    EXPECT_EQ(frames()[0], readByte(0x0A));
    EXPECT_EQ(named<widgets::HexEdit>("edtOP2")->text(), "3C");
    // 0x3C has bits 2 to 5 set, so box 5 is ticked and box 7 is not.
    EXPECT_TRUE(box(OP, 5)->isChecked());
    EXPECT_FALSE(box(OP, 7)->isChecked());
    // Auto Write on: the value read goes back to the register it came from.
    EXPECT_EQ(frames()[1], writeByte(0x0A, 0x3C));
    adapter->clearLog();
    named<widgets::HexEdit>("edtConfig02")->setText(QStringLiteral("F0"));
    click(kind(IOC).write);
    ASSERT_EQ(frames().size(), 1u);
    // IOC of bank 2 is 0x18 + 2 = 0x1A; bank 0's 0x18 stays at 0xFF.
    EXPECT_EQ(frames()[0], writeByte(0x1A, 0xF0));
    EXPECT_EQ(chip->stored(0x1A), 0xF0);
    EXPECT_EQ(chip->stored(0x18), 0xFF);
}

TEST_F(Pca9698Test, AMaskBoxOnBank1WritesTheWholeRegister) {
    showTab(Bank0 + 1);
    ASSERT_EQ(edit(MSK, 1)->text(), "FF");
    // Ticking a set box clears its bit, so 0xFF becomes 0xF7. The whole byte is written to MSK
    // bank 1 at 0x21.
    tick(box(MSK, 3));
    EXPECT_FALSE(box(MSK, 3)->isChecked());
    EXPECT_EQ(edit(MSK, 1)->text(), "F7");
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], writeByte(0x21, 0xF7));
    EXPECT_EQ(chip->stored(0x21), 0xF7);
    EXPECT_EQ(box(MSK, 3)->text(), "MSK3"); // the captions are the bits' names
}

TEST_F(Pca9698Test, SwitchingTabsWritesNothingAndShowsTheBank) {
    // Set from code, this text is not sent, but once bank 3 shows it drives the boxes: 0x81 ticks
    // bits 7 and 0.
    edit(OP, 3)->setText(QStringLiteral("81"));
    for (const int tab :
         {int(Bank0), Bank0 + 3, int(DeviceIdTab), int(AlertTab), int(Configuration), Bank0 + 4}) {
        showTab(tab);
        EXPECT_TRUE(panel->btnAutoWrite->isChecked()) << tab;
    }
    EXPECT_TRUE(frames().empty());
    showTab(Bank0 + 3);
    EXPECT_EQ(kind(OP).group->title(), "Output Port 3");
    EXPECT_EQ(kind(PI).group->title(), "Polarity Port 3");
    EXPECT_EQ(kind(MSK).group->title(), "Mask Interrupts 3");
    EXPECT_TRUE(box(OP, 7)->isChecked());
    EXPECT_TRUE(box(OP, 0)->isChecked());
    EXPECT_FALSE(box(OP, 1)->isChecked());
    // Only the shown bank's edit of each kind is visible.
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ(edit(OP, b)->isVisible(), b == 3) << b;
    showTab(DeviceIdTab);
    EXPECT_TRUE(panel->grbDeviceID->isVisible());
    EXPECT_FALSE(panel->pnlI2C->isVisible());
    EXPECT_FALSE(kind(OP).group->isVisible());
    EXPECT_TRUE(frames().empty());
}

TEST_F(Pca9698Test, TypingIntoABankEditWritesAtTheSecondDigit) {
    showTab(Bank0 + 1);
    widgets::HexEdit* op = edit(OP, 1);
    focus(op);
    // One digit writes nothing. The second digit completes the byte and writes OP bank 1 at 0x09.
    typeInto(op, "5");
    EXPECT_TRUE(frames().empty());
    QTest::keyClicks(op, "a");
    EXPECT_EQ(op->text(), "5A");
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], writeByte(0x09, 0x5A));
    // 0x5A has bit 6 set.
    EXPECT_TRUE(box(OP, 6)->isChecked());
    // Leaving pads a single digit, which writes once more.
    typeInto(op, "7");
    leave(op);
    EXPECT_EQ(op->text(), "07");
    ASSERT_EQ(frames().size(), 2u);
    EXPECT_EQ(frames()[1], writeByte(0x09, 0x07));
    // Away from the focus a change of the text is no typing.
    op->setText(QStringLiteral("99"));
    EXPECT_EQ(frames().size(), 2u);
}

TEST_F(Pca9698Test, AnEmptiedEditGivesTheConversionErrorAndSendsNothing) {
    showTab(Bank0);
    widgets::HexEdit* pol = edit(PI, 0);
    focus(pol);
    // A backspace empties the edit, and leaving it shows the conversion error for an empty text.
    typeInto(pol, "\b");
    leave(pol);
    EXPECT_EQ(responder.messageTexts(), QStringList{conversionErrorText("")});
    // The write button and the box tick each meet the same empty text, so each gives one more
    // message, three in all. The box does not stay ticked and no frame goes out.
    click(kind(PI).write);
    tick(box(PI, 0));
    EXPECT_FALSE(box(PI, 0)->isChecked());
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(responder.messageTexts().size(), 3);
}

TEST_F(Pca9698Test, ModeChoiceSetsItsBitAndWrites) {
    // Item 1 adds 0x08 to MODE, so 0x02 becomes 0x0A, written at once.
    pick(named<QComboBox>("cmbIOAC"), 1);
    EXPECT_EQ(named<QLabel>("lblMODE")->text(), "MODE=0x0A");
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], writeByte(0x2A, 0x0A));
    EXPECT_EQ(chip->stored(0x2A), 0x0A);
    EXPECT_EQ(named<QComboBox>("cmbIOAC")->itemText(0),
              QString::fromUtf8("Does not respond to 'All Call\u2019"));
}

TEST_F(Pca9698Test, BselZeroRenamesTheBankChoicesAndKeepsThem) {
    tick(panel->btnAutoWrite);                               // off
    EXPECT_EQ(panel->btnAutoWrite->text(), "Auto Write On"); // it has no handler
    // With Auto Write off, B2's item 1 adds 0x04 to ALLBNK in the panel only, so 0x80 becomes
    // 0x84.
    pick(named<QComboBox>("B2"), 1);
    EXPECT_EQ(named<QLabel>("lblALLBNK")->text(), "ALLBNK=0x84");
    tick(panel->btnAutoWrite); // on
    // BSEL 0 clears 0x80, so 0x84 becomes 0x04, and this time the single write goes out.
    pick(panel->cmbBSEL, 0);
    EXPECT_EQ(named<QLabel>("lblALLBNK")->text(), "ALLBNK=0x04");
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], writeByte(0x29, 0x04));
    auto* b0 = named<QComboBox>("B0");
    auto* b2 = named<QComboBox>("B2");
    // The bank choices keep their indexes; only their texts change.
    EXPECT_EQ(b0->currentIndex(), 0);
    EXPECT_EQ(b2->currentIndex(), 1);
    EXPECT_EQ(b0->itemText(0), "0: all IOs configured as output in Bank 0 are programmed with 0");
    EXPECT_EQ(b2->itemText(1),
              "1: all IOs configured as output in Bank 2 are programmed with actual value");
}

TEST_F(Pca9698Test, OutconfReadSetsTheSelectorsAndWriteSendsIt) {
    chip->set(0x28, 0x0F);
    click(named<QPushButton>("btnReadOUTCONF"));
    EXPECT_EQ(named<QLabel>("lblOUTCONF")->text(), "OUTCONF=0x0F");
    // 0x0F sets the low four bits, which the selectors OUT001 to OUT067 show as item 1. OUT1 to
    // OUT4 stay at item 0.
    for (const char* on : {"OUT001", "OUT023", "OUT045", "OUT067"})
        EXPECT_EQ(named<QComboBox>(on)->currentText(), named<QComboBox>(on)->itemText(1)) << on;
    for (const char* off : {"OUT1", "OUT2", "OUT3", "OUT4"})
        EXPECT_EQ(named<QComboBox>(off)->currentIndex(), 0) << off;
    EXPECT_EQ(named<QComboBox>("OUT3")->currentText(), "BANK3 : open-drain");
    EXPECT_EQ(frames().size(), 1u); // setting the selectors from code writes nothing
    click(named<QPushButton>("btnWriteOUTCONF"));
    ASSERT_EQ(frames().size(), 2u);
    EXPECT_EQ(frames()[1], writeByte(0x28, 0x0F));
}

TEST_F(Pca9698Test, WriteAllWithTheDefaultsSendsFourBlocksAndThreeBytes) {
    chip->set(0x08, 0x55);
    chip->set(0x2A, 0x1F);
    // Write All sends the panel's defaults as four five-register blocks, from 0x08 to 0x20.
    // OUTCONF, ALLBNK and MODE follow one by one, overwriting the chip's 0x55 and 0x1F.
    click(panel->btnWriteAll);
    const std::vector<Bytes> expected = {
        writeBlock(0x08, {0, 0, 0, 0, 0}),
        writeBlock(0x10, {0, 0, 0, 0, 0}),
        writeBlock(0x18, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
        writeBlock(0x20, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
        writeByte(0x28, 0xFF),
        writeByte(0x29, 0x80),
        writeByte(0x2A, 0x02),
    };
    EXPECT_EQ(frames(), expected);
    // Each block frame is 12 bytes long, the spare sixth buffer byte included.
    EXPECT_EQ(frames()[0].size(), 12u);
    EXPECT_EQ(chip->stored(0x08), 0x00);
    EXPECT_EQ(chip->stored(0x0C), 0x00);
    EXPECT_EQ(chip->stored(0x2A), 0x02);
    EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
}

TEST_F(Pca9698Test, WriteAllShowsAFailedByteWritesOwnStatus) {
    // The chip is taken off the bus, where it sits at 0x21, half of 0x42. It is then put back
    // wrapped in NackOnRegister, which refuses the OUTCONF write to 0x28.
    adapter->bus().detach(0x21);
    attach(std::make_shared<NackOnRegister>(chip, 0x28, 0x7F), 0x42);
    click(panel->btnWriteAll);
    ASSERT_EQ(frames().size(), 5u); // four blocks, then OUTCONF refused
    EXPECT_EQ(frames()[4], writeByte(0x28, 0xFF));
    EXPECT_EQ(shownStatus(), statusText(stDataNotAcknowledged));
}

TEST_F(Pca9698Test, WriteAllStopsAtTheFirstBlockThatFails) {
    adapter->bus().detach(0x21);
    // With no chip on the bus, the first block gets no acknowledge and nothing follows it.
    click(panel->btnWriteAll);
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_EQ(shownStatus(), statusText(stAddressNotAcknowledged));
    // A block not sent whole: 255 and no further frame.
    attach(chip, 0x42);
    adapter->clearLog();
    // Only 8 of the block's 12 bytes are taken.
    adapter->acceptOnlyNextOut(8);
    click(panel->btnWriteAll);
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_EQ(shownStatus(), statusText(stHardwareNotDetected));
    // A status reply that never comes: 255 as well.
    adapter->clearLog();
    adapter->dropNextReply();
    click(panel->btnWriteAll);
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_EQ(shownStatus(), statusText(stHardwareNotDetected));
}

TEST_F(Pca9698Test, ReadAllGoesBankByBankAndShowsTheBankOnView) {
    for (uint8_t b = 0; b < 5; ++b) {
        // The inputs read pins XOR polarity: 0x10 + b.
        chip->setBankPins(b, 0x20);
        // OP, PI and MSK of bank b are set to 0x20 + b, 0x30 + b and 0x50 + b. 0x20 XOR (0x30 + b)
        // gives 0x10 + b.
        chip->set(0x08 + b, static_cast<uint8_t>(0x20 + b));
        chip->set(0x10 + b, static_cast<uint8_t>(0x30 + b));
        chip->set(0x20 + b, static_cast<uint8_t>(0x50 + b));
    }
    chip->set(0x28, 0x0F);
    chip->set(0x29, 0x03);
    chip->set(0x2A, 0x12);
    showTab(Bank0 + 3);
    tick(panel->btnAutoWrite); // off: nothing is written back
    click(panel->btnReadAll);
    const std::vector<Bytes> expected = {readBlock(0x00), readBlock(0x08), readBlock(0x10),
                                         readBlock(0x18), readBlock(0x20), readByte(0x28),
                                         readByte(0x29),  readByte(0x2A)};
    // Five blocks from 0x00 in steps of 8, then the three configuration bytes.
    EXPECT_EQ(frames(), expected);
    EXPECT_EQ(named<widgets::HexEdit>("edtIP0")->text(), "10");
    EXPECT_EQ(named<widgets::HexEdit>("edtIP4")->text(), "14");
    EXPECT_EQ(named<widgets::HexEdit>("edtOP2")->text(), "22");
    EXPECT_EQ(named<widgets::HexEdit>("edtPOL04")->text(), "34");
    EXPECT_EQ(named<widgets::HexEdit>("edtConfig01")->text(), "FF");
    EXPECT_EQ(named<widgets::HexEdit>("edtMSK03")->text(), "53");
    // The boxes show bank 3 for every kind, inputs included.
    EXPECT_TRUE(box(IP, 4)->isChecked());
    EXPECT_TRUE(box(IP, 1)->isChecked());
    EXPECT_FALSE(box(IP, 2)->isChecked());
    EXPECT_TRUE(box(OP, 5)->isChecked());
    EXPECT_TRUE(box(MSK, 6)->isChecked());
    EXPECT_EQ(named<QLabel>("lblOUTCONF")->text(), "OUTCONF=0x0F");
    // ALLBNK 0x03 lacks 0x80, so BSEL shows item 0, and its bit 0x02 puts B1 on item 1. MODE 0x12
    // sets cmbSMBA to item 1.
    EXPECT_EQ(named<QLabel>("lblALLBNK")->text(), "ALLBNK=0x03");
    EXPECT_EQ(panel->cmbBSEL->currentIndex(), 0);
    EXPECT_EQ(named<QComboBox>("B1")->currentIndex(), 1);
    EXPECT_EQ(named<QComboBox>("cmbSMBA")->currentIndex(), 1);
    EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
}

TEST_F(Pca9698Test, ReadAllWithAutoWriteOnWritesTheBankOnViewBack) {
    chip->set(0x09, 0x42);
    showTab(Bank0 + 1);
    click(panel->btnReadAll);
    // After each block except the inputs, Auto Write writes back that kind's bank 1 value: to
    // 0x09, 0x11, 0x19 and 0x21 in turn.
    const std::vector<Bytes> expected = {
        readBlock(0x00),       readBlock(0x08), writeByte(0x09, 0x42), readBlock(0x10),
        writeByte(0x11, 0x00), readBlock(0x18), writeByte(0x19, 0xFF), readBlock(0x20),
        writeByte(0x21, 0xFF), readByte(0x28),  readByte(0x29),        readByte(0x2A)};
    EXPECT_EQ(frames(), expected);
    EXPECT_TRUE(panel->btnAutoWrite->isChecked());
}

// A write-back the adapter did not take ends Read All there with its
// failure: the reads after it would cover it with their success.
TEST_F(Pca9698Test, AFailedWriteBackEndsReadAllAndStaysShown) {
    showTab(Bank0 + 1);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Each round runs with a different value in 0x09. delayFaults(2) lets the two block reads
        // pass, so the dropped reply is the write-back's own.
        chip->set(0x09, round == 0 ? 0x42 : 0x43);
        adapter->clearLog();
        adapter->dropNextReply();
        adapter->delayFaults(2); // the write-back of OP bank 1
        click(panel->btnReadAll);
        // The reads from 0x10 onward do not follow, so 255 stays shown.
        ASSERT_EQ(frames().size(), 3u);
        EXPECT_EQ(frames()[2], writeByte(0x09, round == 0 ? 0x42 : 0x43));
        EXPECT_EQ(shownStatus(), statusText(stHardwareNotDetected));
    }
}

TEST_F(Pca9698Test, ReadAllFromTheConfigurationTabUsesTheBankShownLast) {
    // No bank tab was chosen yet: bank 0 is the one the boxes show.
    click(panel->btnReadAll);
    // Twelve frames: five blocks, four bank 0 write-backs from 0x08 to 0x20, and the three
    // configuration bytes.
    ASSERT_EQ(frames().size(), 12u);
    EXPECT_EQ(frames()[2], writeByte(0x08, 0x00));
    EXPECT_EQ(frames()[8], writeByte(0x20, 0xFF));
    showTab(Bank0 + 4);
    showTab(Configuration);
    adapter->clearLog();
    click(panel->btnReadAll);
    ASSERT_EQ(frames().size(), 12u);
    // Once bank 4 has been shown, the write-backs go to bank 4, with OP at 0x0C.
    EXPECT_EQ(frames()[2], writeByte(0x0C, 0x00));
}

TEST_F(Pca9698Test, ReadAllStopsAtTheFirstFailure) {
    adapter->bus().detach(0x21);
    showTab(Bank0);
    click(panel->btnReadAll);
    EXPECT_EQ(frames().size(), 1u);
    // The input edit keeps 00.
    EXPECT_EQ(edit(IP, 0)->text(), "00");
    EXPECT_EQ(shownStatus(), statusText(stAddressNotAcknowledged));
}

TEST_F(Pca9698Test, AlertResponseNamesTheAlertingChipWhateverTheAddress) {
    // SMBA mode is on, bank 0's pin 0 is unmasked, and its pin is set to 0.
    chip->set(emu::kMode, 0x02 | emu::kModeSmba);
    chip->set(0x20, 0xFE); // bank 0, pin 0 unmasked
    chip->setBankPins(0, 0xFE);
    showTab(AlertTab);
    pick(panel->cmbAddress, 10); // the alert response ignores it
    click(panel->btnSMBalert);
    ASSERT_EQ(frames().size(), 1u);
    // The alert response is one fixed frame that carries no chosen address. The chip answers with
    // its address, which the label shows as 42.
    EXPECT_EQ(frames()[0], (Bytes{0x01, 0x20, 0x00, 0x01, 0x19}));
    EXPECT_EQ(panel->lblAlertResponse->text(), "42");
    EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
    // The line is free now: nobody answers.
    click(panel->btnSMBalert);
    EXPECT_EQ(panel->lblAlertResponse->text(), "??");
    EXPECT_EQ(shownStatus(), statusText(stAddressNotAcknowledged));
    // A reply that falls short is no answer either.
    chip->setBankPins(0, 0xFF);
    adapter->cutNextReply(1);
    click(panel->btnSMBalert);
    EXPECT_EQ(panel->lblAlertResponse->text(), "??");
    EXPECT_EQ(shownStatus(), statusText(stHardwareNotDetected));
}

TEST_F(Pca9698Test, DeviceIdOfTheChosenChip) {
    showTab(DeviceIdTab);
    click(panel->grbDeviceID->btnReadDeviceID);
    ASSERT_EQ(frames().size(), 1u);
    // The Device ID frame ends with the chosen 0x42. Its reply shows as 18 in DeviceID1 and is
    // split into manufacturer, part and revision.
    EXPECT_EQ(frames()[0], (Bytes{0x01, 0x40, 0x00, 0x01, 0x00, 0x03, 0xF8, 0xF9, 0x42}));
    EXPECT_EQ(panel->grbDeviceID->DeviceID1->text(), "18");
    EXPECT_EQ(panel->grbDeviceID->lblManufacturer->text(), "Manufacturer ID : 001");
    EXPECT_EQ(panel->grbDeviceID->lblPartID->text(), "Part ID : 100");
    EXPECT_EQ(panel->grbDeviceID->lblRev->text(), "Revision : 0");
}

} // namespace
