// The adapter's replies whose length its firmware chooses, as the I2C program
// reads them: the firmware revision and the ignore-acknowledge state after a
// selection, the hardware status, and the About box's revision. Each is
// answered with the least bytes its command carries, with the longest answer,
// and empty, twice in a row: the first two count, an empty one decides
// nothing and leaves what the window showed.
#include "tests/support/link_fixture.h"

#include "common/dialogs/about_box.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/status_html.h"
#include "tests/emulator/emulated_device.h"
#include "tests/support/about_firmware.h"
#include "tests/support/answer_shapes.h"

#include <QAction>
#include <QLabel>

#include <algorithm>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;
using Shape = emu::Adapter::AnswerShape;

QString html(const char* colour, const char* text) {
    return ui::statusHtml(QLatin1String(colour), QString::fromUtf8(text));
}

using answer_shapes::Answer;
using answer_shapes::kAnswers;
using answer_shapes::nameOf;

// What the window shows of the adapter.
struct Shown {
    bool ignoreAckEnabled;
    bool ignoreAckChecked;
    QString rate;
    QString firmware; // the About box's label; empty: the box not opened
    friend bool operator==(const Shown&, const Shown&) = default;
    friend void PrintTo(const Shown& s, std::ostream* os) {
        *os << "enabled " << s.ignoreAckEnabled << ", checked " << s.ignoreAckChecked << ", "
            << s.rate.toStdString() << ", " << s.firmware.toStdString();
    }
};

class AnswerShapes : public LinkFixture {
  protected:
    void SetUp() override {
        LinkFixture::SetUp();
        adapter = std::make_shared<emu::Adapter>(0x2004, u"0001");
        adapters.push_back(adapter);
        emu::plug(adapter);
        openWindow();
        settle();
        window->ShowWarning = false;
    }

    // The adapter as it was: firmware 1.8 (cannot ignore acknowledges), 100
    // kHz; the window shows that.
    void showOldState() {
        adapter->clearFaults();
        adapter->setAnswerShape(Shape::Longest);
        adapter->setFirmwareRevision(0x18);
        adapter->setIgnoreAck(false);
        adapter->setClockCounts(40, 40);
        window->ChooseActiveDevice(1);
        ASSERT_EQ(shown(false), (Shown{false, false, html("clBlue", "100 kHz"), {}}));
    }
    // Then changed behind the window's back: 1.9, ignoring acknowledges,
    // 13 + 14 counts (296 kHz).
    void changeState() {
        adapter->setFirmwareRevision(0x19);
        adapter->setIgnoreAck(true);
        adapter->setClockCounts(13, 14);
        adapter->clearLog();
    }

    QString aboutFirmware() { return ::aboutFirmware(responder, *window->AboutItem); }
    Shown shown(bool withAbout) {
        return {window->mnuIgnoreAck->isEnabled(), window->mnuIgnoreAck->isChecked(),
                itemText(TfrmMain::sbFrequency), withAbout ? aboutFirmware() : QString()};
    }
    bool sent(uint8_t command) const {
        const auto frames = adapter->frames();
        return std::any_of(frames.begin(), frames.end(),
                           [&](const Bytes& f) { return f.size() > 1 && f[1] == command; });
    }

    std::shared_ptr<emu::Adapter> adapter;
};

const QString kRevision = QStringLiteral("Firmware Revision: 1.9");
const QString kNoRevision = QStringLiteral("Firmware Version:");

// Each reply, and what the window shows once it was answered in each way.
struct Row {
    const char* name;
    uint8_t command;
    bool about; // read by the About box (after the selection)
    Shown counted;
    Shown empty;
};

