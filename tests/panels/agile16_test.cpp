// The 16-bit agile-I/O panel as a user drives it against its emulated chip:
// pair reads and writes, Auto Write of single registers, the drive-strength
// selectors, Read All and Write All with their stop rules, the help topics,
// and the mended faults (a block write counts only when all of it went out;
// 0x48/0x49 act at two characters; every read of a sequence is examined).

#include "tests/panels/agile_fixture.h"

#include "i2c/panels/io/pcal9555a.h"
#include "i2c/panels/io/register_io.h"
#include "platform/widgets/hex_edit.h"
#include "platform/widgets/html_dialog.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

#include <functional>
#include <tuple>

namespace {

// The chip is attached at this bus address, which is also the panel's default address selection,
// shown as 0x40.
constexpr uint8_t kAddress = 0x40;

class Agile16Test : public AgileFixture {
  protected:
    // Attaches the emulated chip before the panel opens, so every transfer the panel makes can
    // reach it.
    void SetUp() override {
        AgileFixture::SetUp();
        chip = attach(emu::makePcal9555a(), kAddress);
        open();
    }
    void open() { openPanel("mnuPCAL9555A", frmPCAL9555A); }
    // A write of the pair as the panel sends it: count 3 and the spare byte.
    static Bytes pairWrite(uint8_t reg, uint8_t v0, uint8_t v1, uint8_t address = kAddress) {
        // v0 goes to reg and v1 to reg + 1, so a 16-bit value travels low byte first: FFFC sends
        // FC, then FF.
        return {0x01, 0x00, 0x00, 0x03, address, reg, v0, v1, 0x00};
    }
    static Bytes pairRead(uint8_t reg, uint8_t address = kAddress) {
        // A two-byte read starting at reg, built by the register I/O helper.
        return bytes(regio::readFrame(address, reg, 2));
    }

    // The emulated chip: set() seeds registers and stored() shows what the writes left there.
    std::shared_ptr<emu::AgileExpander> chip;
};

// All four family menu items lead to the single frmPCAL9555A panel, leaving one child window.
TEST_F(Agile16Test, EveryChipOfTheFamilyOpensTheOnePanel) {
    for (const char* item : {"mnuPCAL6416A", "mnuPCAL9535A", "mnuPCAL9539A", "mnuPCAL9555A"}) {
        clickMenu(item);
        EXPECT_EQ(frmPCAL9555A, panel) << item;
    }
    EXPECT_EQ(childCount(), 1);
    EXPECT_EQ(panel->windowTitle(),
              "PCAL6416A/PCAL9535A/PCAL9555A/PCAL9539A 16-bit Low Voltage I/O Expanders");
    EXPECT_EQ(find<QComboBox>("cmbAddress")->currentText(), "0x40");
    EXPECT_EQ(PCAL9555AAddress, 0x40);
    // The input groups start clear although their edits show FF.
    EXPECT_EQ(edit("edtRegister0")->text(), "FF");
    EXPECT_EQ(boxesOf("chb0x00_"), 0x00);
    // Output and pull-selection boxes start ticked, and box captions name port and pin as
    // O<port>.<pin>.
    EXPECT_EQ(boxesOf("chb0x02_"), 0xFF);
    EXPECT_EQ(boxesOf("chb0x48_"), 0xFF);
    EXPECT_EQ(find<QCheckBox>("chb0x02_7")->text(), "O0.7");
    EXPECT_EQ(find<QCheckBox>("chb0x03_0")->text(), "O1.0");
    // Every drive selector starts at 1.00, and opening the panel sends no frame.
    EXPECT_EQ(find<QComboBox>("cmb17")->currentText(), "1.00");
    EXPECT_TRUE(frames().empty());
}

// With Auto Write on, a pair read must not echo its values back as a write, so exactly one read
// frame is logged.
TEST_F(Agile16Test, AGroupReadFillsThePairAndNeverWritesBack) {
    chip->set(0x02, 0x12);
    chip->set(0x03, 0x34);
    ASSERT_TRUE(autoWrite()->isChecked());
    press("btnReadReg2");
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], pairRead(0x02));
    EXPECT_EQ(edit("edtRegister2")->text(), "12");
    EXPECT_EQ(edit("edtRegister3")->text(), "34");
    EXPECT_EQ(boxesOf("chb0x02_"), 0x12);
    EXPECT_EQ(boxesOf("chb0x03_"), 0x34);
    EXPECT_EQ(find<QCheckBox>("chb0x02_4")->text(), "O0.4"); // captions never change
    // The receive buffer holds 0x00 followed by the two register values in register order.
    EXPECT_EQ(PCAL9555AReceiveBuffer, (std::array<uint8_t, 3>{0x00, 0x12, 0x34}));
    EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
}

