/*
 * Builds the PCAL6524 panel from tables. Each block of kBlocks becomes one register row per
 * register, with pin boxes or, for the drive and edge blocks, four two-bit selectors per register.
 * kGroups ties each group's buttons and help topic to the block's first register, which groupRead
 * and groupWrite get back as their tag. Multi-register reads go through readBlock in one
 * auto-increment transfer and show each value through showRead. Writes collect every row's value
 * first and send nothing if one of them is not a value. PCAL6524Registers mirrors each edit's text
 * by register number, kept up to date by a handler that the constructor connects.
 */
#include "i2c/panels/io/pcal6524.h"

#include "common/adapter/status.h"
#include "common/adapter/transfer.h"
#include "i2c/core/menu_registry.h"
#include "i2c/core/panel_host.h"
#include "i2c/panels/io/device_id.h"
#include "i2c/panels/io/register_io.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/widgets/hex_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <deque>
#include <string>
#include <vector>

uint8_t PCAL6524Address = 0x40;
// Values land from index 1 on, so seven bytes fit the six values of the largest block, the drive
// or edge registers.
std::array<uint8_t, 7> PCAL6524ReceiveBuffer{};
// Indexed by register number: 0x77 entries reach 0x76, the highest register in kBlocks. Numbers
// that fall in no block keep 0.
std::array<uint8_t, 0x77> PCAL6524Registers{};
TfrmPCAL6524* frmPCAL6524 = nullptr;

