// The LM75A, PCT2075 and PCT2202 panels driven as a user would, against the
// sensor models on the emulated adapter.
#include "tests/panels/sensor_fixture.h"

#include "common/adapter/status.h"
#include "i2c/panels/io/register_io.h"
#include "i2c/panels/memory_sensor/lm75.h"
#include "i2c/panels/memory_sensor/pct2022.h"
#include "i2c/panels/memory_sensor/pct2075.h"
#include "tests/emulator/chips/temp_sensors.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class Lm75FamilyTest : public SensorFixture {
  protected:
};

TEST_F(Lm75FamilyTest, Pct2075ReadAllShowsEveryRegisterInOrder) {
    auto chip = attach(emu::makePct2075(), 0x50);
    chip->set(0, 0x1910);
    chip->set(1, 0x1A);
    chip->set(2, 0xFF80);
    chip->set(3, 0x8000);
    clickMenu("mnuPCT2075");
    ASSERT_NE(frmPCT2075, nullptr);
    EXPECT_EQ(frmPCT2075->windowTitle(), "PCT2075 Fm+ Temperature Sensor with 1°C accuracy ");
    EXPECT_TRUE(frames().empty()); // nothing is read when the panel opens
    click(child<QPushButton>(frmPCT2075, "btnReadAll"));
    EXPECT_EQ(frames(), (std::vector<Frame>{
                            f(regio::readFrame(0x50, 0, 2)), f(regio::readFrame(0x50, 1, 1)),
                            f(regio::readFrame(0x50, 2, 2)), f(regio::readFrame(0x50, 3, 2))}));
    EXPECT_EQ(text(frmPCT2075, "txtTempHex"), "0x1910");
    EXPECT_EQ(text(frmPCT2075, "txtTemp"), "25.000°C");
    EXPECT_EQ(text(frmPCT2075, "txtConfig"), "0x1A");
    EXPECT_EQ(child<QComboBox>(frmPCT2075, "cmbOSFault")->currentIndex(), 3);
    EXPECT_EQ(child<QComboBox>(frmPCT2075, "cmbOSMode")->currentIndex(), 1);
    EXPECT_EQ(child<QComboBox>(frmPCT2075, "cmbShutdown")->currentIndex(), 0);
    EXPECT_EQ(text(frmPCT2075, "edtThyst"), "-0.5");
    EXPECT_EQ(text(frmPCT2075, "txtThystHex"), "0xFF80");
    EXPECT_EQ(text(frmPCT2075, "edtTOS"), "-128.0");
    EXPECT_EQ(PCT2075Unit.TOSValue, -256);
    EXPECT_TRUE(frames().size() == 4); // reading wrote nothing back
    EXPECT_EQ(shownStatus(), statusText(0));
}

TEST_F(Lm75FamilyTest, ReadAllStopsAtTheFirstFailure) {
    attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    adapter->forceNextStatus(1);
    click(child<QPushButton>(frmPCT2075, "btnReadAll"));
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_EQ(text(frmPCT2075, "txtTemp"), "XX °C");
    EXPECT_EQ(shownStatus(), statusText(1));
}

TEST_F(Lm75FamilyTest, ShortReplyShowsNoStaleData) {
    auto chip = attach(emu::makePct2075(), 0x50);
    chip->set(0, 0x1910);
    clickMenu("mnuPCT2075");
    adapter->cutNextReply(2);
    click(child<QPushButton>(frmPCT2075, "btnReadTemp"));
    EXPECT_EQ(text(frmPCT2075, "txtTempHex"), "0xXXXX");
    EXPECT_EQ(shownStatus(), statusText(stNoHardwareConnected));
}

TEST_F(Lm75FamilyTest, TypedLimitsByEnterAndByLeaving) {
    auto chip = attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    auto* edt = child<QLineEdit>(frmPCT2075, "edtThyst");
    const struct {
        const char* typed;
        bool enter;
        const char* shown;
        const char* hex;
        int count;
    } cases[] = {
        {"75.3", true, "75.0", "0x4B00", 150},    {"200", true, "127.5", "0x7F80", 255},
        {"-10.3", true, "-10.0", "0xF600", -20},  {"-300", true, "-128.0", "0x8000", -256},
        {"-0.2", true, "0.0", "0x0000", 0},       {"200", false, "127.0", "0x7F00", 254},
        {"-300", false, "-55.0", "0xC900", -110},
    };
    for (const auto& c : cases) {
        adapter->clearLog();
        typeInto(edt, QString::fromLatin1(c.typed));
        if (c.enter)
            QTest::keyClick(edt, Qt::Key_Return);
        else
            leave(edt);
        EXPECT_EQ(edt->text(), c.shown) << c.typed;
        EXPECT_EQ(text(frmPCT2075, "txtThystHex"), c.hex) << c.typed;
        EXPECT_EQ(PCT2075Unit.ThystValue, c.count) << c.typed;
        // Auto Write is on: the word goes to register 2 at once.
        EXPECT_EQ(frames(), std::vector<Frame>{f(regio::writeWordFrame(
                                0x50, 2, uint8_t(c.count * 128 >> 8), uint8_t(c.count * 128)))})
            << c.typed;
        EXPECT_EQ(chip->value(2), uint16_t(c.count * 128));
    }
    // Leaving without typing converts nothing and writes nothing.
    adapter->clearLog();
    leave(edt);
    EXPECT_TRUE(frames().empty());
}

