// The register editor windows when another device takes the window's place:
// every command that replaces the device releases them, whatever the answer
// to "Save changes?", so that none writes into the device that follows or
// to its chip; a command that leaves the device keeps them on it.
#include "tests/tools/user_device_fixture.h"

#include "i2c/tools/bits.h"
#include "i2c/tools/define.h"
#include "i2c/tools/slider.h"
#include "i2c/tools/spin.h"
#include "platform/widgets/hex_spin_box.h"
#include "tests/ui/qt_print.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QSlider>
#include <QTest>

#include <functional>
#include <string>

namespace {

// The device the editors are opened on: register 05 "Brightness" holds 10.
constexpr char kLamp[] = "[Device Data]\r\n"
                         "Address=A0\r\n"
                         "MaxRegister=7\r\n"
                         "Name=Lamp\r\n"
                         "\r\n"
                         "[Register Data]\r\n"
                         "5=10\r\n"
                         "\r\n"
                         "[Register Description]\r\n"
                         "5=Brightness\r\n";


class UserDeviceReplaceTest : public UserDeviceFixture {
  protected:
    void SetUp() override {
        UserDeviceFixture::SetUp();
        writeAll(file("other.def"), kOtherDeviceFile);
        // The other file was opened in an earlier run: a recent-file item.
        QSettings settings(QStringLiteral("Tessmark"), QStringLiteral("Lintara"));
        settings.setValue(QStringLiteral("MRUS/mru1"), file("other.def"));
        settings.sync();
        ASSERT_NE(openDevice(), nullptr);
    }

    // Lamp opened, unchanged, with a slider, a bit and a spin window on
    // register 05; the slider moved to 30 wrote to the lamp's chip.
    void openEditorsOnTheLamp(const std::string& name) {
        writeAll(file("lamp.def"), kLamp); // a save of the pass before wrote into it
        responder.queueFile(file("lamp.def"));
        device->mnuLoad->trigger();
        ASSERT_EQ(device->windowTitle(), QStringLiteral("Lamp")) << name;
        clickCell(5);
        click(device->btnSlider);
        click(device->btnBits);
        click(device->btnSpin);
        slider = frmSlider;
        bits = frmBits;
        spin = frmSpin;
        ASSERT_FALSE(slider.isNull() || bits.isNull() || spin.isNull()) << name;
        EXPECT_EQ(slider->lblRegName->text(), QStringLiteral("Brightness")) << name;
        adapter->clearLog();
        slider->Slider->setValue(0x30);
        EXPECT_EQ(frames(), std::vector<Frame>{write(0xA0, 0x30)}) << name;
        EXPECT_EQ(chip->stored(5), 0x30) << name;
        device->mnuSave->trigger();
        ASSERT_FALSE(DeviceChanged) << name;
        adapter->clearLog();
        responder.clear();
    }

    // What each editor left open does when the user moves it: the write it
    // makes, if any, is on the wire for the checks that follow.
    void moveWhatIsLeft() {
        if (slider) slider->Slider->setValue(0x80);
        if (bits) QTest::mouseClick(bits->edtDigit[0], Qt::LeftButton);
        if (spin) spin->spnRegister->setValue(0x81);
    }

    bool anyEditorLeft() const {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const QString name = w->objectName();
            if (name == QLatin1String("frmSlider") || name == QLatin1String("frmBits") ||
                name == QLatin1String("frmSpin"))
                return true;
        }
        return false;
    }

    QAction* recentItem(const QString& path) const {
        for (QAction* item : device->mru)
            if (item->isVisible() && item->data().toString() == path) return item;
        return nullptr;
    }

    static Frame write(uint8_t address, uint8_t value) {
        return {0x01, 0x00, 0x00, 0x02, address, 0x05, value};
    }

    QPointer<TfrmSlider> slider;
    QPointer<TfrmBits> bits;
    QPointer<TfrmSpin> spin;
};

