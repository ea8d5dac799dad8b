// The 24-bit agile-I/O panel as a user drives it against its emulated chip:
// triples and blocks with the auto-increment flag, write-backs of a read with
// Auto Write on, the per-pin selectors, the interrupt-clear triple, Read All
// and Write All, the Device ID, the general-call reset and the help topics,
// and the mended faults (every read of Read All examined, written clear bits
// go back to 0, a block write counts only when it went out whole, the address
// shown is the address used).

#include "tests/panels/agile_fixture.h"

#include "i2c/panels/io/device_id.h"
#include "i2c/panels/io/pcal6524.h"
#include "i2c/panels/io/register_io.h"
#include "platform/widgets/hex_edit.h"
#include "platform/widgets/html_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The address in the 8-bit form the panel lists. The emulated bus takes it shifted, so detaching
// kAddress >> 1 = 0x20 removes this chip.
constexpr uint8_t kAddress = 0x40;

class Agile24Test : public AgileFixture {
  protected:
    void SetUp() override {
        AgileFixture::SetUp();
        // The chip is kept so that tests can preset registers and pins with set and setPortPins,
        // then check what a write left behind with stored and sources.
        chip = attach(emu::makePcal6524(), kAddress);
        open();
    }
    // The same menu item opens the panel again after a close, so a test can close all windows,
    // call open() and see what a fresh panel shows.
    void open() { openPanel("mnuPCAL6524", frmPCAL6524); }
    // The expected frame for a block read of count registers from reg, with the auto-increment
    // flag. Tests that switch addresses pass 0x44 or 0x40 to check which chip the panel actually
    // addressed.
    static Bytes readBlock(uint8_t reg, uint16_t count, uint8_t address = kAddress) {
        return bytes(regio::readBlockFrame(address, reg, count, regio::kAutoIncrement7));
    }
    // A block as the panel sends it: the auto-increment flag and the spare byte.
    static Bytes writeBlock(uint8_t reg, Bytes values) {
        // The spare 0x00 is added before framing, so it travels as the last data byte.
        values.push_back(0x00);
        // The frame is built with the spare included, so its count byte at index 3 is one too high
        // until the next line lowers it. The literal triple-write frame shows 0x04 in that place
        // for three values.
        Bytes frame = regio::writeBlockFrame(kAddress, reg, values, regio::kAutoIncrement7);
        frame[3] = static_cast<uint8_t>(frame[3] - 1); // the count leaves the spare out
        return frame;
    }
    // The single-register frame. The panel uses this form for write-backs and for selector or box
    // changes, rather than the block form.
    static Bytes write(uint8_t reg, uint8_t value) {
        return bytes(regio::writeByteFrame(kAddress, reg, value));
    }

    std::shared_ptr<emu::AgileExpander> chip;
};

// Checks the state straight after open. The register edits hold the default values (output 0x04
// all ones, polarity 0x08 zero), and the input edit shows XX because nothing has been read yet.
// PCAL6524Registers holds the same defaults as the edits.
TEST_F(Agile24Test, OpensWithItsPagesDefaultsAndTheFirstAddress) {
    EXPECT_EQ(panel->windowTitle(), "PCAL6524 Ultra low-voltage translating 24-bit IO Expander");
    const auto* pages = find<QTabWidget>("pagRegisters");
    ASSERT_EQ(pages->count(), 6);
    EXPECT_EQ(pages->tabText(0), "0-02/58-5A/68-6Eh");
    // There are four addresses plus the empty item, which later tests pick as index 4.
    EXPECT_EQ(find<QComboBox>("cmbAddress")->count(), 5);
    EXPECT_EQ(find<QComboBox>("cmbAddress")->currentText(), "0x40");
    EXPECT_EQ(edit("edtRegister0")->text(), "XX");
    EXPECT_EQ(edit("edtRegister4")->text(), "FF");
    EXPECT_EQ(boxesOf("chb0x04_"), 0xFF);
    EXPECT_EQ(boxesOf("chb0x08_"), 0x00);
    EXPECT_EQ(boxesOf("chb0x54_"), 0xFF);
    EXPECT_EQ(find<QCheckBox>("chb0x05_7")->text(), "1.7");
    EXPECT_EQ(find<QCheckBox>("chb0x75_0")->text(), "1.0");
    EXPECT_EQ(find<QComboBox>("cmb453")->currentText(), "1.00");
    EXPECT_EQ(find<QComboBox>("cmb600")->currentText(), "level-triggered");
    // The drive-strength and clear edits cannot be typed into; they change only through their
    // selectors and boxes.
    EXPECT_TRUE(edit("edtRegister40")->isReadOnly());
    EXPECT_TRUE(edit("edtRegister68")->isReadOnly());
    EXPECT_EQ(PCAL6524Registers[0x04], 0xFF);
    EXPECT_EQ(PCAL6524Registers[0x08], 0x00);
}

