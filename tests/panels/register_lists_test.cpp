// The register-list expander panels (PCA9574, PCA9502, PCA9575) driven as a
// user through the emulator: frames on the wire, the chip's registers, the
// groups' edits and items, the status shown.

#include "tests/panels/panel_fixture.h"

#include "common/adapter/frames.h"
#include "common/adapter/status.h"
#include "i2c/panels/io/pca9502.h"
#include "i2c/panels/io/pca9574.h"
#include "i2c/panels/io/pca9575.h"
#include "i2c/panels/io/register_io.h"
#include "platform/widgets/hex_edit.h"
#include "tests/emulator/chips/register_lists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

#include <functional>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies any frame type into a plain byte vector, so that a frame built by the frame helpers
// compares equal to an entry of frames().
template <typename Frame> Bytes bytes(const Frame& f) {
    return Bytes(f.begin(), f.end());
}

// Looks the hex edit up by its object name and returns the text it shows now.
QString text(QWidget* form, const char* edit) {
    return child<widgets::HexEdit>(form, edit)->text();
}

// The items of a group, most significant bit first, as "1" and "0".
QString items(TRegisterListPanel* form, int tag) {
    QString s;
    // For example, a group showing 0x96 on eight items yields "10010110".
    for (QCheckBox* item : form->group(tag).items)
        s += item->isChecked() ? u'1' : u'0';
    return s;
}

// Delegates to a chip, but refuses its address on the listed transactions
// (counted from 0), as a chip that is busy now and then.
class Flaky : public emu::I2cSlave {
  public:
    // Each entry of `refused` is the index of a write-direction start, counted from 0.
    Flaky(std::shared_ptr<emu::I2cSlave> chip, std::vector<int> refused)
        : chip_(std::move(chip)), refused_(std::move(refused)) {}
    emu::Ack start(bool read) override {
        // The count only advances on write starts, since `count_++` is skipped for a read. A
        // refused start answers Nack without calling the chip's start.
        if (!read && std::ranges::find(refused_, count_++) != refused_.end()) return emu::Ack::Nack;
        return chip_->start(read);
    }
    // Everything after the start is passed through to the chip unchanged.
    emu::Ack write(uint8_t b) override { return chip_->write(b); }
    uint8_t read(bool acks) override { return chip_->read(acks); }
    void stop() override { chip_->stop(); }

  private:
    std::shared_ptr<emu::I2cSlave> chip_;
    std::vector<int> refused_;
    // The number of write starts seen so far.
    int count_ = 0;
};

// Adds nothing to PanelFixture; it only gives the PCA9574, PCA9502 and PCA9575 tests their suite
// name.
class RegisterListTest : public PanelFixture {};

// ---- PCA9574

TEST_F(RegisterListTest, Pca9574ReadAllIsOneFlaggedReadAndWritesNothing) {
    auto chip = attach(emu::makePca9574(), 0x40);
    chip->setPins(0, 0xA5);
    // Index 0 is never used, because register 0 is the input register and its value comes from the
    // pins.
    const uint8_t values[] = {0, 0x0F, 0xFE, 0x3C, 0x96, 0x81, 0x7E, 0x24};
    for (size_t r = 1; r < 8; ++r)
        chip->set(r, values[r]);
    clickMenu("mnuPCA9574");
    ASSERT_NE(frmPCA9574, nullptr);
    adapter->clearLog();
    click(frmPCA9574->btnReadAll);
    // Read All is a single block read of all 8 registers from register 0, flagged with 0x80. It is
    // followed by no write.
    EXPECT_EQ(frames(), std::vector<Bytes>{bytes(regio::readBlockFrame(0x40, 0, 8, 0x80))});
    EXPECT_EQ(text(frmPCA9574, "edtReg0"), "AA"); // pins A5 XOR polarity 0F
    EXPECT_EQ(text(frmPCA9574, "edtReg2"), "02"); // two bits only
    // The edit's 02 shows as E0.1 set and E0.0 clear.
    EXPECT_EQ(items(frmPCA9574, 2), "10");
    EXPECT_EQ(text(frmPCA9574, "edtReg7"), "24");
    EXPECT_EQ(items(frmPCA9574, 4), "10010110");
    // Read All leaves Auto Write as it was, which is on by default.
    EXPECT_TRUE(frmPCA9574->chbAuto->isChecked());
    EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
}