// With Auto Write on, one hex digit sends nothing. The second completes the byte and writes
// register 0x02 alone, so 0x03 stays FF.
TEST_F(Agile16Test, TypingWritesTheOneRegisterAtTheSecondDigit) {
    typeInto(edit("edtRegister2"), "3");
    EXPECT_TRUE(frames().empty());
    QTest::keyClicks(edit("edtRegister2"), "C");
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], bytes(regio::writeByteFrame(kAddress, 0x02, 0x3C)));
    EXPECT_EQ(chip->stored(0x02), 0x3C);
    EXPECT_EQ(chip->stored(0x03), 0xFF);
    EXPECT_EQ(boxesOf("chb0x02_"), 0x3C);
}

// With Auto Write off, typing sends nothing. The Write button sends both registers in one pair
// write, and its status byte is consumed.
TEST_F(Agile16Test, TheWriteButtonSendsThePairInOneWriteAndReadsOneStatusByte) {
    autoWrite()->setChecked(false);
    typeInto(edit("edtRegister2"), "12");
    typeInto(edit("edtRegister3"), "34");
    ASSERT_TRUE(frames().empty());
    press("btnWriteReg2");
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], pairWrite(0x02, 0x12, 0x34));
    EXPECT_EQ(chip->stored(0x02), 0x12);
    EXPECT_EQ(chip->stored(0x03), 0x34);
    EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
    EXPECT_FALSE(adapter->pendingReply().has_value()); // the status byte was taken
}

// After reading 0x0F, ticking bit 4 gives 0x0F | 0x10 = 0x1F. The edit follows, and a one-register
// write sends it.
TEST_F(Agile16Test, ABoxClickWritesWhatTheGroupShows) {
    chip->set(0x02, 0x0F);
    press("btnReadReg2");
    adapter->clearLog();
    tick(find<QCheckBox>("chb0x02_4"));
    EXPECT_EQ(edit("edtRegister2")->text(), "1F");
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], bytes(regio::writeByteFrame(kAddress, 0x02, 0x1F)));
    EXPECT_EQ(boxesOf("chb0x02_"), 0x1F);
}

// Drive strength spans 0x40..0x43, read as two pairs, and edit 40 shows 0x41 then 0x40 as E41B.
// Each pin takes two bits, where 3 means 1.00 and 0 means 0.25. For 0x1B, bits from the low end
// are 11, 10, 01, 00, so pins 0..3 show 1.00, 0.75, 0.50, 0.25. For 0xE4 they are 00, 01, 10, 11,
// so pins 4..7 show 0.25 up to 1.00.
TEST_F(Agile16Test, TheDriveStrengthPairShowsInItsSelectors) {
    chip->set(0x40, 0x1B);
    chip->set(0x41, 0xE4);
    press("btnReadReg40");
    ASSERT_EQ(frames().size(), 2u);
    EXPECT_EQ(frames()[0], pairRead(0x40));
    EXPECT_EQ(frames()[1], pairRead(0x42));
    EXPECT_EQ(edit("edtRegister40")->text(), "E41B");
    EXPECT_EQ(edit("edtRegister42")->text(), "FFFF");
    const char* expected[] = {"1.00", "0.75", "0.50", "0.25", "0.25", "0.50", "0.75", "1.00"};
    for (int k = 0; k < 8; ++k) {
        const QByteArray name = "cmb0" + QByteArray::number(k);
        EXPECT_EQ(find<QComboBox>(name.constData())->currentText(), expected[k]) << k;
    }
}

// Index 0 on pin 0 clears bits 1:0 of FFFF, giving FFFC, which goes out as a single pair write.
TEST_F(Agile16Test, ChoosingADriveStrengthWritesThePairOnce) {
    choose(find<QComboBox>("cmb00"), 0);
    EXPECT_EQ(edit("edtRegister40")->text(), "FFFC");
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], pairWrite(0x40, 0xFC, 0xFF));
    EXPECT_EQ(chip->stored(0x40), 0xFC);
    EXPECT_EQ(chip->stored(0x41), 0xFF);
}

