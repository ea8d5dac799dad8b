// The non-volatile register panel driven as a user through the emulator:
// frames on the wire, what the chips store (also across a power cycle), the
// data texts, boxes, EEPROM edits and Mux In displays.

#include "tests/panels/panel_fixture.h"

#include "common/adapter/status.h"
#include "i2c/panels/io/pca8550.h"
#include "i2c/panels/io/register_io.h"
#include "platform/widgets/hex_edit.h"
#include "tests/emulator/chips/non_volatile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies any iterable frame into a byte vector, so frames built by the regio helpers can be
// compared with the entries that frames() returns.
template <typename Frame> Bytes bytes(const Frame& f) {
    return Bytes(f.begin(), f.end());
}

// SetUp opens the panel through the PCA9560 item, so frmPCA8550 is set before any test body runs.
// button and box look up controls by object name and return null for a name the form does not
// have.
class NonVolatileTest : public PanelFixture {
  protected:
    void SetUp() override {
        PanelFixture::SetUp();
        clickMenu("mnuPCA9560");
        // A fatal failure in SetUp makes gtest skip the test body, so no body dereferences a null
        // form.
        ASSERT_NE(frmPCA8550, nullptr);
    }
    QPushButton* button(const char* name) const { return child<QPushButton>(frmPCA8550, name); }
    QCheckBox* box(const char* name) const { return child<QCheckBox>(frmPCA8550, name); }
};

TEST_F(NonVolatileTest, Pca8550BitsAreWrittenAtOnceAndSurviveAPowerCycle) {
    // The 8-bit address 0x9C puts the chip on the bus at 0x4E (0x9C >> 1). Clearing the log after
    // attaching leaves only the frames the clicks send.
    auto chip = attach(emu::makePca8550(), 0x9C);
    adapter->clearLog();
    click(box("chbMuxDataB"));
    click(box("chbLatchA"));
    // Each click sends one single-byte write. The second frame carries 0x12, and that value still
    // holds the first box's 0x02, so each click writes the whole data byte, not only its own bit.
    EXPECT_EQ(frames(), (std::vector<Bytes>{bytes(regio::writeOnlyFrame(0x9C, 0x02)),
                                            bytes(regio::writeOnlyFrame(0x9C, 0x12))}));
    EXPECT_EQ(child<QLabel>(frmPCA8550, "edt8550Data")->text(), "12");
    // stored() still reports 0x12 after the power cycle, so the written byte is kept.
    chip->powerCycle();
    EXPECT_EQ(chip->stored(), 0x12);
    adapter->clearLog();
    click(button("btn8550Read"));
    // Read sends exactly one frame, which ends in 0x9D, one above the write address 0x9C.
    EXPECT_EQ(frames(), (std::vector<Bytes>{{0x01, 0x20, 0x00, 0x01, 0x9D}}));
    EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
    click(button("btnPCA8550Write"));
    EXPECT_EQ(frames().back(), (Bytes{0x01, 0x00, 0x00, 0x01, 0x9C, 0x12}));
}

TEST_F(NonVolatileTest, Pca9559ReadSetsTheBoxesWithoutWriting) {
    auto chip = attach(emu::makePca9559(), 0x9A);
    // Index 1 of the address list has to match the chip at 0x9A, because the single read frame
    // below is built for 0x9A.
    pick(frmPCA8550->cmbPCA9559Address, 1);
    chip->write(0x21);
    adapter->clearLog();
    // The chip already holds 0x21 before the click. The button sends only a read frame, and the
    // boxes and label then follow 0x21: A and F are checked, B is not, and the label shows "21".
    click(button("AdvGlowButton2"));
    EXPECT_EQ(frames(), std::vector<Bytes>{bytes(regio::readOnlyFrame(0x9A))});
    EXPECT_TRUE(box("chbPCA9559_A")->isChecked());
    EXPECT_TRUE(box("chbPCA9559_F")->isChecked());
    EXPECT_FALSE(box("chbPCA9559_B")->isChecked());
    EXPECT_EQ(child<QLabel>(frmPCA8550, "edt9559Data")->text(), "21");
    // Clicking B writes 0x23, which is the 0x21 just read with one more bit set. The write starts
    // from the boxes the read filled in.
    click(box("chbPCA9559_B"));
    EXPECT_EQ(frames().back(), bytes(regio::writeOnlyFrame(0x9A, 0x23)));
    EXPECT_EQ(chip->stored(), 0x23);
}

