/*
 * Builds the 16-bit expander panel: eight register rows in four pairs, with the two input rows as
 * plain text, a read button per pair, and a write button for each of the three writable pairs.
 * Single-register work goes through the shared register panel, while pair transfers build their
 * own two-byte frames for transfer::exchange. Replies land in PCA9555ReceiveBuffer: byte 0 is what
 * Read All shows as the status, and bytes 1 and 2 hold the low and high register. Read All runs
 * with Auto Write off, so showing values writes nothing back.
 */
#include "i2c/panels/io/pca9555.h"

#include "common/adapter/transfer.h"
#include "i2c/core/menu_registry.h"
#include "i2c/panels/io/register_io.h"
#include "platform/widgets/bit_check_box.h"
#include "platform/widgets/hex_edit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

uint8_t PCA9555Address = 0;
std::array<uint8_t, 3> PCA9555ReceiveBuffer{};
TfrmPCA9555* frmPCA9555 = nullptr;

namespace {

// Rows are indexed by register, so row(n) is register n; rows 0 and 1 have no edit, boxes or
// buttons and only show read values.
constexpr RegisterRowDef kRows[] = {
    {.reg = 0,
     .group = "Input (Registers 1 and 0)",
     .title = "Port 0",
     .edit = "edtRegister0",
     .staticText = true},
    {.reg = 1,
     .group = "Input (Registers 1 and 0)",
     .title = "Port 1",
     .edit = "edtRegister1",
     .staticText = true},
    {.reg = 2,
     .group = "Registers 3 and 2",
     .title = "Output 0",
     .edit = "edtRegister2",
     .boxes = "chbReg2",
     .container = "pnlReg2",
     .labels = "2.7 2.6 2.5 2.4 2.3 2.2 2.1 2.0",
     .read = "btnRead2",
     .write = "btnWrite2"},
    {.reg = 3,
     .group = "Registers 3 and 2",
     .title = "Output 1",
     .edit = "edtRegister3",
     .boxes = "chbReg3",
     .container = "pnlReg3",
     .labels = "3.7 3.6 3.5 3.4 3.3 3.2 3.1 3.0",
     .read = "btnRead3",
     .write = "btnWrite3"},
    {.reg = 4,
     .group = "Registers 5 and 4",
     .title = "Polarity 0",
     .edit = "edtPolarity0",
     .boxes = "chb4",
     .container = "pnlReg4",
     .labels = "4.7 4.6 4.5 4.4 4.3 4.2 4.1 4.0",
     .captions = captions::Inverted,
     .defaultText = "00",
     .read = "btnRead4",
     .write = "btnWrite4"},
    {.reg = 5,
     .group = "Registers 5 and 4",
     .title = "Polarity 1",
     .edit = "edtPolarity1",
     .boxes = "chb5",
     .container = "pnlReg5",
     .labels = "5.7 5.6 5.5 5.4 5.3 5.2 5.1 5.0",
     .captions = captions::Inverted,
     .defaultText = "00",
     .read = "btnRead5",
     .write = "btnWrite5"},
    {.reg = 6,
     .group = "Registers 7 and 6",
     .title = "Configuration 0",
     .edit = "edtConfig0",
     .boxes = "chb6",
     .container = "pnlReg6",
     .labels = "6.7 6.6 6.5 6.4 6.3 6.2 6.1 6.0",
     .captions = captions::Direction,
     .read = "btnRead6",
     .write = "btnWrite6"},
    {.reg = 7,
     .group = "Registers 7 and 6",
     .title = "Configuration 1",
     .edit = "edtConfig1",
     .boxes = "chb7",
     .container = "pnlReg7",
     .labels = "7.7 7.6 7.5 7.4 7.3 7.2 7.1 7.0",
     .captions = captions::Direction,
     .read = "btnRead7",
     .write = "btnWrite7"},
};

constexpr uint8_t kAddresses[] = {0x40, 0x42, 0x44, 0x46, 0x48, 0x4A,
                                  0x4C, 0x4E, 0xE8, 0xEA, 0xEC, 0xEE};

const RegisterPanelDef kPanel{
    .caption = "PCA9535/PCA9555/PCA9539 16-bit I/O Expander",
    .rows = kRows,
    .address = {.from = AddressFrom::ListTable,
                .list = kAddresses,
                .current = -1,
                .unit = &PCA9555Address},
    .transfer = {.readNotSent = stNoHardwareConnected,
                 .writeNotSent = stHardwareNotDetected,
                 .buffer = PCA9555ReceiveBuffer},
    .autoWrite = "chbAutoWrite",
    .changeAtTwoOrMore = true,
    .writeBeforeShow = true,
};

// Builds a menu item that selects an address index and stores its address; PCA9539 picks index 8,
// which in kAddresses is 0xE8, and the other two pick index 0, which is 0x40.
device_menu::ItemSetup chip(const char* item, int index, uint8_t address) {
    return {.item = item,
            .select = {{"cmbAddress", index}},
            .addressByte = &PCA9555Address,
            .address = address};
}

const device_menu::Registration kMenu{
    device_menu::once(frmPCA9555),
    {chip("mnuPCA9535", 0, 0x40), chip("mnuPCA9539", 8, 0xE8), chip("mnuPCA9555", 0, 0x40)},
    [] {
        PCA9555Address = 0;
        PCA9555ReceiveBuffer = {};
    }};

// One register pair's buttons: first is its lower register, and an empty write name means the pair
// gets no write button.
struct PairButtons {
    uint8_t first;
    const char* group;
    const char* read;
    const char* readCaption;
    const char* write;
    const char* writeCaption;
};

constexpr PairButtons kPairs[] = {
    {0, "Input (Registers 1 and 0)", "btnInputRead", "Read Inputs", "", ""},
    {2, "Registers 3 and 2", "btnRead23", "Read Reg 2/3", "btnWrite23", "Write Reg 2/3"},
    {4, "Registers 5 and 4", "btnRead45", "Read Reg 4/5", "btnWrite45", "Write Reg 4/5"},
    {6, "Registers 7 and 6", "btnRead67", "Read Reg 6/7", "btnWrite67", "Write Reg 6/7"},
};

} // namespace