TEST_F(RegisterListTest, Pca9574WriteAllIsOneFlaggedFrameToTheSelectedAddress) {
    auto chip = attach(emu::makePca9574(), 0x42);
    clickMenu("mnuPCA9574");
    // Index 1 of the address list is 0x42, where the chip is attached.
    pick(frmPCA9574->cmbAddress, 1);
    click(frmPCA9574->chbAuto); // off: typing only edits
    typeInto(child<widgets::HexEdit>(frmPCA9574, "edtReg1"), "11");
    typeInto(child<widgets::HexEdit>(frmPCA9574, "edtReg5"), "C3");
    adapter->clearLog();
    click(frmPCA9574->btnWriteAll);
    // These are the values for registers 1 to 7. The two typed values go to registers 1 and 5; the
    // rest are the edits' untouched defaults.
    const uint8_t values[] = {0x11, 0x00, 0xFF, 0xFF, 0xC3, 0xFF, 0x00};
    // One flagged block write starting at register 1, so the input register 0 is left out.
    EXPECT_EQ(frames(), std::vector<Bytes>{regio::writeBlockFrame(0x42, 1, values, 0x80)});
    // 13 bytes: the seven register values plus six more bytes of the frame.
    EXPECT_EQ(frames()[0].size(), 13u);
    EXPECT_EQ(chip->stored(1), 0x11);
    EXPECT_EQ(chip->stored(5), 0xC3);
    // Register 6 was never typed into, yet it is written with its edit's default FF.
    EXPECT_EQ(chip->stored(6), 0xFF);
}

TEST_F(RegisterListTest, Pca9574EnableRegisterKeepsTwoBits) {
    auto chip = attach(emu::makePca9574(), 0x40);
    clickMenu("mnuPCA9574");
    adapter->clearLog();
    typeInto(child<widgets::HexEdit>(frmPCA9574, "edtReg2"), "FF");
    // Only the two enable bits survive, so FF becomes 03 before anything is sent.
    EXPECT_EQ(text(frmPCA9574, "edtReg2"), "03");
    EXPECT_EQ(items(frmPCA9574, 2), "11");
    // Auto Write is on by default, so typing the complete value writes the masked byte once.
    EXPECT_EQ(frames(), std::vector<Bytes>{bytes(regio::writeByteFrame(0x40, 2, 0x03))});
    EXPECT_EQ(chip->stored(2), 0x03);
}

TEST_F(RegisterListTest, Pca9574ItemClickWritesAndARegisterReadNeverWrites) {
    auto chip = attach(emu::makePca9574(), 0x40);
    clickMenu("mnuPCA9574");
    adapter->clearLog();
    // The items run from the most significant bit, so index 7 is bit 0. From 00 the click gives
    // 01, and Auto Write writes it.
    click(frmPCA9574->group(5).items[7]); // O0.0
    EXPECT_EQ(text(frmPCA9574, "edtReg5"), "01");
    EXPECT_EQ(chip->stored(5), 0x01);
    // The value is changed behind the panel's back, so only a read can show it.
    chip->set(5, 0x5A);
    adapter->clearLog();
    click(child<QPushButton>(frmPCA9574, "btnReg5Read"));
    // A single one-byte read with no write-back frame. Compare the PCA9502, whose read writes a
    // differing value back.
    EXPECT_EQ(frames(), std::vector<Bytes>{bytes(regio::readFrame(0x40, 5, 1))});
    EXPECT_EQ(text(frmPCA9574, "edtReg5"), "5A");
    EXPECT_EQ(items(frmPCA9574, 5), "01011010");
}

TEST_F(RegisterListTest, Pca9574SingleReadOfRegister2ShowsTheMaskedValue) {
    auto chip = attach(emu::makePca9574(), 0x40);
    clickMenu("mnuPCA9574");
    chip->set(2, 0xFE);
    adapter->clearLog();
    click(child<QPushButton>(frmPCA9574, "btnReg2Read"));
    EXPECT_EQ(frames(), std::vector<Bytes>{bytes(regio::readFrame(0x40, 2, 1))});
    // The chip holds FE, yet the edit shows only the two enable bits.
    EXPECT_EQ(text(frmPCA9574, "edtReg2"), "02");
    EXPECT_EQ(items(frmPCA9574, 2), "10");
    EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
}

