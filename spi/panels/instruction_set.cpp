/*
 * Builds the Instruction Set group box and sends each of its instructions as a plain SPI_Write
 * through the main window. Every click reads its opcodes from the edits at that moment through
 * opcode(), which shows an error box and stops on bad hex before anything is sent. Results reach
 * the status bar only through shownAnswer: an answered instruction clears the warning, an
 * unanswered one shows stHardwareNotDetected. The bulk-erase row exists only when the texts ask
 * for it; otherwise edtBE and btnWriteBE stay null.
 */
#include "spi/panels/instruction_set.h"

#include "common/adapter/spi_frames.h"
#include "common/adapter/status.h"
#include "common/memory/hex_text.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/widgets/hex_edit.h"
#include "spi/core/main.h"
#include "spi/core/transfer.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <span>

namespace serevo {
namespace {

// At most two hex digits in a narrow HexEdit; the text given is the default opcode until the user
// changes it.
QLineEdit* opcodeEdit(QWidget* parent, const char* name, const char* text) {
    auto* edit = new widgets::HexEdit(parent);
    edit->setText(QLatin1String(text));
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(2);
    edit->setFixedWidth(34);
    return edit;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// SPI_Write's result when the adapter answered the instruction.
constexpr uint8_t kAnswered = 1;

// The buttons show no status for an instruction the adapter answered, only
// the failure of one it did not; an answer clears an earlier failure, so the
// bar never shows one for an instruction that went out well.
bool shownAnswer(bool answered) {
    // Both branches report, so after any sent instruction the bar reflects that instruction alone.
    if (answered)
        frmMain->ResetWarning();
    else
        frmMain->ErrorMessage(stHardwareNotDetected);
    return answered;
}

// SPI_Write returns how many reply bytes came back into its one-byte buffer, so only 1 counts as
// answered and any other result, including its failure status, counts as not answered.
bool answered(std::span<const uint8_t> instruction) {
    return frmMain->SPI_Write(static_cast<uint16_t>(instruction.size()), instruction) == kAnswered;
}

} // namespace

InstructionSet::InstructionSet(const InstructionSetTexts& texts, QWidget* parent)
    : QGroupBox(QStringLiteral("Instruction Set"), parent) {
    edtWREN = opcodeEdit(this, "edtWREN", "06");
    edtWRDI = opcodeEdit(this, "edtWRDI", "04");
    edtRDSR = opcodeEdit(this, "edtRDSR", "05");
    edtWRSR = opcodeEdit(this, "edtWRSR", "01");
    edtReadOpCode = opcodeEdit(this, "edtReadOpCode", "03");
    edtWriteOpCode = opcodeEdit(this, "edtWriteOpCode", "02");
    edtRDSR_Data = opcodeEdit(this, "edtRDSR_Data", "00");
    // The RDSR data edit only displays what btnReadRDSRClick read, hence read-only; the WRSR data
    // edit is the value sent after the WRSR opcode.
    edtRDSR_Data->setReadOnly(true);
    edtWRSRdata = opcodeEdit(this, "edtWRSRdata", "00");
    btnWriteWREN = button(this, "btnWriteWREN", "Write");
    btnWriteWRDI = button(this, "btnWriteWRDI", "Write");
    btnReadRDSR = button(this, "btnReadRDSR", "Read");
    btnWriteWRSR = button(this, "btnWriteWRSR", "Write");

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Opcode"), this), 0, 1);
    const char* labels[] = {"WREN", "WRDI", "RDSR", "WRSR", "Read", "Write"};
    QLineEdit* edits[] = {edtWREN, edtWRDI, edtRDSR, edtWRSR, edtReadOpCode, edtWriteOpCode};
    // labels, edits and texts.hints share index order, so the hints must list WREN, WRDI, RDSR,
    // WRSR, Read and Write in that order; rows start at 1, leaving row 0 for the Opcode heading.
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(QLatin1String(labels[i]), this);
        label->setToolTip(QLatin1String(texts.hints[i]));
        edits[i]->setToolTip(QLatin1String(texts.hints[i]));
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(edits[i], i + 1, 1);
    }
    grid->addWidget(btnWriteWREN, 1, 2);
    grid->addWidget(btnWriteWRDI, 2, 2);
    grid->addWidget(btnReadRDSR, 3, 2);
    grid->addWidget(edtRDSR_Data, 3, 3);
    grid->addWidget(btnWriteWRSR, 4, 2);
    grid->addWidget(edtWRSRdata, 4, 3);
    // Bulk erase takes row 7, below the six opcode rows, and its button is connected only when it
    // is created.
    if (texts.bulkErase) {
        edtBE = opcodeEdit(this, "edtBE", "C7");
        btnWriteBE = button(this, "btnWriteBE", "Write");
        auto* label = new QLabel(QStringLiteral("Bulk Erase"), this);
        label->setToolTip(QLatin1String(texts.bulkEraseLabelHint));
        btnWriteBE->setToolTip(QLatin1String(texts.bulkEraseButtonHint));
        grid->addWidget(label, 7, 0);
        grid->addWidget(edtBE, 7, 1);
        grid->addWidget(btnWriteBE, 7, 2);
        connect(btnWriteBE, &QPushButton::clicked, this, &InstructionSet::btnWriteBEClick);
    }
    connect(btnWriteWREN, &QPushButton::clicked, this, &InstructionSet::btnWriteWRENClick);
    connect(btnWriteWRDI, &QPushButton::clicked, this, &InstructionSet::btnWriteWRDIClick);
    connect(btnWriteWRSR, &QPushButton::clicked, this, &InstructionSet::btnWriteWRSRClick);
    connect(btnReadRDSR, &QPushButton::clicked, this, &InstructionSet::btnReadRDSRClick);
}

// The parsed value is range-checked, so text such as 1FF is refused instead of being cut down to
// 0xFF by the cast.
std::optional<uint8_t> InstructionSet::opcode(QLineEdit* edit) {
    const auto value = memfile::parseHex(edit->text().toStdString());
    if (!value || *value > 0xFF) {
        ui::message(QStringLiteral("'") + edit->text() +
                        QStringLiteral("' is not a valid hexadecimal number."),
                    ui::Buttons::Ok, ui::Icon::Error);
        return std::nullopt;
    }
    return static_cast<uint8_t>(*value);
}

void InstructionSet::sendOne(QLineEdit* edit) {
    // A refused opcode leaves the bar as it was; the error box is the only report.
    if (const auto op = opcode(edit)) shownAnswer(answered(std::array<uint8_t, 1>{*op}));
}

void InstructionSet::btnWriteWRENClick() {
    sendOne(edtWREN);
}

void InstructionSet::btnWriteWRDIClick() {
    sendOne(edtWRDI);
}

void InstructionSet::btnWriteWRSRClick() {
    // Both edits are parsed before anything goes out, so a bad data value never lets the WRSR
    // opcode go out alone.
    const auto op = opcode(edtWRSR);
    if (!op) return;
    const auto value = opcode(edtWRSRdata);
    if (!value) return;
    shownAnswer(answered(std::array<uint8_t, 2>{*op, *value}));
}

void InstructionSet::btnReadRDSRClick() {
    const auto op = opcode(edtRDSR);
    if (!op) return;
    // The second MOSI byte clocks the register out, and the code takes the register from reply[1],
    // the byte clocked in alongside it.
    const std::array<uint8_t, 2> mosi{*op, 0xFF};
    std::array<uint8_t, 2> reply{};
    // Only a whole reply is the status register; anything less leaves the
    // last value read in place and shows the failure.
    const auto received = serevo::exchange(spi_frames::transfer(mosi, 2), reply);
    if (shownAnswer(received && *received == reply.size()))
        edtRDSR_Data->setText(QString::fromStdString(memfile::hexByte(reply[1])));
}

void InstructionSet::btnWriteBEClick() {
    // Both opcodes are checked first, so a bad erase opcode never leaves a lone write enable sent.
    const auto wren = opcode(edtWREN);
    if (!wren) return;
    const auto erase = opcode(edtBE);
    if (!erase) return;
    // The erase goes out only after the adapter answered the write enable: a
    // write enable nobody acknowledged may not have reached the chip.
    if (!shownAnswer(answered(std::array<uint8_t, 1>{*wren}))) return;
    // The erase's own result is shown through shownAnswer like any other instruction.
    shownAnswer(answered(std::array<uint8_t, 1>{*erase}));
}

} // namespace serevo
