// Sending from the expert mode: the frames of every message kind, Send All,
// Send Sequence and Send Continuously with their stop rules and pauses, Ignore
// Acknowledge, the trigger output and the input line.
#include "tests/tools/expert_fixture.h"

#include "i2c/core/main.h"
#include "i2c/tools/message_editor.h"
#include "i2c/tools/message_grid.h"
#include "i2c/tools/universal_iii.h"
#include "platform/ui/status_bar.h"
#include "tests/support/drawn_look.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <string>
#include <utility>

using Bytes = std::vector<uint8_t>;

namespace {

Bytes counting(int n) {
    Bytes b(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        b[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
    return b;
}

QString hexOf(const Bytes& bytes) {
    QString s;
    for (const uint8_t b : bytes)
        s += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return s;
}

} // namespace

class ExpertSendTest : public ExpertFixture {};

// ---- The frame of each message kind, as the editor stores it and Send Message sends it

struct KindCase {
    const char* name;
    bool read;
    bool stop;
    int bytes;
    Bytes head;         // the frame's first bytes
    std::size_t length; // bytes on the wire
};

// Test names show the case's name.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class MessageKindTest : public ExpertFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(MessageKindTest, TheEditorStoresAndSendMessageSendsTheFrame) {
    const KindCase& c = GetParam();
    const Bytes data = counting(c.bytes);
    editRow(1, {QStringLiteral("A0"), c.read, c.stop, hexOf(data), 0, {}});
    EXPECT_FALSE(frmEditor->isVisible());
    EXPECT_EQ(stored(1, c.head.size()), c.head);
    EXPECT_EQ(text(1, MessageGrid::colRW), c.read ? "Read" : "Write");
    EXPECT_EQ(text(1, MessageGrid::colStop), c.stop ? "Yes" : "No");
    if (!c.read) {
        EXPECT_EQ(stored(1, 5 + data.size()).back(), data.back());
    }

    adapter->clearLog();
    click(form->btnSendOne);
    ASSERT_EQ(frames().size(), 1u);
    const Bytes sent = frames()[0];
    EXPECT_EQ(sent.size(), c.length);
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(c.head.size())),
              c.head);
    EXPECT_EQ(shownStatus(), statusText(0));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MessageKindTest,
    ::testing::Values(KindCase{"Write", false, true, 2, {1, 0x00, 0, 2, 0xA0, 0x00, 0x01}, 7},
                      KindCase{"WriteNoStop", false, false, 2, {1, 0x01, 0, 2, 0xA0}, 7},
                      KindCase{"Read", true, true, 4, {1, 0x20, 0, 4, 0xA1}, 5},
                      KindCase{"ReadNoStop", true, false, 4, {1, 0x21, 0, 4, 0xA1}, 5},
                      KindCase{"Write59", false, true, 59, {1, 0, 0, 59}, 64},
                      KindCase{"Write60TwoPackets", false, true, 60, {2, 0, 0, 60}, 65},
                      KindCase{"Write124ThreePackets", false, true, 124, {3, 0, 0, 124}, 129},
                      KindCase{"Write129", false, true, 129, {3, 0, 0, 129}, 134},
                      KindCase{"Read100OnePacket", true, true, 100, {1, 0x20, 0, 100, 0xA1}, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExpertSendTest, AReadShowsTheBytesReadInItsRow) {
    for (std::size_t i = 0; i < 4; ++i)
        ram->set(0x10 + i, static_cast<uint8_t>(0xC0 + i));
    editRow(1, {QStringLiteral("A0"), false, true, QStringLiteral("10"), 0, {}});
    editRow(2, {QStringLiteral("A0"), true, true, QStringLiteral("FFFFFFFF"), 0, {}});
    adapter->clearLog();
    selectRow(1);
    click(form->btnSendOne);
    selectRow(2);
    click(form->btnSendOne);
    ASSERT_EQ(frames().size(), 2u);
    EXPECT_EQ(frames()[1], Bytes({1, 0x20, 0, 4, 0xA1}));
    EXPECT_EQ(text(2, MessageGrid::colData), "C0,C1,C2,C3");
    // The frame stays the read of 4 bytes.
    EXPECT_EQ(stored(2, 5), Bytes({1, 0x20, 0, 4, 0xA1}));
}

// The bytes of a read the chip refused are no data: the Data cell keeps what
// it showed, whatever the status, also under Ignore Acknowledge.
TEST_F(ExpertSendTest, ARefusedReadLeavesTheDataCell) {
    ram->set(0, 0x12);
    ram->set(1, 0x34);
    editRow(1, {QStringLiteral("A0"), true, true, QStringLiteral("FFFF"), 0, {}});
    selectRow(1);
    click(form->btnSendOne);
    ASSERT_EQ(text(1, MessageGrid::colData), "12,34");
    // The adapter sends FF for each byte with a refusal; the next answered
    // read goes on from where the chip's pointer stands.
    ram->set(2, 0x56);
    ram->set(3, 0x78);
    for (const bool ignore : {false, true}) {
        if (form->btnIgnore->isChecked() != ignore) click(form->btnIgnore);
        for (const uint8_t refusal : {uint8_t{stAddressNotAcknowledged},
                                      uint8_t{stDataNotAcknowledged}, uint8_t{stSentWithNoAck}}) {
            SCOPED_TRACE(std::to_string(refusal) + (ignore ? " under Ignore" : ""));
            adapter->forceNextStatus(refusal);
            click(form->btnSendOne);
            EXPECT_EQ(shownStatus(), statusText(refusal));
            EXPECT_EQ(text(1, MessageGrid::colData), "12,34");
        }
    }
    click(form->btnSendOne);
    EXPECT_EQ(text(1, MessageGrid::colData), "56,78");
}

TEST_F(ExpertSendTest, ACutReplyLeavesTheDataCellAndAMissingOneIsNoAnswer) {
    editRow(1, {QStringLiteral("A0"), true, true, QStringLiteral("FFFF"), 0, {}});
    adapter->cutNextReply(2);
    click(form->btnSendOne);
    EXPECT_EQ(text(1, MessageGrid::colData), "FF,FF");
    ram->set(0, 0x12);
    ram->set(1, 0x34);
    adapter->dropNextReply();
    click(form->btnSendOne);
    EXPECT_EQ(shownStatus(), statusText(255));
    EXPECT_EQ(text(1, MessageGrid::colData), "FF,FF");
}

TEST_F(ExpertSendTest, SendMessageNeedsAnAddress) {
    click(form->btnSendOne);
    EXPECT_TRUE(frames().empty());
}

TEST_F(ExpertSendTest, AFrameNotSentGives255ForAWriteAnd170ForARead) {
    editRow(1, {QStringLiteral("A0"), false, true, QStringLiteral("01"), 0, {}});
    editRow(2, {QStringLiteral("A0"), true, true, QStringLiteral("FF"), 0, {}});
    responder.setDefaultAnswer(ui::Answer::Ok);
    selectRow(1);
    adapter->acceptOnlyNextOut(3);
    click(form->btnSendOne);
    EXPECT_EQ(shownStatus(), statusText(255));
    selectRow(2);
    adapter->acceptOnlyNextOut(3);
    click(form->btnSendOne);
    EXPECT_EQ(shownStatus(), statusText(170));
}

// ---- Send All

class SendAllTest : public ExpertFixture {
  protected:
    void SetUp() override {
        ExpertFixture::SetUp();
        editRow(1, {QStringLiteral("A0"), false, true, QStringLiteral("0010"), 10, {}});
        editRow(2, {QStringLiteral("A0"), true, false, QStringLiteral("FFFF"), 0, {}});
        editRow(3, {QStringLiteral("A0"), false, true, QStringLiteral("2022"), 5, {}});
        adapter->clearLog();
        waits.clear();
    }
};

TEST_F(SendAllTest, SendsEveryRowInOrderWithItsPause) {
    // What the label and the bar show at each pause.
    QStringList seen;
    onWait = [&](uint32_t) { seen << form->lblSending->text(); };
    click(form->btnSendAll);
    ASSERT_EQ(frames().size(), 3u);
    EXPECT_EQ(frames()[0], Bytes({1, 0, 0, 2, 0xA0, 0x00, 0x10}));
    EXPECT_EQ(frames()[1], Bytes({1, 0x21, 0, 2, 0xA1}));
    EXPECT_EQ(frames()[2], Bytes({1, 0, 0, 2, 0xA0, 0x20, 0x22}));
    EXPECT_EQ(waits, std::vector<uint32_t>({10, 5}));
    EXPECT_EQ(seen, QStringList({"Sending Msg# 1", "Sending Msg# 3"}));
    EXPECT_EQ(form->lblSending->text(), "Done");
    EXPECT_EQ(shownStatus(), statusText(0));
}

TEST_F(SendAllTest, SkipsRowsWithoutData) {
    MessageClipboard = {QStringLiteral("A0"),  QStringLiteral("Write"), QString(),
                        QStringLiteral("Yes"), QStringLiteral("0"),     QString()};
    selectRow(2);
    click(form->btnPaste);
    ASSERT_EQ(text(2, MessageGrid::colAddress), "A0");
    click(form->btnSendAll);
    ASSERT_EQ(frames().size(), 2u);
    EXPECT_EQ(frames()[1][5], 0x20);
}

TEST_F(SendAllTest, AStatusOtherThan0Or11EndsTheRunAtOnce) {
    adapter->forceNextStatus(2);
    click(form->btnSendAll);
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(form->lblSending->text(), "Sending Msg# 1");
    EXPECT_EQ(shownStatus(), statusText(2));
}

TEST_F(SendAllTest, Status11DoesNotStopIt) {
    adapter->forceNextStatus(11);
    click(form->btnSendAll);
    EXPECT_EQ(frames().size(), 3u);
    EXPECT_EQ(form->lblSending->text(), "Done");
}

// A message sent with no Ack does not stop a run, and the run's end shows it:
// the success of a later message never covers it. Send All (rows 1 and 3,
// row 2 reads) and a sequence of three items, the failure at each place,
// twice in a row.
TEST_F(SendAllTest, ARunEndsOnItsFirstMessageSentWithNoAck) {
    typeSequence({"1", "2", "3"});
    const std::pair<const char*, QPushButton*> runs[] = {{"Send All", form->btnSendAll},
                                                         {"Send Sequence", form->btnSequence}};
    for (const auto& [name, button] : runs)
        for (const uint32_t at : {0u, 1u, 2u})
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(std::string(name) + " at message " + std::to_string(at) +
                             (round ? ", again" : ""));
                adapter->clearLog();
                adapter->forceNextStatus(stSentWithNoAck);
                adapter->delayFaults(at);
                click(button);
                EXPECT_EQ(frames().size(), 3u);
                EXPECT_EQ(form->lblSending->text(), "Done");
                EXPECT_EQ(shownStatus(), statusText(stSentWithNoAck));
                adapter->clearFaults();
            }
    // Nothing armed: the same runs end on success.
    click(form->btnSendAll);
    EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
}