TEST_F(RegisterListTest, Pca9574SoftwareResetGoesToTheGeneralCallWhateverTheAddress) {
    clickMenu("mnuPCA9574");
    // A different address is selected, to show that the reset frame does not depend on it.
    pick(frmPCA9574->cmbAddress, 1);
    adapter->clearLog();
    click(frmPCA9574->btnSoftwareReset);
    // No chip is attached; only the frame sent is checked.
    EXPECT_EQ(frames(), (std::vector<Bytes>{{0x01, 0x00, 0x00, 0x02, 0x06, 0xA5, 0x5A}}));
}

TEST_F(RegisterListTest, Pca9574OpensWithItsCaptionsAndEachDefaultInItsItems) {
    clickMenu("mnuPCA9574");
    EXPECT_EQ(frmPCA9574->btnReadAll->text(), "Read All");
    // The reset button sits inside a group box whose title is checked.
    auto* reset = qobject_cast<QGroupBox*>(frmPCA9574->btnSoftwareReset->parentWidget());
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->title(), "Software Reset");
    const auto& enable = frmPCA9574->group(2).items;
    // The enable group has just two items, listed from bit 1 down to bit 0.
    ASSERT_EQ(enable.size(), 2u);
    EXPECT_EQ(enable[0]->text(), "E0.1");
    EXPECT_EQ(enable[1]->text(), "E0.0");
    EXPECT_EQ(items(frmPCA9574, 4), "11111111"); // its default FF
    EXPECT_EQ(items(frmPCA9574, 2), "00");
}

TEST_F(RegisterListTest, Pca9574PanelsAreIndependentAndAnEmptyEditBecomes00) {
    clickMenu("mnuPCA9574");
    TfrmPCA9574* first = frmPCA9574;
    clickMenu("mnuPCA9574");
    // Opening the menu item again creates a new panel instead of reusing the first.
    ASSERT_NE(first, frmPCA9574);
    EXPECT_EQ(childCount(), 2);
    pick(frmPCA9574->cmbAddress, 1);
    // Changing the second panel's address leaves the first panel at index 0.
    EXPECT_EQ(first->cmbAddress->currentIndex(), 0);
    auto* edit = child<widgets::HexEdit>(first, "edtReg1");
    // Auto Write is turned off on the first panel, so leaving the edit sends no frame.
    click(first->chbAuto);
    edit->clear();
    leave(edit);
    // On the PCA9574 an empty edit becomes 00. On the PCA9502 it is a conversion error instead.
    EXPECT_EQ(edit->text(), "00");
}

TEST_F(RegisterListTest, Pca9574ReadFailureLeavesTheGroups) {
    clickMenu("mnuPCA9574");
    adapter->clearLog();
    click(frmPCA9574->btnReadAll); // nobody at 0x40
    // Register 3 keeps its default FF, because the failed read changes no edit.
    EXPECT_EQ(text(frmPCA9574, "edtReg3"), "FF");
    EXPECT_EQ(shownStatus(), statusText(stAddressNotAcknowledged));
    // Only 4 bytes of the next outgoing frame are accepted, so the write frame is cut short.
    adapter->acceptOnlyNextOut(4);
    click(child<QPushButton>(frmPCA9574, "btnReg3Write"));
    EXPECT_EQ(shownStatus(), statusText(stNoHardwareConnected));
}

// ---- PCA9502

// A frame that does not go out whole is no hardware, on a read and a write.
TEST_F(RegisterListTest, AFrameCutOnTheWayOutShowsNoHardwareConnected) {
    clickMenu("mnuPCA9574");
    adapter->acceptOnlyNextOut(4);
    click(child<QPushButton>(frmPCA9574, "btnReg2Read"));
    EXPECT_EQ(shownStatus(), statusText(stNoHardwareConnected));

    // The second panel shows its status in the same place that shownStatus() reads.
    clickMenu("mnuPCA9502");
    adapter->acceptOnlyNextOut(4);
    click(child<QPushButton>(frmPCA9502, "btnReg60Write"));
    EXPECT_EQ(shownStatus(), statusText(stNoHardwareConnected));
}