TEST_F(Agile24Test, AGroupReadFillsTheTripleAndWritesBackWhatChanged) {
    chip->set(0x04, 0x12);
    chip->set(0x06, 0x34);
    press("btnReadRegister04");
    // The register byte 0x84 is 0x04 with the top bit set, which is how the auto-increment flag
    // appears. Only 0x04 and 0x06 are written back, each as a single write, because 0x05 still
    // reads FF and so matches its edit.
    EXPECT_EQ(frames(),
              (std::vector<Bytes>{Bytes{0x01, 0x40, 0x00, 0x01, 0x00, 0x03, 0x40, 0x41, 0x84},
                                  write(0x04, 0x12), write(0x06, 0x34)}));
    EXPECT_EQ(edit("edtRegister4")->text(), "12");
    EXPECT_EQ(edit("edtRegister5")->text(), "FF");
    EXPECT_EQ(edit("edtRegister6")->text(), "34");
    EXPECT_EQ(boxesOf("chb0x06_"), 0x34);
    EXPECT_EQ(PCAL6524Registers[0x06], 0x34);
}

TEST_F(Agile24Test, WithAutoWriteOffAReadWritesNothing) {
    autoWrite()->setChecked(false);
    chip->set(0x09, 0x77);
    press("btnReadRegister08");
    // With Auto Write off, the read is the block read alone and no write-back follows.
    EXPECT_EQ(frames(), (std::vector<Bytes>{readBlock(0x08, 3)}));
    EXPECT_EQ(edit("edtRegister9")->text(), "77");
}

TEST_F(Agile24Test, TheTripleWriteSendsThreeValuesInOneFrameAndShowsItsStatus) {
    autoWrite()->setChecked(false);
    typeInto(edit("edtRegister8"), "01");
    typeInto(edit("edtRegister9"), "02");
    typeInto(edit("edtRegisterA"), "03");
    press("btnWriteReg08");
    ASSERT_EQ(frames().size(), 1u);
    // 0x88 is register 0x08 with the auto-increment bit set. The three typed values follow, and
    // the spare 0x00 ends the frame.
    EXPECT_EQ(frames()[0], (Bytes{0x01, 0x00, 0x00, 0x04, 0x40, 0x88, 0x01, 0x02, 0x03, 0x00}));
    EXPECT_EQ(chip->stored(0x0A), 0x03);
    EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
    // The write leaves no reply waiting in the adapter.
    EXPECT_FALSE(adapter->pendingReply().has_value());
}

TEST_F(Agile24Test, ChoosingAnEdgeWritesThatOneRegister) {
    // Item 1 (rising edge, value 01) goes into field 3 of 0x62, bits 7 and 6: 01000000 = 0x40. It
    // is written at once because Auto Write starts on.
    choose(find<QComboBox>("cmb623"), 1);
    EXPECT_EQ(edit("edtRegister62")->text(), "40");
    EXPECT_EQ(frames(), (std::vector<Bytes>{write(0x62, 0x40)}));
    EXPECT_EQ(chip->stored(0x62), 0x40);
}

