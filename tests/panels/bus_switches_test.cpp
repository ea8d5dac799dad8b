// The switch, multiplexer and master-selector panels driven as a user through
// the emulator: control bytes on the wire, the chips' state, displays, channel
// selections and lamps, and a slave behind a switch channel.

#include "tests/panels/panel_fixture.h"

#include "common/adapter/status.h"
#include "i2c/panels/io/pca9541.h"
#include "i2c/panels/io/pca9543.h"
#include "i2c/panels/io/pca9544.h"
#include "i2c/panels/io/pca9554.h"
#include "i2c/panels/io/register_io.h"
#include "tests/emulator/chips/bus_switches.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies any frame container into a byte vector, so built frames compare equal to the logged ones.
template <typename Frame> Bytes bytes(const Frame& f) {
    return Bytes(f.begin(), f.end());
}

class BusSwitchTest : public PanelFixture {};

// ---- Switches

TEST_F(BusSwitchTest, ChannelClicksWriteTheControlByte) {
    // The chip sits at 0xE4, and item 2 of the address list below selects that address and moves
    // the address global with it.
    auto chip = attach(emu::makePca9545(), 0xE4);
    clickMenu("mnuPCA9545");
    ASSERT_NE(frmPCA9543, nullptr);
    auto& s = frmPCA9543->chips[1];
    pick(s.ui.address, 2);
    EXPECT_EQ(PCA9545Address, 0xE4);
    adapter->clearLog();
    click(s.channels[2]);
    click(s.channels[0]);
    click(s.channels[2]);
    // Each channel click toggles one bit and writes the whole control byte. Channel 2 gives 0x04,
    // adding channel 0 gives 0x05, and dropping channel 2 again leaves 0x01.
    EXPECT_EQ(frames(), (std::vector<Bytes>{bytes(regio::writeOnlyFrame(0xE4, 0x04)),
                                            bytes(regio::writeOnlyFrame(0xE4, 0x05)),
                                            bytes(regio::writeOnlyFrame(0xE4, 0x01))}));
    EXPECT_EQ(s.ui.display->text(), "01");
    EXPECT_EQ(chip->control(), 0x01);
    EXPECT_TRUE(chip->channelOn(0));
    EXPECT_FALSE(chip->channelOn(2));
}

TEST_F(BusSwitchTest, InterruptLampsFollowTheChipsInputs) {
    auto chip = attach(emu::makePca9543(), 0xE2);
    clickMenu("mnuPCA9543");
    auto& s = frmPCA9543->chips[0];
    EXPECT_EQ(s.ui.address->currentText(), "0xE2");
    // Sets the control register directly on the emulated chip, so no frame is logged for it.
    chip->write(0x01);
    chip->setInterrupt(0, true);
    chip->setInterrupt(1, true);
    adapter->clearLog();
    click(s.ui.read);
    EXPECT_EQ(frames(), std::vector<Bytes>{bytes(regio::readOnlyFrame(0xE2))});
    // "31" is channel 0 in the low bits plus the two raised interrupts as 0x10 and 0x20.
    EXPECT_EQ(s.ui.display->text(), "31");
    EXPECT_TRUE(s.channels[0]->isChecked());
    EXPECT_FALSE(s.channels[1]->isChecked());
    EXPECT_TRUE(s.ui.lamps[0]->isChecked());
    EXPECT_TRUE(s.ui.lamps[1]->isChecked());
    // The flags of the read go back with the next change.
    adapter->clearLog();
    click(s.channels[1]);
    // The interrupt bits from the read stay in the panel's byte and go out with channel 1 added,
    // as 0x33. The chip keeps only the channel bits, 0x03.
    EXPECT_EQ(frames(), std::vector<Bytes>{bytes(regio::writeOnlyFrame(0xE2, 0x33))});
    EXPECT_EQ(chip->control(), 0x03);
    chip->setInterrupt(0, false);
    click(s.ui.read);
    // The next read gives the chip's 0x03 plus only interrupt 1's 0x20, because interrupt 0 was
    // cleared.
    EXPECT_EQ(s.ui.display->text(), "23");
    EXPECT_FALSE(s.ui.lamps[0]->isChecked());
    EXPECT_TRUE(s.ui.lamps[1]->isChecked());
}