TEST_F(RegisterListTest, Pca9502ControlKeepsSResetAndIOLatch) {
    auto chip = std::make_shared<emu::Pca9502Gpio>();
    attach(chip, 0x90);
    clickMenu("mnuPCA9502");
    ASSERT_NE(frmPCA9502, nullptr);
    ListGroup& control = frmPCA9502->group(0x70);
    // Index 0 is bit 7, which is reserved, so clicking it leaves the value at 00.
    click(control.items[0]); // reserved
    EXPECT_EQ(text(frmPCA9502, "edtReg70"), "00");
    adapter->clearLog();
    // Index 4 is bit 3 (0x08) and index 7 is bit 0 (0x01), which together give 09.
    click(control.items[4]); // SReset
    click(control.items[7]); // IOLatch
    EXPECT_EQ(text(frmPCA9502, "edtReg70"), "09");
    // Each click writes with Auto Write on; the last frame carries the full 09.
    EXPECT_EQ(frames().back(), bytes(regio::writeByteFrame(0x90, 0x70, 0x09)));
    EXPECT_EQ(chip->value(0x70), 0x01); // the reset bit does not stay
}

TEST_F(RegisterListTest, Pca9502ReadAllReadsOnAndShowsTheFirstFailure) {
    auto chip = std::make_shared<emu::Pca9502Gpio>();
    chip->set(0x50, 0x11);
    chip->set(0x58, 0x22);
    chip->set(0x60, 0x33);
    chip->set(0x70, 0xFF);
    // Refusing write start 1 makes the read of 0x58 fail, since the read of 0x50 is start 0.
    attach(std::make_shared<Flaky>(chip, std::vector<int>{1}), 0x90);
    clickMenu("mnuPCA9502");
    adapter->clearLog();
    click(frmPCA9502->btnReadAll);
    // All four registers are read despite the failure. Read All sends no write-back frames.
    EXPECT_EQ(frames().size(), 4u);
    EXPECT_EQ(text(frmPCA9502, "edtReg50"), "11");
    EXPECT_EQ(text(frmPCA9502, "edtReg58"), "00"); // unchanged
    EXPECT_EQ(text(frmPCA9502, "edtReg60"), "33");
    // The chip holds FF, but only the control group's two kept bits, 0x08 and 0x01, show.
    EXPECT_EQ(text(frmPCA9502, "edtReg70"), "09");
    // The 0x70 read succeeded last, yet the failure of 0x58 is what shows.
    EXPECT_EQ(shownStatus(), statusText(stAddressNotAcknowledged));
    EXPECT_TRUE(frmPCA9502->chbAuto->isChecked());
}

TEST_F(RegisterListTest, Pca9502ReadAllStopsAtAFailedFirstRead) {
    auto chip = std::make_shared<emu::Pca9502Gpio>();
    chip->set(0x50, 0x11);
    chip->set(0x58, 0x22);
    chip->set(0x60, 0x33);
    chip->set(0x70, 0xFF);
    // Refusing start 0 makes the very first read, of 0x50, fail.
    attach(std::make_shared<Flaky>(chip, std::vector<int>{0}), 0x90);
    clickMenu("mnuPCA9502");
    adapter->clearLog();
    click(frmPCA9502->btnReadAll);
    // Unlike a failure later on, a failed first read ends Read All after a single frame.
    EXPECT_EQ(frames().size(), 1u);
    for (const char* edit : {"edtReg50", "edtReg58", "edtReg60", "edtReg70"})
        EXPECT_EQ(text(frmPCA9502, edit), "00") << edit;
    EXPECT_EQ(shownStatus(), statusText(stAddressNotAcknowledged));
    EXPECT_TRUE(frmPCA9502->chbAuto->isChecked());
}

TEST_F(RegisterListTest, Pca9502ReadWithAutoWriteWritesADifferentValueBack) {
    auto chip = std::make_shared<emu::Pca9502Gpio>();
    chip->set(0x60, 0x42);
    attach(chip, 0x90);
    clickMenu("mnuPCA9502");
    adapter->clearLog();
    click(child<QPushButton>(frmPCA9502, "btnReg60Read"));
    // The edit held 00 and the chip 42. Since they differ and Auto Write is on, the read is
    // followed by a write of 42.
    EXPECT_EQ(frames(), (std::vector<Bytes>{bytes(frames::i2cReadArray(0x90, 0x60, 1)),
                                            bytes(regio::writeByteFrame(0x90, 0x60, 0x42))}));
    EXPECT_EQ(text(frmPCA9502, "edtReg60"), "42");
}

