// The four transfer modes of the user-definable device against the emulated
// adapter: what reaches the wire, what the grid and the message item show.
#include "tests/tools/user_device_fixture.h"

#include "i2c/tools/bits.h"
#include "i2c/tools/slider.h"
#include "i2c/tools/spin.h"
#include "platform/widgets/hex_spin_box.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>

#include <functional>

namespace {

// Test fixture whose tests each start with the device window opened through the shared fixture and
// the adapter's log emptied, so frames() holds only what the test's own clicks send.
class UserDeviceTransferTest : public UserDeviceFixture {
  protected:
    void SetUp() override {
        UserDeviceFixture::SetUp();
        // The ASSERT ends SetUp, and with it the test, when no window came up. The log is cleared
        // after opening, so no frame from the opening reaches a test's checks.
        ASSERT_NE(openDevice(), nullptr);
        adapter->clearLog();
    }
    // Sets the one-at-a-time box by a real mouse click, so the window's own toggle handling runs.
    // It clicks only when the state differs, so calling it twice with true keeps the box on. The
    // ASSERT stops the test if the click missed the box.
    void byteMode(bool on) {
        QCheckBox* box = device->chbOneAtATime;
        // On the box itself, at its left end.
        if (box->isChecked() != on)
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
        ASSERT_EQ(box->isChecked(), on);
    }
    // The window is switched on again after every transfer.
    void TearDown() override {
        // The enabled check is skipped when device is null; the base TearDown still runs either
        // way.
        if (device) {
            EXPECT_TRUE(device->isEnabled());
        }
        UserDeviceFixture::TearDown();
    }
};

// The lowercase "5a" is shown back as "5A". Write One then sends one frame that ends with register
// 0x12 and value 0x5A, the chip stores 5A, and the message equals the text for status 0.
TEST_F(UserDeviceTransferTest, WriteSendsTheSelectedRegister) {
    typeCell(0x12, QStringLiteral("5a"));
    EXPECT_EQ(device->cellText(0x12), QStringLiteral("5A"));
    // Cleared after typing, so only the write's frame is compared.
    adapter->clearLog();
    click(device->btnWriteOne);
    EXPECT_EQ(frames(), (std::vector<Frame>{{0x01, 0x00, 0x00, 0x02, 0xA0, 0x12, 0x5A}}));
    EXPECT_EQ(chip->stored(0x12), 0x5A);
    EXPECT_EQ(message(), statusText(0));
}

// Read One sends a single frame naming A0, A1 and register 0x12. The cell takes the chip's 77, and
// the read marks the device as changed.
TEST_F(UserDeviceTransferTest, ReadByteShowsTheSecondReplyByte) {
    chip->set(0x12, 0x77);
    clickCell(0x12);
    click(device->btnReadOne);
    EXPECT_EQ(frames(),
              (std::vector<Frame>{{0x01, 0x40, 0x00, 0x01, 0x00, 0x01, 0xA0, 0xA1, 0x12}}));
    EXPECT_EQ(device->cellText(0x12), QStringLiteral("77"));
    EXPECT_TRUE(DeviceChanged);
    EXPECT_EQ(message(), statusText(0));
}

TEST_F(UserDeviceTransferTest, ReadByteWithoutDataLeavesTheCell) {
    clickCell(3);
    // The next reply is cut short, so the status comes without its data byte.
    adapter->cutNextReply(1);
    click(device->btnReadOne);
    // The cell keeps FF, and the message is status 255 instead of 0.
    EXPECT_EQ(device->cellText(3), QStringLiteral("FF"));
    // A success whose data never came is no success.
    EXPECT_EQ(message(), statusText(255));
    // A forced adapter status 1 is shown as it is.
    adapter->forceNextStatus(1);
    click(device->btnReadOne);
    EXPECT_EQ(message(), statusText(1));
}

// A read the chip refused brings bytes that are no register's value: every
// read command leaves the cells the user had, and shows the refusal.
TEST_F(UserDeviceTransferTest, ARefusedReadLeavesTheCells) {
    // Only four registers are defined. Cell 0 holds 11, so any read that wrongly took the refused
    // reply would show in it.
    defineRegisters(4);
    typeCell(0, QStringLiteral("11"));
    const std::pair<const char*, std::function<void()>> reads[] = {
        {"Read Byte", [&] { clickCell(0); click(device->btnReadOne); }},
        {"Read All", [&] { byteMode(false); click(device->btnRead); }},
        {"Byte Mode Read All", [&] { byteMode(true); click(device->btnRead); }},
    };
    // Two refusal statuses times three read commands make six runs. Each run forces the next
    // status and checks that cell 0 keeps 11 and that the refusal is shown.
    for (const uint8_t refusal : {uint8_t{stAddressNotAcknowledged}, uint8_t{stDataNotAcknowledged}})
        for (const auto& [name, read] : reads) {
            SCOPED_TRACE(name);
            adapter->forceNextStatus(refusal);
            read();
            EXPECT_EQ(device->cellText(0), QStringLiteral("11"));
            EXPECT_EQ(message(), statusText(refusal));
        }
    // Answered, the same reads take the chip's value.
    click(device->btnReadOne);
    // The last read of the loop left byte mode on, and cell 0 is still selected. Untouched chip
    // registers read as r XOR 0x5A, so register 0 gives 5A.
    EXPECT_EQ(device->cellText(0), widgets::hex2(0 ^ 0x5A));
}

TEST_F(UserDeviceTransferTest, ReadAllIsOneBlockWithTheSpareByte) {
    // With no definition loaded, all 256 registers go in one read frame. Each cell r shows r XOR
    // 0x5A: register 0x12, for example, shows 48.
    click(device->btnRead);
    EXPECT_EQ(frames(),
              (std::vector<Frame>{{0x01, 0x40, 0x00, 0x01, 0x01, 0x00, 0xA0, 0xA1, 0x00, 0x00}}));
    for (int reg = 0; reg < 256; ++reg)
        ASSERT_EQ(device->cellText(reg), widgets::hex2(uint8_t(reg ^ 0x5A))) << reg;
    EXPECT_TRUE(DeviceChanged);
    EXPECT_EQ(message(), statusText(0));
}

TEST_F(UserDeviceTransferTest, ReadAllOfSixteenRegisters) {
    // With sixteen defined registers, register 15 reads 0x0F XOR 0x5A = 55, and the grid has a
    // single row.
    defineRegisters(16);
    adapter->clearLog();
    click(device->btnRead);
    EXPECT_EQ(frames(),
              (std::vector<Frame>{{0x01, 0x40, 0x00, 0x01, 0x00, 0x10, 0xA0, 0xA1, 0x00, 0x00}}));
    EXPECT_EQ(device->cellText(15), QStringLiteral("55"));
    EXPECT_EQ(device->registerRows(), 1);
}

TEST_F(UserDeviceTransferTest, ShortReadAllChangesNoCell) {
    // The cut reply is too short, so no cell is taken from it: all 256 stay FF and the status is
    // 255.
    adapter->cutNextReply(100);
    click(device->btnRead);
    for (int reg = 0; reg < 256; ++reg)
        ASSERT_EQ(device->cellText(reg), QStringLiteral("FF")) << reg;
    EXPECT_EQ(message(), statusText(255));
}

TEST_F(UserDeviceTransferTest, WriteAllIsOneBlockWithTheSpareByte) {
    defineRegisters(16);
    // Cells 0 to 15 hold 10 to 1F, so each value is easy to find in the frame.
    for (int reg = 0; reg < 16; ++reg)
        device->setCellText(reg, widgets::hex2(uint8_t(0x10 + reg)));
    adapter->clearLog();
    click(device->btnWrite);
    ASSERT_EQ(frames().size(), 1u);
    Frame expected{0x01, 0x00, 0x00, 0x11, 0xA0, 0x00};
    for (int reg = 0; reg < 16; ++reg)
        expected.push_back(uint8_t(0x10 + reg));
    // The chip's register 16 keeps 16 XOR 0x5A = 4A, which shows that this trailing zero is never
    // stored.
    expected.push_back(0x00); // sent, not counted
    EXPECT_EQ(frames()[0], expected);
    for (int reg = 0; reg < 16; ++reg)
        EXPECT_EQ(chip->stored(reg), 0x10 + reg);
    EXPECT_EQ(chip->stored(16), 16 ^ 0x5A);
    EXPECT_EQ(message(), statusText(0));
}

TEST_F(UserDeviceTransferTest, WriteAllOfAllRegistersFillsFivePackets) {
    // With nothing defined, all 256 cells are FF. One frame of 6 head bytes, 256 values and 1
    // spare byte is 263 bytes, and register 255 ends up FF.
    click(device->btnWrite);
    ASSERT_EQ(frames().size(), 1u);
    const Frame f = frames()[0];
    EXPECT_EQ(f.size(), 263u);
    EXPECT_EQ((Frame{f.begin(), f.begin() + 6}), (Frame{0x05, 0x00, 0x01, 0x01, 0xA0, 0x00}));
    EXPECT_EQ(chip->stored(255), 0xFF);
    EXPECT_EQ(message(), statusText(0));
}

TEST_F(UserDeviceTransferTest, ByteModeReadSendsOneFramePerRegister) {
    // Twenty registers give twenty frames, each ending with its register number. The forced status
    // 1 hits only register 0, yet register 19 is still read as 0x13 XOR 0x5A = 49.
    defineRegisters(20);
    adapter->clearLog();
    byteMode(true);
    adapter->forceNextStatus(1); // the first register fails; the loop goes on
    click(device->btnRead);
    const auto sent = frames();
    ASSERT_EQ(sent.size(), 20u);
    for (int reg = 0; reg < 20; ++reg)
        EXPECT_EQ(sent[reg], (Frame{0x01, 0x40, 0x00, 0x01, 0x00, 0x01, 0xA0, 0xA1, uint8_t(reg)}));
    EXPECT_EQ(device->cellText(19), widgets::hex2(19 ^ 0x5A));
    EXPECT_EQ(message(), statusText(1)); // the first failure, not the last register's success
}

TEST_F(UserDeviceTransferTest, ByteModeReadNeverCarriesAValueOn) {
    defineRegisters(3);
    byteMode(true);
    adapter->dropNextReply();
    // The dropped reply falls on the second frame. Cell 1 stays FF instead of taking register 0's
    // value, and register 2 is read normally.
    adapter->delayFaults(1); // register 1 gets no reply at all
    click(device->btnRead);
    EXPECT_EQ(device->cellText(0), widgets::hex2(0 ^ 0x5A));
    EXPECT_EQ(device->cellText(1), QStringLiteral("FF"));
    EXPECT_EQ(device->cellText(2), widgets::hex2(2 ^ 0x5A));
}

TEST_F(UserDeviceTransferTest, ByteModeReadShowsAMissingReplyAsAFailure) {
    defineRegisters(2);
    byteMode(true);
    adapter->dropNextReply();
    // The last register's missing reply makes the final message 255, although register 0
    // succeeded.
    adapter->delayFaults(1); // the last register
    click(device->btnRead);
    EXPECT_EQ(device->cellText(1), QStringLiteral("FF"));
    EXPECT_EQ(message(), statusText(255));
}

TEST_F(UserDeviceTransferTest, ByteModeWriteStopsAtAReplyOfAnotherLength) {
    defineRegisters(6);
    byteMode(true);
    // Cells 0 to 5 hold C0 to C5.
    for (int reg = 0; reg < 6; ++reg)
        device->setCellText(reg, QStringLiteral("C") + QString::number(reg));
    adapter->clearLog();
    adapter->dropNextReply();
    // The fourth frame, register 3, gets no reply. So only four frames go out, and register 4
    // keeps 4 XOR 0x5A = 5E.
    adapter->delayFaults(3);
    click(device->btnWrite);
    const auto sent = frames();
    ASSERT_EQ(sent.size(), 4u);
    for (int reg = 0; reg < 4; ++reg)
        EXPECT_EQ(sent[reg],
                  (Frame{0x01, 0x00, 0x00, 0x02, 0xA0, uint8_t(reg), uint8_t(0xC0 + reg)}));
    EXPECT_EQ(chip->stored(4), 4 ^ 0x5A);
    EXPECT_EQ(message(), statusText(255));
}

// A reply longer than the status ends the loop short of the registers after
// it: that is no success, whatever its first byte says.
TEST_F(UserDeviceTransferTest, ByteModeWriteEndedByALongerReplyIsNoSuccess) {
    defineRegisters(6);
    byteMode(true);
    // The third reply is two bytes long and stops the loop after three frames. The second round,
    // with the log cleared again, shows that the same result repeats.
    for (int round = 0; round < 2; ++round) {
        adapter->clearLog();
        adapter->replaceNextReply({0x00, 0x00});
        adapter->delayFaults(2);
        click(device->btnWrite);
        EXPECT_EQ(frames().size(), 3u);
        EXPECT_EQ(message(), statusText(255));
    }
}

TEST_F(UserDeviceTransferTest, ByteModeWriteGoesOnAfterAnAdapterError) {
    defineRegisters(3);
    byteMode(true);
    adapter->clearLog();
    // Status 2 is forced on the first frame. All three frames still go out, and the message keeps
    // the 2 instead of the later successes.
    adapter->forceNextStatus(2);
    click(device->btnWrite);
    EXPECT_EQ(frames().size(), 3u);
    EXPECT_EQ(message(), statusText(2)); // the failure stays shown
}

TEST_F(UserDeviceTransferTest, FramesNotSentWholeShow255) {
    const std::function<void()> transfers[] = {[&] { click(device->btnWriteOne); },
                                               [&] { click(device->btnReadOne); },
                                               [&] { click(device->btnRead); },
                                               [&] { click(device->btnWrite); },
                                               [&] {
                                                   // Byte mode stays on from here, so the sixth entry
                                                   // is a byte-mode Write All.
                                                   byteMode(true);
                                                   click(device->btnRead);
                                               },
                                               [&] { click(device->btnWrite); }};
    int index = 0;
    for (const auto& transfer : transfers) {
        adapter->clearLog();
        // The adapter takes only four bytes of the next frame. Each transfer then reports 255,
        // sends nothing further and enables the window again.
        adapter->acceptOnlyNextOut(4);
        transfer();
        EXPECT_EQ(frames().size(), 1u) << index; // the byte modes end there
        EXPECT_EQ(message(), statusText(255)) << index;
        EXPECT_TRUE(device->isEnabled()) << index;
        ++index;
    }
}

TEST_F(UserDeviceTransferTest, AShortAddressStopsEveryTransfer) {
    // A one-digit address is refused before any frame, whichever of the four buttons is clicked.
    typeInto(device->edtAddress, QStringLiteral("A"));
    for (QPushButton* b :
         {device->btnWriteOne, device->btnReadOne, device->btnRead, device->btnWrite}) {
        window->ResetWarning();
        click(b);
        EXPECT_EQ(message(), QStringLiteral("<FONT color=\"clRed\">Invalid address</FONT>"));
        EXPECT_TRUE(device->isEnabled());
    }
    EXPECT_TRUE(frames().empty());
}

TEST_F(UserDeviceTransferTest, TheAddressIsMadeEven) {
    // An odd address is made even: a1 becomes A0, and 93 becomes 92, which is the fifth byte of
    // the write frame.
    typeInto(device->edtAddress, QStringLiteral("a1"));
    EXPECT_EQ(device->edtAddress->text(), QStringLiteral("A0"));
    EXPECT_EQ(DeviceAddress, 0xA0);
    typeInto(device->edtAddress, QStringLiteral("93"));
    click(device->btnWriteOne);
    EXPECT_EQ(frames().back()[4], 0x92);
}

TEST_F(UserDeviceTransferTest, RegistersAboveTheLastAreRefused) {
    // Twenty registers are defined, 00 to 13. 0x13 is inside the range but has no description;
    // 0x15 lies beyond it and is refused as a selection.
    defineRegisters(20);
    clickCell(0x13);
    EXPECT_EQ(device->pnlRegister->text(), QStringLiteral("0x13: Undefined Register"));
    clickCell(0x15);
    EXPECT_EQ(device->pnlRegister->text(), QStringLiteral("Invalid Register selection"));
    adapter->clearLog();
    click(device->btnWriteOne);
    EXPECT_EQ(
        message(),
        QStringLiteral("<FONT color=\"clRed\">Invalid register ... no write performed</FONT>"));
    click(device->btnReadOne);
    // Write One and Read One each raise their own message, and no frame goes out.
    EXPECT_EQ(responder.messageTexts(),
              (QStringList{QStringLiteral("Invalid register ... no write performed"),
                           QStringLiteral("Invalid device register ... no read performed")}));
    EXPECT_TRUE(frames().empty());
}

TEST_F(UserDeviceTransferTest, AValueThatIsNotHexSendsNothing) {
    // ZZ is no hex value. Write One, Write All and the byte-mode Write All each raise the same
    // message and send nothing.
    device->setCellText(4, QStringLiteral("ZZ"));
    clickCell(4);
    click(device->btnWriteOne);
    click(device->btnWrite);
    byteMode(true);
    click(device->btnWrite);
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(responder.messageTexts(),
              QStringList(3, QStringLiteral("'$ZZ' is not a valid integer value")));
}

// Records, at each START the chip sees, whether the device window could take
// a click: the promise holds while the frame is on the wire, not only after.
class EnabledAtStart : public emu::I2cSlave {
  public:
    // Wraps a chip and forwards every call to it. At each start it records whether frmLongI2C
    // exists and is enabled, so a null window counts as disabled.
    explicit EnabledAtStart(std::shared_ptr<emu::I2cSlave> chip) : chip_(std::move(chip)) {}
    emu::Ack start(bool read) override {
        seen.push_back(frmLongI2C && frmLongI2C->isEnabled());
        return chip_->start(read);
    }
    emu::Ack write(uint8_t byte) override { return chip_->write(byte); }
    uint8_t read(bool acks) override { return chip_->read(acks); }
    void stop() override { chip_->stop(); }
    std::vector<bool> seen;