TEST_F(BusSwitchTest, ASlaveBehindTheSwitchAnswersOnlyWithItsChannelOn) {
    auto sw = attach(emu::makePca9548(), 0xE0);
    auto expander = emu::makePca9554();
    expander->setPortPins(0, 0x5A);
    // The expander is reached through channel 3 of the switch at 0x40. Until that channel is on,
    // its read must get no acknowledge.
    attach(sw->behind(3, expander), 0x40);
    clickMenu("mnuPCA9554");
    auto* read = child<QPushButton>(frmPCA9554, "btnReg0Read");
    click(read);
    EXPECT_EQ(shownStatus(), statusText(stAddressNotAcknowledged));
    clickMenu("mnuPCA9548");
    click(frmPCA9543->chips[3].channels[3]);
    EXPECT_TRUE(sw->channelOn(3));
    frmPCA9554->bringToFront();
    click(read);
    EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
    EXPECT_EQ(frmPCA9554->rowText(0), "5A");
    frmPCA9543->bringToFront();
    // A second click turns channel 3 off, so the same read fails again.
    click(frmPCA9543->chips[3].channels[3]);
    click(read);
    EXPECT_EQ(shownStatus(), statusText(stAddressNotAcknowledged));
}

TEST_F(BusSwitchTest, TheAddressByteFollowsTheListTheMenuSelects) {
    auto chip = attach(emu::makePca9543(), 0xE2);
    clickMenu("mnuPCA9543");
    auto& s = frmPCA9543->chips[0];
    // Item 3 selects 0xE6 and moves the address global with it.
    pick(s.ui.address, 3);
    EXPECT_EQ(PCA9543Address, 0xE6);
    // The menu selects "0xE2" again: the reads go where the list says.
    clickMenu("mnuPCA9549");
    EXPECT_EQ(s.ui.address->currentText(), "0xE2");
    EXPECT_EQ(PCA9543Address, 0xE2);
    adapter->clearLog();
    click(s.ui.read);
    EXPECT_EQ(frames(), std::vector<Bytes>{bytes(regio::readOnlyFrame(0xE2))});
    EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
}

TEST_F(BusSwitchTest, AFailedReadChangesNothingAndWriteSendsTheDisplay) {
    clickMenu("mnuPCA9546");
    auto& s = frmPCA9543->chips[2];
    click(s.ui.autoWrite);
    EXPECT_EQ(s.ui.autoWrite->text(), "Auto Write Off");
    click(s.channels[1]);
    adapter->clearLog();
    click(s.ui.read); // nobody at 0xE0
    EXPECT_EQ(shownStatus(), statusText(stAddressNotAcknowledged));
    // The failed read must leave the display and the channel box as the user set them: "02" for
    // channel 1.
    EXPECT_EQ(s.ui.display->text(), "02");
    EXPECT_TRUE(s.channels[1]->isChecked());
    click(s.ui.write);
    // Write sends the displayed byte even with Auto Write off.
    EXPECT_EQ(frames().back(), bytes(regio::writeOnlyFrame(0xE0, 0x02)));
}

// ---- Multiplexers

struct DecodeCase {
    // Index of the chip both in the local array and in the form's chips.
    int tag;
    uint8_t control;
    int item; // -1: none
};

TEST_F(BusSwitchTest, MultiplexerReadDecodesTheChannel) {
    std::shared_ptr<emu::BusSwitch> chips[] = {emu::makePca9540(), emu::makePca9542(),
                                               emu::makePca9544(), emu::makePca9547()};
    clickMenu("mnuPCA9544");
    ASSERT_NE(frmPCA954x, nullptr);
    // Each chip on its own address.
    for (int tag = 1; tag < 4; ++tag)
        pick(frmPCA954x->chips[size_t(tag)].ui.address, tag);
    attach(chips[0], 0xE0);
    for (int tag = 1; tag < 4; ++tag)
        attach(chips[tag], static_cast<uint8_t>(0xE0 + 2 * tag));
    const DecodeCase cases[] = {
        {0, 0x05, 2}, {0, 0x00, 0}, {1, 0x04, 1}, {1, 0x06, -1}, {1, 0x07, -1}, {2, 0x06, 3},
        {2, 0x03, 0}, {2, 0x07, 4}, {3, 0x0F, 8}, {3, 0x07, 0},  {3, 0x08, 1},
    };
    for (const DecodeCase& c : cases) {
        // The control byte is put directly into the emulated chip; only the read below goes over
        // the bus.
        chips[c.tag]->write(c.control);
        auto& m = frmPCA954x->chips[size_t(c.tag)];
        // Item 0 is set before each read, so a case that expects another item, or none (-1),
        // passes only if the read changes the selection.
        m.channels->button(0)->setChecked(true);
        click(m.ui.read);
        // The cases map item n to the chip's enable bit plus n - 1. For example, 0x06 on chips[2]
        // is 0x04 + 2, which is item 3. On chips[1], 0x06 and 0x07 select no item.
        EXPECT_EQ(frmPCA954x->selectedChannelItem(c.tag), c.item) << c.tag << " " << int(c.control);
        EXPECT_EQ(m.ui.display->text(),
                  QStringLiteral("%1").arg(c.control, 2, 16, QLatin1Char('0')).toUpper());
    }
}