TEST_F(RegisterListTest, Pca9502WriteAllStopsAtTheFirstFailure) {
    clickMenu("mnuPCA9502");
    adapter->clearLog();
    click(frmPCA9502->btnWriteAll); // nobody at 0x90
    // Only the first register, 0x50, is attempted. Its refusal ends Write All.
    EXPECT_EQ(frames(), std::vector<Bytes>{bytes(regio::writeByteFrame(0x90, 0x50, 0x00))});
    EXPECT_EQ(shownStatus(), statusText(stAddressNotAcknowledged));
}

TEST_F(RegisterListTest, Pca9502EmptyEditIsAConversionError) {
    clickMenu("mnuPCA9502");
    click(frmPCA9502->chbAuto);
    auto* edit = child<widgets::HexEdit>(frmPCA9502, "edtReg58");
    typeInto(edit, "7");
    leave(edit);
    // Leaving pads a single typed digit to two.
    EXPECT_EQ(edit->text(), "07");
    edit->clear();
    adapter->clearLog();
    leave(edit);
    EXPECT_EQ(responder.messageTexts().back(), "'$' is not a valid integer value");
    // The conversion error sends nothing.
    EXPECT_TRUE(frames().empty());
}

// ---- PCA9575

TEST_F(RegisterListTest, Pca9575GroupReadShowsThePairAndWritesNothing) {
    auto chip = attach(emu::makePca9575(), 0x40);
    chip->set(2, 0x12);
    // Registers 2 and 3 are the pair behind group 1, that is, registers 2n and 2n+1 for group n.
    chip->set(3, 0x34);
    clickMenu("mnuPCA9575");
    ASSERT_NE(frmPCA9575, nullptr);
    adapter->clearLog();
    click(child<QPushButton>(frmPCA9575, "btnReg1Read"));
    // A group read fetches both registers of the pair in one two-byte read, and writes nothing
    // back.
    EXPECT_EQ(frames(), std::vector<Bytes>{bytes(frames::i2cReadArray(0x40, 2, 2))});
    EXPECT_EQ(text(frmPCA9575, "edtReg1_0"), "12");
    EXPECT_EQ(text(frmPCA9575, "edtReg1_1"), "34");
    // Port 1 is the high byte: (0x34 << 8) | 0x12 = 0x3412.
    EXPECT_EQ(TRegisterListPanel::itemsValue(frmPCA9575->group(1)), 0x3412u);
}

TEST_F(RegisterListTest, Pca9575ReadAllRunsThroughAllSixteenRegisters) {
    auto chip = attach(emu::makePca9575(), 0x40);
    for (size_t r = 2; r < 16; ++r)
        chip->set(r, static_cast<uint8_t>(0x10 * (r / 2) + r % 2));
    chip->setPins(0, 0xA1);
    chip->setPins(1, 0xB2);
    clickMenu("mnuPCA9575");
    adapter->clearLog();
    click(frmPCA9575->btnReadAll);
    // One read of 16 bytes, with the chip's auto-increment flag: without it
    // the chip would answer the first pair eight times over.
    EXPECT_EQ(frames(), std::vector<Bytes>{bytes(frames::i2cReadArray(0x40, 0x80, 16))});
    EXPECT_EQ(text(frmPCA9575, "edtReg0_0"), "B1"); // pins A1 XOR polarity 10
    EXPECT_EQ(text(frmPCA9575, "edtReg0_1"), "A3"); // pins B2 XOR polarity 11
    EXPECT_EQ(text(frmPCA9575, "edtReg2_0"), "00"); // 0x20 masked to two bits
    EXPECT_EQ(text(frmPCA9575, "edtReg2_1"), "01");
    // Register 12 of pair 6 holds 0x60.
    EXPECT_EQ(text(frmPCA9575, "edtReg6_0"), "60");
    EXPECT_EQ(text(frmPCA9575, "edtReg7_1"), "71");
    EXPECT_TRUE(frmPCA9575->chbAuto->isChecked());
}

