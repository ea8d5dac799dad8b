// The SPI expert mode against the emulated adapter: the frames on the wire,
// the MISO bytes in the grid, Send All, sequences, the continuous run and the
// trigger line; one pause taken in real time.
#include "spi/tools/message_editor.h"
#include "spi/tools/message_grid.h"
#include "spi/tools/sequence.h"
#include "spi/tools/universal_iii.h"
#include "tests/emulator/spi_bus.h"
#include "tests/spi/spi_expert_fixture.h"
#include "tests/support/drawn_look.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using serevo::MessageGrid;

namespace {

Bytes frameOf(std::initializer_list<uint8_t> mosi) {
    Bytes f{1, 0x61, 0, static_cast<uint8_t>(mosi.size())};
    f.insert(f.end(), mosi);
    return f;
}

QString hexBytes(int n, int first = 0) {
    QString s;
    for (int i = 0; i < n; ++i)
        s += QStringLiteral("%1").arg((first + i) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    return s;
}

} // namespace

TEST_F(SpiExpertFixture, JedecIdGoesOutAsStoredAndItsAnswerShowsInTheMisoRow) {
    editMessage(1, QStringLiteral("9F000000"), 0, QStringLiteral("ID"));
    EXPECT_EQ(text(1, MessageGrid::colData), "9F,00,00,00");
    EXPECT_EQ(text(1, MessageGrid::colNotes), "ID");
    selectRow(1);
    click(form->btnSendOne);
    ASSERT_EQ(transfers(), std::vector<Bytes>{frameOf({0x9F, 0, 0, 0})});
    // The flash answers FF while the opcode goes out, then its three ID bytes.
    EXPECT_EQ(text(2, MessageGrid::colData), "FF,5A,40,15");
    EXPECT_EQ(text(1, MessageGrid::colData), "9F,00,00,00");
    // Send Message shows its outcome, as Send All does.
    EXPECT_EQ(shown(), statusText("clGreen", "Transmission successful"));
}

TEST_F(SpiExpertFixture, PacketCountsOfLongMessagesOnTheWire) {
    const int sizes[] = {60, 61, 124, 125, 129};
    for (int i = 0; i < 5; ++i)
        editMessage(2 * i + 1, hexBytes(sizes[i]));
    adapter->clearLog();
    click(form->btnSendAll);
    const auto sent = transfers();
    ASSERT_EQ(sent.size(), 5u);
    const uint8_t packets[] = {1, 2, 2, 3, 3};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(sent[static_cast<std::size_t>(i)].size(), static_cast<std::size_t>(sizes[i] + 4));
        EXPECT_EQ(sent[static_cast<std::size_t>(i)][0], packets[i]) << sizes[i];
        EXPECT_EQ(sent[static_cast<std::size_t>(i)][3], sizes[i]);
    }
    EXPECT_EQ(form->I2C_Message_Data(5)[0], 3);
    EXPECT_EQ(text(10, MessageGrid::colData).size(), 129 * 3 - 1);
}

TEST_F(SpiExpertFixture, SendAllSkipsEmptyMessagesPausesAndEndsWithDone) {
    for (int m : {1, 2, 4, 6, 7, 8})
        editMessage(2 * m - 1, QStringLiteral("05"), m == 4 ? 25 : 0);
    QStringList seen;
    onWait = [&](uint32_t) { seen << form->lblSending->text(); };
    adapter->clearLog();
    click(form->btnSendAll);
    EXPECT_EQ(transfers().size(), 6u);
    EXPECT_EQ(waits, std::vector<uint32_t>{25});
    EXPECT_EQ(seen, QStringList{"Sent Msg # 4"});
    EXPECT_EQ(form->lblSending->text(), "Done");
    EXPECT_EQ(shown(), statusText("clGreen", "Transmission successful"));
    EXPECT_EQ(text(8, MessageGrid::colData), "FF"); // status register of the flash
}