TEST_F(BusSwitchTest, MultiplexerChannelChoicesSendTheirControlBytes) {
    auto m9544 = attach(emu::makePca9544(), 0xE0);
    clickMenu("mnuPCA9547");
    // Clicks one item's radio button in the chip's button group. Item 0 is the no-channel choice
    // and writes 0x00.
    auto click_item = [](TfrmPCA954x::Chip& m, int item) { click(m.channels->button(item)); };
    adapter->clearLog();
    // Item 2 of chips[2] writes the enable bit 0x04 plus 1, which is 0x05, and the chip at 0xE0
    // turns its channel 1 on.
    click_item(frmPCA954x->chips[2], 2);
    EXPECT_EQ(frames().back(), bytes(regio::writeOnlyFrame(0xE0, 0x05)));
    EXPECT_TRUE(m9544->channelOn(1));
    click_item(frmPCA954x->chips[2], 0);
    EXPECT_EQ(frames().back(), bytes(regio::writeOnlyFrame(0xE0, 0x00)));
    // Item 8 of chips[3] writes 0x08 + 7, which is 0x0F.
    click_item(frmPCA954x->chips[3], 8);
    EXPECT_EQ(frames().back(), bytes(regio::writeOnlyFrame(0xE0, 0x0F)));
    // The PCA9540B always talks to 0xE0, whatever the PCA9542A's list says.
    pick(frmPCA954x->chips[1].ui.address, 5);
    click_item(frmPCA954x->chips[0], 1);
    EXPECT_EQ(frames().back(), bytes(regio::writeOnlyFrame(0xE0, 0x04)));
    EXPECT_EQ(frmPCA954x->chips[0].ui.display->text(), "04");
    // Only the clicked chip's display changes.
    EXPECT_EQ(frmPCA954x->chips[1].ui.display->text(), "00");
    // Auto Write off: only the display changes.
    click(frmPCA954x->chips[3].ui.autoWrite);
    EXPECT_EQ(frmPCA954x->chips[3].ui.autoWrite->text(), "Auto Write Off");
    const size_t sent = frames().size();
    // Item 3 of chips[3] is 0x08 + 2 = 0x0A. With Auto Write off it reaches only the display.
    click_item(frmPCA954x->chips[3], 3);
    EXPECT_EQ(frames().size(), sent);
    EXPECT_EQ(frmPCA954x->chips[3].ui.display->text(), "0A");
}

TEST_F(BusSwitchTest, MultiplexerLampsShowTheInterrupts) {
    auto chip = attach(emu::makePca9544(), 0xE0);
    clickMenu("mnuPCA9544");
    chip->setInterrupt(2, true);
    chip->write(0x04);
    auto& m = frmPCA954x->chips[2];
    click(m.ui.read);
    // "44" is the written 0x04 plus interrupt 2 as 0x40, and 0x04 decodes to item 1.
    EXPECT_EQ(m.ui.display->text(), "44");
    const bool expected[] = {false, false, true, false};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(m.ui.lamps[i]->isChecked(), expected[i]) << i;
    EXPECT_EQ(frmPCA954x->selectedChannelItem(2), 1);
}

// ---- Master selector

TEST_F(BusSwitchTest, MasterSelectorReadsAndWritesItsRegisters) {
    auto chip = attach(std::make_shared<emu::Pca9541>(), 0xE6);
    clickMenu("mnuPCA9541");
    ASSERT_NE(frmPCA9541, nullptr);
    // Item 3 selects 0xE6, where the chip was attached.
    pick(frmPCA9541->cmbAddress, 3);
    // Register 2 is preset to 0x4C, so the read must set the boxes checked below from its bits.
    chip->set(2, 0x4C);
    adapter->clearLog();
    click(frmPCA9541->regs[2].read);
    EXPECT_EQ(frames(), std::vector<Bytes>{bytes(regio::readFrame(0xE6, 2, 1))});
    EXPECT_EQ(frmPCA9541->regs[2].display->text(), "4C");
    EXPECT_TRUE(child<QCheckBox>(frmPCA9541, "chbMyTest")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(frmPCA9541, "chbBusLost")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(frmPCA9541, "chbIntIn")->isChecked());
    // The other master holds the bus: NMYBUS lit after a read, and the read writes nothing.
    chip->setOtherMaster(0x02);
    chip->set(1, 0x04);
    adapter->clearLog();
    click(frmPCA9541->regs[1].read);
    EXPECT_EQ(frames().size(), 1u);
    // With the other master's 0x02 added, the read shows 0x06. The single logged frame proves the
    // read wrote nothing back.
    EXPECT_EQ(frmPCA9541->regs[1].display->text(), "06");
    EXPECT_TRUE(child<QCheckBox>(frmPCA9541, "chbNMyGrab")->isChecked());
    // Taking the bus: MYBUS on writes the register at once.
    adapter->clearLog();
    // Ticking MYBUS sets bit 0, turning 0x06 into 0x07, and writes it to register 1 at once.
    click(child<QCheckBox>(frmPCA9541, "chbMyGrab"));
    EXPECT_EQ(frmPCA9541->regs[1].display->text(), "07");
    EXPECT_EQ(frames(), std::vector<Bytes>{bytes(regio::writeByteFrame(0xE6, 1, 0x07))});
    EXPECT_EQ(chip->stored(1), 0x05); // the other master's bit is not ours to write
}