TEST_F(SendAllTest, AContinuousRunStoppedEndsOnItsFirstMessageSentWithNoAck) {
    typeSequence({"1", "3"});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        int pauses = 0;
        adapter->clearLog();
        adapter->forceNextStatus(stSentWithNoAck);
        adapter->delayFaults(1); // message 3 of the first pass
        onWait = [&](uint32_t) {
            if (++pauses == 5)
                QTimer::singleShot(0, form, [this] { click(form->btnSendContinuous); });
        };
        click(form->btnSendContinuous);
        EXPECT_EQ(frames().size(), 6u);
        EXPECT_EQ(form->btnSendContinuous->text(), "Send Continuously");
        EXPECT_EQ(shownStatus(), statusText(stSentWithNoAck));
        adapter->clearFaults();
    }
}

// Another window comes to the front while the expert mode runs, which
// empties the status bar (PCA9635, opened before, behind the expert mode).
class OtherWindowTest : public SendAllTest {
  protected:
    void SetUp() override {
        SendAllTest::SetUp();
        clickMenu("mnuPCA9635");
        other = window->mdiArea->currentSubWindow();
        ASSERT_NE(other->widget(), form);
        window->mdiArea->setActiveSubWindow(form->subWindow());
        adapter->clearLog();
        responder.clear();
    }
    // Brings the other window to the front; what the bar showed then.
    QString activateOther() {
        window->mdiArea->setActiveSubWindow(other);
        const QString left = shownStatus();
        window->mdiArea->setActiveSubWindow(form->subWindow());
        return left;
    }
    QMdiSubWindow* other = nullptr;
};

