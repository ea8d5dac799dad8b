/*
 * Builds the panel of the 16-bit agile I/O expanders from constant tables and hands them to
 * TAgilePanel through kPanel and kAgile: register rows, groups with their read, write and help
 * buttons, help topics and the drive-strength selectors. Most groups are register pairs moved in
 * one two-byte transfer through ReadWord and WriteWord, with the reply in PCAL9555AReceiveBuffer
 * at indexes 1 and 2. The drive strengths are two 16-bit rows at 0x40 and 0x42, shown as four hex
 * digits and as selectors, and 0x4F is a single byte. Group buttons reach groupRead and groupWrite
 * with the group's first register as tag, while Read All and Write All walk fixed sequences and
 * stop at the first step that does not succeed.
 */
#include "i2c/panels/io/pcal9555a.h"

#include "i2c/core/menu_registry.h"
#include "platform/widgets/hex_edit.h"

#include <QCheckBox>
#include <QComboBox>

uint8_t PCAL9555AAddress = 0;
std::array<uint8_t, 3> PCAL9555AReceiveBuffer{};
TfrmPCAL9555A* frmPCAL9555A = nullptr;

namespace {

// Pin labels for the check groups, highest pin first, one string per port.
constexpr const char* kPort0 = "O0.7 O0.6 O0.5 O0.4 O0.3 O0.2 O0.1 O0.0";
constexpr const char* kPort1 = "O1.7 O1.6 O1.5 O1.4 O1.3 O1.2 O1.1 O1.0";

// One register of a pair with its pin check group; the first register of a
// pair (and 0x4F) names the pins of port 0, the second those of port 1.
struct Pins {
    uint8_t reg;
    const char* group;
    const char* edit;
    const char* check;
    const char* boxes;
    const char* defaultText;
    // Off only for the Input and Interrupt Status rows, whose groups have no write button in
    // kGroups.
    bool writable = true;
    bool pad = true; // completed on leaving
};

// Even registers take the port 0 labels and odd ones port 1, except 0x4F, which is odd but still
// gets kPort0: 0x45 gives kPort1, 0x44 and 0x4F give kPort0.
constexpr RegisterRowDef row(const Pins& p) {
    return {.reg = p.reg,
            .group = p.group,
            .edit = p.edit,
            .boxes = p.boxes,
            .container = p.check,
            .labels = p.reg % 2 == 0 || p.reg == 0x4F ? kPort0 : kPort1,
            .defaultText = p.defaultText,
            .groupWritable = p.writable,
            .padOnExit = p.pad,
            .pinGroup = true};
}

// A drive row has no pin group: one four-digit edit covers a register pair, 0x40 with 0x41 or 0x42
// with 0x43, defaulting to FFFF.
constexpr RegisterRowDef drive(uint8_t reg, const char* title, const char* edit) {
    return {.reg = reg,
            .group = "Output Drive Strength",
            .title = title,
            .edit = edit,
            .defaultText = "FFFF",
            .groupWritable = true,
            .digits = 4};
}

// The seventh argument clears writable for read-only rows, and the eighth clears pad for the Input
// Latch and PU/PD Selection rows.
constexpr RegisterRowDef kRows[] = {
    row({0x00, "Input", "edtRegister0", "chb0x00", "chb0x00_", "FF", false}),
    row({0x01, "Input", "edtRegister1", "chb0x01", "chb0x01_", "FF", false}),
    row({0x02, "Output", "edtRegister2", "chb0x02", "chb0x02_", "FF"}),
    row({0x03, "Output", "edtRegister3", "chb0x03", "chb0x03_", "FF"}),
    row({0x04, "Polarity", "edtRegister4", "chb0x04", "chb0x04_", "00"}),
    row({0x05, "Polarity", "edtRegister5", "chb0x05", "chb0x05_", "00"}),
    row({0x06, "Configuration", "edtRegister6", "chb0x06", "chb0x06_", "FF"}),
    row({0x07, "Configuration", "edtRegister7", "chb0x07", "chb0x07_", "FF"}),
    drive(0x40, "Port 0", "edtRegister40"),
    drive(0x42, "Port 1", "edtRegister42"),
    row({0x44, "Input Latch", "edtRegister44", "chb0x44", "chb0x44_", "00", true, false}),
    row({0x45, "Input Latch", "edtRegister45", "chb0x45", "chb0x45_", "00", true, false}),
    row({0x46, "PU/PD Enable", "edtRegister46", "chb0x46", "chb0x46_", "00"}),
    row({0x47, "PU/PD Enable", "edtRegister47", "chb0x47", "chb0x47_", "00"}),
    row({0x48, "PU/PD Selection", "edtRegister48", "chb0x48", "chb0x48_", "FF", true, false}),
    row({0x49, "PU/PD Selection", "edtRegister49", "chb0x49", "chb0x49_", "FF", true, false}),
    row({0x4A, "Interrupt Mask", "edtRegister4A", "chb0x4A", "chb0x4A_", "FF"}),
    row({0x4B, "Interrupt Mask", "edtRegister4B", "chb0x4B", "chb0x4B_", "FF"}),
    row({0x4C, "Interrupt Status", "edtRegister4C", "chb0x4C", "chb0x4C_", "00", false}),
    row({0x4D, "Interrupt Status", "edtRegister4D", "chb0x4D", "chb0x4D_", "00", false}),
    row({0x4F, "Output Configuration", "edtRegister4F", "chb0x4F", "chb0x4F_", "00"}),
};

// The last number is the tag given to groupRead and groupWrite; an empty write name leaves a group
// without a write button, and the drive group's tag 0x40 stands for both drive rows.
constexpr AgileGroup kGroups[] = {
    {"Input", "btnReadReg0", "", "btnHelpReg0", 0, 0x00},
    {"Output", "btnReadReg2", "btnWriteReg2", "btnHelpReg2", 1, 0x02},
    {"Polarity", "btnReadReg4", "btnWriteReg4", "btnHelpReg4", 2, 0x04},
    {"Configuration", "btnReadReg6", "btnWriteReg6", "btnHelpReg6", 3, 0x06},
    {"Output Drive Strength", "btnReadReg40", "btnWriteReg40", "btnHelpReg8", 4, 0x40},
    {"Input Latch", "btnReadReg44", "btnWriteReg44", "btnHelpReg44", 5, 0x44},
    {"PU/PD Enable", "btnReadReg46", "btnWriteReg46", "btnHelpReg46", 6, 0x46},
    {"PU/PD Selection", "btnReadReg48", "btnWriteReg48", "btnHelpReg48", 7, 0x48},
    {"Interrupt Mask", "btnReadReg4A", "btnWriteReg4A", "btnHelpReg4A", 8, 0x4A},
    {"Interrupt Status", "btnReadReg4C", "", "btnHelpReg4C", 9, 0x4C},
    {"Output Configuration", "btnReadReg4F", "btnWriteReg4F", "btnHelpReg4F", 10, 0x4F},
};

// Help text per group, one paragraph per string, each closed by <BR>.
constexpr const char* kInput[] = {
    "The Input Port registers reflect the incoming logic levels of the pins, whether a pin is "
    "defined as an input or as an output by the Configuration registers.<BR>",
    "They are <B>read only</B>: writes to them have no effect.<BR>"};
constexpr const char* kOutput[] = {
    "The Output Port registers hold the outgoing logic levels of the pins defined as outputs by "
    "the Configuration registers.<BR>",
    "Their bits have no effect on pins defined as inputs.<BR>",
    "A read returns the value written, <B>not</B> the level of the pin.<BR>"};
constexpr const char* kPolarity[] = {
    "A <B>1</B> inverts the polarity of an input pin's bit in the Input Port register; a <B>0</B> "
    "keeps its original polarity.<BR>"};
constexpr const char* kConfiguration[] = {
    "A <B>1</B> makes the pin an input with its output driver at high impedance; a <B>0</B> makes "
    "it an output.<BR>"};
constexpr const char* kDriveHelp[] = {
    "Two bits per pin set the drive strength of the output: pin 0.7 in bits 7:6 of register 41h, "
    "pin 0.6 in bits 5:4, and so on.<BR>",
    "<B>00b</B> = 0.25x, <B>01b</B> = 0.50x, <B>10b</B> = 0.75x, <B>11b</B> = 1x of the maximum "
    "drive.<BR>"};
constexpr const char* kLatch[] = {
    "Effective for input pins only.<BR>",
    "With a <B>0</B> the input is not latched: a change of the input raises an interrupt, which a "
    "read of the Input Port register clears; it clears itself when the input returns to its "
    "former state before that read.<BR>",
    "With a <B>1</B> the input state is latched until the Input Port register is read.<BR>"};
constexpr const char* kPullEnable[] = {
    "A <B>1</B> connects the pin's pull-up/pull-down resistor, a <B>0</B> disconnects it.<BR>",
    "Pins configured as open-drain outputs have it disconnected as well.<BR>",
    "The selection registers choose between pull-up and pull-down.<BR>"};
constexpr const char* kPullSelect[] = {
    "A <B>1</B> selects a 100 kOhm pull-up resistor, a <B>0</B> a 100 kOhm pull-down "
    "resistor.<BR>",
    "The selection has no effect while the resistor is disabled.<BR>",
    "Resistance: 100 kOhm typical, 50 kOhm minimum, 150 kOhm maximum.<BR>"};
constexpr const char* kMask[] = {
    "The mask bits are set to <B>1</B> at power-on.<BR>",
    "A <B>0</B> enables the interrupt of the pin.<BR>",
    "Unmasking a pin whose input has changed asserts the interrupt pin; masking the pin that is "
    "the current source of the interrupt de-asserts it.<BR>"};
constexpr const char* kStatus[] = {
    "These registers are <B>read only</B>.<BR>",
    "A <B>1</B> marks the pin that caused the interrupt; masked pins read 0.<BR>"};
constexpr const char* kOutputConfig[] = {
    "A <B>0</B> makes the outputs of a port push-pull, a <B>1</B> open-drain: bit 0 "
    "(<B>ODEN0</B>) for port 0, bit 1 (<B>ODEN1</B>) for port 1.<BR>",
    "Program it before the Configuration registers make the pins outputs.<BR>"};

// Listed in the same order as the groups' indexes 0 to 10.
const HelpTopic kTopics[] = {
    {"Input port registers (00h, 01h)", kInput},
    {"Output port registers (02h, 03h)", kOutput},
    {"Polarity inversion registers (04h, 05h)", kPolarity},
    {"Configuration registers (06h, 07h)", kConfiguration},
    {"Output drive strength registers (40h, 41h, 42h, 43h)", kDriveHelp},
    {"Input latch registers (44h, 45h)", kLatch},
    {"Pull-up/pull-down enable registers (46h, 47h)", kPullEnable},
    {"Pull-up/pull-down selection registers (48h, 49h)", kPullSelect},
    {"Interrupt mask register pair (4Ah, 4Bh)", kMask},
    {"Interrupt status register pair (4Ch, 4Dh)", kStatus},
    {"Output port configuration register (4Fh)", kOutputConfig},
};

// One set per drive row, with eight fields for the eight pins of a port, two bits per pin as
// kDriveHelp describes; the initial 3 matches the 11b that the FFFF default gives every pin.
const SelectorSet kSelectors[] = {
    {.reg = 0x40,
     .fields = 8,
     .names = "cmb0",
     .labels = "CC0.",
     .items = agile::kDrive,
     .initial = 3},
    {.reg = 0x42,
     .fields = 8,
     .names = "cmb1",
     .labels = "CC1.",
     .items = agile::kDrive,
     .initial = 3},
};

// The address values the panel offers, with the selected one kept in PCAL9555AAddress.
constexpr uint8_t kAddresses[] = {0x40, 0x42, 0x44, 0x46, 0x48, 0x4A,
                                  0x4C, 0x4E, 0xE8, 0xEA, 0xEC, 0xEE};

// The transfer primitives are bound to PCAL9555AReceiveBuffer, the buffer that readPair,
// ReadRegister40 and ReadRegister4F read their bytes from.
const RegisterPanelDef kPanel{
    .caption = "PCAL6416A/PCAL9535A/PCAL9555A/PCAL9539A 16-bit Low Voltage I/O Expanders",
    .rows = kRows,
    .address = agile::firstAddress(kAddresses, &PCAL9555AAddress),
    .transfer = agile::primitives(PCAL9555AReceiveBuffer),
    .autoWrite = "chbAutoWrite",
    .changeAtTwoOrMore = true,
    .writeBeforeShow = true,
    .groupColumns = 2,
};

const AgileDef kAgile{.groups = kGroups, .topics = kTopics, .selectors = kSelectors};

// All four menu items open the one form; the lambda puts the address and the receive buffer back
// to zero.
const device_menu::Registration kMenu{device_menu::once(frmPCAL9555A),
                                      {{.item = "mnuPCAL6416A"},
                                       {.item = "mnuPCAL9535A"},
                                       {.item = "mnuPCAL9539A"},
                                       {.item = "mnuPCAL9555A"}},
                                      [] {
                                          PCAL9555AAddress = 0;
                                          PCAL9555AReceiveBuffer = {};
                                      }};

// Masks to 16 bits and pads to four upper-case digits: 0x1A3 gives "01A3" and 0x12345 gives
// "2345".
QString hex4(uint32_t value) {
    return QStringLiteral("%1").arg(value & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// The adjustments below act on rows the base constructor has already built; finish comes last.
TfrmPCAL9555A::TfrmPCAL9555A(QWidget* parent) : TAgilePanel(kPanel, kAgile, parent) {
    bindFormVariable(frmPCAL9555A);
    chbAutoWrite = autoWrite();
    cmbAddress->setToolTip(QStringLiteral("I²C Address Selection"));
    // The input groups start clear although their edits show FF; the status
    // groups take ticks that change nothing but the box.
    showInBoxes(row(0x00), 0x00);
    showInBoxes(row(0x01), 0x00);
    // Both status rows stay non-writable in the row table, so only their check containers are
    // enabled here.
    row(0x4C).container->setEnabled(true);
    row(0x4D).container->setEnabled(true);
    finish();
}

// databyte0 goes to subaddress and databyte1 to the next register; the result is the status from
// writeArray.
uint8_t TfrmPCAL9555A::WriteWord(uint8_t subaddress, uint8_t databyte0, uint8_t databyte1) {
    // The count covers the register and both values; the spare byte follows.
    const std::array<uint8_t, 3> data{databyte0, databyte1, 0};
    return writeArray(subaddress, 3, data);
}

// Two bytes from subaddress, which land in PCAL9555AReceiveBuffer[1] and [2].
uint8_t TfrmPCAL9555A::ReadWord(uint8_t subaddress) {
    return readArray(subaddress, 2);
}

// A failed read returns at once and leaves both rows as they were.
uint8_t TfrmPCAL9555A::readPair(uint8_t first) {
    const uint8_t status = ReadWord(first);
    if (status != stTransmissionSuccessful) return status;
    const uint8_t low = PCAL9555AReceiveBuffer[1];
    const uint8_t high = PCAL9555AReceiveBuffer[2];
    // The byte at index 1 belongs to the first register and the byte at index 2 to the one after
    // it.
    showQuietly(first, low);
    showQuietly(static_cast<uint8_t>(first + 1), high);
    return status;
}

// Reads both drive pairs, 0x40/0x41 then 0x42/0x43, and returns success only when both reads
// succeed.
uint8_t TfrmPCAL9555A::ReadRegister40() {
    for (const uint8_t first : {0x40, 0x42}) {
        // A failed read ends it, so its status is the one left shown.
        const uint8_t status = ReadWord(first);
        if (status != stTransmissionSuccessful) return status;
        // Little-endian: [1] = 0xF0 and [2] = 0x0F give 0x0FF0, shown as "0FF0", with the
        // selectors set from the same value.
        const uint32_t value = PCAL9555AReceiveBuffer[2] << 8 | PCAL9555AReceiveBuffer[1];
        setRowTextQuietly(first, hex4(value));
        showSelectors(first, value);
    }
    return stTransmissionSuccessful;
}

uint8_t TfrmPCAL9555A::ReadRegister4F() {
    // 0x4F is a single register, so it takes a one-byte read.
    const uint8_t status = ReadByte(0x4F);
    if (status == stTransmissionSuccessful) showQuietly(0x4F, PCAL9555AReceiveBuffer[1]);
    return status;
}

// The status is dropped here, since a group button has nothing to pass it to.
void TfrmPCAL9555A::groupRead(int tag) {
    if (tag == 0x40)
        ReadRegister40();
    else if (tag == 0x4F)
        ReadRegister4F();
    else
        readPair(static_cast<uint8_t>(tag));
}

// The second edit is only checked when the first one parses, and nothing is written unless both
// hold a number.
std::optional<uint8_t> TfrmPCAL9555A::writePair(uint8_t first) {
    uint8_t value0 = 0;
    uint8_t value1 = 0;
    if (!rowValue(row(first), value0) || !rowValue(row(static_cast<uint8_t>(first + 1)), value1))
        return std::nullopt;
    return WriteWord(first, value0, value1);
}

// The low byte goes to the first register: "12AB" writes 0xAB to 0x40 and 0x12 to 0x41.
std::optional<uint8_t> TfrmPCAL9555A::writeDrive(uint8_t first) {
    uint32_t value = 0;
    if (!editValue(first, value)) return std::nullopt;
    return WriteWord(first, static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8));
}

std::optional<uint8_t> TfrmPCAL9555A::writeRegister4F() {
    uint8_t value = 0;
    if (!rowValue(row(0x4F), value)) return std::nullopt;
    return WriteByte(0x4F, value);
}

// An edit with no number counts as success in the FirstFailure, so a bad port 0 edit does not keep
// port 1 from being written.
void TfrmPCAL9555A::groupWrite(int tag) {
    if (tag == 0x40) {
        // Port 1 follows whatever became of port 0; the first failure stays
        // shown.
        transfer::FirstFailure shown;
        shown.add(writeDrive(0x40).value_or(stTransmissionSuccessful));
        shown.add(writeDrive(0x42).value_or(stTransmissionSuccessful));
        showOutcome(shown);
    } else if (tag == 0x4F) {
        writeRegister4F();
    } else {
        writePair(static_cast<uint8_t>(tag));
    }
}

void TfrmPCAL9555A::readAllClick() {
    // Covers every group in table order, with ReadRegister40 reading all four drive registers, and
    // stops at the first read that fails.
    for (uint8_t (TfrmPCAL9555A::*read)() :
         {&TfrmPCAL9555A::ReadRegister0, &TfrmPCAL9555A::ReadRegister2,
          &TfrmPCAL9555A::ReadRegister4, &TfrmPCAL9555A::ReadRegister6,
          &TfrmPCAL9555A::ReadRegister40, &TfrmPCAL9555A::ReadRegister44,
          &TfrmPCAL9555A::ReadRegister46, &TfrmPCAL9555A::ReadRegister48,
          &TfrmPCAL9555A::ReadRegister4A, &TfrmPCAL9555A::ReadRegister4C,
          &TfrmPCAL9555A::ReadRegister4F})
        if ((this->*read)() != stTransmissionSuccessful) return;
}

// A step that returns no value compares unequal to stTransmissionSuccessful, so an edit with no
// number also ends the sequence; the read-only groups are skipped as well.
void TfrmPCAL9555A::writeAllClick() {
    // The pull-up/pull-down selection is not part of it.
    for (const uint8_t step : {0x02, 0x04, 0x06, 0x40, 0x42, 0x44, 0x46, 0x4A, 0x4F}) {
        const std::optional<uint8_t> status = step == 0x40 || step == 0x42 ? writeDrive(step)
                                              : step == 0x4F               ? writeRegister4F()
                                                                           : writePair(step);
        if (status != stTransmissionSuccessful) return;
    }
}

// Rows other than the two drive rows keep the base handling.
void TfrmPCAL9555A::editChange(RegisterRow& r) {
    const uint8_t reg = r.def->reg;
    if (reg != 0x40 && reg != 0x42) {
        TAgilePanel::editChange(r);
        return;
    }
    // A drive-strength pair acts on four digits.
    if (r.edit->text().size() < 4) return;
    uint32_t value = 0;
    if (!editValue(reg, value)) return;
    // The selectors follow the edit whether or not Auto Write is on and whatever the write's
    // status.
    if (chbAutoWrite->isChecked())
        WriteWord(reg, static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8));
    showSelectors(reg, value);
}

// hex4 always yields four digits, so the text passes editChange's length check: with Auto Write
// on, a selector change goes out to the chip.
void TfrmPCAL9555A::selectorChanged(const SelectorSet& set, uint32_t value) {
    // The edit's change handling writes it.
    setRowText(set.reg, hex4(value));
}
