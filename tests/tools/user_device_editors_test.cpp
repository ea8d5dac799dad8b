// The slider, bit and spin windows of the user-definable device.
#include "tests/tools/user_device_fixture.h"

#include "i2c/tools/bits.h"
#include "i2c/tools/slider.h"
#include "i2c/tools/spin.h"
#include "platform/widgets/hex_spin_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace {

class UserDeviceEditorsTest : public UserDeviceFixture {
  protected:
    // The log is cleared after the device opens, so frames() holds only the writes made by each
    // test.
    void SetUp() override {
        UserDeviceFixture::SetUp();
        ASSERT_NE(openDevice(), nullptr);
        adapter->clearLog();
    }
    // Sends a window activation straight to the editor, as if the user had switched to that
    // window.
    static void activate(QWidget* editor) {
        QEvent activation(QEvent::WindowActivate);
        QApplication::sendEvent(editor, &activation);
    }
    // The write frame these tests expect: the address byte is at index 4 (0xA0 by default), and
    // the register and value are the last two bytes.
    static Frame write(uint8_t reg, uint8_t value) {
        return {0x01, 0x00, 0x00, 0x02, 0xA0, reg, value};
    }
};

TEST_F(UserDeviceEditorsTest, ASliderWritesEveryChangeAtOnce) {
    RegisterDescriptions[7] = QStringLiteral("Brightness");
    device->setCellText(7, QStringLiteral("10"));
    clickCell(7);
    click(device->btnSlider);
    TfrmSlider* slider = frmSlider;
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->windowTitle(), QStringLiteral("0x07"));
    EXPECT_EQ(slider->lblRegName->text(), QStringLiteral("Brightness"));
    EXPECT_EQ(slider->Slider->value(), 0x10);
    // Loading 0x10 into the slider as its first value sends no frame. Only later changes write.
    EXPECT_TRUE(frames().empty()); // the first value writes nothing
    EXPECT_EQ(slider->chbAuto->text(), QStringLiteral("Auto Write On"));
    EXPECT_EQ(slider->chbAuto->toolTip(), QStringLiteral("Send I²C message when slider changed"));
    // Moving the slider to 128 writes 0x80 to register 7 at once. The chip stores it, the cell
    // shows "80", and the status is statusText(0).
    slider->Slider->setValue(128);
    EXPECT_EQ(frames(), std::vector<Frame>{write(0x07, 0x80)});
    EXPECT_EQ(chip->stored(7), 0x80);
    EXPECT_EQ(device->cellText(7), QStringLiteral("80"));
    EXPECT_TRUE(DeviceChanged);
    EXPECT_EQ(message(), statusText(0));
    EXPECT_TRUE(device->isEnabled());
}

TEST_F(UserDeviceEditorsTest, AutoWriteOffOnlyChangesTheCell) {
    clickCell(7);
    click(device->btnSlider);
    TfrmSlider* slider = frmSlider;
    // With Auto Write off, PageDown moves the slider away from FF and the cell follows it, but no
    // frame is sent.
    click(slider->chbAuto);
    EXPECT_EQ(slider->chbAuto->text(), QStringLiteral("Auto Write Off"));
    QTest::keyClick(slider->Slider, Qt::Key_PageDown);
    EXPECT_TRUE(frames().empty());
    EXPECT_NE(slider->Slider->value(), 0xFF);
    EXPECT_EQ(device->cellText(7), widgets::hex2(uint8_t(slider->Slider->value())));
    EXPECT_TRUE(DeviceChanged);
}

TEST_F(UserDeviceEditorsTest, ClickingABitTogglesItAndWrites) {
    device->setCellText(3, QStringLiteral("80"));
    clickCell(3);
    click(device->btnBits);
    TfrmBits* bits = frmBits;
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits->edtDigit[7]->text(), QStringLiteral("1"));
    EXPECT_EQ(bits->edtDigit[0]->text(), QStringLiteral("0"));
    EXPECT_EQ(bits->toolTip(), QStringLiteral("Click on bits to toggle value"));
    // Bit 0 of 0x80 is toggled on, giving 0x81. Then bit 7 is toggled off, giving 0x01, and each
    // toggle writes its frame.
    QTest::mouseClick(bits->edtDigit[0], Qt::LeftButton);
    EXPECT_EQ(device->cellText(3), QStringLiteral("81"));
    EXPECT_EQ(frames(), std::vector<Frame>{write(0x03, 0x81)});
    QTest::mouseClick(bits->edtDigit[7], Qt::LeftButton);
    EXPECT_EQ(frames().back(), write(0x03, 0x01));
}