TEST_F(Agile24Test, TheEdgeItemsAndTheStatusBoxesCannotBeTicked) {
    const QComboBox* edge = find<QComboBox>("cmb623");
    ASSERT_EQ(edge->count(), 4);
    EXPECT_EQ(edge->itemText(0), "level-triggered");
    EXPECT_EQ(edge->itemText(1), "rising edge");
    EXPECT_EQ(edge->itemText(2), "falling edge");
    EXPECT_EQ(edge->itemText(3), "any edge");
    // The status boxes of 0x58 to 0x5A are disabled, so only a read can set them.
    EXPECT_FALSE(find<QCheckBox>("chb0x58_0")->isEnabled());
    EXPECT_FALSE(find<QCheckBox>("chb0x5A_7")->isEnabled());
}

TEST_F(Agile24Test, ReadsChangeTheDriveEditsButNotTheSelectors) {
    // Item 0 (0.25) sets field 0 to 00, so 0x40 goes from FF to FC.
    choose(find<QComboBox>("cmb400"), 0);
    EXPECT_EQ(edit("edtRegister40")->text(), "FC");
    chip->set(0x41, 0x1B);
    adapter->clearLog();
    press("btnReadReg40");
    EXPECT_EQ(frames(), (std::vector<Bytes>{readBlock(0x40, 6)})); // no change handling
    EXPECT_EQ(edit("edtRegister41")->text(), "1B");
    // The selectors keep what they showed before the read: cmb410 stays 1.00 although 0x41 now
    // reads 1B, and cmb400 keeps the 0.25 chosen above.
    EXPECT_EQ(find<QComboBox>("cmb410")->currentText(), "1.00");
    EXPECT_EQ(find<QComboBox>("cmb400")->currentText(), "0.25");
}

TEST_F(Agile24Test, ASelectorWritesWhatTheFourSelectorsOfItsRegisterShow) {
    chip->set(0x41, 0x1B); // pins 0.7 .. 0.4: 0, 1, 2, 3
    press("btnReadReg40");
    adapter->clearLog();
    // The selectors kept their start items (1.00): the read is not theirs.
    choose(find<QComboBox>("cmb411"), 1); // pin 0.5 at 0.50
    // The value comes from the four selectors, not from the read. Every field is still 1.00 (11)
    // except field 1, now item 1 (01), which gives 11110111 = F7.
    EXPECT_EQ(edit("edtRegister41")->text(), "F7");
    EXPECT_EQ(frames(), (std::vector<Bytes>{write(0x41, 0xF7)}));
    EXPECT_EQ(chip->stored(0x41), 0xF7);
    // Each field from its own selector, field k in bits 2k+1 and 2k.
    autoWrite()->setChecked(false);
    // The chosen items give field 3 = 10, field 1 = 01 and field 0 = 11, while field 2 stays
    // level-triggered (00): 10 00 01 11 = 0x87.
    choose(find<QComboBox>("cmb623"), 2);
    choose(find<QComboBox>("cmb621"), 1);
    choose(find<QComboBox>("cmb620"), 3);
    EXPECT_EQ(edit("edtRegister62")->text(), "87");
    // Only the earlier write to 0x41 is logged; with Auto Write off, the edge choices change the
    // edit alone.
    EXPECT_EQ(frames().size(), 1u);
}

TEST_F(Agile24Test, TheBlocksOfSixAreWrittenWithTheirFlagAndSpareByte) {
    autoWrite()->setChecked(false);
    // Item 3 of field 3 of 0x65 sets bits 7 and 6, so the last of the six values is 0xC0.
    choose(find<QComboBox>("cmb653"), 3);
    press("btnWriteReg60");
    EXPECT_EQ(frames(), (std::vector<Bytes>{writeBlock(0x60, {0, 0, 0, 0, 0, 0xC0})}));
    EXPECT_EQ(chip->stored(0x65), 0xC0);
}