TfrmPCA9555::TfrmPCA9555(QWidget* parent) : TRegisterPanel(kPanel, parent) {
    bindFormVariable(frmPCA9555);
    edtRegister0 = row(0).text;
    edtRegister1 = row(1).text;
    edtRegister2 = row(2).edit;
    edtRegister3 = row(3).edit;
    edtPolarity0 = row(4).edit;
    edtPolarity1 = row(5).edit;
    edtConfig0 = row(6).edit;
    edtConfig1 = row(7).edit;
    chbAutoWrite = autoWrite();

    for (const PairButtons& p : kPairs) {
        // The pair's buttons go into the column that groupButtons returns for the pair's group
        // text, the same texts kRows uses.
        QVBoxLayout* column = groupButtons(QString::fromUtf8(p.group));
        auto* read = new QPushButton(QString::fromUtf8(p.readCaption), this);
        read->setObjectName(QString::fromUtf8(p.read));
        column->addWidget(read);
        // first is copied so each lambda holds its own register number rather than the loop
        // reference.
        const uint8_t first = p.first;
        connect(read, &QPushButton::clicked, this, [this, first] { wordRead(first); });
        (first == 0   ? btnInputRead
         : first == 2 ? btnRead23
         : first == 4 ? btnRead45
                      : btnRead67) = read;
        // The input pair has an empty write name and stops here, so the write ternary below never
        // sees first 0.
        if (!*p.write) continue;
        auto* write = new QPushButton(QString::fromUtf8(p.writeCaption), this);
        write->setObjectName(QString::fromUtf8(p.write));
        column->addWidget(write);
        connect(write, &QPushButton::clicked, this, [this, first] { wordWrite(first); });
        (first == 2 ? btnWrite23 : first == 4 ? btnWrite45 : btnWrite67) = write;
    }
    finish();
}