  private:
    std::shared_ptr<emu::I2cSlave> chip_;
};

TEST_F(UserDeviceTransferTest, TheWindowIsDisabledWhileEachTransferRuns) {
    auto spy = std::make_shared<EnabledAtStart>(chip);
    // The spy wraps the same chip, so reads and writes land in the shared registers.
    ASSERT_TRUE(adapter->attachSlave(0x51, spy)); // the chip again, at A2
    typeInto(device->edtAddress, QStringLiteral("A2"));
    defineRegisters(4);
    // Typed again after defineRegisters, so the transfers below go to A2 whatever defineRegisters
    // left in the field.
    typeInto(device->edtAddress, QStringLiteral("A2"));
    clickCell(1);
    const struct {
        const char* name;
        std::function<void()> transfer;
    } transfers[] = {
        {"Write", [&] { click(device->btnWriteOne); }},
        {"Read All", [&] { click(device->btnRead); }},
        {"Write All", [&] { click(device->btnWrite); }},
        {"Byte Mode Read All",
         [&] {
             byteMode(true);
             click(device->btnRead);
         }},
        {"Byte Mode Write All", [&] { click(device->btnWrite); }},
        {"Slider",
         [&] {
             click(device->btnSlider);
             ASSERT_NE(frmSlider, nullptr);
             frmSlider->Slider->setValue(0x33);
         }},
        {"Spin",
         [&] {
             click(device->btnSpin);
             ASSERT_NE(frmSpin, nullptr);
             frmSpin->spnRegister->setValue(0x34);
         }},
        {"Bits",
         [&] {
             click(device->btnBits);
             ASSERT_NE(frmBits, nullptr);
             QTest::mouseClick(frmBits->edtDigit[0], Qt::LeftButton);
         }},
    };
    // Each transfer must reach the spy at least once, and every start it saw must find the window
    // disabled. The window must be enabled again afterwards. Byte mode, turned on in the fourth
    // entry, stays on for the fifth.
    for (const auto& t : transfers) {
        SCOPED_TRACE(t.name);
        spy->seen.clear();
        t.transfer();
        ASSERT_FALSE(spy->seen.empty());
        EXPECT_EQ(spy->seen, std::vector<bool>(spy->seen.size(), false));
        EXPECT_TRUE(device->isEnabled());
    }
}

} // namespace