TEST_F(Agile24Test, AClearBoxWritesItsBitAndTheEditGoesBackToZero) {
    // These settings clear the masks of ports 0 and 1 and turn every latch of port 1 on, so the
    // low pins below stay recorded as sources.
    chip->set(0x54, 0x00);
    chip->set(0x55, 0x00);
    chip->set(0x49, 0xFF);
    chip->setPortPins(1, 0xF0); // latched sources 1.3 .. 1.0
    tick(find<QCheckBox>("chb0x69_3"));
    EXPECT_EQ(frames(), (std::vector<Bytes>{write(0x69, 0x08)}));
    // The sources of port 1 go from 0x0F to 0x07: only bit 3, the ticked one, is cleared.
    EXPECT_EQ(chip->sources(1), 0x07);
    // After the write, the edit, its boxes and PCAL6524Registers all show 0 again.
    EXPECT_EQ(edit("edtRegister69")->text(), "00");
    EXPECT_EQ(boxesOf("chb0x69_"), 0x00);
    EXPECT_EQ(PCAL6524Registers[0x69], 0x00);
}

TEST_F(Agile24Test, TheClearTripleWriteSendsWhatItShowsThenShowsZero) {
    autoWrite()->setChecked(false);
    tick(find<QCheckBox>("chb0x68_0"));
    tick(find<QCheckBox>("chb0x6A_7"));
    // With Auto Write off, ticking changes only the edits: bit 7 of 0x6A gives 0x80 and no frame
    // goes out.
    EXPECT_EQ(edit("edtRegister6A")->text(), "80");
    ASSERT_TRUE(frames().empty());
    press("btnWrite68");
    // The block carries what the three edits showed, 01 00 80, and only after it has gone out do
    // all three show 00.
    EXPECT_EQ(frames(), (std::vector<Bytes>{writeBlock(0x68, {0x01, 0x00, 0x80})}));
    for (const char* name : {"edtRegister68", "edtRegister69", "edtRegister6A"})
        EXPECT_EQ(edit(name)->text(), "00") << name;
    EXPECT_EQ(boxesOf("chb0x6A_"), 0x00);
}

TEST_F(Agile24Test, AFailedClearWriteKeepsWhatWasToBeWritten) {
    autoWrite()->setChecked(false);
    tick(find<QCheckBox>("chb0x68_0"));
    // A wrapper around the chip, which fails at register 0x68, takes the chip's place at this
    // address.
    attach(std::make_shared<FailOnRegister>(chip, 0x68), kAddress);
    press("btnWrite68");
    // The failed write leaves 01 in the edit instead of clearing it.
    EXPECT_EQ(edit("edtRegister68")->text(), "01");
    EXPECT_EQ(shownStatus(), statusText(stDataNotAcknowledged));
}

TEST_F(Agile24Test, ReadAllWithoutAChipShowsTheFirstStatusOnly) {
    adapter->bus().detach(kAddress >> 1);
    press("btnReadAll");
    // Read All stops after the first unanswered frame, and the input edit keeps XX.
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_EQ(shownStatus(), statusText(stAddressNotAcknowledged));
    EXPECT_EQ(edit("edtRegister0")->text(), "XX");
}

TEST_F(Agile24Test, ReadAllReadsEveryBlockButTheClearTriple) {
    autoWrite()->setChecked(false);
    press("btnReadAll");
    // The expected frames are blocks of three and of six with the flag, plus single reads for 0x5C
    // and 0x76. The clear triple 0x68 is skipped. The 0x74 block spans 0x76 too, yet the count is
    // read again on its own.
    const std::vector<Bytes> expected = {readBlock(0x00, 3),
                                         readBlock(0x04, 3),
                                         readBlock(0x08, 3),
                                         readBlock(0x0C, 3),
                                         readBlock(0x40, 6),
                                         readBlock(0x48, 3),
                                         readBlock(0x4C, 3),
                                         readBlock(0x50, 3),
                                         readBlock(0x54, 3),
                                         readBlock(0x58, 3),
                                         bytes(regio::readFrame(kAddress, 0x5C, 1)),
                                         readBlock(0x60, 6),
                                         readBlock(0x6C, 3),
                                         readBlock(0x70, 3),
                                         readBlock(0x74, 3),
                                         bytes(regio::readFrame(kAddress, 0x76, 1))};
    EXPECT_EQ(frames(), expected);
    // The emulated chip's defaults read as FF here, filling both the input edit and the
    // input-status edit 0x6E.
    EXPECT_EQ(edit("edtRegister0")->text(), "FF");
    EXPECT_EQ(edit("edtRegister6E")->text(), "FF");
}