// Every message goes through; at the last message's pause another window
// empties the bar. The run's end puts its success back. Send All, Send
// Sequence and Send Continuously (stopped in that pass), twice each.
TEST_F(OtherWindowTest, ARunsEndPutsItsOutcomeBackOverTheBarEmptied) {
    typeSequence({"1", "3"});
    eachRunTwice(form, [&](QPushButton* button) {
        adapter->clearLog();
        QStringList left;
        onWait = [&](uint32_t ms) {
            if (ms != 5) return;
            left << activateOther();
            // A continuous run stops after this pass.
            if (form->btnSendContinuous->text() != "Send Continuously")
                QTimer::singleShot(0, form, [this] { click(form->btnSendContinuous); });
        };
        click(button);
        onWait = nullptr;
        EXPECT_EQ(left, QStringList{""});
        EXPECT_EQ(frames().size(), button == form->btnSendAll ? 3u : 2u);
        EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
        EXPECT_TRUE(responder.messageTexts().isEmpty());
    });
}

// Send Continuously under Ignore Acknowledge over messages 1 and 3, stopped
// in its second pass: the bar shows the last message's status as the adapter
// gave it, or the first failure the run went on after; with another window
// having emptied the bar at the last message's pause, the same. Twice each.
TEST_F(OtherWindowTest, AStoppedRunShowsTheLastStatusAsReceived) {
    typeSequence({"1", "3"});
    click(form->btnIgnore);
    ASSERT_TRUE(form->btnIgnore->isChecked());
    const struct {
        const char* name;
        const char* first; // message 1's address
        const char* last;  // message 3's
        bool noAckFirst;   // message 1 of the first pass: sent with no Ack
        uint8_t shown;
    } cases[] = {
        {"the last message not acknowledged", "A0", "50", false, stAddressNotAcknowledged},
        {"the first not acknowledged, the last through", "50", "A0", false,
         stTransmissionSuccessful},
        {"the first sent with no Ack, the last not acknowledged", "A0", "50", true,
         stSentWithNoAck},
    };
    for (const auto& c : cases) {
        editRow(1, {QString::fromLatin1(c.first), false, true, QStringLiteral("0010"), 10, {}});
        editRow(3, {QString::fromLatin1(c.last), false, true, QStringLiteral("2022"), 5, {}});
        for (const bool emptied : {false, true})
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(std::string(c.name) + (emptied ? ", the bar emptied" : "") +
                             (round ? ", again" : ""));
                adapter->clearLog();
                if (c.noAckFirst) adapter->forceNextStatus(stSentWithNoAck);
                int pauses = 0;
                QStringList left;
                onWait = [&](uint32_t) {
                    ++pauses;
                    if (pauses == 3)
                        QTimer::singleShot(0, form, [this] { click(form->btnSendContinuous); });
                    if (pauses == 4 && emptied) left << activateOther();
                };
                click(form->btnSendContinuous);
                onWait = nullptr;
                EXPECT_EQ(left, emptied ? QStringList{""} : QStringList{});
                EXPECT_EQ(frames().size(), 4u);
                EXPECT_EQ(form->btnSendContinuous->text(), "Send Continuously");
                EXPECT_EQ(shownStatus(), statusText(c.shown));
                adapter->clearFaults();
            }
    }
}