namespace {

// Or-ed into the first register of a read or write of several registers, so that one transfer
// covers the whole run.
constexpr uint8_t kAutoIncrement = regio::kAutoIncrement7;
constexpr uint8_t kClear = 0x68; // the interrupt-clear triple

// Decides how the constructor and editChange treat a row: a read-only edit, disabled boxes, or no
// change handling at all.
enum class Kind {
    Input,  // read only, shown in its pin group at once
    Pins,   // a pin group the user sets
    Clear,  // write only: its pin group is how the user writes it
    Status, // read only on the chip; the panel treats it as a writable row
    Field,  // two-bit fields chosen in selectors
    Count,  // a plain number
};

// A run of count registers from first, all of one kind, shown in one group on one page. blockOf
// maps any register in the run back to it.
struct Block {
    uint8_t first;
    int count;
    const char* group;
    const char* page;
    Kind kind;
    const char* defaultText;
    bool pad; // completed on leaving
};

// Page captions. Each Block names its page by one of these, and the sixth page holds only the
// Device ID and reset groups.
constexpr const char* kPage1 = "0-02/58-5A/68-6Eh";
constexpr const char* kPage2 = "40-45/60-65h";
constexpr const char* kPage3 = "04-0E/48-4Ah";
constexpr const char* kPage4 = "4C-5Ch";
constexpr const char* kPage5 = "70-76h";
constexpr const char* kPage6 = "Device ID/Reset";

// Shared by kBlocks and kGroups, which must name the same group title.
constexpr const char* kDriveGroup = "Output Drive Strength (0x40 - 0x45)";
constexpr const char* kEdgeGroup = "Interrupt Edge (0x60 - 0x65)";

// makeRows builds rows in this order. Registers in no block, such as 0x03, 0x07 or 0x0F, have no
// row, and blockOf ends the program on them.
constexpr Block kBlocks[] = {
    {0x00, 3, "Input", kPage1, Kind::Input, "XX", false},
    {0x68, 3, "Interrupt Clear", kPage1, Kind::Clear, "00", false},
    {0x58, 3, "Interrupt Status", kPage1, Kind::Status, "00", false},
    {0x6C, 3, "Input Status", kPage1, Kind::Input, "XX", false},
    {0x40, 6, kDriveGroup, kPage2, Kind::Field, "FF", false},
    {0x60, 6, kEdgeGroup, kPage2, Kind::Field, "00", false},
    {0x04, 3, "Output", kPage3, Kind::Pins, "FF", true},
    {0x08, 3, "Polarity", kPage3, Kind::Pins, "00", true},
    {0x0C, 3, "Configuration", kPage3, Kind::Pins, "FF", true},
    {0x48, 3, "Input Latch", kPage3, Kind::Pins, "00", false},
    {0x4C, 3, "PU/PD Enable", kPage4, Kind::Pins, "00", true},
    {0x50, 3, "PU/PD Selection", kPage4, Kind::Pins, "FF", false},
    {0x54, 3, "Interrupt Mask", kPage4, Kind::Pins, "FF", true},
    {0x5C, 1, "Output Config", kPage4, Kind::Pins, "00", true},
    {0x70, 3, "Individual Pin Output Config.", kPage5, Kind::Pins, "00", false},
    {0x74, 2, "Switch Debounce Enable", kPage5, Kind::Pins, "00", false},
    {0x76, 1, "Debounce Count", kPage5, Kind::Count, "00", true},
};

// One entry per block, keyed by its first register in the last field, which comes back as the tag
// of groupRead and groupWrite. The Input kinds name no write button and the clear triple no read
// button. The number lines up with the block's topic in kTopics.
constexpr AgileGroup kGroups[] = {
    {"Input", "btnReadReg0", "", "btnHelp00", 0, 0x00},
    {"Interrupt Clear", "", "btnWrite68", "btnHelp68", 12, 0x68},
    {"Interrupt Status", "btnReadReg58", "", "btnHelp58", 9, 0x58},
    {"Input Status", "btnReadReg6C", "", "btnHelp6C", 13, 0x6C},
    {kDriveGroup, "btnReadReg40", "btnWriteReg40", "btnHelp40", 4, 0x40},
    {kEdgeGroup, "btnReadReg60", "btnWriteReg60", "btnHelp60", 11, 0x60},
    {"Output", "btnReadRegister04", "btnWriteReg04", "btnHelp04", 1, 0x04},
    {"Polarity", "btnReadRegister08", "btnWriteReg08", "btnHelp08", 2, 0x08},
    {"Configuration", "btnReadRegister0C", "btnWriteReg0C", "btnHelp0C", 3, 0x0C},
    {"Input Latch", "btnReadRegister48", "btnWriteReg48", "btnHelp48", 5, 0x48},
    {"PU/PD Enable", "btnReadRegister4C", "btnWriteReg4C", "btnHelp4C", 6, 0x4C},
    {"PU/PD Selection", "btnReadRegister50", "btnWriteReg50", "btnHelp50", 7, 0x50},
    {"Interrupt Mask", "btnReadRegister54", "btnWriteReg54", "btnHelp54", 8, 0x54},
    {"Output Config", "btnReadRegister5C", "btnWriteReg5C", "btnHelp5C", 10, 0x5C},
    {"Individual Pin Output Config.", "btnReadRegister70", "btnWritePinConfig", "btnHelp70", 14,
     0x70},
    {"Switch Debounce Enable", "btnReadRegister74", "btnWriteReg74", "btnHelp74", 15, 0x74},
    {"Debounce Count", "btnReadRegister76", "btnWriteReg76", "btnHelp76", 16, 0x76},
};

constexpr const char* kInput[] = {
    "The Input Port registers reflect the levels of the pins, whether a pin is an input or an "
    "output.<BR>",
    "They are <B>read only</B>: writes have no effect.<BR>"};
constexpr const char* kOutput[] = {
    "The Output Port registers hold the levels of the pins configured as outputs.<BR>",
    "They have no effect on inputs.<BR>",
    "A read returns the value written, <B>not</B> the level of the pin.<BR>"};
constexpr const char* kPolarity[] = {
    "A <B>1</B> inverts an input pin's polarity in the Input Port register, a <B>0</B> keeps "
    "it.<BR>"};
constexpr const char* kConfiguration[] = {
    "A <B>1</B> makes the pin a high-impedance input, a <B>0</B> an output.<BR>"};
constexpr const char* kDrive[] = {
    "Two bits per pin: pin 0.7 in bits 7:6 of register 41h, pin 0.6 in bits 5:4, and so on.<BR>",
    "<B>00b</B> = 0.25x, <B>01b</B> = 0.50x, <B>10b</B> = 0.75x, <B>11b</B> = 1x of the maximum "
    "drive.<BR>"};
constexpr const char* kLatch[] = {
    "Effective on inputs only.<BR>",
    "With a <B>0</B> the input is not latched: a change raises an interrupt that a read of the "
    "Input Port register clears, or that clears itself when the input returns first.<BR>",
    "With a <B>1</B> the input state is latched until it is read.<BR>"};
constexpr const char* kPullEnable[] = {
    "A <B>1</B> connects the pull-up/pull-down resistor, a <B>0</B> disconnects it.<BR>",
    "Open-drain outputs have it disconnected as well.<BR>"};
constexpr const char* kPullSelect[] = {
    "A <B>1</B> selects a 100 kOhm pull-up, a <B>0</B> a pull-down.<BR>",
    "No effect while the resistor is disconnected.<BR>", "100 kOhm typical, 50 to 150 kOhm.<BR>"};
constexpr const char* kMask[] = {
    "<B>1</B> at power-on.<BR>", "A <B>0</B> enables the pin's interrupt.<BR>",
    "Unmasking a pending change asserts the interrupt pin; masking the current source "
    "de-asserts it.<BR>"};
constexpr const char* kStatus[] = {"<B>Read only</B>.<BR>",
                                   "A <B>1</B> marks the pin that caused the interrupt; masked "
                                   "pins read 0.<BR>"};
constexpr const char* kOutputConfig[] = {
    "Per port: <B>0</B> push-pull, <B>1</B> open-drain.<BR>",
    "Program it before the Configuration registers make the pins outputs.<BR>"};
constexpr const char* kEdge[] = {
    "Which action on an input pin raises the interrupt output, together with the mask "
    "registers.<BR>",
    "Two bits per pin: <B>00b</B> level-triggered, <B>01b</B> rising edge, <B>10b</B> falling "
    "edge, <B>11b</B> any edge.<BR>"};
constexpr const char* kClearHelp[] = {
    "<B>Write only</B>.<BR>",
    "A <B>1</B> resets the interrupt source of that pin, clearing the interrupt output when it "
    "was the only source; the bit returns to 0.<BR>"};
constexpr const char* kInputStatus[] = {
    "<B>Read only</B>.<BR>",
    "Like the Input Port registers, without resetting the interrupt logic.<BR>"};
constexpr const char* kPinConfig[] = {
    "A <B>1</B> reverses the port's push-pull or open-drain setting for that pin.<BR>"};
constexpr const char* kDebounce[] = {
    "A <B>1</B> connects the debounce logic to an input pin of port 0 or port 1.<BR>"};
constexpr const char* kCount[] = {
    "The count of the debounce time that decides whether a switch on port 0 or 1 stays open (1) "
    "or closed (0).<BR>"};

// Listed in the order of the indexes in kGroups. For example, index 12 is the interrupt clear
// topic, which the Interrupt Clear group names.
const HelpTopic kTopics[] = {
    {"Input port registers (00h - 02h)", kInput},
    {"Output port registers (04h - 06h)", kOutput},
    {"Polarity inversion registers (08h - 0Ah)", kPolarity},
    {"Configuration registers (0Ch - 0Eh)", kConfiguration},
    {"Output drive strength registers (40h - 45h)", kDrive},
    {"Input latch registers (48h - 4Ah)", kLatch},
    {"Pull-up/pull-down enable registers (4Ch - 4Eh)", kPullEnable},
    {"Pull-up/pull-down selection registers (50h - 52h)", kPullSelect},
    {"Interrupt mask registers (54h - 56h)", kMask},
    {"Interrupt status register (58h - 5Ah)", kStatus},
    {"Output port configuration register (5Ch)", kOutputConfig},
    {"Interrupt edge registers (60h - 65h)", kEdge},
    {"Interrupt clear registers (68h - 6Ah)", kClearHelp},
    {"Input status registers (6Ch - 6Eh)", kInputStatus},
    {"Individual pin output configuration (70h - 72h)", kPinConfig},
    {"Switch debounce enable registers (74h - 75h)", kDebounce},
    {"Switch debounce count register (76h)", kCount},
};

// The names the tables are made of, kept for the program's run.
const char* keep(std::string text) {
    // A deque, not a vector: adding a string never moves the earlier ones, so every pointer handed
    // out stays valid.
    static std::deque<std::string> names;
    return names.emplace_back(std::move(text)).c_str();
}

std::string hex(unsigned value, int width) {
    // Upper-case and zero-filled to at least width digits. hex(0x6C, 2) gives "6C", hex(0x4, 1)
    // gives "4", and hex(0x40, 1) still gives "40".
    return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper().toStdString();
}

// "0.7 0.6 ... 0.0": the pins of a port.
const char* pinNames(int port) {
    // port is the register's index within its block, so a triple labels ports 0, 1 and 2.
    // pinNames(1) gives "1.7 1.6 1.5 1.4 1.3 1.2 1.1 1.0".
    std::string names;
    for (int bit = 7; bit >= 0; --bit)
        names += std::to_string(port) + '.' + std::to_string(bit) + (bit ? " " : "");
    return keep(names);
}

std::vector<RegisterRowDef> makeRows() {
    std::vector<RegisterRowDef> rows;
    for (const Block& b : kBlocks) {
        for (int i = 0; i < b.count; ++i) {
            const auto reg = static_cast<uint8_t>(b.first + i);
            // Field and Count rows get a "0x.." title and no boxes. Every other kind gets a pin
            // group.
            const bool pins = b.kind != Kind::Field && b.kind != Kind::Count;
            // For 0x0D, index 1 of the Configuration block, this gives edtRegisterD, boxes
            // chb0x0D_ in container chb0x0D, and labels 1.7 to 1.0. Only Input rows are not
            // group-writable.
            const std::string group = "chb0x" + hex(reg, 2);
            rows.push_back({.reg = reg,
                            .group = b.group,
                            .title = pins ? "" : keep("0x" + hex(reg, 2)),
                            .edit = keep("edtRegister" + hex(reg, 1)),
                            .boxes = pins ? keep(group + "_") : "",
                            .container = pins ? keep(group) : "",
                            .labels = pins ? pinNames(i) : "",
                            .defaultText = b.defaultText,
                            .groupWritable = b.kind != Kind::Input,
                            .padOnExit = b.pad,
                            .pinGroup = pins,
                            .page = b.page});
        }
    }
    return rows;
}

// Built during static initialisation. keep's function-local deque is created on its first call, so
// it exists before makeRows uses it.
const std::vector<RegisterRowDef> kRows = makeRows();

std::vector<SelectorSet> makeSelectors() {
    std::vector<SelectorSet> sets;
    for (const uint8_t first : {0x40, 0x60}) {
        const bool drive = first == 0x40;
        // For 0x43 (i = 3), the labels read "1." from 4, the pins 1.4 to 1.7. An initial 3 in each
        // of the four two-bit fields gives FF, the drive block's default text, and 0 gives the
        // edge block's 00.
        for (int i = 0; i < 6; ++i) {
            const auto reg = static_cast<uint8_t>(first + i);
            // Register 2p holds pins p.0 to p.3 of port p, the next one p.4 to p.7.
            sets.push_back({.reg = reg,
                            .fields = 4,
                            .names = keep("cmb" + hex(reg, 2)),
                            .labels = keep(std::to_string(i / 2) + '.'),
                            .labelFirst = 4 * (i % 2),
                            .items = drive ? agile::kDrive : agile::kEdge,
                            .initial = drive ? 3 : 0,
                            .follow = false});
        }
    }
    return sets;
}

const std::vector<SelectorSet> kSelectors = makeSelectors();

constexpr uint8_t kAddresses[] = {0x40, 0x42, 0x44, 0x46};

const RegisterPanelDef kPanel{
    .caption = "PCAL6524 Ultra low-voltage translating 24-bit IO Expander",
    .rows = kRows,
    // Each creation shows the first address and uses it.
    .address = agile::firstAddress(kAddresses, &PCAL6524Address),
    .transfer = agile::primitives(PCAL6524ReceiveBuffer),
    .autoWrite = "chbAutoWrite",
    .changeAtTwoOrMore = true,
    .writeBeforeShow = true,
    .groupColumns = 2,
};

const AgileDef kAgile{.groups = kGroups, .topics = kTopics, .selectors = kSelectors};

// The last argument puts the three globals back to their starting values: address 0x40 and both
// buffers zeroed.
const device_menu::Registration kMenu{
    device_menu::once(frmPCAL6524), {{.item = "mnuPCAL6524"}}, [] {
        PCAL6524Address = 0x40;
        PCAL6524ReceiveBuffer = {};
        PCAL6524Registers = {};
    }};

// Linear search over kBlocks. 0x45 falls in the drive block that starts at 0x40 and covers 0x40 to
// 0x45. 0x0F falls in none, and qFatal then ends the program.
const Block& blockOf(uint8_t reg) {
    for (const Block& b : kBlocks)
        if (reg >= b.first && reg < b.first + b.count) return b;
    qFatal("no PCAL6524 register %u", unsigned(reg));
}

} // namespace