// The pause after a message as the program takes it, not the fixture's
// virtual time: the next message starts no earlier than its Delay asks, and
// not seconds later (the bound is generous, for a loaded machine).
TEST_F(SpiExpertFixture, SendAllPausesTheRealTimeItsDelayAsks) {
    using Clock = std::chrono::steady_clock;
    editMessage(1, QStringLiteral("05"), 200);
    editMessage(3, QStringLiteral("05"));
    std::vector<Clock::time_point> starts;
    adapter->attachSpiSlave(
        std::make_shared<emu::SpiSelectWatch>(flash, [&] { starts.push_back(Clock::now()); }));
    {
        const ui::DelayScope realPause{ui::DelayHandler{}};
        click(form->btnSendAll);
    }
    ASSERT_EQ(starts.size(), 2u);
    const auto gap = starts[1] - starts[0];
    EXPECT_GE(gap, std::chrono::milliseconds(200));
    EXPECT_LT(gap, std::chrono::seconds(10));
    EXPECT_TRUE(waits.empty()) << "the pause was not the real one";
    EXPECT_EQ(form->lblSending->text(), "Done");
}

TEST_F(SpiExpertFixture, SendAllStopsAtAFailedTransferAndShows255) {
    for (int m = 1; m <= 6; ++m)
        editMessage(2 * m - 1, QStringLiteral("9F00"));
    adapter->clearLog();
    responder.clear();
    adapter->delayFaults(3);
    adapter->cutNextReply(1);
    click(form->btnSendAll);
    EXPECT_EQ(transfers().size(), 4u);
    EXPECT_NE(form->lblSending->text(), "Done");
    EXPECT_EQ(shown(), statusText("clRed", "Hardware Not Detected"));
    // The short reply leaves message 4's MISO row as it was.
    EXPECT_EQ(text(8, MessageGrid::colData), QString());
    EXPECT_EQ(text(6, MessageGrid::colData), "FF,5A");
}

TEST_F(SpiExpertFixture, SequenceSendsInTextOrderAndSkipsItemsWithoutAMessage) {
    editMessage(1, QStringLiteral("01"), 5);
    editMessage(5, QStringLiteral("03"));
    form->edtSequence->setText(QStringLiteral("03,01,00,03,65,99,02"));
    QStringList seen;
    onWait = [&](uint32_t) { seen << form->lblSending->text(); };
    adapter->clearLog();
    form->lblSending->setText(QStringLiteral("Idle"));
    click(form->btnSequence);
    EXPECT_EQ(transfers(), (std::vector<Bytes>{frameOf({0x03}), frameOf({0x01}), frameOf({0x03})}));
    // The wait comes before the item's progress text.
    EXPECT_EQ(seen, QStringList{"Sending Msg # 3"});
    EXPECT_EQ(form->lblSending->text(), "Sending Msg # 2");
    EXPECT_EQ(shown(), statusText("clGreen", "Transmission successful"));
}

TEST_F(SpiExpertFixture, SequenceEditorWritesTheSequenceAndRefusesNumbersAbove64) {
    form->edtSequence->setText(QStringLiteral("09"));
    typeSequence({"5", "12", "", "3", "0", "00"});
    EXPECT_EQ(form->edtSequence->text(), "05,12,03");
    EXPECT_FALSE(serevo::frmSequenceEditor->isVisible());
    typeSequence({"65"});
    EXPECT_TRUE(serevo::frmSequenceEditor->isVisible());
    EXPECT_EQ(responder.messageTexts().last(), "The maximum Msg #\ris 64 in the Sequencer");
    EXPECT_EQ(form->edtSequence->text(), "05,12,03");
}