// Every entry of the address list against a chip at its address: the reads
// and the lamp's write go to that chip alone, write and read address bytes
// from the entry.
TEST_F(BusSwitchTest, MasterSelectorEveryAddressEntry) {
    // Sixteen chips sit at 0xE0 to 0xFE. Register 0 gets i & 0x0E, with bit 0 clear so the mask
    // click can set it. Register 2 gets 0xC0 | i, which differs per chip, so the display shows
    // which chip answered.
    std::vector<std::shared_ptr<emu::Pca9541>> chips;
    for (int i = 0; i < 16; ++i) {
        const auto address = static_cast<uint8_t>(0xE0 + 2 * i);
        chips.push_back(attach(std::make_shared<emu::Pca9541>(), address));
        chips.back()->set(0, static_cast<uint8_t>(i & 0x0E));
        chips.back()->set(2, static_cast<uint8_t>(0xC0 | i));
    }
    clickMenu("mnuPCA9541");
    ASSERT_NE(frmPCA9541, nullptr);
    ASSERT_EQ(frmPCA9541->cmbAddress->count(), 16);
    auto* intMask = child<QCheckBox>(frmPCA9541, "chbIntMsk");
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const auto address = static_cast<uint8_t>(0xE0 + 2 * i);
        pick(frmPCA9541->cmbAddress, i);
        EXPECT_EQ(frmPCA9541->cmbAddress->currentText(),
                  QStringLiteral("0x") + QString::number(address, 16).toUpper());
        adapter->clearLog();
        click(frmPCA9541->regs[2].read);
        // The frame carries the write address and then the read address with bit 0 set, before
        // register 2. Entry 5, for example, gives 0xEA and 0xEB.
        EXPECT_EQ(frames(), (std::vector<Bytes>{{0x01, 0x40, 0x00, 0x01, 0x00, 0x01, address,
                                                 static_cast<uint8_t>(address | 1), 0x02}}));
        // 0xC0 | i always has two hex digits, so no padding is needed here.
        EXPECT_EQ(frmPCA9541->regs[2].display->text(), QString::number(0xC0 | i, 16).toUpper());

        click(frmPCA9541->regs[0].read);
        const auto before = static_cast<uint8_t>(i & 0x0E);
        ASSERT_EQ(frmPCA9541->regs[0].display->text(),
                  QStringLiteral("%1").arg(before, 2, 16, QLatin1Char('0')).toUpper());
        adapter->clearLog();
        click(intMask); // Auto Write is on: bit 0 goes to this chip at once
        // The click sets bit 0 of the value just read: for entry 3, 0x02 becomes 0x03.
        const auto after = static_cast<uint8_t>(before | 1);
        EXPECT_EQ(frames(), (std::vector<Bytes>{{0x01, 0x00, 0x00, 0x02, address, 0x00, after}}));
        EXPECT_EQ(chips[size_t(i)]->stored(0), after);
        EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
        click(intMask); // off again for the next entry
    }
    // Each second click wrote bit 0 off again, so every chip ends with the value it was seeded
    // with.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(chips[size_t(i)]->stored(0), i & 0x0E) << i;
}

TEST_F(BusSwitchTest, MasterSelectorFailedWriteTurnsAutoWriteOff) {
    clickMenu("mnuPCA9541");
    auto* lamp = child<QCheckBox>(frmPCA9541, "chbBusOKMsk");
    adapter->clearLog();
    click(lamp); // nobody at 0xE0
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_EQ(shownStatus(), statusText(stAddressNotAcknowledged));
    // The failed Auto Write turns the box off.
    EXPECT_FALSE(frmPCA9541->chbAutoWrite->isChecked());
    EXPECT_EQ(frmPCA9541->chbAutoWrite->text(), "Auto Write Off");
    // The display keeps the lamp's bit even though the write failed: "04".
    EXPECT_EQ(frmPCA9541->regs[0].display->text(), "04");
    click(child<QCheckBox>(frmPCA9541, "chbIntMsk"));
    // With Auto Write now off, the next box changes only the display, from 0x04 to 0x05, and the
    // frame count stays at 1.
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_EQ(frmPCA9541->regs[0].display->text(), "05");
    // Register 2 has no write button.
    EXPECT_EQ(frmPCA9541->regs[2].write, nullptr);
}

} // namespace
