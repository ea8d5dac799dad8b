// Sending messages and the trigger line.
#include "spi/tools/universal_iii.h"

#include "common/adapter/adapter_link.h"
#include "common/adapter/status.h"
#include "common/expert/editor_rules.h"
#include "common/expert/form_parts.h"
#include "common/expert/message_editor_base.h"
#include "common/expert/trigger.h"
#include "spi/tools/message_editor.h"
#include "spi/tools/message_grid.h"
#include "spi/tools/spi_data_file.h"
#include "spi/tools/spi_message.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <utility>

namespace serevo {

namespace {

// True only for the success status. Each run passes it as its goesOn step, so a 255 from
// ReceiveMessage, or any other status, counts as not going on.
bool goesOn(uint8_t status) {
    return status == stTransmissionSuccessful;
}

} // namespace

// frame[3] holds the MOSI byte count n. The write sends the four header bytes plus n data bytes,
// then exactly n MISO bytes are read. For example, a message of 3 MOSI bytes writes 7 bytes and
// expects 3 back. A short write or a short read returns stHardwareNotDetected and leaves the MISO
// cell as it was.
uint8_t TfrmMessage::ReceiveMessage(int Row) {
    // A copy: a message box of the transport runs events, which may change the table.
    expert::MessageRecord frame = I2C_Message_Data(Row);
    // Only the local copy gets the transfer command byte; the stored frame keeps its own.
    frame[1] = spiexpert::kTransfer;
    const uint32_t n = frame[3];
    if (UsbWrite(static_cast<int32_t>(n + 4), frame.data()) != n + 4) return stHardwareNotDetected;
    // Zeroed and sized for the largest message; only its first n bytes are filled and shown.
    std::array<uint8_t, expert::kMaxDataBytes> miso{};
    if (UsbRead(static_cast<int32_t>(n), miso.data()) != n) return stHardwareNotDetected;
    // The row is checked again because events run during the transfer may have removed it; the
    // reply is then dropped.
    if (grid_->table().validRow(Row)) {
        expert::Message message = grid_->table().message(Row);
        // Only the MISO cell is replaced; the other cells come from a fresh read of the table, not
        // from before the transfer.
        message.cells[spiexpert::cMisoData] = expert::dataText(std::span(miso.data(), n));
        grid_->set(Row, std::move(message));
    }
    return stTransmissionSuccessful;
}

void TfrmMessage::showSending(const QString& text) {
    lblSending->setText(text);
    // repaint draws the text at once rather than at the event loop's next pass, so progress shows
    // while a run is still sending.
    lblSending->repaint();
}

// A message with no row pauses 0 ms. Otherwise the Delay cell is parsed, and a text that is not a
// number shows the error and yields nullopt.
std::optional<uint32_t> TfrmMessage::pauseAfter(int m) {
    if (!grid_->table().validRow(m)) return 0;
    const std::string& text = grid_->table().message(m).cells[spiexpert::cDelay];
    const auto ms = spiexpert::delayOf(text);
    if (!ms) expert::showError(expert::notDelayMessage(text));
    return ms;
}

bool TfrmMessage::closeEditorBeforeSending(const std::function<bool(int m)>& sends) {
    return expert::closeEditorBeforeSending(this, frmEditor, sends);
}

void TfrmMessage::btnSendOneClick() {
    sendGate_.run([this] {
        const int m = static_cast<int>(RowPointer);
        // A message with zero MOSI bytes sends nothing and shows no outcome.
        if (I2C_Message_Data(m)[3] == 0) return;
        if (!closeEditorBeforeSending([m](int edited) { return edited == m; })) return;
        expert::showOutcome({.status = ReceiveMessage(m)});
    });
}

void TfrmMessage::btnSendAllClick() {
    sendGate_.run([this] { sendAll(); });
}

// Every row from 1 is listed; present skips the ones with no MOSI bytes, both when sending and
// when deciding which open editor must close.
void TfrmMessage::sendAll() {
    std::vector<int> messages;
    for (int m = 1; m <= grid_->rows(); ++m)
        messages.push_back(m);
    const auto present = [this](int m) { return I2C_Message_Data(m)[3] > 0; };
    if (!closeEditorBeforeSending(present)) return;
    // No earlier run's "Done" stays beside this one's first failure.
    showSending(QString());
    expert::RunSteps steps;
    steps.present = present;
    steps.send = [this](int m) { return ReceiveMessage(m); };
    steps.goesOn = goesOn;
    steps.pauseMs = [this](int m) { return pauseAfter(m); };
    steps.beforePause = [this](int m) {
        showSending(QStringLiteral("Sent Msg # ") + QString::number(m));
    };
    const expert::RunOutcome outcome = expert::runPass(messages, steps);
    // "Done" is written only when the pass completed; a failure leaves the last "Sent Msg #" text.
    if (outcome.completed) showSending(QStringLiteral("Done"));
    expert::showOutcome(outcome);
}

expert::RunOutcome TfrmMessage::sequencePass(bool first) {
    // The whole sequence is read before anything is sent.
    const std::string text = edtSequence->text().toStdString();
    const auto numbers = expert::sequenceNumbers(text, spiexpert::kMaxFileSequenceItems);
    if (!numbers) {
        expert::showError(expert::notIntegerMessage(text));
        return {std::nullopt, false, true};
    }
    // Items 00 and 65 to 99 name no message and are skipped like empty ones.
    const std::vector<int> items(numbers->begin(), numbers->end());
    const auto present = [this](int m) { return I2C_Message_Data(m)[3] > 0; };
    // True only for a message that is both in the sequence and has bytes, so an editor open on any
    // other message stays open.
    const auto sends = [&](int m) {
        return std::find(items.begin(), items.end(), m) != items.end() && present(m);
    };
    if (!closeEditorBeforeSending(sends)) return {std::nullopt, false, true};
    // The progress text is written after a message only: a run whose first
    // message fails must not keep an earlier run's "Done" beside its failure.
    if (first) showSending(QString());
    expert::RunSteps steps;
    steps.present = present;
    steps.send = [this](int m) { return ReceiveMessage(m); };
    steps.goesOn = goesOn;
    steps.pauseMs = [this](int m) { return pauseAfter(m); };
    // Unlike sendAll, the text is written through finished and reads "Sending Msg #".
    steps.finished = [this](int m) {
        showSending(QStringLiteral("Sending Msg # ") + QString::number(m));
    };
    return expert::runPass(items, steps);
}

void TfrmMessage::btnSequenceClick() {
    sendGate_.run([this] { expert::showOutcome(sequencePass(true)); });
}

void TfrmMessage::btnSendContinuousClick() {
    ContinuousSequence();
}

// closing_ is set by closeEvent and is the run's stop check. The QPointer tells whether the window
// still exists before the outcome is shown.
void TfrmMessage::ContinuousSequence() {
    // Closing the window while events run between passes ends the run.
    const QPointer<TfrmMessage> self(this);
    bool first = true;
    const std::optional<expert::RunOutcome> outcome = expert::runContinuousButton(
        btnSendContinuous, sendGate_, [this] { return closing_; },
        [&] { return sequencePass(std::exchange(first, false)); });
    if (self && outcome) expert::showOutcome(*outcome);
}

void TfrmMessage::btnTriggerClick(QToolButton* Sender) {
    // Tag 1 (the high button) passes true and any other Tag passes false.
    expert::driveTrigger(Sender->property("Tag").toInt() == 1, lblTriggerOut);
}

void TfrmMessage::btnReadClick() {
    expert::readTrigger(lblTrigger);
}

} // namespace serevo