TEST_F(Agile16Test, ASelectorChoiceShowsThePairInFourDigits) {
    // Clearing the upper four pins of port 0 zeroes register 0x41, and the edit keeps the leading
    // zeros as 00FF.
    for (int pin = 4; pin < 8; ++pin) // port 0's upper pins: the pair's second byte
        choose(find<QComboBox>(QByteArray("cmb0").append(char('0' + pin)).constData()), 0);
    EXPECT_EQ(edit("edtRegister40")->text(), "00FF");
    EXPECT_EQ(chip->stored(0x41), 0x00);
    const auto* read = find<QPushButton>("btnReadReg40");
    EXPECT_EQ(read->text(), "Read");
}

// The drive edit writes only at its fourth digit, while leaving it after one digit pads to two,
// not four. ABCD goes out as CD to 0x40 and AB to 0x41, and AB's top bits 10 give 0.75.
TEST_F(Agile16Test, TheDriveEditActsAtFourDigitsAndLeavingPadsToTwo) {
    widgets::HexEdit* drive = edit("edtRegister40");
    typeInto(drive, "F");
    leave(drive);
    EXPECT_EQ(drive->text(), "0F");
    typeInto(drive, "ABC");
    EXPECT_TRUE(frames().empty());
    QTest::keyClicks(drive, "D");
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], pairWrite(0x40, 0xCD, 0xAB));
    EXPECT_EQ(find<QComboBox>("cmb07")->currentText(), "0.75"); // bits 15:14 of ABCD
}

// Leaving the latch edit 0x44 after one digit leaves "7" as typed and sends nothing. Leaving the
// pull-enable edit 0x46 pads it to 07 and writes it.
TEST_F(Agile16Test, LeavingCompletesSomeEditsAndNotOthers) {
    widgets::HexEdit* latch = edit("edtRegister44");
    typeInto(latch, "7");
    leave(latch);
    EXPECT_EQ(latch->text(), "7");
    widgets::HexEdit* enable = edit("edtRegister46");
    typeInto(enable, "7");
    leave(enable);
    EXPECT_EQ(enable->text(), "07");
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0], bytes(regio::writeByteFrame(kAddress, 0x46, 0x07)));
}

// Both pull-selection edits send nothing after one digit and keep their boxes at FF, then write at
// the second digit.
TEST_F(Agile16Test, ThePullSelectionEditsWaitForTheSecondDigitLikeTheOthers) {
    for (const char* name : {"edtRegister48", "edtRegister49"}) {
        adapter->clearLog();
        typeInto(edit(name), "0");
        EXPECT_TRUE(frames().empty()) << name;
        // name[12] is the last character of "edtRegister48" or "edtRegister49", and it picks the
        // matching box group.
        EXPECT_EQ(boxesOf(name[12] == '8' ? "chb0x48_" : "chb0x49_"), 0xFF) << name;
        QTest::keyClicks(edit(name), "5");
        EXPECT_EQ(frames().size(), 1u) << name;
    }
    EXPECT_EQ(chip->stored(0x48), 0x05);
    EXPECT_EQ(chip->stored(0x49), 0x05);
}

TEST_F(Agile16Test, ReadAllReadsEveryGroupWritesNothingAndLeavesAutoWriteAlone) {
    // In either Auto Write state, Read All reads the pairs 0x00 through 0x4C in order and then the
    // single register 0x4F. It sends no write and leaves the checkbox as it was.
    for (const bool on : {true, false}) {
        autoWrite()->setChecked(on);
        chip->set(0x4F, 0x03);
        adapter->clearLog();
        press("btnReadAll");
        const std::vector<Bytes> expected = {
            pairRead(0x00), pairRead(0x02), pairRead(0x04),
            pairRead(0x06), pairRead(0x40), pairRead(0x42),
            pairRead(0x44), pairRead(0x46), pairRead(0x48),
            pairRead(0x4A), pairRead(0x4C), bytes(regio::readFrame(kAddress, 0x4F, 1))};
        EXPECT_EQ(frames(), expected) << on;
        EXPECT_EQ(autoWrite()->isChecked(), on);
        EXPECT_EQ(edit("edtRegister4F")->text(), "03");
    }
}

TEST_F(Agile16Test, ReadAllWithoutAChipShowsTheFirstStatusAndChangesNothing) {
    // The bus keys devices by the 7-bit address, 0x40 >> 1 = 0x20. With no chip there, Read All
    // stops after its first frame, shows the NACK and leaves the edits as they were.
    adapter->bus().detach(kAddress >> 1);
    press("btnReadAll");
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_EQ(shownStatus(), statusText(stAddressNotAcknowledged));
    EXPECT_EQ(edit("edtRegister2")->text(), "FF");
}