// Each command that replaces the device, each way its question can go: the
// editors are gone, nothing reaches the adapter, the new device shows what it
// brought and counts as changed only where the command makes it so. Each
// twice in a row.
TEST_F(UserDeviceReplaceTest, EveryCommandThatReplacesTheDeviceReleasesTheEditors) {
    const auto change = [&] { typeCell(0, QStringLiteral("11")); };
    const auto open = [&](const char* path) {
        responder.queueFile(file(path));
        device->mnuLoad->trigger();
    };
    const auto recent = [&] {
        QAction* item = recentItem(file("other.def"));
        ASSERT_NE(item, nullptr);
        item->trigger();
    };
    const struct {
        const char* name;
        std::function<void()> replace;
        QStringList questions;
        QString title;
        QString cell5;
        bool changed;
    } cases[] = {
        {"File > Open, the device unchanged", [&] { open("other.def"); }, {}, "Other", "AA", false},
        {"File > Open, Save changes? No",
         [&] {
             change();
             responder.queueAnswer(ui::Answer::No);
             open("other.def");
         },
         {"Save changes?"},
         "Other",
         "AA",
         false},
        {"File > Open, Save changes? Yes",
         [&] {
             change();
             responder.queueAnswer(ui::Answer::Yes); // Save writes lamp.def
             open("other.def");
         },
         {"Save changes?"},
         "Other",
         "AA",
         false},
        {"a recent file, the device unchanged", recent, {}, "Other", "AA", false},
        {"a recent file, Save changes? No",
         [&] {
             change();
             responder.queueAnswer(ui::Answer::No);
             recent();
         },
         {"Save changes?"},
         "Other",
         "AA",
         false},
        {"a recent file, Save changes? Yes",
         [&] {
             change();
             responder.queueAnswer(ui::Answer::Yes);
             recent();
         },
         {"Save changes?"},
         "Other",
         "AA",
         false},
        {"Define New Device and its OK",
         [&] {
             device->mnuDefine->trigger();
             ASSERT_NE(frmDefine, nullptr);
             click(frmDefine->btnReadCAT);
             flushDeletes();
         },
         {},
         "New Device",
         "FF",
         true},
        {"Reset Grid",
         [&] {
             responder.queueAnswer(ui::Answer::Yes);
             device->mnuResetGrid->trigger();
         },
         {"Are you sure you want to reset the grid?"},
         "Unknown Device",
         "FF",
         false},
    };
    for (const auto& c : cases) {
        for (int pass = 1; pass <= 2; ++pass) {
            const std::string name = std::string(c.name) + ", pass " + std::to_string(pass);
            openEditorsOnTheLamp(name);
            if (HasFatalFailure()) return;
            c.replace();
            flushDeletes();
            EXPECT_EQ(responder.messageTexts(), c.questions) << name;
            EXPECT_EQ(responder.unusedAnswers(), 0) << name;
            EXPECT_EQ(device->windowTitle(), c.title) << name;
            EXPECT_TRUE(slider.isNull()) << name << ": the slider stayed";
            EXPECT_TRUE(bits.isNull()) << name << ": the bit window stayed";
            EXPECT_TRUE(spin.isNull()) << name << ": the spin window stayed";
            EXPECT_FALSE(anyEditorLeft()) << name;
            EXPECT_EQ(frmSlider, nullptr) << name;
            EXPECT_EQ(frmBits, nullptr) << name;
            EXPECT_EQ(frmSpin, nullptr) << name;
            moveWhatIsLeft();
            EXPECT_TRUE(frames().empty()) << name;
            EXPECT_EQ(device->cellText(5), c.cell5) << name;
            EXPECT_EQ(DeviceChanged, c.changed) << name;
            EXPECT_EQ(chip->stored(5), 0x30) << name;
            // Left by a replaced device's editor, if any, for the next pass.
            delete slider.data();
            delete bits.data();
            delete spin.data();
            DeviceChanged = false;
        }
    }
}

// Commands that leave the device in place keep the editors on it: they still
// write into the register they were opened on and to its chip.
TEST_F(UserDeviceReplaceTest, CommandsThatKeepTheDeviceKeepTheEditors) {
    const struct {
        const char* name;
        std::function<void()> command;
        QStringList messages; // the reader's own message where it is "?"
    } cases[] = {
        {"File > Open cancelled",
         [&] {
             responder.queueFileCancel();
             device->mnuLoad->trigger();
         },
         {}},
        {"File > Open, Save changes? Yes, the open cancelled",
         [&] {
             typeCell(0, QStringLiteral("11"));
             responder.queueAnswer(ui::Answer::Yes);
             responder.queueFileCancel();
             device->mnuLoad->trigger();
         },
         {"Save changes?"}},
        {"File > Open of a file that is no definition",
         [&] {
             writeAll(file("broken.def"), "[Device Data]\r\nMaxRegister=300\r\n");
             responder.queueFile(file("broken.def"));
             device->mnuLoad->trigger();
         },
         {"?"}},
        {"Reset Grid answered No",
         [&] {
             responder.queueAnswer(ui::Answer::No);
             device->mnuResetGrid->trigger();
         },
         {"Are you sure you want to reset the grid?"}},
        {"Edit > Current Device and its OK",
         [&] {
             device->mnuEditCurrentDevice->trigger();
             ASSERT_NE(frmDefine, nullptr);
             typeInto(frmDefine->edtName, QStringLiteral("Lamp 2"));
             click(frmDefine->btnReadCAT);
             flushDeletes();
         },
         {}},
    };
    for (const auto& c : cases) {
        for (int pass = 1; pass <= 2; ++pass) {
            const std::string name = std::string(c.name) + ", pass " + std::to_string(pass);
            openEditorsOnTheLamp(name);
            if (HasFatalFailure()) return;
            c.command();
            flushDeletes();
            if (c.messages == QStringList{"?"})
                EXPECT_EQ(responder.messageTexts().size(), 1) << name;
            else
                EXPECT_EQ(responder.messageTexts(), c.messages) << name;
            ASSERT_FALSE(slider.isNull() || bits.isNull() || spin.isNull()) << name;
            EXPECT_TRUE(device->windowTitle().startsWith(QLatin1String("Lamp"))) << name;
            adapter->clearLog();
            slider->Slider->setValue(0x42);
            EXPECT_EQ(frames(), std::vector<Frame>{write(0xA0, 0x42)}) << name;
            EXPECT_EQ(device->cellText(5), QStringLiteral("42")) << name;
            EXPECT_EQ(chip->stored(5), 0x42) << name;
            EXPECT_TRUE(DeviceChanged) << name;
            TfrmLongI2C::releaseEditors();
            DeviceChanged = false;
        }
    }
}

} // namespace