TEST_F(Agile24Test, WriteAllWritesTheClearTripleAndNeverTheDebounceCount) {
    press("btnWriteAll");
    // The input, status and input-status blocks are absent, 0x5C goes as a single write, and the
    // debounce block carries only 0x74 and 0x75.
    const std::vector<Bytes> expected = {writeBlock(0x04, {0xFF, 0xFF, 0xFF}),
                                         writeBlock(0x08, {0, 0, 0}),
                                         writeBlock(0x0C, {0xFF, 0xFF, 0xFF}),
                                         writeBlock(0x40, Bytes(6, 0xFF)),
                                         writeBlock(0x48, {0, 0, 0}),
                                         writeBlock(0x4C, {0, 0, 0}),
                                         writeBlock(0x50, {0xFF, 0xFF, 0xFF}),
                                         writeBlock(0x54, {0xFF, 0xFF, 0xFF}),
                                         write(0x5C, 0x00),
                                         writeBlock(0x60, Bytes(6, 0x00)),
                                         writeBlock(0x68, {0, 0, 0}),
                                         writeBlock(0x70, {0, 0, 0}),
                                         writeBlock(0x74, {0, 0})};
    EXPECT_EQ(frames(), expected);
}

TEST_F(Agile24Test, ABlockWriteThatDidNotGoOutWholeIsAFailure) {
    // The adapter accepts only 6 bytes of the next outgoing frame. That is shorter than a
    // three-value block with its spare, which is ten bytes, as the triple-write frame shows.
    adapter->acceptOnlyNextOut(6);
    press("btnWriteReg0C");
    // The short send is reported once. The status shows hardware not detected, and Auto Write is
    // switched off.
    EXPECT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(shownStatus(), statusText(stHardwareNotDetected));
    EXPECT_FALSE(autoWrite()->isChecked());
}

TEST_F(Agile24Test, TheDebouncePairReadLeavesTheCountAlone) {
    chip->set(0x74, 0x11);
    chip->set(0x75, 0x22);
    chip->set(0x76, 0x33);
    press("btnReadRegister74");
    EXPECT_EQ(reads(), (std::vector<Bytes>{readBlock(0x74, 3)}));
    EXPECT_EQ(edit("edtRegister74")->text(), "11");
    EXPECT_EQ(edit("edtRegister75")->text(), "22");
    // The block from 0x74 returns three bytes, but the count edit stays 00; only the single read
    // of 0x76 fills it.
    EXPECT_EQ(edit("edtRegister76")->text(), "00");
    adapter->clearLog();
    press("btnReadRegister76");
    EXPECT_EQ(frames(), (std::vector<Bytes>{bytes(regio::readFrame(kAddress, 0x76, 1))}));
    EXPECT_EQ(edit("edtRegister76")->text(), "33");
}

TEST_F(Agile24Test, TypingTheDebounceCountWritesNothingUntilItsWriteButton) {
    typeInto(edit("edtRegister76"), "2A");
    // Typing the count sends nothing, even though Auto Write is on.
    EXPECT_TRUE(frames().empty());
    press("btnWriteReg76");
    EXPECT_EQ(frames(), (std::vector<Bytes>{write(0x76, 0x2A)}));
}

TEST_F(Agile24Test, TheResetIsTheGeneralCallWhateverTheAddress) {
    chip->set(0x04, 0x00);
    // Item 2 (0x44) is chosen so that the test shows the reset ignores the selected address.
    choose(find<QComboBox>("cmbAddress"), 2);
    press("btnReset");
    // The frame is sent to the general-call address 0x00 with the software-reset byte 0x06. The
    // chip's output register goes back from 00 to FF.
    EXPECT_EQ(frames(), (std::vector<Bytes>{Bytes{0x01, 0x00, 0x00, 0x01, 0x00, 0x06}}));
    EXPECT_EQ(chip->stored(0x04), 0xFF);
    EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
}