TfrmPCAL6524::TfrmPCAL6524(QWidget* parent) : TAgilePanel(kPanel, kAgile, parent) {
    bindFormVariable(frmPCAL6524);
    chbAutoWrite = autoWrite();
    cmbAddress->setToolTip(QStringLiteral("I²C Address Selection"));
    cmbAddress->addItem(QString()); // chosen, it keeps the address there was
    pages()->setObjectName(QStringLiteral("pagRegisters"));

    // Rows follow the order of kBlocks, so each row's kind comes from its block.
    for (auto& owned : rows_) {
        RegisterRow& r = *owned;
        const Kind kind = blockOf(r.def->reg).kind;
        // What the user may not change: the selectors and the boxes write them.
        if (kind == Kind::Clear || kind == Kind::Status || kind == Kind::Field)
            r.edit->setReadOnly(true);
        // Status boxes stay visible but cannot be clicked.
        if (kind == Kind::Status) r.container->setEnabled(false);
        // The image follows every edit, however its text changes.
        const uint8_t reg = r.def->reg;
        uint32_t value = 0;
        // Seeded from the edit's default text. An Input row's "XX" is not hex and seeds 0.
        PCAL6524Registers[reg] =
            widgets::parseHex(r.edit->text(), value) ? static_cast<uint8_t>(value) : 0;
        connect(r.edit, &widgets::HexEdit::changed, this, [edit = r.edit, reg] {
            uint32_t shown = 0;
            // A one-character entry leaves the image at its last full value until the second digit
            // is typed.
            if (edit->text().size() >= 2 && widgets::parseHex(edit->text(), shown))
                PCAL6524Registers[reg] = static_cast<uint8_t>(shown);
        });
    }

    // The sixth page carries no register rows, only the Device ID and software reset groups.
    auto* layout = new QVBoxLayout(page(QString::fromUtf8(kPage6)));
    grbDeviceID = new DeviceIdGroup(this, "0x");
    grbSoftwareReset = new SoftwareResetGroup(this);
    layout->addWidget(grbDeviceID);
    layout->addWidget(grbSoftwareReset);
    layout->addStretch();
    connect(grbDeviceID->btnReadDeviceID, &QPushButton::clicked, this,
            &TfrmPCAL6524::btnReadDeviceIDClick);
    connect(grbSoftwareReset->btnReset, &QPushButton::clicked, this, &TfrmPCAL6524::btnResetClick);
    finish();
}