TEST_F(Lm75FamilyTest, TypedLimitThatIsNoNumberShowsTheConversionError) {
    attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    auto* edt = child<QLineEdit>(frmPCT2075, "edtTOS");
    typeInto(edt, QStringLiteral("-"));
    QTest::keyClick(edt, Qt::Key_Return);
    ASSERT_EQ(responder.messageTexts().size(), 1);
    EXPECT_EQ(responder.messageTexts()[0], "'-' is not a valid floating point value");
    EXPECT_EQ(PCT2075Unit.TOSValue, 160);
    EXPECT_TRUE(PCT2075Unit.TOSEdited); // the next exit or Enter tries again
    EXPECT_TRUE(frames().empty());
}

TEST_F(Lm75FamilyTest, SpinButtonsStepAndStopAtTheEnds) {
    attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    tick(child<QCheckBox>(frmPCT2075, "chbAutoWrite"));
    EXPECT_EQ(child<QCheckBox>(frmPCT2075, "chbAutoWrite")->text(), "Auto Write Off");
    auto* up = child<QToolButton>(frmPCT2075, "spnThystUp");
    click(up);
    EXPECT_EQ(text(frmPCT2075, "edtThyst"), "75.5");
    click(up);
    EXPECT_EQ(text(frmPCT2075, "edtThyst"), "76.0");
    EXPECT_TRUE(frames().empty()); // Auto Write off
    PCT2075Unit.ThystValue = 255;
    click(up);
    EXPECT_EQ(PCT2075Unit.ThystValue, 255);
    // Idle time: 3101 gives 31, 250 gives 2, the up button stops at 31.
    auto* idle = child<QLineEdit>(frmPCT2075, "edtTidle");
    typeInto(idle, QStringLiteral("3101"));
    QTest::keyClick(idle, Qt::Key_Return);
    EXPECT_EQ(idle->text(), "3100");
    EXPECT_EQ(text(frmPCT2075, "txtTidleHex"), "0x1F");
    click(child<QToolButton>(frmPCT2075, "spnTidleUp"));
    EXPECT_EQ(PCT2075Unit.TidleValue, 31);
    typeInto(idle, QStringLiteral("250"));
    leave(idle);
    EXPECT_EQ(idle->text(), "200");
    EXPECT_EQ(PCT2075Unit.TidleValue, 2);
}

TEST_F(Lm75FamilyTest, ConfigurationChoiceWritesUnderAutoWrite) {
    auto chip = attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    pick(child<QComboBox>(frmPCT2075, "cmbOSFault"), 2);
    EXPECT_EQ(text(frmPCT2075, "txtConfig"), "0x10");
    EXPECT_EQ(frames().back(), f(regio::writeByteFrame(0x50, 1, 0x10)));
    EXPECT_EQ(chip->value(1), 0x10);
}

TEST_F(Lm75FamilyTest, PollReadsUntilStoppedAndTheCloseGuardHolds) {
    auto chip = attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    auto* poll = child<QPushButton>(frmPCT2075, "btnPoll");
    int passes = 0;
    QTimer during;
    during.setInterval(0);
    QObject::connect(&during, &QTimer::timeout, [&] {
        ++passes;
        if (passes == 1) {
            chip->set(0, 0x7FE0);
            EXPECT_EQ(poll->text(), "Stop Poll");
            EXPECT_TRUE(PCT2075Unit.PollActive);
        }
        if (passes == 3) {
            frmPCT2075->subWindow()->close(); // refused while polling
            EXPECT_NE(frmPCT2075, nullptr);
            EXPECT_EQ(
                responder.messageTexts(),
                QStringList{"Please stop PCT20xx temperature polling, then try closing again."});
        }
        if (passes == 4) {
            during.stop();
            click(poll);
        }
    });
    during.start();
    click(poll);
    ASSERT_NE(frmPCT2075, nullptr);
    EXPECT_GE(frames().size(), 4u);
    for (const Frame& fr : frames())
        EXPECT_EQ(fr, f(regio::readFrame(0x50, 0, 2)));
    EXPECT_EQ(text(frmPCT2075, "txtTemp"), "127.875°C");
    EXPECT_EQ(poll->text(), "Poll");
    EXPECT_FALSE(poll->isChecked());
    EXPECT_FALSE(PCT2075Unit.PollActive);
    frmPCT2075->subWindow()->close();
    flushDeletes();
    EXPECT_EQ(frmPCT2075, nullptr);
}