TEST_F(Agile24Test, TheDeviceIdIsReadForTheAddressShownAndDecoded) {
    press("btnReadDeviceID");
    EXPECT_EQ(frames(),
              (std::vector<Bytes>{Bytes{0x01, 0x40, 0x00, 0x01, 0x00, 0x03, 0xF8, 0xF9, 0x41}}));
    // The bytes 00 1C 81 decode to manufacturer 0x001, part 0x190 and revision 1, split as in the
    // decoding test below.
    EXPECT_EQ(find<QLabel>("DeviceID0")->text(), "00");
    EXPECT_EQ(find<QLabel>("DeviceID1")->text(), "1C");
    EXPECT_EQ(find<QLabel>("DeviceID2")->text(), "81");
    EXPECT_EQ(find<QLabel>("lblManufacturer")->text(), "Manufacturer ID : 0x001");
    EXPECT_EQ(find<QLabel>("lblPartID")->text(), "Part ID : 0x190");
    EXPECT_EQ(find<QLabel>("lblRev")->text(), "Revision : 0x1");
}

TEST_F(Agile24Test, ADeviceIdReadWithTheEmptyAddressItemSendsNothing) {
    choose(find<QComboBox>("cmbAddress"), 4);
    press("btnReadDeviceID");
    EXPECT_TRUE(frames().empty());
    ASSERT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(find<QLabel>("DeviceID0")->text(), "??");
}

TEST_F(Agile24Test, ADeviceIdNobodyAnswersLeavesTheGroupAsItWas) {
    // With no chip to answer, the status shows data not acknowledged and the decoded labels keep
    // xxx.
    adapter->bus().detach(kAddress >> 1);
    press("btnReadDeviceID");
    EXPECT_EQ(shownStatus(), statusText(stDataNotAcknowledged));
    EXPECT_EQ(find<QLabel>("lblRev")->text(), "Revision : xxx");
}

TEST_F(Agile24Test, TheEmptyAddressItemKeepsThePreviousAddress) {
    // This second chip at 0x44 gives the read a device to reach after the empty item is chosen.
    auto other = attach(emu::makePcal6524(), 0x44);
    choose(find<QComboBox>("cmbAddress"), 2);
    choose(find<QComboBox>("cmbAddress"), 4);
    // Choosing 0x44 and then the empty item leaves 0x44 in use, so the read goes there.
    press("btnReadReg0");
    EXPECT_EQ(frames().back(), readBlock(0x00, 3, 0x44));
}

TEST_F(Agile24Test, AReopenedPanelUsesTheAddressItShows) {
    attach(emu::makePcal6524(), 0x46);
    choose(find<QComboBox>("cmbAddress"), 3);
    window->mnuCloseAllClick();
    flushDeletes();
    open();
    // After the close and reopen, the list shows 0x40 again and reads go to 0x40, not to the 0x46
    // chosen before.
    EXPECT_EQ(find<QComboBox>("cmbAddress")->currentText(), "0x40");
    press("btnReadReg0");
    EXPECT_EQ(frames().back(), readBlock(0x00, 3, 0x40));
}

TEST_F(Agile24Test, AnEdgeInterruptShowsInTheStatusAndTheInputStatusClearsNothing) {
    autoWrite()->setChecked(true);
    choose(find<QComboBox>("cmb640"), 2); // pin 2.0 falling edge
    tick(find<QCheckBox>("chb0x56_0"));   // unmask it
    // Pin 2.0 falls from high to low. It is unmasked and set to falling edge, so bit 0 of status
    // 0x5A is set.
    chip->setPortPins(2, 0xFE);
    // Auto Write goes off here so that the reads below write nothing back.
    autoWrite()->setChecked(false);
    press("btnReadReg58");
    EXPECT_EQ(edit("edtRegister5A")->text(), "01");
    press("btnReadReg6C");
    // Reading input status 0x6C shows FE and leaves the interrupt standing, as the next status
    // read proves.
    EXPECT_EQ(edit("edtRegister6E")->text(), "FE");
    press("btnReadReg58");
    EXPECT_EQ(edit("edtRegister5A")->text(), "01");
    press("btnReadReg0");
    // Only after the input block at 0x00 has been read does the status read as 00.
    press("btnReadReg58");
    EXPECT_EQ(edit("edtRegister5A")->text(), "00");
}