TEST_F(Agile16Test, WriteAllWritesEachStepButThePullSelection) {
    // Write All sends the edits' current values, mostly FF or 00 at start. It writes outputs,
    // polarity, configuration, both drive pairs, latch, pull enable, interrupt mask and then 0x4F
    // as one byte. It skips the input pair, pull selection 0x48 and the interrupt status pair.
    press("btnWriteAll");
    const std::vector<Bytes> expected = {pairWrite(0x02, 0xFF, 0xFF),
                                         pairWrite(0x04, 0x00, 0x00),
                                         pairWrite(0x06, 0xFF, 0xFF),
                                         pairWrite(0x40, 0xFF, 0xFF),
                                         pairWrite(0x42, 0xFF, 0xFF),
                                         pairWrite(0x44, 0x00, 0x00),
                                         pairWrite(0x46, 0x00, 0x00),
                                         pairWrite(0x4A, 0xFF, 0xFF),
                                         bytes(regio::writeByteFrame(kAddress, 0x4F, 0x00))};
    EXPECT_EQ(frames(), expected);
}

TEST_F(Agile16Test, TheDriveWriteWritesPort1WhateverBecameOfPort0) {
    autoWrite()->setChecked(false);
    typeInto(edit("edtRegister40"), "1234");
    typeInto(edit("edtRegister42"), "5678");
    // The fault hits port 0's write; the command ends on its failure.
    const std::tuple<const char*, std::function<void()>, uint8_t> faults[] = {
        {"none", [] {}, stTransmissionSuccessful},
        {"address NACK", [&] { adapter->forceNextStatus(stAddressNotAcknowledged); },
         stAddressNotAcknowledged},
        {"not sent", [&] { adapter->acceptOnlyNextOut(5); }, stHardwareNotDetected},
        {"address NACK again", [&] { adapter->forceNextStatus(stAddressNotAcknowledged); },
         stAddressNotAcknowledged},
    };
    // Each round zeroes 0x42/0x43, so a stored 78/56 proves the port 1 write went out in that
    // round even when the forced failure hit port 0. The round with 5 accepted bytes cuts the
    // 9-byte frame and must show hardware not detected.
    for (const auto& [name, fault, shown] : faults) {
        chip->set(0x42, 0x00);
        chip->set(0x43, 0x00);
        adapter->clearLog();
        fault();
        press("btnWriteReg40");
        ASSERT_FALSE(frames().empty()) << name;
        EXPECT_EQ(frames().back(), pairWrite(0x42, 0x78, 0x56)) << name;
        EXPECT_EQ(chip->stored(0x42), 0x78) << name;
        EXPECT_EQ(chip->stored(0x43), 0x56) << name;
        EXPECT_EQ(shownStatus(), statusText(shown)) << name;
        // Clearing forced failures after each round keeps one from reaching the next round.
        adapter->clearFaults();
    }
}

// Only 5 of the 9 bytes go out. The result is one message box, the hardware-not-detected status,
// Auto Write switched off and 0x02 left at FF.
TEST_F(Agile16Test, APairWriteThatDidNotGoOutWholeIsAFailureNotASuccess) {
    adapter->acceptOnlyNextOut(5);
    press("btnWriteReg2");
    // The kit's message for the cut frame, and no reply waited for after it.
    EXPECT_EQ(responder.messages().size(), 1u) << responder.messageTexts().join('|').toStdString();
    EXPECT_EQ(shownStatus(), statusText(stHardwareNotDetected));
    EXPECT_FALSE(autoWrite()->isChecked());
    EXPECT_EQ(chip->stored(0x02), 0xFF);
    // Nothing was left to read: the next transfer gets its own reply.
    adapter->clearFaults();
    chip->set(0x06, 0x5A);
    // The following read shows its own 5A, so no reply from the cut write was left waiting to be
    // taken in its place.
    press("btnReadReg6");
    EXPECT_EQ(edit("edtRegister6")->text(), "5A");
}

// A NACK on an Auto Write switches Auto Write off but keeps the typed text, so later typing sends
// nothing.
TEST_F(Agile16Test, AFailedAutoWriteSwitchesAutoWriteOffAndKeepsTheEdit) {
    adapter->forceNextStatus(stAddressNotAcknowledged);
    typeInto(edit("edtRegister6"), "0F");
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_FALSE(autoWrite()->isChecked());
    EXPECT_EQ(edit("edtRegister6")->text(), "0F");
    typeInto(edit("edtRegister6"), "F0");
    EXPECT_EQ(frames().size(), 1u); // Auto Write is off now
}