TEST_F(Lm75FamilyTest, PollEndsAtAFailedRead) {
    attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    auto* poll = child<QPushButton>(frmPCT2075, "btnPoll");
    adapter->forceNextStatus(1);
    click(poll);
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_FALSE(poll->isChecked());
    EXPECT_EQ(poll->text(), "Poll");
    EXPECT_EQ(shownStatus(), statusText(1));
}

TEST_F(Lm75FamilyTest, Pct2202ThirteenBitAfterAConfigurationRead) {
    auto chip = attach(emu::makePct2202(), 0x90);
    chip->set(0, 0x1900);
    clickMenu("mnuPCT2022");
    ASSERT_NE(frmPCT2022, nullptr);
    EXPECT_EQ(text(frmPCT2022, "txtConfig"), "0x60A0");
    click(child<QPushButton>(frmPCT2022, "btnReadTemp"));
    EXPECT_EQ(text(frmPCT2022, "txtTemp"), "25.0000°C");
    chip->set(1, 0x60B0);
    click(child<QPushButton>(frmPCT2022, "btnReadAll"));
    // Temp, config, Thyst, TOS, config again.
    ASSERT_EQ(frames().size(), 6u);
    EXPECT_EQ(frames()[5], f(regio::readFrame(0x90, 1, 2)));
    click(child<QPushButton>(frmPCT2022, "btnReadTemp"));
    EXPECT_EQ(text(frmPCT2022, "txtTemp"), "50.0000°C");
}

TEST_F(Lm75FamilyTest, Pct2202ConfigurationMasks) {
    auto chip = attach(emu::makePct2202(), 0x90);
    clickMenu("mnuPCT2022");
    tick(child<QCheckBox>(frmPCT2022, "chbAutoWrite")); // off: only shown
    const struct {
        const char* list;
        int index;
        const char* shown;
    } cases[] = {{"cmbOSFault", 2, "0x70A0"},
                 {"cmbConversion", 0, "0x7020"},
                 {"cmbOS", 1, "0xF020"},
                 {"cmbPolarity", 1, "0xF420"}};
    for (const auto& c : cases) {
        pick(child<QComboBox>(frmPCT2022, c.list), c.index);
        EXPECT_EQ(text(frmPCT2022, "txtConfig"), c.shown) << c.list;
    }
    EXPECT_TRUE(frames().empty());
    chip->set(1, 0x60AF);
    click(child<QPushButton>(frmPCT2022, "btnReadConfig"));
    pick(child<QComboBox>(frmPCT2022, "cmbPolarity"), 1);
    EXPECT_EQ(text(frmPCT2022, "txtConfig"), "0x64AF");
    pick(child<QComboBox>(frmPCT2022, "cmbPolarity"), 0);
    EXPECT_EQ(text(frmPCT2022, "txtConfig"), "0x60A0");
    adapter->clearLog();
    click(child<QPushButton>(frmPCT2022, "btnWriteAll"));
    EXPECT_EQ(frames(), (std::vector<Frame>{f(regio::writeWordFrame(0x90, 1, 0x60, 0xA0)),
                                            f(regio::writeWordFrame(0x90, 2, 0x4B, 0x00)),
                                            f(regio::writeWordFrame(0x90, 3, 0x50, 0x00)),
                                            f(regio::writeWordFrame(0x90, 1, 0x60, 0xA0))}));
}

TEST_F(Lm75FamilyTest, Lm75BothItemsOpenOnePanel) {
    auto chip = attach(emu::makeLm75A(), 0x92);
    clickMenu("mnuLM75A");
    TfrmLM75A* first = frmLM75A;
    ASSERT_NE(first, nullptr);
    clickMenu("mnuLM75B");
    EXPECT_EQ(frmLM75A, first);
    EXPECT_EQ(childCount(), 1);
    EXPECT_EQ(child<QCheckBox>(first, "chbAutoWrite")->text(), "Auto Write Off");
    EXPECT_EQ(child<QPushButton>(first, "btnPoll"), nullptr);
    pick(child<QComboBox>(first, "cmbAddress"), 1);
    EXPECT_EQ(LM75AAddress, 0x92);
    click(child<QToolButton>(first, "spnTOSDown"));
    EXPECT_EQ(text(first, "txtTOS"), "79.5°C");
    EXPECT_TRUE(frames().empty());
    click(child<QPushButton>(first, "btnWriteAll"));
    EXPECT_EQ(chip->value(3), 0x4F80);
    EXPECT_EQ(frames().front(), f(regio::writeByteFrame(0x92, 1, 0x00)));
}

TEST_F(Lm75FamilyTest, WriteAllStopsWhenTheConfigurationWriteFails) {
    attach(emu::makePct2075(), 0x50);
    clickMenu("mnuPCT2075");
    adapter->forceNextStatus(2);
    click(child<QPushButton>(frmPCT2075, "btnWriteAll"));
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_EQ(shownStatus(), statusText(2));
}

} // namespace