// A run ended by a Delay text that is no number, at its message box, keeps
// its first failure shown: message 1 (or 2) sent with no Ack, message 2 sent
// whole before its Delay "abc". Send All, Send Sequence and Send
// Continuously, twice each.
TEST_F(ExpertSendTest, ARunEndedByADelayThatIsNoNumberKeepsItsFirstFailureShown) {
    const QString file = path(QStringLiteral("delay.txt"));
    ASSERT_NO_FATAL_FAILURE(writeFile(
        file, "Expert Mode Data File\r\nA0,Write,Yes,4,00,10\r\nA0,Write,Yes,abc,00,20\r\n"
              "A0,Write,Yes,3,00,30\r\n"));
    responder.queueFile(file);
    click(form->btnOpen);
    ASSERT_EQ(text(2, MessageGrid::colDelay), "abc");
    typeSequence({"1", "2", "3"});
    const auto runs = runButtons(form);
    for (const auto& [name, button] : runs)
        for (const uint32_t at : {0u, 1u})
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(std::string(name) + ", no Ack at message " + std::to_string(at + 1) +
                             (round ? ", again" : ""));
                adapter->clearLog();
                responder.clear();
                waits.clear();
                adapter->forceNextStatus(stSentWithNoAck);
                adapter->delayFaults(at);
                click(button);
                EXPECT_EQ(frames(), std::vector<Bytes>({{1, 0, 0, 2, 0xA0, 0x00, 0x10},
                                                        {1, 0, 0, 2, 0xA0, 0x00, 0x20}}));
                EXPECT_EQ(waits, std::vector<uint32_t>{4});
                EXPECT_EQ(responder.messageTexts(),
                          QStringList{"'abc' is not a valid integer value."});
                EXPECT_NE(form->lblSending->text(), "Done");
                EXPECT_EQ(shownStatus(), statusText(stSentWithNoAck));
                EXPECT_EQ(form->btnSendContinuous->text(), "Send Continuously");
                adapter->clearFaults();
            }
    // Nothing armed: the same runs end at the box on the success shown.
    for (const auto& [name, button] : runs) {
        SCOPED_TRACE(name);
        responder.clear();
        click(button);
        EXPECT_EQ(responder.messageTexts().size(), 1);
        EXPECT_EQ(shownStatus(), statusText(stTransmissionSuccessful));
    }
}

