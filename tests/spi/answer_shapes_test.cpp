// The adapter's replies whose length its firmware chooses, as the SPI program
// reads them: the hardware status, the firmware revision and the SPI setting
// of a selection, the status query's revision and hardware status (the
// supplies after a selection), the SPI Configuration dialog's read-back, the
// About box's revision, and the acknowledgement of a write with opcode. Each
// is answered with the least bytes its command carries, with the longest
// answer, and empty, twice in a row: the first two count, an empty one
// decides nothing and leaves what the window showed.

#include "tests/spi/bytes.h"
#include "tests/spi/serevo_fixture.h"

#include "common/dialogs/about_box.h"
#include "platform/widgets/html_radio_group.h"
#include "spi/core/spi_config.h"
#include "tests/support/about_firmware.h"
#include "tests/support/answer_shapes.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using serevo::frmConfig;
using serevo::TfrmMain;
using Shape = emu::Adapter::AnswerShape;

using answer_shapes::Answer;
using answer_shapes::kAnswers;
using answer_shapes::nameOf;

class SerevoAnswerShapes : public SerevoFixture {
  protected:
    void SetUp() override {
        SerevoFixture::SetUp();
        adapter = openWithAdapter();
        window->ShowWarning = false;
    }

    // The adapter as it was, 3.3 V off, 4 MHz in mode 0, and the window
    // showing that.
    void showOldState(uint8_t firmware) {
        adapter->clearFaults();
        adapter->setAnswerShape(Shape::Longest);
        adapter->setFirmwareRevision(firmware);
        preset(*adapter, {1, 0x70});
        preset(*adapter, {1, 0x65, 0x00});
        window->ChooseActiveDevice(1);
        ASSERT_EQ(supply(), statusText("clRed", "3.3V Off"));
        ASSERT_FALSE(window->mnu3VPower->isChecked());
        ASSERT_EQ(clock(), statusText("clBlue", "4 MHz") + statusText("clBlue", "MODE 0"));
    }
    // Then changed behind the window's back: 3.3 V on, 1 MHz in mode 3.
    void changeState() {
        preset(*adapter, {1, 0x71});
        preset(*adapter, {1, 0x65, 0x0D});
        adapter->clearLog();
    }

    QString supply() const { return itemText(TfrmMain::sb3V); }
    QString clock() const { return itemText(TfrmMain::sbFrequency) + itemText(TfrmMain::sbMode); }
    int sentCount(uint8_t command) const {
        const auto frames = adapter->frames();
        return static_cast<int>(std::count_if(frames.begin(), frames.end(), [&](const Bytes& f) {
            return f.size() > 1 && f[1] == command;
        }));
    }
    QString aboutFirmware() { return ::aboutFirmware(responder, *window->AboutItem); }
    // The dialog opened from the Options menu: its frequency and mode; closed
    // again.
    std::pair<int, int> configShown() {
        window->mnuConfig->trigger();
        if (!frmConfig) return {-1, -1};
        const std::pair<int, int> shown{frmConfig->rdgFrequency->itemIndex(),
                                        frmConfig->grbSPI_Mode->itemIndex()};
        frmConfig->btnCancel->click();
        flushDeletes();
        return shown;
    }

    std::shared_ptr<emu::Adapter> adapter;
};

const QString kOn = statusText("clGreen", "3.3V On");
const QString kOff = statusText("clRed", "3.3V Off");
const QString kNewClock = statusText("clBlue", "1 MHz") + statusText("clBlue", "MODE 3");
const QString kOldClock = statusText("clBlue", "4 MHz") + statusText("clBlue", "MODE 0");

struct Row {
    const char* name;
    uint8_t command;  // whose reply is the one in question
    uint8_t firmware; // 0x12 and below: the status query asks no more
    // Frames of other commands with a reply that go before it.
    uint32_t before;
    std::function<void()> act;
    // What the window shows once the reply came (true) or came empty.
    std::function<void(bool counted)> check;
};