TEST_F(UserDeviceEditorsTest, TheSpinWindowWritesItsHexValue) {
    clickCell(0x2A);
    click(device->btnSpin);
    TfrmSpin* spin = frmSpin;
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->spnRegister->text(), QStringLiteral("FF"));
    // Register 0x2A starts at FF, and Down gives FE, which is written, shown in the cell and shown
    // in the spin box.
    QTest::keyClick(spin->spnRegister, Qt::Key_Down);
    EXPECT_EQ(frames(), std::vector<Frame>{write(0x2A, 0xFE)});
    EXPECT_EQ(device->cellText(0x2A), QStringLiteral("FE"));
    EXPECT_EQ(spin->spnRegister->text(), QStringLiteral("FE"));
}

// Activating an editor makes its register the current one. Register 0x29 (high nibble 2, low
// nibble 9) is expected at row 3, column 10, one more than each nibble.
TEST_F(UserDeviceEditorsTest, ActivationSelectsTheWindowsRegister) {
    clickCell(2);
    click(device->btnSlider);
    TfrmSlider* first = frmSlider;
    clickCell(0x29);
    click(device->btnBits);
    TfrmBits* second = frmBits;
    // The slider reloads cell 2's new value 0x44 when activated, without writing it.
    device->setCellText(2, QStringLiteral("44"));
    activate(first);
    EXPECT_EQ(CurrentRegister, 2);
    EXPECT_EQ(first->Slider->value(), 0x44);
    EXPECT_TRUE(frames().empty()); // loading the value writes nothing
    activate(second);
    EXPECT_EQ(CurrentRegister, 0x29);
    EXPECT_EQ(CurrentRow, 3);
    EXPECT_EQ(CurrentCol, 10);
}

TEST_F(UserDeviceEditorsTest, AFailedSendTurnsAutoWriteOff) {
    clickCell(4);
    click(device->btnSpin);
    TfrmSpin* spin = frmSpin;
    // The send fails, and the expected status is statusText(170). Auto Write turns off, but the
    // cell still takes 0x20.
    adapter->acceptOnlyNextOut(3);
    spin->spnRegister->setValue(0x20);
    EXPECT_FALSE(spin->chbUpdate->isChecked());
    EXPECT_EQ(spin->chbUpdate->text(), QStringLiteral("Auto Write Off"));
    EXPECT_EQ(message(), statusText(170));
    EXPECT_EQ(device->cellText(4), QStringLiteral("20"));
    EXPECT_TRUE(device->isEnabled());
    adapter->clearLog();
    // With Auto Write off, the next change sends nothing.
    spin->spnRegister->setValue(0x21);
    EXPECT_TRUE(frames().empty());
    // An adapter error leaves Auto Write on.
    click(spin->chbUpdate);
    // An adapter status of 2 is reported, but Auto Write stays on, unlike the failure above.
    adapter->forceNextStatus(2);
    spin->spnRegister->setValue(0x22);
    EXPECT_TRUE(spin->chbUpdate->isChecked());
    EXPECT_EQ(message(), statusText(2));
}

TEST_F(UserDeviceEditorsTest, AnEditorWritesOnlyItsOwnRegister) {
    clickCell(0x25);
    click(device->btnSlider);
    TfrmSlider* slider = frmSlider;
    // After redefining to 16 registers, the slider's register 0x25 no longer exists. Its change is
    // refused with the red message, and the selected cell 1 is left at FF.
    defineRegisters(16); // register 0x25 is gone, and so is its row
    clickCell(1);
    slider->Slider->setValue(9);
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(
        message(),
        QStringLiteral("<FONT color=\"clRed\">Invalid register ... no write performed</FONT>"));
    EXPECT_EQ(device->cellText(1), QStringLiteral("FF"));
    EXPECT_TRUE(device->isEnabled());
}

TEST_F(UserDeviceEditorsTest, TheSliderReadsTheAddressEdit) {
    clickCell(1);
    click(device->btnSlider);
    // The slider reads the device address from the edit at write time, so the frame's address byte
    // is C4.
    device->edtAddress->setText(QStringLiteral("C4"));
    frmSlider->Slider->setValue(1);
    EXPECT_EQ(frames().back()[4], 0xC4);
}

TEST_F(UserDeviceEditorsTest, UndefinedCellsGetNoEditor) {
    // 0x1F is past the 20 defined registers (0 to 0x13). Each of the three buttons reports the
    // cell as undefined and opens no window.
    defineRegisters(20);
    clickCell(0x1F);
    for (QPushButton* b : {device->btnSlider, device->btnSpin, device->btnBits})
        click(b);
    EXPECT_EQ(responder.messageTexts(),
              QStringList(3, QStringLiteral("Cannot edit an undefined cell")));
    EXPECT_EQ(frmSlider, nullptr);
    EXPECT_EQ(frmSpin, nullptr);
    EXPECT_EQ(frmBits, nullptr);
}

// Each button press opens a new slider window rather than reusing the open one.
TEST_F(UserDeviceEditorsTest, EveryClickMakesOneMore) {
    clickCell(1);
    click(device->btnSlider);
    click(device->btnSlider);
    int sliders = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmSlider")) ++sliders;
    EXPECT_EQ(sliders, 2);
}

} // namespace