TEST_F(SendAllTest, AnAbsentSlaveStopsItUnlessIgnoreAcknowledgeIsDown) {
    selectRow(1);
    editRow(1, {QStringLiteral("50"), false, true, QStringLiteral("01"), 7, {}});
    adapter->clearLog();
    click(form->btnSendAll);
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_EQ(shownStatus(), statusText(1));

    click(form->btnIgnore);
    ASSERT_TRUE(form->btnIgnore->isChecked());
    adapter->clearLog();
    // The bar shows the status as received while the run goes on.
    QString atPause;
    onWait = [&](uint32_t ms) {
        if (ms == 7) atPause = shownStatus();
    };
    click(form->btnSendAll);
    EXPECT_EQ(atPause, statusText(1));
    EXPECT_EQ(frames().size(), 3u);
    EXPECT_EQ(form->lblSending->text(), "Done");
    // Ignore Acknowledge itself sends nothing to the adapter.
    EXPECT_FALSE(adapter->ignoreAck());
}

TEST_F(ExpertSendTest, AFilesLooseTextsSendWhatTheyRead) {
    // R/W other than "Read" is a write, Stop? other than "No" a STOP; an
    // empty Delay is no pause, one that is no number ends the run after its
    // message went out.
    const QString file = path(QStringLiteral("loose.txt"));
    ASSERT_NO_FATAL_FAILURE(
        writeFile(file, "Expert Mode Data File\r\nA0,write,yes,,00,10\r\nA0,Read,no,abc,FF\r\n"
                        "A0,Write,Yes,3,00,30\r\n"));
    responder.queueFile(file);
    click(form->btnOpen);
    ASSERT_EQ(form->grdData->model()->rowCount(), 3);
    EXPECT_EQ(text(1, MessageGrid::colRW), "Write");
    EXPECT_EQ(text(1, MessageGrid::colStop), "Yes");
    EXPECT_EQ(text(1, MessageGrid::colDelay), "");
    EXPECT_EQ(text(2, MessageGrid::colStop), "Yes");
    EXPECT_EQ(text(2, MessageGrid::colDelay), "abc");
    adapter->clearLog();
    responder.clear();
    click(form->btnSendAll);
    EXPECT_EQ(frames(),
              std::vector<Bytes>({{1, 0, 0, 2, 0xA0, 0x00, 0x10}, {1, 0x20, 0, 1, 0xA1}}));
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(responder.messageTexts(), QStringList{"'abc' is not a valid integer value."});
    EXPECT_EQ(form->lblSending->text(), "Sending Msg# 2");
    // The sequence stops there as well, without "Done".
    typeSequence({"1", "2", "3"});
    adapter->clearLog();
    responder.clear();
    click(form->btnSequence);
    EXPECT_EQ(frames().size(), 2u);
    EXPECT_EQ(responder.messageTexts(), QStringList{"'abc' is not a valid integer value."});
    EXPECT_EQ(form->lblSending->text(), "Sending Msg # 2");
}

TEST_F(SendAllTest, AReadOfAnAbsentSlaveGoesOnUnderIgnoreAcknowledge) {
    editRow(1, {QStringLiteral("50"), true, true, QStringLiteral("1234"), 7, {}});
    adapter->clearLog();
    click(form->btnSendAll);
    EXPECT_EQ(frames(), std::vector<Bytes>({{1, 0x20, 0, 2, 0x51}}));
    EXPECT_EQ(shownStatus(), statusText(1));
    // The bytes that came with the refusal are no data: the row keeps its own.
    EXPECT_EQ(text(1, MessageGrid::colData), "12,34");
    EXPECT_NE(form->lblSending->text(), "Done");

    click(form->btnIgnore);
    adapter->clearLog();
    QString atPause;
    onWait = [&](uint32_t ms) {
        if (ms == 7) atPause = shownStatus();
    };
    click(form->btnSendAll);
    // The bar keeps "Address not acknowledged" while the run goes on to rows 2 and 3.
    EXPECT_EQ(atPause, statusText(1));
    ASSERT_EQ(frames().size(), 3u);
    EXPECT_EQ(frames()[0], Bytes({1, 0x20, 0, 2, 0x51}));
    EXPECT_EQ(form->lblSending->text(), "Done");
    EXPECT_EQ(shownStatus(), statusText(0));
}