// Called by the triple groups' handling. The three values are shown through showRead, the same
// path as a block read.
uint8_t TfrmPCAL6524::Read3Reg(uint8_t RegNumber) {
    return readBlock(RegNumber, 3);
}

uint8_t TfrmPCAL6524::readBlock(uint8_t first, int count) {
    // The debounce pair is read with the count behind it, which it leaves.
    const int read = count == 2 ? 3 : count;
    // For the drive block, six values come back in bytes 1 to 6. For the debounce pair, three
    // values come back and the third is not shown.
    const uint8_t status = readArray(static_cast<uint8_t>(first | kAutoIncrement), read);
    if (status != stTransmissionSuccessful) return status;
    // Kept apart: a write-back of one edit must not touch what is still to show.
    const std::array<uint8_t, 7> reply = PCAL6524ReceiveBuffer;
    for (int i = 0; i < count; ++i)
        showRead(row(static_cast<uint8_t>(first + i)), reply[static_cast<size_t>(i) + 1]);
    return status;
}

// Used for the two one-register blocks, Output Config (0x5C) and Debounce Count (0x76).
uint8_t TfrmPCAL6524::readSingle(uint8_t reg) {
    const uint8_t status = ReadByte(reg);
    if (status == stTransmissionSuccessful) showRead(row(reg), PCAL6524ReceiveBuffer[1]);
    return status;
}