TEST_F(RegisterListTest, Pca9575WriteAllAndTheEnableGroup) {
    auto chip = attach(emu::makePca9575(), 0x40);
    clickMenu("mnuPCA9575");
    adapter->clearLog();
    // Index 1 is E1.0, port 1's bit 0. Clicking it sets register 5 to 01 and writes both enable
    // registers as one word from register 4.
    click(frmPCA9575->group(2).items[1]); // E1.0
    EXPECT_EQ(text(frmPCA9575, "edtReg2_0"), "00");
    EXPECT_EQ(text(frmPCA9575, "edtReg2_1"), "01");
    EXPECT_EQ(frames(), std::vector<Bytes>{bytes(regio::writeWordFrame(0x40, 4, 0x00, 0x01))});
    EXPECT_EQ(chip->stored(5), 0x01);
    typeInto(child<widgets::HexEdit>(frmPCA9575, "edtReg2_0"), "FE");
    // FE typed into port 0's enable edit keeps only its two low bits, giving 02.
    EXPECT_EQ(text(frmPCA9575, "edtReg2_0"), "02");
    EXPECT_EQ(chip->stored(4), 0x02);
    // Port 1 of group 5 is register 11.
    typeInto(child<widgets::HexEdit>(frmPCA9575, "edtReg5_1"), "A5");
    EXPECT_EQ(chip->stored(11), 0xA5);
    adapter->clearLog();
    click(frmPCA9575->btnWriteAll);
    // These are the values for registers 2 to 15, in order. Registers 0 and 1 are inputs and are
    // not written.
    const uint8_t values[] = {0x00, 0x00, 0x02, 0x01, 0xFF, 0xFF, 0xFF,
                              0xFF, 0x00, 0xA5, 0xFF, 0xFF, 0x00, 0x00};
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], regio::writeBlockFrame(0x40, 2, values, 0x80));
    // 20 bytes: the fourteen values plus six more bytes of the frame, as in the PCA9574's 13-byte
    // frame.
    EXPECT_EQ(frames()[0].size(), 20u);
    EXPECT_EQ(chip->stored(6), 0xFF);
}

TEST_F(RegisterListTest, Pca9575EnableGroupShowsPort1InItsFirstTwoItems) {
    auto chip = attach(emu::makePca9575(), 0x40);
    chip->set(4, 0x01);
    chip->set(5, 0x02);
    clickMenu("mnuPCA9575");
    adapter->clearLog();
    click(child<QPushButton>(frmPCA9575, "btnReg2Read"));
    EXPECT_EQ(text(frmPCA9575, "edtReg2_0"), "01");
    EXPECT_EQ(text(frmPCA9575, "edtReg2_1"), "02");
    // Register 4's 01 sets E0.0 and register 5's 02 sets E1.1.
    EXPECT_EQ(items(frmPCA9575, 2), "1001"); // E1.1 E1.0 E0.1 E0.0
    // FF in port 1's enable edit is masked to 03, which sets both E1 items.
    typeInto(child<widgets::HexEdit>(frmPCA9575, "edtReg2_1"), "FF");
    EXPECT_EQ(text(frmPCA9575, "edtReg2_1"), "03");
    EXPECT_EQ(items(frmPCA9575, 2), "1101");
    // The write carries both enable registers: port 0's 01 unchanged and port 1's new 03.
    EXPECT_EQ(frames().back(), bytes(regio::writeWordFrame(0x40, 4, 0x01, 0x03)));
}

// ---- What the three panels share

struct SharedCase {
    // Used as the suffix of the parameterized test names.
    const char* name;
    const char* item;
    // Returns the panel opened by the menu item `item`.
    std::function<TRegisterListPanel*()> form;
    std::function<std::shared_ptr<emu::I2cSlave>()> chip;
    // The 8-bit slave address the panel selects by default and the chip is attached at.
    uint8_t address;
    int group;         // a writable group
    int itemIndex;     // its lowest bit's item
    const char* edit;  // the group's (port 0) edit
    Bytes itemWrite;   // what that item's click writes with Auto Write on
    int inputGroup;    // -1: none
    bool emptyIsError; // leaving an empty edit: the conversion error, else "00"
};