// Interrupt status boxes are display only: ticking one changes neither the edit nor the bus.
TEST_F(Agile16Test, TickingAStatusBoxChangesOnlyThatBox) {
    tick(find<QCheckBox>("chb0x4C_3"));
    EXPECT_TRUE(find<QCheckBox>("chb0x4C_3")->isChecked());
    EXPECT_EQ(edit("edtRegister4C")->text(), "00");
    EXPECT_TRUE(frames().empty());
}

// A second chip at 0xE8 is reached through address index 8. Closing all windows and reopening the
// panel returns the selection to 0x40.
TEST_F(Agile16Test, TheAddressChosenGoesIntoEveryFrameUntilThePanelIsOpenedAgain) {
    auto other = attach(emu::makePcal9555a(), 0xE8);
    other->set(0x02, 0x77);
    choose(find<QComboBox>("cmbAddress"), 8);
    press("btnReadReg2");
    EXPECT_EQ(frames().back(), pairRead(0x02, 0xE8));
    EXPECT_EQ(edit("edtRegister2")->text(), "77");
    window->mnuCloseAllClick();
    flushDeletes();
    open();
    EXPECT_EQ(find<QComboBox>("cmbAddress")->currentText(), "0x40");
    press("btnReadReg2");
    EXPECT_EQ(frames().back(), pairRead(0x02, 0x40));
}

// Writing 7F to mask 0x4B clears only bit 7, unmasking pin 1.7. After port 1's pins are set to
// 0x7F, status 0x4D shows 80, and reading the input pair clears it.
TEST_F(Agile16Test, TheInterruptOfAnUnmaskedPinShowsAndReadingTheInputClearsIt) {
    autoWrite()->setChecked(true);
    typeInto(edit("edtRegister4B"), "7F"); // unmask pin 1.7
    chip->setPortPins(1, 0x7F);
    press("btnReadReg4C");
    EXPECT_EQ(edit("edtRegister4D")->text(), "80");
    EXPECT_EQ(boxesOf("chb0x4D_"), 0x80);
    press("btnReadReg0");
    EXPECT_EQ(edit("edtRegister1")->text(), "7F");
    press("btnReadReg4C");
    EXPECT_EQ(edit("edtRegister4D")->text(), "00");
}

// Each help button's dialog title is checked against its topic. The returned body must name ODEN0,
// and showing help sends no frame.
TEST_F(Agile16Test, EachHelpButtonShowsItsTopic) {
    const std::pair<const char*, const char*> topics[] = {
        {"btnHelpReg0", "Input port registers (00h, 01h)"},
        {"btnHelpReg2", "Output port registers (02h, 03h)"},
        {"btnHelpReg4", "Polarity inversion registers (04h, 05h)"},
        {"btnHelpReg6", "Configuration registers (06h, 07h)"},
        {"btnHelpReg8", "Output drive strength registers (40h, 41h, 42h, 43h)"},
        {"btnHelpReg44", "Input latch registers (44h, 45h)"},
        {"btnHelpReg46", "Pull-up/pull-down enable registers (46h, 47h)"},
        {"btnHelpReg48", "Pull-up/pull-down selection registers (48h, 49h)"},
        {"btnHelpReg4A", "Interrupt mask register pair (4Ah, 4Bh)"},
        {"btnHelpReg4C", "Interrupt status register pair (4Ch, 4Dh)"},
        {"btnHelpReg4F", "Output port configuration register (4Fh)"},
    };
    const QString body = expectHelpTitles(topics);
    EXPECT_TRUE(body.contains("<B>ODEN0</B>")) << body.toStdString();
    EXPECT_TRUE(frames().empty());
}

TEST_F(Agile16Test, EscClosesTheHelpDialog) {
    bool closed = false;
    // The queued handler runs while the help dialog is shown, presses Escape and records whether
    // the dialog closed.
    responder.queueDialog([&closed](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_Escape);
        closed = !d.isVisible();
    });
    press("btnHelpReg2");
    EXPECT_TRUE(closed);
}

// Showing topic 0x48 and then 0x00 must not carry text over, so the second body lacks the first's
// pull-up text.
TEST_F(Agile16Test, TheHelpDialogStartsEmptyForEachTopic) {
    const QString first = help("btnHelpReg48");
    const QString second = help("btnHelpReg0");
    EXPECT_TRUE(first.contains("100 kOhm pull-up"));
    EXPECT_FALSE(second.contains("100 kOhm"));
    EXPECT_TRUE(second.contains("<B>read only</B>"));
}

} // namespace