// nullopt, with nothing sent, when one of the three edits does not hold a value.
std::optional<uint8_t> TfrmPCAL6524::Write3Reg(uint8_t RegNumber) {
    return writeBlock(RegNumber, 3);
}

std::optional<uint8_t> TfrmPCAL6524::writeBlock(uint8_t first, int count) {
    // The values, then the spare byte the write count leaves out.
    std::array<uint8_t, 7> data{};
    // Any row whose text is not a value stops the write before anything is sent. The result is
    // then nullopt rather than a status.
    for (int i = 0; i < count; ++i)
        if (!rowValue(row(static_cast<uint8_t>(first + i)), data[static_cast<size_t>(i)]))
            return std::nullopt;
    const uint8_t status =
        writeArray(static_cast<uint8_t>(first | kAutoIncrement), static_cast<uint16_t>(count + 1),
                   std::span<const uint8_t>(data).first(size_t(count) + 1));
    // Of all the blocks, only the clear triple is changed by this. Other rows keep what they show.
    if (status == stTransmissionSuccessful) clearWritten(first, count);
    return status;
}

// nullopt as in writeBlock. No single register is an interrupt-clear one, so clearWritten is not
// called here.
std::optional<uint8_t> TfrmPCAL6524::writeSingle(uint8_t reg) {
    uint8_t value = 0;
    if (!rowValue(row(reg), value)) return std::nullopt;
    return WriteByte(reg, value);
}