TEST_F(SerevoAnswerShapes, EachReplyCountsInBothShapesAndNotEmpty) {
    const auto select = [this] { window->ChooseActiveDevice(1); };
    const Row rows[] = {
        {"hardware status of a selection", 0xF7, 0x12, 0, select,
         [this](bool counted) {
             EXPECT_EQ(supply(), counted ? kOn : kOff);
             EXPECT_EQ(window->mnu3VPower->isChecked(), counted);
             EXPECT_EQ(clock(), kNewClock);
         }},
        // Its value is not used: an empty one stops nothing.
        {"firmware revision of a selection", 0xF0, 0x12, 0, select,
         [this](bool) {
             EXPECT_EQ(clock(), kNewClock);
             EXPECT_EQ(sentCount(0x66), 1);
         }},
        {"SPI setting of a selection", 0x66, 0x12, 0, select,
         [this](bool counted) {
             EXPECT_EQ(clock(), counted ? kNewClock : kOldClock);
             EXPECT_EQ(supply(), kOn);
         }},
        // The status query at the end of a selection asks the supplies only
        // of firmware it knows has them.
        {"status query's firmware revision in a selection", 0xF0, 0x19, 3, select,
         [this](bool counted) {
             EXPECT_EQ(sentCount(0xF7), counted ? 2 : 1);
             EXPECT_EQ(supply(), kOn);
         }},
        {"status query's firmware revision", 0xF0, 0x19, 0, [this] { window->GetHardwareStatus(); },
         [this](bool counted) {
             EXPECT_EQ(supply(), counted ? kOn : kOff);
             EXPECT_EQ(window->mnu3VPower->isChecked(), counted);
             EXPECT_EQ(sentCount(0xF7), counted ? 1 : 0);
         }},
        {"status query's hardware status", 0xF7, 0x19, 0, [this] { window->GetHardwareStatus(); },
         [this](bool counted) {
             EXPECT_EQ(supply(), counted ? kOn : kOff);
             EXPECT_EQ(window->mnu3VPower->isChecked(), counted);
         }},
        {"SPI Configuration dialog's read-back", 0x66, 0x19, 0, [] {},
         [this](bool counted) {
             EXPECT_EQ(configShown(), counted ? std::make_pair(2, 3) : std::make_pair(1, 0));
         }},
        {"About box's firmware revision", 0xF0, 0x19, 0, [] {},
         [this](bool counted) {
             EXPECT_EQ(aboutFirmware(), counted ? QStringLiteral("Firmware Revision: 1.9")
                                                : QStringLiteral("Firmware Version:"));
         }},
        {"acknowledgement of a byte write with opcode", 0x63, 0x19, 0, [] {},
         [this](bool counted) {
             Bytes buffer{0xEE, 0xEE, 0xEE};
             EXPECT_EQ(window->SPI_WriteByteOC(0x06, 0x02, 0x10, 0x55, buffer), counted ? 74 : 255);
             EXPECT_EQ(itemText(TfrmMain::sbMessage),
                       counted ? statusText("clGreen", "SPI Transmission Complete")
                               : statusText("clRed", "Hardware Not Detected"));
             EXPECT_EQ(buffer[2], 0xEE);
         }},
        {"acknowledgement of a page write with opcode", 0x63, 0x19, 0, [] {},
         [this](bool counted) {
             Bytes buffer{0xEE, 0xEE};
             EXPECT_EQ(window->SPI_WriteArrayOC(0x06, 0x02, 0x10, 4, Bytes{1, 2, 3, 4}, buffer),
                       counted ? 11 : 0);
             EXPECT_EQ(buffer[0], counted ? 0 : 255);
         }},
    };
    for (const Row& row : rows)
        for (const Answer answer : kAnswers)
            for (int round = 1; round <= 2; ++round) {
                SCOPED_TRACE(std::string(row.name) + ", " + nameOf(answer) + ", round " +
                             std::to_string(round));
                showOldState(row.firmware);
                changeState();
                if (answer == Answer::Least) adapter->setAnswerShape(Shape::Least);
                if (answer == Answer::Empty) {
                    adapter->cutNextReplyTo(row.command, 0);
                    if (row.before) adapter->delayFaults(row.before);
                }
                row.act();
                row.check(answer != Answer::Empty);
                EXPECT_TRUE(adapter->problems().empty());
                // Every read had room for the longest answer.
                for (const emu::Adapter::Read& read : adapter->reads())
                    EXPECT_GE(read.asked, emu::Adapter::longestAnswer(read.command))
                        << int(read.command);
            }
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

// An adapter that answers the least, plugged in while the program runs, with
// firmware that has the status query: the supplies, the clock and the mode it
// reports are shown after the attach, and every read had room for the
// longest answer. Both supply states, twice.
TEST_F(SerevoAnswerShapes, AnAttachOfAnAdapterThatAnswersTheLeastShowsItsSupplies) {
    emu::unplug(adapter);
    settle();
    int serial = 1;
    for (int round = 1; round <= 2; ++round)
        for (const bool on : {true, false}) {
            const std::string at =
                std::string(on ? "on" : "off") + ", round " + std::to_string(round);
            // A new adapter each time: one unplugged runs no frame.
            const std::u16string name = u"000" + std::u16string(1, char16_t(u'1' + serial++));
            adapter = std::make_shared<emu::Adapter>(0x2001, name);
            adapters.push_back(adapter);
            adapter->setAnswerShape(Shape::Least);
            adapter->setFirmwareRevision(0x19);
            preset(*adapter, {1, 0x65, 0x0D});
            preset(*adapter, {1, static_cast<uint8_t>(on ? 0x71 : 0x70)});
            adapter->clearLog();
            emu::plug(adapter);
            settle();
            EXPECT_EQ(supply(), on ? kOn : kOff) << at;
            EXPECT_EQ(window->mnu3VPower->isChecked(), on) << at;
            EXPECT_EQ(clock(), kNewClock) << at;
            // The status query asked the supplies after its revision (a
            // selection's own queries ask them first).
            const auto frames = adapter->frames();
            const auto statusQuery = std::adjacent_find(
                frames.begin(), frames.end(), [](const Bytes& x, const Bytes& y) {
                    return x == Bytes{1, 0xF0} && y == Bytes{1, 0xF7};
                });
            EXPECT_NE(statusQuery, frames.end()) << at;
            EXPECT_TRUE(adapter->problems().empty()) << at;
            EXPECT_FALSE(adapter->reads().empty()) << at;
            for (const emu::Adapter::Read& read : adapter->reads())
                EXPECT_GE(read.asked, emu::Adapter::longestAnswer(read.command))
                    << at << ", " << int(read.command);
            emu::unplug(adapter);
            settle();
        }
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

} // namespace
