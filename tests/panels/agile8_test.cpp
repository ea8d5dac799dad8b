// The 8-bit agile-I/O panel as a user drives it against its emulated chip:
// one register per transfer, the input and status rows, the drive-strength
// selectors over two registers, Auto Write switched off by a failed write,
// Read All and Write All stopping at the first failure.

#include "tests/panels/agile_fixture.h"

#include "i2c/panels/io/pcal9538a.h"
#include "i2c/panels/io/register_io.h"
#include "platform/widgets/bit_check_box.h"
#include "platform/widgets/hex_edit.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// The address in 8-bit form. The one-register read frames below pair it with E1.
constexpr uint8_t kAddress = 0xE0;

class Agile8Test : public AgileFixture {
  protected:
    void SetUp() override {
        AgileFixture::SetUp();
        autoName = "chbAuto";
        chip = attach(emu::makePcal9538a(), kAddress);
        open();
    }
    // The three 8-bit chips share one panel, frmPCAL9538A, opened here through its first menu
    // item.
    void open() { openPanel("mnuPCA6408", frmPCAL9538A); }
    // The bit boxes are BitCheckBox, whose grayed state and caption these tests check.
    widgets::BitCheckBox* box(const char* name) const { return find<widgets::BitCheckBox>(name); }
    // One register per frame; this panel has no block form.
    static Bytes read(uint8_t reg, uint8_t address = kAddress) {
        return bytes(regio::readFrame(address, reg, 1));
    }
    static Bytes write(uint8_t reg, uint8_t value) {
        return bytes(regio::writeByteFrame(kAddress, reg, value));
    }

    std::shared_ptr<emu::AgileExpander> chip;
};

// Every menu item brings up the same panel object, and only one child window exists.
TEST_F(Agile8Test, TheThreeChipsOpenOnePanelAtTheFirstAddress) {
    for (const char* item : {"mnuPCA6408", "mnuPCAL9538", "mnuPCAL9554"}) {
        clickMenu(item);
        EXPECT_EQ(frmPCAL9538A, panel) << item;
    }
    EXPECT_EQ(childCount(), 1);
    EXPECT_EQ(panel->windowTitle(), "PCAL6408A/PCAL9538/PCAL9554 8-bit Low Voltage I/O Expander");
    const QComboBox* list = find<QComboBox>("cmbAddress");
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->currentText(), "0xE0");
    // Bit 7 of the input row is grayed and has no caption until a read fills it.
    EXPECT_TRUE(box("chbReg07")->grayed());
    EXPECT_EQ(box("chbReg07")->text(), "");
    EXPECT_EQ(edit("edtRead")->text(), "");
    EXPECT_EQ(box("chbPUD3")->text(), "Pull-up");
    EXPECT_EQ(box("chbODEN0")->text(), "Push-pull");
    EXPECT_EQ(find<QComboBox>("cmbCC7")->currentText(), "1.00");
}

TEST_F(Agile8Test, TheAddressListAndABoxCaptionFollowingItsClick) {
    const QComboBox* list = find<QComboBox>("cmbAddress");
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->itemText(i);
    // There are four addresses, E0 to E6, in steps of 2, and no empty item.
    EXPECT_EQ(shown, (QStringList{"0xE0", "0xE2", "0xE4", "0xE6"}));
    EXPECT_EQ(list->toolTip(), "I2C Slave address (in hexadecimal format)");
    // The pull box's caption follows its state and flips with each click.
    tick(box("chbPUD3"));
    EXPECT_EQ(box("chbPUD3")->text(), "Pull-down");
    tick(box("chbPUD3"));
    EXPECT_EQ(box("chbPUD3")->text(), "Pull-up");
}

TEST_F(Agile8Test, TheInputReadShowsEachBitWithItsCaption) {
    // 0xE6 is chosen and then the panel is closed, to show that a reopened panel starts at E0
    // again.
    choose(find<QComboBox>("cmbAddress"), 3);
    window->mnuCloseAllClick();
    flushDeletes();
    open(); // the first address again, whatever was chosen before
    chip->setPortPins(0, 0xA5);
    press("btnReg0Read");
    ASSERT_EQ(frames().size(), 1u);
    // A single read of register 0x00 at E0, reading back from E1.
    EXPECT_EQ(frames()[0], (Bytes{0x01, 0x40, 0x00, 0x01, 0x00, 0x01, 0xE0, 0xE1, 0x00}));
    EXPECT_EQ(edit("edtRead")->text(), "A5");
    for (int bit = 0; bit < 8; ++bit) {
        const QByteArray name = "chbReg0" + QByteArray::number(bit);
        // 0xA5 = 10100101, so bits 0, 2, 5 and 7 show High and the rest show Low.
        const bool on = (0xA5 >> bit) & 1;
        EXPECT_EQ(box(name.constData())->isChecked(), on) << bit;
        EXPECT_EQ(box(name.constData())->text(), on ? "High" : "Low") << bit;
    }
    EXPECT_EQ(PCAL9538AReceiveBuffer, (std::array<uint8_t, 2>{0x00, 0xA5}));
}