void TfrmPCA9555::WriteByte(uint8_t subaddress, uint8_t databyte) {
    showStatus(writeRegister(subaddress, databyte).status);
}

// Writes two registers in one frame, databyte0 to subaddress and databyte1 to the next; a frame
// that is not sent reports stHardwareNotDetected.
void TfrmPCA9555::WriteWord(uint8_t subaddress, uint8_t databyte0, uint8_t databyte1) {
    std::array<uint8_t, 2> reply{};
    showStatus(
        transfer::exchange(regio::writeWordFrame(address(), subaddress, databyte0, databyte1),
                           reply, stHardwareNotDetected, 1)
            .status);
}

uint8_t TfrmPCA9555::ReadByte(uint8_t subaddress) {
    return readRegister(subaddress).status;
}

// Reads two registers from subaddress into PCA9555ReceiveBuffer, low at index 1 and high at index
// 2, and returns the status without showing it.
uint8_t TfrmPCA9555::ReadWord(uint8_t subaddress) {
    return transfer::exchange(regio::readFrame(address(), subaddress, 2), PCA9555ReceiveBuffer,
                              stNoHardwareConnected)
        .status;
}

void TfrmPCA9555::wordRead(uint8_t first) {
    // One command with the write-backs Auto Write sends of changed values:
    // the first failure of them all stays shown.
    runCommand([this, first] {
        // A failed read returns before either row changes.
        if (command_.add(ReadWord(first)) != stTransmissionSuccessful) return;
        // Kept apart: the first text's change may write, and the reply must
        // not be overwritten before the second register is shown.
        const uint8_t low = PCA9555ReceiveBuffer[1];
        const uint8_t high = PCA9555ReceiveBuffer[2];
        // E.g. for first 2, byte 1 goes to Output 0 and byte 2 goes to Output 1.
        setRowText(first, widgets::hex2(low));
        setRowText(static_cast<uint8_t>(first + 1), widgets::hex2(high));
    });
}

void TfrmPCA9555::wordWrite(uint8_t first) {
    uint8_t value0 = 0;
    uint8_t value1 = 0;
    // Both rows must hold valid values, else no write is done.
    if (!rowValue(row(first), value0) || !rowValue(row(static_cast<uint8_t>(first + 1)), value1))
        return;
    WriteWord(first, value0, value1);
}

void TfrmPCA9555::readAllClick() {
    // Auto Write is off while the texts are set, so showing a read value sends no write.
    withAutoWriteOff([this] {
        for (const uint8_t first : {0, 2, 4, 6}) {
            // Stops at the first failed pair; later pairs keep their texts.
            if (ReadWord(first) != stTransmissionSuccessful) break;
            setRowText(first, widgets::hex2(PCA9555ReceiveBuffer[1]));
            setRowText(static_cast<uint8_t>(first + 1), widgets::hex2(PCA9555ReceiveBuffer[2]));
        }
    });
    // Byte 0 holds the status of the last read tried, so it shows success only if all four pairs
    // were read.
    showStatus(PCA9555ReceiveBuffer[0]);
}

void TfrmPCA9555::writeAllClick() {
    // Keeps the first failing status of the three pair writes for the one status shown at the end.
    transfer::FirstFailure shown;
    std::array<uint8_t, 2> reply{};
    // Pair 0/1 holds the inputs, so only pairs 2, 4 and 6 are written.
    for (const uint8_t first : {2, 4, 6}) {
        uint8_t value0 = 0;
        uint8_t value1 = 0;
        // An invalid row ends the click with no status shown, even when earlier pairs were already
        // sent.
        if (!rowValue(row(first), value0) ||
            !rowValue(row(static_cast<uint8_t>(first + 1)), value1))
            return;
        const transfer::Result t =
            transfer::exchange(regio::writeWordFrame(address(), first, value0, value1), reply,
                               stHardwareNotDetected, 1);
        shown.add(t.status);
        // A frame that was not sent ends the loop; a frame that was sent with a failing status
        // lets the next pairs go on.
        if (!t.sent) break;
    }
    showStatus(shown.status());
}