TEST_F(Agile24Test, EachHelpButtonShowsItsTopic) {
    const std::pair<const char*, const char*> topics[] = {
        {"btnHelp00", "Input port registers (00h - 02h)"},
        {"btnHelp04", "Output port registers (04h - 06h)"},
        {"btnHelp08", "Polarity inversion registers (08h - 0Ah)"},
        {"btnHelp0C", "Configuration registers (0Ch - 0Eh)"},
        {"btnHelp40", "Output drive strength registers (40h - 45h)"},
        {"btnHelp48", "Input latch registers (48h - 4Ah)"},
        {"btnHelp4C", "Pull-up/pull-down enable registers (4Ch - 4Eh)"},
        {"btnHelp50", "Pull-up/pull-down selection registers (50h - 52h)"},
        {"btnHelp54", "Interrupt mask registers (54h - 56h)"},
        {"btnHelp58", "Interrupt status register (58h - 5Ah)"},
        {"btnHelp5C", "Output port configuration register (5Ch)"},
        {"btnHelp60", "Interrupt edge registers (60h - 65h)"},
        {"btnHelp68", "Interrupt clear registers (68h - 6Ah)"},
        {"btnHelp6C", "Input status registers (6Ch - 6Eh)"},
        {"btnHelp70", "Individual pin output configuration (70h - 72h)"},
        {"btnHelp74", "Switch debounce enable registers (74h - 75h)"},
        {"btnHelp76", "Switch debounce count register (76h)"},
    };
    // expectHelpTitles checks each button's topic title and returns the text shown, which must
    // also mention the debounce time.
    const QString body = expectHelpTitles(topics);
    EXPECT_TRUE(body.contains("debounce time")) << body.toStdString();
}

// The three Device ID bytes and the fields expected from them.
struct IdCase {
    uint8_t d0, d1, d2;
    uint16_t manufacturer, part;
    uint8_t revision;
};

// Every case fits manufacturer = d0 << 4 | d1 >> 4, part = (d1 & 0x0F) << 5 | d2 >> 3 and revision
// = d2 & 7. For 12 34 56 this gives 0x123, 0x80 | 0x0A = 0x08A and 6.
TEST(DeviceIdDecode, TwelveBitMakerNineBitPartThreeBitRevision) {
    const IdCase cases[] = {
        {0x00, 0x1C, 0x81, 0x001, 0x190, 1},
        {0xFF, 0xFF, 0xFF, 0xFFF, 0x1FF, 7},
        {0x12, 0x34, 0x56, 0x123, 0x08A, 6},
        {0x00, 0x00, 0x00, 0x000, 0x000, 0},
    };
    for (const IdCase& c : cases) {
        const DeviceIdFields id = decodeDeviceId(c.d0, c.d1, c.d2);
        EXPECT_EQ(id.manufacturer, c.manufacturer) << int(c.d0);
        EXPECT_EQ(id.part, c.part) << int(c.d1);
        EXPECT_EQ(id.revision, c.revision) << int(c.d2);
    }
}

} // namespace

namespace {

// Only edits with an exit rule pad a single digit to two when focus leaves; the others keep "5".
// With Auto Write off, none of this sends a frame.
TEST_F(Agile24Test, LeavingCompletesTheEditsThatHaveAnExitRuleOnly) {
    struct Case {
        const char* edit;
        bool padded;
    };
    const Case cases[] = {
        {"edtRegister48", false}, {"edtRegister49", false}, {"edtRegister4A", false},
        {"edtRegister50", false}, {"edtRegister70", false}, {"edtRegister74", false},
        {"edtRegister4C", true},  {"edtRegister5", true},   {"edtRegister76", true},
    };
    autoWrite()->setChecked(false);
    for (const Case& c : cases) {
        typeInto(edit(c.edit), "5");
        leave(edit(c.edit));
        EXPECT_EQ(edit(c.edit)->text(), c.padded ? "05" : "5") << c.edit;
    }
    EXPECT_TRUE(frames().empty());
}

} // namespace