void TfrmPCAL6524::clearWritten(uint8_t first, int count) {
    for (int i = 0; i < count; ++i) {
        const auto reg = static_cast<uint8_t>(first + i);
        // Example: writing the clear triple from 0x68 returns all three clear edits to 00. Other
        // kinds keep their text.
        if (blockOf(reg).kind == Kind::Clear) showQuietly(reg, 0x00);
    }
}

void TfrmPCAL6524::groupRead(int tag) {
    // tag is the block's first register, as listed in kGroups.
    const auto reg = static_cast<uint8_t>(tag);
    const Block& b = blockOf(reg);
    // One command with the write-backs of the values it shows.
    runCommand([this, reg, &b] {
        command_.add(b.count == 1 ? readSingle(reg) : readBlock(reg, b.count));
    });
}

void TfrmPCAL6524::groupWrite(int tag) {
    const auto reg = static_cast<uint8_t>(tag);
    const Block& b = blockOf(reg);
    // The returned status is dropped here, unlike in groupRead.
    if (b.count == 1)
        writeSingle(reg);
    else
        writeBlock(reg, b.count);
}

void TfrmPCAL6524::readAllClick() {
    // Every read's status counts: the first failed read ends it. With Auto
    // Write on, what the reads show is written back: the first failure of
    // them all, a refused write-back included, stays shown.
    runCommand([this] {
        // 0x68 is left out because it is write only. The 0x74 block reads up to 0x76, and 0x76 is
        // then read again on its own.
        for (const uint8_t first : {0x00, 0x04, 0x08, 0x0C, 0x40, 0x48, 0x4C, 0x50, 0x54, 0x58,
                                    0x5C, 0x60, 0x6C, 0x70, 0x74, 0x76}) {
            const Block& b = blockOf(first);
            if (command_.add(b.count == 1 ? readSingle(first) : readBlock(first, b.count)) !=
                stTransmissionSuccessful)
                return;
        }
    });
}