TEST_F(SpiExpertFixture, SequenceEditorGoesWithTheTool) {
    QTest::mouseDClick(form->edtSequence, Qt::LeftButton);
    ASSERT_NE(serevo::frmSequenceEditor, nullptr);
    ASSERT_TRUE(serevo::frmSequenceEditor->isVisible());
    window->mdiArea->closeAllSubWindows();
    flushDeletes();
    ASSERT_EQ(serevo::frmMessage, nullptr);
    // No OK is left on screen to store into a tool that has gone.
    EXPECT_FALSE(serevo::frmSequenceEditor->isVisible());
}

TEST_F(SpiExpertFixture, ContinuousRunStopsAfterThePassInWhichStopWasClicked) {
    editMessage(1, QStringLiteral("05"), 10);
    form->edtSequence->setText(QStringLiteral("01,01"));
    int pauses = 0;
    onWait = [&](uint32_t) {
        if (++pauses == 3) click(form->btnSendContinuous); // "Stop Sequencing"
    };
    adapter->clearLog();
    click(form->btnSendContinuous);
    // The click came in the middle of the second pass, which still ran whole.
    EXPECT_EQ(transfers().size(), 4u);
    EXPECT_EQ(form->btnSendContinuous->text(), "Send Continuously");
}

TEST_F(SpiExpertFixture, ClosingTheWindowEndsAContinuousRun) {
    editMessage(1, QStringLiteral("05"), 10);
    form->edtSequence->setText(QStringLiteral("01"));
    int pauses = 0;
    onWait = [&](uint32_t) {
        if (++pauses == 2) window->mdiArea->closeAllSubWindows();
    };
    // The edited table is not to be saved.
    responder.queueAnswer(ui::Answer::No);
    adapter->clearLog();
    click(form->btnSendContinuous);
    flushDeletes();
    EXPECT_EQ(responder.messageTexts(), QStringList{"Save changes?"});
    EXPECT_EQ(serevo::frmMessage, nullptr);
    EXPECT_EQ(transfers().size(), 2u);
}

TEST_F(SpiExpertFixture, ContinuousRunEndsOnAFailedTransfer) {
    editMessage(1, QStringLiteral("05"));
    form->edtSequence->setText(QStringLiteral("01"));
    adapter->clearLog();
    adapter->delayFaults(2);
    adapter->cutNextReply(0);
    click(form->btnSendContinuous);
    EXPECT_EQ(transfers().size(), 3u);
    EXPECT_EQ(form->btnSendContinuous->text(), "Send Continuously");
}

TEST_F(SpiExpertFixture, AFilesDelayThatIsNoNumberEndsSendAllAfterItsMessage) {
    const QString file = path(QStringLiteral("delays.txt"));
    ASSERT_NO_FATAL_FAILURE(
        writeFile(file, "SPI Data File 2\r\n5 ms,06\r\nno answer\r\n70000,05\r\n,\r\n"));
    responder.queueFile(file);
    click(form->btnOpen);
    ASSERT_TRUE(responder.messageTexts().isEmpty());
    ASSERT_EQ(form->grdData->model()->rowCount(), 4);
    EXPECT_EQ(text(1, MessageGrid::colDelay), "5 ms");
    EXPECT_EQ(text(2, MessageGrid::colData), "no answer");
    adapter->clearLog();
    click(form->btnSendAll);
    EXPECT_EQ(transfers().size(), 1u);
    EXPECT_EQ(responder.messageTexts(), QStringList{"'5 ms' is not a valid integer value."});
    EXPECT_NE(form->lblSending->text(), "Done");
    EXPECT_TRUE(waits.empty());
    // A number beyond the editor's 60000 ms is refused as a pause too.
    selectRow(1);
    click(form->btnDeleteRow);
    adapter->clearLog();
    responder.clear();
    click(form->btnSendAll);
    EXPECT_EQ(transfers().size(), 1u);
    EXPECT_EQ(responder.messageTexts(), QStringList{"'70000' is not a delay of 0 to 60000 ms."});
    EXPECT_TRUE(waits.empty());
}

