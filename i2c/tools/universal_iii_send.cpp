// Sending messages, the trigger output and the input line.
#include "i2c/tools/universal_iii.h"

#include "common/adapter/adapter_link.h"
#include "common/adapter/status.h"
#include "common/adapter/transfer.h"
#include "common/expert/editor_rules.h"
#include "common/expert/form_parts.h"
#include "common/expert/message_editor_base.h"
#include "common/expert/trigger.h"
#include "i2c/core/main.h"
#include "i2c/tools/expert_message.h"
#include "i2c/tools/message_editor.h"
#include "i2c/tools/message_grid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>

#include <algorithm>

namespace {

// A run goes on after success and after "Message sent with no Ack".
bool goesOn(uint8_t status) {
    return status == stTransmissionSuccessful || status == stSentWithNoAck;
}

void showStatus(uint8_t status) {
    if (frmMain) frmMain->ErrorMessage(status);
}

} // namespace

void TfrmMessage::Disable() {
    for (widgets::Binding* b : {&sendOneBinding_, &sendAllBinding_, &sequenceBinding_})
        b->detach();
}

void TfrmMessage::Enable() {
    sendOneBinding_.attach();
    sequenceBinding_.attach();
    // Send All keeps its own click off until it ends.
    if (!sendingAll_) sendAllBinding_.attach();
}

uint8_t TfrmMessage::SendMessage(uint32_t Row) {
    Disable();
    // A copy: a message box of the transport runs events, which may change the table.
    const expert::MessageRecord frame = I2C_Message_Data(static_cast<int>(Row));
    const auto length = static_cast<uint32_t>(5 + frame[3]);
    uint8_t status = stHardwareNotDetected;
    if (UsbWrite(static_cast<int32_t>(length), frame.data()) == length) {
        std::array<uint8_t, 2> reply{};
        // No byte at all is no answer from the adapter.
        if (UsbRead(static_cast<int32_t>(reply.size()), reply.data()) > 0) status = reply[0];
    }
    showStatus(status);
    received_ = status;
    // The status bar keeps what the adapter said.
    if (btnIgnore->isChecked() && status == stAddressNotAcknowledged)
        status = stTransmissionSuccessful;
    Enable();
    return status;
}

uint8_t TfrmMessage::ReceiveMessage(int32_t Row) {
    const expert::MessageRecord frame = I2C_Message_Data(Row);
    const std::size_t count = frame[3];
    uint8_t status = stNoHardwareConnected;
    if (transfer::send(std::span(frame).first(5))) {
        std::vector<uint8_t> reply(count + 1, 0);
        // A success brings every byte asked for: a reply cut short is no
        // answer, and the Data cell keeps what it showed; so does a read the
        // chip refused, whose bytes are no data of its.
        const transfer::Result read = transfer::receive(reply, stHardwareNotDetected);
        status = read.status;
        if (status == stTransmissionSuccessful && read.received == reply.size())
            updateReadData(Row, std::vector<uint8_t>(reply.begin() + 1, reply.end()));
    }
    showStatus(status);
    received_ = status;
    if (btnIgnore->isChecked() && status == stAddressNotAcknowledged)
        status = stTransmissionSuccessful;
    return status;
}

void TfrmMessage::updateReadData(int row, const std::vector<uint8_t>& bytes) {
    if (!grid_->table().validRow(row)) return;
    std::vector<std::string> cells = grid_->table().message(row).cells;
    cells[i2cexpert::cData] = expert::dataText(bytes);
    i2cexpert::Built built = i2cexpert::buildMessage(std::move(cells));
    if (built.error.empty()) grid_->set(row, std::move(built.message));
}

bool TfrmMessage::closeEditorBeforeSending(const std::function<bool(int row)>& sends) {
    return expert::closeEditorBeforeSending(this, frmEditor, sends);
}

bool TfrmMessage::readsByText(int row) const {
    return cell(row, MessageGrid::colRW) != QLatin1String("Write");
}

uint8_t TfrmMessage::sendByText(int row) {
    return readsByText(row) ? ReceiveMessage(row) : SendMessage(static_cast<uint32_t>(row));
}

uint8_t TfrmMessage::sendByRecord(int m) {
    return i2cexpert::isRead(I2C_Message_Data(m)) ? ReceiveMessage(m)
                                                  : SendMessage(static_cast<uint32_t>(m));
}

void TfrmMessage::showSending(const QString& text) {
    lblSending->setText(text);
    lblSending->repaint();
}