TEST_F(SendAllTest, ItsButtonDoesNothingWhileItRuns) {
    int inner = 0;
    onWait = [&](uint32_t) {
        const auto before = frames().size();
        click(form->btnSendAll);
        inner += static_cast<int>(frames().size() - before);
    };
    click(form->btnSendAll);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(frames().size(), 3u);
}

TEST_F(ExpertSendTest, TheSendButtonsRestWhileAMessageGoesOut) {
    editRow(1, {QStringLiteral("A0"), false, true, QStringLiteral("01"), 0, {}});
    typeSequence({"1"});
    unplugAdapter(adapter);
    // The transport's message box runs events: clicks on the send buttons
    // meanwhile do nothing.
    responder.queueAnswer(ui::Answer::Ok, [this] {
        click(form->btnSendOne);
        click(form->btnSendAll);
        click(form->btnSequence);
    });
    click(form->btnSendOne);
    EXPECT_EQ(responder.messages().size(), 1u);
    EXPECT_EQ(shownStatus(), statusText(255));
}

TEST_F(SendAllTest, NothingToSendShowsNoOldStatus) {
    responder.queueAnswer(ui::Answer::No);
    click(form->btnNew);
    ASSERT_EQ(responder.messageTexts(), QStringList({"Save changes?"}));
    window->ErrorMessage(2);
    click(form->btnSendAll);
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(form->lblSending->text(), "Done");
    EXPECT_EQ(shownStatus(), "");
}

// ---- Sequences

class SequenceTest : public SendAllTest {};

TEST_F(SequenceTest, SendsTheItemsInOrderAndRepeatsOnes) {
    typeSequence({"3", "1", "3"});
    ASSERT_EQ(form->edtSequence->text(), "03,01,03");
    QStringList seen;
    onWait = [&](uint32_t) { seen << form->lblSending->text(); };
    click(form->btnSequence);
    ASSERT_EQ(frames().size(), 3u);
    EXPECT_EQ(frames()[0][5], 0x20);
    EXPECT_EQ(frames()[1][5], 0x00);
    EXPECT_EQ(frames()[2][5], 0x20);
    EXPECT_EQ(waits, std::vector<uint32_t>({5, 10, 5}));
    EXPECT_EQ(seen, QStringList({"Sending Msg # 3", "Sending Msg # 1", "Sending Msg # 3"}));
    EXPECT_EQ(form->lblSending->text(), "Done");
    EXPECT_EQ(shownStatus(), statusText(0));
}

TEST_F(SequenceTest, DecidesByTheStoredCommandAndSkipsEmptyMessagesWithoutPause) {
    // Message 2 is a read; 5 has no row, 4 is an empty row.
    selectRow(4);
    typeSequence({"5", "2", "4", "1"});
    click(form->btnSequence);
    ASSERT_EQ(frames().size(), 2u);
    EXPECT_EQ(frames()[0], Bytes({1, 0x21, 0, 2, 0xA1}));
    EXPECT_EQ(waits, std::vector<uint32_t>({10}));
    EXPECT_EQ(form->lblSending->text(), "Done");
}

TEST_F(SequenceTest, AFailureEndsItAndStillSaysDone) {
    typeSequence({"1", "3"});
    adapter->forceNextStatus(4);
    click(form->btnSequence);
    EXPECT_EQ(frames().size(), 1u);
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(form->lblSending->text(), "Done");
    EXPECT_EQ(shownStatus(), statusText(4));
}

TEST_F(SequenceTest, ContinuousRunsUntilStopIsClicked) {
    typeSequence({"1", "3"});
    int pauses = 0;
    onWait = [&](uint32_t) {
        // During the third pass the user clicks Stop; the click is taken when
        // the pass ends and the window handles its events.
        if (++pauses == 5) QTimer::singleShot(0, form, [this] { click(form->btnSendContinuous); });
    };
    click(form->btnSendContinuous);
    EXPECT_EQ(frames().size(), 6u);
    EXPECT_EQ(waits.size(), 6u);
    EXPECT_EQ(form->btnSendContinuous->text(), "Send Continuously");
    EXPECT_EQ(form->lblSending->text(), "Sending Msg # 3");
}