// A run ended by a Delay that is no number, after its message went through,
// shows that outcome over the failure an earlier command left on the bar; no
// message got to its pause, so there is no progress text. Send All, Send
// Sequence and Send Continuously, twice each.
TEST_F(SpiExpertFixture, ARunEndedByADelayThatIsNoNumberShowsItsOutcome) {
    const QString file = path(QStringLiteral("delays.txt"));
    ASSERT_NO_FATAL_FAILURE(writeFile(file, "SPI Data File 2\r\n5 ms,06\r\nno answer\r\n0,05\r\n"
                                            "no answer\r\nSequence:01,02\r\n"));
    responder.queueFile(file);
    click(form->btnOpen);
    ASSERT_TRUE(responder.messageTexts().isEmpty());
    ASSERT_EQ(form->edtSequence->text(), "01,02");
    eachRunTwice(form, [&](QPushButton* button) {
        adapter->clearLog();
        responder.clear();
        window->ErrorMessage(stHardwareNotDetected);
        click(button);
        EXPECT_EQ(transfers(), std::vector<Bytes>{Bytes({1, 0x61, 0, 1, 0x06})});
        EXPECT_EQ(responder.messageTexts(), QStringList{"'5 ms' is not a valid integer value."});
        EXPECT_EQ(shown(), statusText("clGreen", "Transmission successful"));
        EXPECT_EQ(form->lblSending->text(), "");
        EXPECT_EQ(form->btnSendContinuous->text(), "Send Continuously");
    });
}

// A sequence text that is no number is refused before anything goes out: its
// message once, nothing sent, and the bar, the progress text and the
// button's caption as they were, the bar showing a failure or a success.
// Send Sequence and Send Continuously, twice each.
TEST_F(SpiExpertFixture, ASequenceThatIsNoNumberLeavesWhatWasShown) {
    editMessage(1, QStringLiteral("05"));
    click(form->btnSendAll);
    ASSERT_EQ(form->lblSending->text(), "Done");
    form->edtSequence->setText(QStringLiteral("01,x2"));
    const std::pair<const char*, QPushButton*> runs[] = {
        {"Send Sequence", form->btnSequence}, {"Send Continuously", form->btnSendContinuous}};
    for (const auto& [name, button] : runs)
        for (const uint8_t earlier : {stHardwareNotDetected, stTransmissionSuccessful}) {
            SCOPED_TRACE(std::string(name) + ", the bar showing " + std::to_string(earlier));
            adapter->clearLog();
            responder.clear();
            window->ErrorMessage(earlier);
            const QString bar = shown();
            click(button);
            EXPECT_EQ(responder.messageTexts(),
                      QStringList{"'01,x2' is not a valid integer value."});
            EXPECT_TRUE(transfers().empty());
            EXPECT_EQ(shown(), bar);
            EXPECT_EQ(form->lblSending->text(), "Done");
            EXPECT_EQ(form->btnSendContinuous->text(), "Send Continuously");
        }
}

// Any failure stops a run before its message's Delay is read: a run whose
// failing message has a Delay that is no number ends on the failure, with no
// box about the Delay. Send All, Send Sequence and Send Continuously, twice
// each.
TEST_F(SpiExpertFixture, AFailureBeforeADelayThatIsNoNumberEndsTheRunOnTheFailure) {
    const QString file = path(QStringLiteral("delays.txt"));
    ASSERT_NO_FATAL_FAILURE(
        writeFile(file, "SPI Data File 2\r\n2,05\r\nno answer\r\nabc,06\r\nno answer\r\n3,05\r\n"
                        "no answer\r\n"));
    responder.queueFile(file);
    click(form->btnOpen);
    ASSERT_TRUE(responder.messageTexts().isEmpty());
    ASSERT_EQ(text(3, MessageGrid::colDelay), "abc");
    typeSequence({"1", "2", "3"});
    eachRunTwice(form, [&](QPushButton* button) {
        adapter->clearLog();
        responder.clear();
        waits.clear();
        // What an earlier command left on the bar: the run must show its own failure.
        window->ErrorMessage(0);
        adapter->delayFaults(1);
        adapter->cutNextReply(0);
        click(button);
        EXPECT_EQ(transfers().size(), 2u);
        EXPECT_EQ(waits, std::vector<uint32_t>{2});
        EXPECT_EQ(shown(), statusText("clRed", "Hardware Not Detected"));
        EXPECT_EQ(form->btnSendContinuous->text(), "Send Continuously");
        for (const QString& m : responder.messageTexts())
            EXPECT_FALSE(m.contains(QLatin1String("valid integer"))) << m.toStdString();
        adapter->clearFaults();
    });
}