std::optional<uint32_t> TfrmMessage::pauseAfter(int row) {
    if (!grid_->table().validRow(row)) return 0;
    const expert::Message& message = grid_->table().message(row);
    const auto ms = i2cexpert::delayOf(message);
    if (!ms) expert::showError(expert::notDelayMessage(message.cells[i2cexpert::cDelay]));
    return ms;
}

void TfrmMessage::btnSendOneClick() {
    sendGate_.run([this] {
        const int row = currentRow();
        if (cell(row, MessageGrid::colAddress).isEmpty()) return;
        if (!closeEditorBeforeSending([&](int r) { return r == row; })) return;
        sendByText(row);
    });
}

void TfrmMessage::btnSendAllClick() {
    sendGate_.run([this] { sendAll(); });
}

void TfrmMessage::sendAll() {
    widgets::Detached guard(sendAllBinding_);
    const QScopedValueRollback running(sendingAll_, true);
    const auto present = [this](int row) {
        return grid_->table().validRow(row) && !cell(row, MessageGrid::colData).isEmpty();
    };
    if (!closeEditorBeforeSending(present)) return;
    std::vector<int> rows;
    for (int row = 1; row <= grid_->rows(); ++row)
        rows.push_back(row);
    expert::RunSteps steps;
    steps.present = present;
    steps.announce = [this](int row) {
        showSending(QStringLiteral("Sending Msg# ") + QString::number(row));
    };
    steps.send = [this](int row) { return sendByText(row); };
    steps.goesOn = goesOn;
    steps.pauseMs = [this](int row) { return pauseAfter(row); };
    const expert::RunOutcome outcome = expert::runPass(rows, steps);
    if (outcome.completed) showSending(QStringLiteral("Done"));
    // Each message showed its status as it went; the run's end puts back its
    // first failure, whatever ended it (a Delay text that is no pause too).
    expert::showOutcome(outcome);
}

std::vector<int> TfrmMessage::sequenceItems() const {
    const auto count =
        std::min<qsizetype>((edtSequence->text().size() + 1) / 3, expert::kMaxSequenceItems);
    std::vector<int> items;
    for (qsizetype i = 1; i <= count; ++i)
        items.push_back(static_cast<int>(SequencerArray[static_cast<std::size_t>(i)]));
    return items;
}

expert::RunOutcome TfrmMessage::sequencePass() {
    const std::vector<int> items = sequenceItems();
    const auto present = [this](int m) { return I2C_Message_Data(m)[0] != 0; };
    const auto sends = [&](int m) {
        return std::find(items.begin(), items.end(), m) != items.end() && present(m);
    };
    // A refusing editor ends the command as a Delay that is no pause does.
    if (!closeEditorBeforeSending(sends)) return {.refused = true};
    expert::RunSteps steps;
    steps.present = present;
    steps.announce = [this](int m) {
        showSending(QStringLiteral("Sending Msg # ") + QString::number(m));
    };
    steps.announceSkipped = true;
    steps.send = [this](int m) { return sendByRecord(m); };
    steps.goesOn = goesOn;
    steps.pauseMs = [this](int m) { return pauseAfter(m); };
    return expert::runPass(items, steps);
}

void TfrmMessage::btnSequenceClick() {
    sendGate_.run([this] {
        const expert::RunOutcome outcome = sequencePass();
        if (!outcome.refused) showSending(QStringLiteral("Done"));
        expert::showOutcome(outcome);
    });
}

void TfrmMessage::btnSendContinuousClick() {
    ContinuousSequence();
}

void TfrmMessage::ContinuousSequence() {
    // Closing the window while events run between passes ends the run.
    const QPointer<TfrmMessage> self(this);
    std::optional<expert::RunOutcome> outcome = expert::runContinuousButton(
        btnSendContinuous, sendGate_, [this] { return closing_; },
        [this] { return sequencePass(); });
    if (!self || !outcome) return;
    // The run ends on its first failure, as Send All does, whatever stopped
    // it. It has no status of its own: where it went through, the bar shows
    // the last message's status as the adapter gave it, 1 under Ignore
    // Acknowledge too.
    if (outcome->status == stTransmissionSuccessful) outcome->status = received_;
    expert::showOutcome(*outcome);
}

void TfrmMessage::btnTriggerClick(QToolButton* Sender) {
    expert::driveTrigger(Sender->property("Tag").toInt() == 1, lblTriggerOut);
}

void TfrmMessage::btnReadClick() {
    expert::readTrigger(lblTrigger);
}