TEST_F(SequenceTest, ContinuousCaptionIsTheRunState) {
    typeSequence({"1"});
    QString during;
    onWait = [&](uint32_t) {
        during = form->btnSendContinuous->text();
        adapter->forceNextStatus(8);
    };
    click(form->btnSendContinuous);
    EXPECT_EQ(during, "Stop Sequencing");
    // The second pass failed at once.
    EXPECT_EQ(frames().size(), 2u);
    EXPECT_EQ(waits.size(), 1u);
    EXPECT_EQ(form->btnSendContinuous->text(), "Send Continuously");
}

TEST_F(SequenceTest, ClosingTheWindowStopsAContinuousRun) {
    typeSequence({"1", "2"});
    responder.setDefaultAnswer(ui::Answer::No);
    int pauses = 0;
    onWait = [&](uint32_t) {
        if (++pauses == 1) QTimer::singleShot(0, [] { frmMessage->subWindow()->close(); });
    };
    click(form->btnSendContinuous);
    flushDeletes();
    EXPECT_EQ(frmMessage, nullptr);
    // The pass under way ended; no other started.
    EXPECT_EQ(frames().size(), 2u);
    EXPECT_EQ(responder.messageTexts(), QStringList({"Save changes?"}));
    form = nullptr;
}

// ---- Trigger output and input line

TEST_F(ExpertSendTest, TriggerOutputSendsTheLevelAndReadsNothing) {
    click(form->btnTriggerHigh);
    EXPECT_EQ(form->lblTriggerOut->text(), "GPIO High");
    EXPECT_TRUE(adapter->triggerOutputHigh());
    click(form->btnTriggerLow);
    EXPECT_EQ(form->lblTriggerOut->text(), "GPIO Low");
    EXPECT_FALSE(adapter->triggerOutputHigh());
    EXPECT_EQ(frames(), std::vector<Bytes>({{1, 0x87}, {1, 0x86}}));
    EXPECT_EQ(shownStatus(), "");
}

TEST_F(ExpertSendTest, TheInputLineShowsItsLevel) {
    EXPECT_EQ(form->lblTriggerOut->text(), "GPIO ?");
    EXPECT_EQ(form->lblTrigger->text(), "Input State unkown");
    EXPECT_EQ(form->lblTrigger->palette().color(QPalette::Window), QColor(Qt::yellow));
    adapter->setTriggerInputHigh(true);
    click(form->btnRead);
    EXPECT_EQ(form->lblTrigger->text(), "Input High");
    EXPECT_EQ(form->lblTrigger->palette().color(QPalette::Window), QColor(0, 128, 0));
    EXPECT_EQ(form->lblTrigger->palette().color(QPalette::WindowText), QColor(Qt::white));
    adapter->setTriggerInputHigh(false);
    click(form->btnRead);
    EXPECT_EQ(form->lblTrigger->text(), "Input Low");
    EXPECT_EQ(frames(), std::vector<Bytes>({{1, 0x83}, {1, 0x83}}));
    // No reply: yellow, the text stays.
    adapter->dropNextReply();
    click(form->btnRead);
    EXPECT_EQ(form->lblTrigger->text(), "Input Low");
    EXPECT_EQ(form->lblTrigger->palette().color(QPalette::Window), QColor(Qt::yellow));
    // An answer other than 0 and 1: green, the text stays.
    for (const uint8_t answer : {2, 0xFF}) {
        adapter->replaceNextReply({answer});
        click(form->btnRead);
        EXPECT_EQ(form->lblTrigger->text(), "Input Low") << int(answer);
        EXPECT_EQ(form->lblTrigger->palette().color(QPalette::Window), QColor(0, 128, 0));
    }
    adapter->setTriggerInputHigh(true);
    click(form->btnRead);
    adapter->replaceNextReply({2});
    click(form->btnRead);
    EXPECT_EQ(form->lblTrigger->text(), "Input High");
}

// The input line's field as the window draws it, in the program's style, and
// dimmed while disabled.
class ExpertTriggerLookTest : public ExpertFixture {
    drawn_look::SlateStyle style_;
};