TEST_F(Agile8Test, ChoosingADriveStrengthWritesBothRegisters) {
    // Item 1 (value 01) goes into field 0, so 0x40 goes from FF to FD. The pair is written
    // together, 0x41 included.
    choose(find<QComboBox>("cmbCC0"), 1);
    EXPECT_EQ(edit("edtCC0")->text(), "FD");
    EXPECT_EQ(frames(), (std::vector<Bytes>{write(0x40, 0xFD), write(0x41, 0xFF)}));
    EXPECT_EQ(chip->stored(0x40), 0xFD);
}

TEST_F(Agile8Test, TypingIntoADriveEditShowsItInItsSelectorsAndWritesBoth) {
    typeInto(edit("edtCC1"), "1B");
    // 1B holds field values 3, 2, 1 and 0 in fields 0 to 3, shown by the selectors of 0x41 as
    // 1.00, 0.75, 0.50 and 0.25.
    EXPECT_EQ(frames(), (std::vector<Bytes>{write(0x40, 0xFF), write(0x41, 0x1B)}));
    const char* expected[] = {"1.00", "0.75", "0.50", "0.25"};
    for (int k = 0; k < 4; ++k) {
        const QByteArray name = "cmbCC" + QByteArray::number(4 + k);
        EXPECT_EQ(find<QComboBox>(name.constData())->currentText(), expected[k]) << k;
    }
}

TEST_F(Agile8Test, TheDriveReadTakesBothRegistersBeforeItWritesAnythingBack) {
    chip->set(0x40, 0x1B);
    chip->set(0x41, 0xE4);
    press("btnReg40Read");
    // Read both, then the write-back of what was read: the chip keeps its values.
    EXPECT_EQ(frames(),
              (std::vector<Bytes>{read(0x40), read(0x41), write(0x40, 0x1B), write(0x41, 0xE4)}));
    EXPECT_EQ(chip->stored(0x41), 0xE4);
    EXPECT_EQ(edit("edtCC0")->text(), "1B");
    EXPECT_EQ(edit("edtCC1")->text(), "E4");
    // cmbCC3 shows field 3 of 0x40 (bits 7-6 of 1B = 00) and cmbCC4 shows field 0 of 0x41 (bits
    // 1-0 of E4 = 00), so both show 0.25.
    EXPECT_EQ(find<QComboBox>("cmbCC3")->currentText(), "0.25");
    EXPECT_EQ(find<QComboBox>("cmbCC4")->currentText(), "0.25");
}

TEST_F(Agile8Test, TheDriveReadWritesBackOnlyWhenAValueChanged) {
    struct Case {
        uint8_t low, high; // the chip's registers; the edits show FF and FF
        bool writes;
    };
    const Case cases[] = {
        {0xFF, 0xFF, false}, // as shown: nothing goes back
        {0xFF, 0x1B, true},  // only the second changed
        {0x1B, 0xFF, true},  // only the first changed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.low) << " " << int(c.high));
        // Both edits are set back to FF before each case, so each read is compared with FF and FF.
        typeInto(edit("edtCC0"), "FF");
        typeInto(edit("edtCC1"), "FF");
        chip->set(0x40, c.low);
        chip->set(0x41, c.high);
        adapter->clearLog();
        press("btnReg40Read");
        std::vector<Bytes> expected{read(0x40), read(0x41)};
        // The write-back is the pair's Write: both registers as read.
        if (c.writes) {
            expected.push_back(write(0x40, c.low));
            expected.push_back(write(0x41, c.high));
        }
        EXPECT_EQ(frames(), expected);
        EXPECT_EQ(chip->stored(0x40), c.low);
        EXPECT_EQ(chip->stored(0x41), c.high);
    }
}

TEST_F(Agile8Test, AFailedDriveReadStopsAndStaysShown) {
    attach(std::make_shared<FailOnRegister>(chip, 0x40), kAddress);
    press("btnReg40Read");
    // A failure at 0x40 stops the pair before 0x41 is read, and the edit keeps FF.
    EXPECT_EQ(frames(), (std::vector<Bytes>{read(0x40)}));
    EXPECT_EQ(shownStatus(), statusText(stDataNotAcknowledged));
    EXPECT_EQ(edit("edtCC0")->text(), "FF");
}