void TfrmPCAL6524::writeAllClick() {
    // The debounce count is not part of it; the interrupt-clear triple is.
    for (const uint8_t first :
         {0x04, 0x08, 0x0C, 0x40, 0x48, 0x4C, 0x50, 0x54, 0x5C, 0x60, 0x68, 0x70, 0x74}) {
        const Block& b = blockOf(first);
        const std::optional<uint8_t> status =
            b.count == 1 ? writeSingle(first) : writeBlock(first, b.count);
        if (status != stTransmissionSuccessful) return;
    }
}

void TfrmPCAL6524::editChange(RegisterRow& r) {
    const uint8_t reg = r.def->reg;
    const Kind kind = blockOf(reg).kind;
    // The selector registers and the debounce count have no change handling.
    if (kind == Kind::Field || kind == Kind::Count) return;
    // Only the clear triple is handled here. Every other pin row goes to the base handling.
    if (kind != Kind::Clear) {
        TAgilePanel::editChange(r);
        return;
    }
    // A single typed digit is not yet a value.
    if (r.edit->text().size() < 2) return;
    uint8_t value = 0;
    if (!rowValue(r, value)) return;
    // A successful write shows 00 again, as the chip's clear bits return to 0: typing 05 with Auto
    // Write on ends with 00 in the edit. With Auto Write off, or after a failed write, the boxes
    // show the typed value instead.
    if (chbAutoWrite->isChecked() && WriteByte(reg, value) == stTransmissionSuccessful) {
        clearWritten(reg, 1);
        return;
    }
    showInBoxes(r, value);
}

void TfrmPCAL6524::selectorChanged(const SelectorSet& set, uint32_t value) {
    const auto byte = static_cast<uint8_t>(value);
    // editChange returns at once for Field rows, so the write below is the only one a selector
    // change sends.
    setRowText(set.reg, widgets::hex2(byte));
    if (chbAutoWrite->isChecked()) WriteByte(set.reg, byte);
}

void TfrmPCAL6524::btnReadDeviceIDClick() {
    // The address is the list's text: the digits after "0x".
    uint32_t address = 0;
    const QString text = cmbAddress->currentText().mid(2);
    if (!widgets::parseHex(text, address)) {
        ui::message(conversionErrorText(text), ui::Buttons::Ok, ui::Icon::Error);
        return;
    }
    PanelHost* host = panelHost();
    if (!host) return;
    std::array<uint8_t, 4> reply{};
    // The address goes out with bit 0 set. The reply holds the status in byte 0 and three ID bytes
    // after it, which are shown only on success.
    host->I2CReadArray(0xF8, static_cast<uint8_t>(address | 1), 3, reply);
    if (reply[0] == stTransmissionSuccessful) grbDeviceID->showId(reply[1], reply[2], reply[3]);
}

void TfrmPCAL6524::btnResetClick() {
    // The general call reaches every chip that knows it, whatever the address.
    const uint8_t status =
        transfer::exchange(regio::writeOnlyFrame(0x00, 0x06),
                           std::span(PCAL6524ReceiveBuffer).first(2), stHardwareNotDetected, 1)
            .status;
    // Whatever the status, success included, it is passed to ErrorMessage when a host is present.
    if (PanelHost* host = panelHost()) host->ErrorMessage(status);
}