class RegisterListSharedTest : public RegisterListTest,
                               public ::testing::WithParamInterface<SharedCase> {};

TEST_P(RegisterListSharedTest, AutoWriteSwitchItemClicksInputGroupAndLeavingAnEdit) {
    const SharedCase& c = GetParam();
    attach(c.chip(), c.address);
    clickMenu(c.item);
    TRegisterListPanel* form = c.form();
    ASSERT_NE(form, nullptr);
    ListGroup& g = form->group(c.group);
    // Auto Write off: the click changes the edit and sends nothing.
    click(form->chbAuto);
    EXPECT_EQ(form->chbAuto->text(), "Auto Write Off");
    adapter->clearLog();
    // Every group's edit starts at 00, so clicking the lowest bit's item shows 01.
    click(g.items[size_t(c.itemIndex)]);
    EXPECT_EQ(text(form, c.edit), "01");
    EXPECT_TRUE(frames().empty());
    // On again: the same click the other way and back writes the group.
    click(form->chbAuto);
    EXPECT_EQ(form->chbAuto->text(), "Auto Write On");
    // This click returns the value to 00 and its frame is cleared from the log. The next click
    // sets 01 again and is the one checked.
    click(g.items[size_t(c.itemIndex)]);
    adapter->clearLog();
    click(g.items[size_t(c.itemIndex)]);
    EXPECT_EQ(frames(), std::vector<Bytes>{c.itemWrite});
    // The input group is the chip's to change.
    if (c.inputGroup >= 0) {
        ListGroup& in = form->group(c.inputGroup);
        // An input group has a disabled edit, a disabled check group and no write button.
        EXPECT_FALSE(in.edits[0]->isEnabled());
        EXPECT_FALSE(in.checkGroup->isEnabled());
        EXPECT_EQ(in.write, nullptr);
    }
    EXPECT_TRUE(g.edits[0]->isEnabled());
    EXPECT_TRUE(g.checkGroup->isEnabled());
    // Leaving an empty edit.
    click(form->chbAuto);
    auto* edit = child<widgets::HexEdit>(form, c.edit);
    edit->clear();
    adapter->clearLog();
    leave(edit);
    EXPECT_TRUE(frames().empty());
    if (c.emptyIsError) {
        EXPECT_EQ(responder.messageTexts().back(), "'$' is not a valid integer value");
        // After the conversion error the edit stays empty instead of being filled.
        EXPECT_EQ(edit->text(), "");
    } else {
        EXPECT_EQ(edit->text(), "00");
    }
    typeInto(edit, "7");
    leave(edit);
    EXPECT_EQ(edit->text(), "07");
    EXPECT_TRUE(frames().empty()); // Auto Write is off
    // Read All leaves it as it found it.
    click(form->btnReadAll);
    // Read All leaves Auto Write off, just as it leaves it on in the earlier tests.
    EXPECT_FALSE(form->chbAuto->isChecked());
}

// For the PCA9575, item 15 is the lowest bit of the two ports' 16 items. Its edit edtReg5_0 is
// register 10, so the click writes the word 01, 00 from register 10.
INSTANTIATE_TEST_SUITE_P(
    Panels, RegisterListSharedTest,
    ::testing::Values(SharedCase{"Pca9574", "mnuPCA9574", [] { return frmPCA9574; },
                                 [] { return emu::makePca9574(); }, 0x40, 5, 7, "edtReg5",
                                 bytes(regio::writeByteFrame(0x40, 5, 0x01)), 0, false},
                      SharedCase{"Pca9502", "mnuPCA9502", [] { return frmPCA9502; },
                                 [] { return std::make_shared<emu::Pca9502Gpio>(); }, 0x90, 0x58, 7,
                                 "edtReg58", bytes(regio::writeByteFrame(0x90, 0x58, 0x01)), -1,
                                 true},
                      SharedCase{"Pca9575", "mnuPCA9575", [] { return frmPCA9575; },
                                 [] { return emu::makePca9575(); }, 0x40, 5, 15, "edtReg5_0",
                                 bytes(regio::writeWordFrame(0x40, 10, 0x01, 0x00)), 0, true}),
    [](const ::testing::TestParamInfo<SharedCase>& info) { return std::string(info.param.name); });

} // namespace