TEST_F(NonVolatileTest, Pca9561ModeAndMuxIn) {
    auto chip = attach(emu::makePca9561(), 0x9A);
    pick(frmPCA8550->cmbPCA9561Address, 1);
    // The two address checks show that picking a mode leaves both addresses at their 0x98 default.
    pick(frmPCA8550->cmbSpecial, 7); // "MUX_SELECT overridden. Register 2"
    EXPECT_EQ(PCA9559Address, 0x98); // a mode list changes no address
    EXPECT_EQ(PCA9560Address, 0x98);
    adapter->clearLog();
    click(button("btnPCA9561Write"));
    EXPECT_EQ(frames(), (std::vector<Bytes>{{0x01, 0x00, 0x00, 0x01, 0x9A, 0xF8}}));
    // command() reports 0xF8, the last byte of the frame that the Write button sent.
    EXPECT_EQ(chip->command(), 0xF8);
    chip->setMuxIn(0x2B);
    adapter->clearLog();
    click(button("btnMuxIn"));
    EXPECT_EQ(frames(),
              (std::vector<Bytes>{{0x01, 0x40, 0x00, 0x01, 0x00, 0x01, 0x9A, 0x9B, 0xFF}}));
    EXPECT_EQ(frmPCA8550->edtMuxIn->text(), "2B");
    // command() still reports 0xF8 after the Mux In read, which showed 0x2B as "2B".
    EXPECT_EQ(chip->command(), 0xF8);
    // One typed digit is stored as 0x05. After the edit is cleared, the read shows the value with
    // two digits, "05".
    typeInto(frmPCA8550->edtEE[2], "5");
    click(button("btnEEPROM2"));
    EXPECT_EQ(chip->eeprom(2), 0x05); // one digit is a whole value
    frmPCA8550->edtEE[2]->clear();
    click(button("btnReadEEPROM2"));
    EXPECT_EQ(frmPCA8550->edtEE[2]->text(), "05");
}

TEST_F(NonVolatileTest, Pca9560ReadAllAndWriteAll) {
    auto chip = attach(emu::makePca9560(), 0x98);
    typeInto(frmPCA8550->edt9560EE[0], "12");
    typeInto(frmPCA8550->edt9560EE[1], "34");
    adapter->clearLog();
    click(button("btnWritePCA9560"));
    // One write frame carries both edits, 0x12 and 0x34, after the 0x00 byte. The power cycle then
    // shows that both bytes were kept.
    EXPECT_EQ(frames(), (std::vector<Bytes>{{0x01, 0x00, 0x00, 0x03, 0x98, 0x00, 0x12, 0x34}}));
    chip->powerCycle();
    EXPECT_EQ(chip->eeprom(0), 0x12);
    EXPECT_EQ(chip->eeprom(1), 0x34);
    // Both edits are reset to "00" before the read, so "12" and "34" afterwards can only come from
    // the read.
    frmPCA8550->edt9560EE[0]->setText(QStringLiteral("00"));
    frmPCA8550->edt9560EE[1]->setText(QStringLiteral("00"));
    adapter->clearLog();
    click(button("btnReadPCA9560"));
    EXPECT_EQ(frames(), std::vector<Bytes>{bytes(regio::readFrame(0x98, 0, 2))});
    EXPECT_EQ(frmPCA8550->edt9560EE[0]->text(), "12");
    EXPECT_EQ(frmPCA8550->edt9560EE[1]->text(), "34");
    // Writing index 2 of this mode list leaves 0xFE as the chip's command.
    pick(frmPCA8550->cmbPCa9560Special, 2);
    click(button("btnPCA9560Write"));
    EXPECT_EQ(chip->command(), 0xFE);
}

TEST_F(NonVolatileTest, FailuresChangeNothingAndAnEmptyEditSendsNothing) {
    adapter->clearLog();
    // No chip is attached in this test, so the read ends with the address-not-acknowledged status
    // and the edit keeps "FF".
    click(button("btn9560REE1")); // nobody at 0x98
    EXPECT_EQ(shownStatus(), statusText(stAddressNotAcknowledged));
    EXPECT_EQ(frmPCA8550->edt9560EE[1]->text(), "FF");
    // An empty edit sends no frame at all; the parse error appears as a message through the
    // responder instead.
    frmPCA8550->edt9560EE[1]->clear();
    adapter->clearLog();
    click(button("btn9560WEE1"));
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(responder.messageTexts().back(), "'$' is not a valid integer value");
    // With acceptOnlyNextOut(3) set, the Mux In click ends with the no-hardware status.
    adapter->acceptOnlyNextOut(3);
    click(button("btnMuxIn"));
    EXPECT_EQ(shownStatus(), statusText(stNoHardwareConnected));
}

TEST_F(NonVolatileTest, APanelOpenedAgainStartsFromTheDefaults) {
    // Index 3 sets PCA9559Address to 0x9E. Reopening the form brings back 0x98, data 0x00 and list
    // index 0, so the values are reset when a form is created, not only at program start.
    pick(frmPCA8550->cmbPCA9559Address, 3);
    click(box("chbMuxDataA"));
    EXPECT_EQ(PCA9559Address, 0x9E);
    frmPCA8550->subWindow()->close();
    flushDeletes();
    // The form pointer is null only after the deferred deletion has run, so the next clickMenu
    // builds a new form.
    EXPECT_EQ(frmPCA8550, nullptr);
    clickMenu("mnuPCA8550");
    EXPECT_EQ(PCA9559Address, 0x98);
    EXPECT_EQ(PCA8550Data, 0x00);
    EXPECT_EQ(frmPCA8550->cmbPCA9559Address->currentIndex(), 0);
}

} // namespace