TEST_F(Agile8Test, ARowReadWritesAChangedValueBackButTheStatusRowNever) {
    chip->set(0x01, 0x5A);
    press("btnReg1Read");
    // 5A differs from the FF shown, so it is written back.
    EXPECT_EQ(frames(), (std::vector<Bytes>{read(0x01), write(0x01, 0x5A)}));
    adapter->clearLog();
    chip->set(0x45, 0x00); // unmasked, so that the status has something to show
    // Pin 0 goes low on an unmasked port, so status bit 0 is set to 01.
    chip->setPortPins(0, 0xFE);
    press("btnReg46Read");
    EXPECT_EQ(frames(), (std::vector<Bytes>{read(0x46)}));
    EXPECT_EQ(edit("edt46")->text(), "01");
    EXPECT_EQ(box("chbS0")->text(), "Int.");
    EXPECT_EQ(box("chbS1")->text(), "No Int.");
    // Reading the input clears it.
    press("btnReg0Read");
    press("btnReg46Read");
    EXPECT_EQ(edit("edt46")->text(), "00");
}

TEST_F(Agile8Test, ReadAllReadsEveryRegisterWithAutoWriteOffForTheTime) {
    chip->set(0x01, 0x5A);
    chip->set(0x43, 0x81);
    press("btnReadAll");
    std::vector<Bytes> expected;
    for (const uint8_t reg :
         {0x00, 0x01, 0x02, 0x03, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x4F})
        expected.push_back(read(reg));
    EXPECT_EQ(frames(), expected);
    // Auto Write is still on afterwards, yet nothing was written back although 0x01 and 0x43
    // differ from their edits.
    EXPECT_TRUE(autoWrite()->isChecked());
    EXPECT_EQ(edit("edtOutput")->text(), "5A");
    // Bit 7 of 0x43 = 0x81 shows as Enabled.
    EXPECT_EQ(box("chbPE7")->text(), "Enabled");
}

TEST_F(Agile8Test, WriteAllWritesEachWritableRegisterInOrder) {
    press("btnWriteAll");
    // The registers go in ascending order with their default values. The input 0x00 and status
    // 0x46 are absent.
    EXPECT_EQ(frames(), (std::vector<Bytes>{write(0x01, 0xFF), write(0x02, 0x00), write(0x03, 0xFF),
                                            write(0x40, 0xFF), write(0x41, 0xFF), write(0x42, 0x00),
                                            write(0x43, 0x00), write(0x44, 0xFF), write(0x45, 0xFF),
                                            write(0x4F, 0x00)}));
}

TEST_F(Agile8Test, TheDriveWriteWritesItsSecondRegisterAfterAFailedFirst) {
    attach(std::make_shared<FailOnRegister>(chip, 0x40), kAddress);
    // The second round shows the same frames and status once Auto Write is already off.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        adapter->clearLog();
        press("btnReg40Write");
        EXPECT_EQ(frames(), (std::vector<Bytes>{write(0x40, 0xFF), write(0x41, 0xFF)}));
        EXPECT_FALSE(autoWrite()->isChecked());
        // The second register's success does not cover the first's failure.
        EXPECT_EQ(shownStatus(), statusText(stDataNotAcknowledged));
    }
}

TEST_F(Agile8Test, LeavingAnEditWithOneDigitCompletesAndWritesIt) {
    widgets::HexEdit* latch = edit("edt42");
    typeInto(latch, "7");
    // A single digit sends nothing while the edit keeps focus.
    EXPECT_TRUE(frames().empty());
    leave(latch);
    EXPECT_EQ(latch->text(), "07");
    EXPECT_EQ(frames(), (std::vector<Bytes>{write(0x42, 0x07)}));
    // 07 has bit 0 set, so the first latch box reads Latched.
    EXPECT_EQ(box("chbL0")->text(), "Latched");
}

TEST_F(Agile8Test, TheOpenDrainBoxSetsBitZeroOnly) {
    tick(box("chbODEN0"));
    EXPECT_EQ(edit("edt4F")->text(), "01");
    EXPECT_EQ(box("chbODEN0")->text(), "Open-Drain");
    EXPECT_EQ(frames(), (std::vector<Bytes>{write(0x4F, 0x01)}));
    // The row has that one box.
    EXPECT_EQ(panel->findChild<QWidget*>("chbODEN1"), nullptr);
    EXPECT_EQ(panel->findChild<QWidget*>("chbODEN7"), nullptr);
    // With the port open-drain a released output reads what the outside does.
    typeInto(edit("edtConfig"), "00");
    chip->setPortPins(0, 0x0F);
    press("btnReg0Read");
    EXPECT_EQ(edit("edtRead")->text(), "0F");
}

TEST_F(Agile8Test, PullResistorsSetOnThePanelDecideWhatAFloatingInputReads) {
    chip->setPortPins(0, 0x00);
    chip->floatPins(0, 0x03);
    typeInto(edit("edt43"), "03"); // both resistors on
    typeInto(edit("edt44"), "FE"); // pin 0 down, pin 1 up
    press("btnReg0Read");
    // The floating pins take their pulls: pin 0 low, pin 1 high. The driven pins read 0, which
    // gives 00000010 = 02.
    EXPECT_EQ(edit("edtRead")->text(), "02");
}

} // namespace