TEST_F(AnswerShapes, EachReplyCountsInBothShapesAndNotEmpty) {
    const QString newRate = html("clBlue", "296 kHz");
    const QString oldRate = html("clBlue", "100 kHz");
    const Row rows[] = {
        // Without the revision Ignore Acknowledge stays as it was: grey.
        {"firmware revision after a selection",
         0xF0,
         false,
         {true, true, newRate, {}},
         {false, false, newRate, {}}},
        // Without the state the mark stays as it was: off.
        {"ignore-acknowledge state",
         0x44,
         false,
         {true, true, newRate, {}},
         {true, false, newRate, {}}},
        // Without the hardware status the rate stays as it was.
        {"hardware status", 0xF7, false, {true, true, newRate, {}}, {true, true, oldRate, {}}},
        {"About box's firmware revision",
         0xF0,
         true,
         {true, true, newRate, kRevision},
         {true, true, newRate, kNoRevision}},
    };
    for (const Row& row : rows)
        for (const Answer answer : kAnswers)
            for (int round = 1; round <= 2; ++round) {
                const std::string at = std::string(row.name) + ", " + nameOf(answer) + ", round " +
                                       std::to_string(round);
                SCOPED_TRACE(at);
                showOldState();
                changeState();
                if (answer == Answer::Least) adapter->setAnswerShape(Shape::Least);
                const auto emptyReply = [&] {
                    if (answer == Answer::Empty) adapter->cutNextReplyTo(row.command, 0);
                };
                if (!row.about) emptyReply();
                window->ChooseActiveDevice(1);
                if (row.about) emptyReply();
                EXPECT_EQ(shown(row.about), answer == Answer::Empty ? row.empty : row.counted);
                // The state is asked only of firmware known to have it.
                EXPECT_EQ(sent(0x44),
                          !(answer == Answer::Empty && row.command == 0xF0 && !row.about));
                EXPECT_TRUE(adapter->problems().empty());
                // Every read had room for the longest answer.
                for (const emu::Adapter::Read& read : adapter->reads())
                    EXPECT_GE(read.asked, emu::Adapter::longestAnswer(read.command))
                        << int(read.command);
            }
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

// Ignore Acknowledge switched from the menu over an adapter that answers the
// least: the click's own one-byte acknowledgement, and the state read back at
// the next selection, both ways, twice.
TEST_F(AnswerShapes, IgnoreAcknowledgeFollowsAnAdapterThatAnswersTheLeast) {
    adapter->setFirmwareRevision(0x19);
    adapter->setAnswerShape(Shape::Least);
    window->ChooseActiveDevice(1);
    ASSERT_TRUE(window->mnuIgnoreAck->isEnabled());
    for (int round = 1; round <= 2; ++round)
        for (const bool on : {true, false}) {
            const std::string at =
                std::string(on ? "on" : "off") + ", round " + std::to_string(round);
            window->mnuIgnoreAck->trigger();
            EXPECT_EQ(adapter->ignoreAck(), on) << at;
            EXPECT_EQ(window->mnuIgnoreAck->isChecked(), on) << at;
            window->ChooseActiveDevice(1);
            EXPECT_TRUE(window->mnuIgnoreAck->isEnabled()) << at;
            EXPECT_EQ(window->mnuIgnoreAck->isChecked(), on) << at;
        }
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

// An adapter that answers the least, plugged in while the program runs: its
// firmware can ignore acknowledges and does, so after the attach the item is
// enabled and marked, and every read had room for the longest answer. Its
// state changed and plugged again: the mark follows. Twice.
TEST_F(AnswerShapes, AnAttachOfAnAdapterThatAnswersTheLeastShowsItsIgnoreAcknowledge) {
    unplugAdapter(adapter);
    ASSERT_FALSE(window->mnuIgnoreAck->isEnabled());
    auto b = std::make_shared<emu::Adapter>(0x2004, u"0002");
    adapters.push_back(b);
    b->setAnswerShape(Shape::Least);
    b->setFirmwareRevision(0x19);
    for (int round = 1; round <= 2; ++round)
        for (const bool on : {true, false}) {
            const std::string at =
                std::string(on ? "on" : "off") + ", round " + std::to_string(round);
            b->setIgnoreAck(on);
            b->clearLog();
            emu::plug(b);
            settle();
            EXPECT_TRUE(window->mnuIgnoreAck->isEnabled()) << at;
            EXPECT_EQ(window->mnuIgnoreAck->isChecked(), on) << at;
            EXPECT_TRUE(b->problems().empty()) << at;
            EXPECT_FALSE(b->reads().empty()) << at;
            for (const emu::Adapter::Read& read : b->reads())
                EXPECT_GE(read.asked, emu::Adapter::longestAnswer(read.command))
                    << at << ", " << int(read.command);
            unplugAdapter(b);
            EXPECT_FALSE(window->mnuIgnoreAck->isEnabled()) << at;
        }
    EXPECT_TRUE(responder.messageTexts().isEmpty());
}

} // namespace