TEST_F(ExpertTriggerLookTest, TheInputFieldIsDrawnInItsColours) {
    const QColor plain = QApplication::palette().color(QPalette::WindowText);
    const QColor green(0, 128, 0);
    const struct {
        const char* step;
        std::function<void()> act;
        QColor field;
        QColor text;
    } steps[] = {
        {"at start", [] {}, Qt::yellow, plain},
        {"input read",
         [this] {
             adapter->setTriggerInputHigh(true);
             click(form->btnRead);
         },
         green, Qt::white},
        {"no reply",
         [this] {
             adapter->dropNextReply();
             click(form->btnRead);
         },
         Qt::yellow, Qt::white},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        drawn_look::expectFieldDrawn(form, form->lblTrigger, s.field, s.text);
    }
}

// ---- A read into the row the open message editor holds

class ReadUnderEditorTest : public ExpertFixture {
  protected:
    void SetUp() override {
        ExpertFixture::SetUp();
        if (HasFatalFailure()) return;
        // Every read of two bytes from an even address gives 12,34.
        for (int i = 0; i < 256; ++i)
            ram->set(static_cast<std::size_t>(i), i % 2 ? 0x34 : 0x12);
        typeSequence({"1"});
        ASSERT_EQ(form->edtSequence->text(), "01");
    }

    // Row 1 a read of two bytes with a pause, shown as FF,FF; the editor
    // open on it, nothing typed.
    void openEditorOnTheRead() {
        editRow(1, {QStringLiteral("A0"), true, true, QStringLiteral("FFFF"), 5, {}});
        ASSERT_EQ(text(1, MessageGrid::colData), "FF,FF");
        selectRow(1);
        doubleClickRow(1);
        ASSERT_TRUE(frmEditor->isVisible());
        ASSERT_EQ(EditRow, 1);
        adapter->clearLog();
    }

    struct Send {
        const char* name;
        QPushButton* TfrmMessage::*button;
    };
    static constexpr Send kSends[] = {{"Send Message", &TfrmMessage::btnSendOne},
                                      {"Send All", &TfrmMessage::btnSendAll},
                                      {"Send Sequence", &TfrmMessage::btnSequence},
                                      {"Send Continuously", &TfrmMessage::btnSendContinuous}};

    void press(const Send& send) {
        // A continuous run stops after its first pass.
        onWait = [this](uint32_t) {
            QTimer::singleShot(0, form, [this] {
                if (form->btnSendContinuous->text() != "Send Continuously")
                    click(form->btnSendContinuous);
            });
        };
        click(form->*send.button);
        onWait = nullptr;
    }
};

// The send closes the editor first, as Close Editor does; the bytes read stay
// in the row, and Close Editor afterwards (were it open) keeps them.
TEST_F(ReadUnderEditorTest, TheBytesReadSurviveTheEditorsClose) {
    for (int pass = 1; pass <= 2; ++pass) {
        for (const Send& send : kSends) {
            const std::string name = std::string(send.name) + ", pass " + std::to_string(pass);
            openEditorOnTheRead();
            if (HasFatalFailure()) return;
            press(send);
            ASSERT_FALSE(frames().empty()) << name;
            EXPECT_EQ(frames()[0], Bytes({1, 0x20, 0, 2, 0xA1})) << name;
            EXPECT_EQ(text(1, MessageGrid::colData), "12,34") << name;
            EXPECT_FALSE(frmEditor->isVisible()) << name;
            if (frmEditor->isVisible()) click(frmEditor->btnClose);
            EXPECT_EQ(text(1, MessageGrid::colData), "12,34") << name;
        }
    }
}

// An editor on the row whose cell it cannot write stops the send: its
// message once, nothing goes to the adapter, the editor stays with its text.
TEST_F(ReadUnderEditorTest, ARefusingEditorStopsTheSend) {
    openEditorOnTheRead();
    if (HasFatalFailure()) return;
    typeCells(frmEditor->grdWrite, 0, QStringLiteral("2S"));
    for (int pass = 1; pass <= 2; ++pass) {
        for (const Send& send : kSends) {
            const std::string name = std::string(send.name) + ", pass " + std::to_string(pass);
            responder.clear();
            press(send);
            EXPECT_EQ(responder.messageTexts(),
                      QStringList{"'2S' is not a valid hexadecimal number."})
                << name;
            EXPECT_TRUE(frames().empty()) << name;
            EXPECT_TRUE(frmEditor->isVisible()) << name;
            EXPECT_EQ(text(1, MessageGrid::colData), "FF,FF") << name;
            EXPECT_EQ(form->btnSendContinuous->text(), "Send Continuously") << name;
        }
    }
}