TEST_F(SpiExpertFixture, TriggerLineFramesAndInput) {
    click(form->btnTriggerHigh);
    EXPECT_EQ(form->lblTriggerOut->text(), "GPIO High");
    EXPECT_EQ(lastFrame(*adapter), (Bytes{1, 0x87}));
    click(form->btnTriggerLow);
    EXPECT_EQ(form->lblTriggerOut->text(), "GPIO Low");
    EXPECT_EQ(lastFrame(*adapter), (Bytes{1, 0x86}));
    EXPECT_EQ(form->lblTrigger->text(), "Input State unkown");
    // Each answer in turn: 0 and 1 name the level, any other keeps the text.
    const struct {
        std::optional<uint8_t> answer; // none: no reply
        const char* text;
        QColor colour;
    } steps[] = {{1, "Input High", QColor(0, 128, 0)},  {2, "Input High", QColor(0, 128, 0)},
                 {0, "Input Low", QColor(0, 128, 0)},   {7, "Input Low", QColor(0, 128, 0)},
                 {{}, "Input Low", QColor(Qt::yellow)}, {1, "Input High", QColor(0, 128, 0)}};
    for (const auto& step : steps) {
        if (step.answer)
            adapter->replaceNextReply({*step.answer});
        else
            adapter->dropNextReply();
        click(form->btnRead);
        EXPECT_EQ(lastFrame(*adapter), (Bytes{1, 0x83}));
        EXPECT_EQ(form->lblTrigger->text(), step.text) << int(step.answer.value_or(0xEE));
        EXPECT_EQ(form->lblTrigger->palette().color(QPalette::Window), step.colour)
            << int(step.answer.value_or(0xEE));
    }
    // The adapter's own answers, exactly.
    adapter->setTriggerInputHigh(false);
    click(form->btnRead);
    EXPECT_EQ(form->lblTrigger->text(), "Input Low");
    adapter->setTriggerInputHigh(true);
    click(form->btnRead);
    EXPECT_EQ(form->lblTrigger->text(), "Input High");
}

// The trigger fields as the window draws them, in the program's style, and
// dimmed while disabled.
class SpiTriggerLookTest : public SpiExpertFixture {
    drawn_look::SlateStyle style_;
};

TEST_F(SpiTriggerLookTest, TheTriggerFieldsAreDrawnInTheirColours) {
    const QColor plain = QApplication::palette().color(QPalette::WindowText);
    const QColor green(0, 128, 0);
    const struct {
        const char* step;
        std::function<void()> act;
        QLabel* label;
        QColor field;
        QColor text;
    } steps[] = {
        {"input at start", [] {}, form->lblTrigger, Qt::yellow, plain},
        {"output at start", [] {}, form->lblTriggerOut, green, Qt::white},
        {"output driven", [this] { click(form->btnTriggerHigh); }, form->lblTriggerOut, green,
         Qt::white},
        {"input read",
         [this] {
             adapter->setTriggerInputHigh(true);
             click(form->btnRead);
         },
         form->lblTrigger, green, Qt::white},
        {"no reply",
         [this] {
             adapter->dropNextReply();
             click(form->btnRead);
         },
         form->lblTrigger, Qt::yellow, Qt::white},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        drawn_look::expectFieldDrawn(form, s.label, s.field, s.text);
    }
}
