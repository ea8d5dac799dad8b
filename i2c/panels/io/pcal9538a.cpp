/*
 * Builds the 8-bit agile-I/O panel from tables: one row per register, with pin boxes on every row
 * except the two drive-strength registers. Each drive register shows its value as a set of
 * selectors. The 0x41 row has no buttons of its own. readClick and writeClick treat a click on
 * either drive row as one on the pair and read or write 0x40 and 0x41 together. editChange and
 * selectorChanged keep the selectors and the edits in step. Every other row takes the base
 * TAgilePanel handling.
 */
#include "i2c/panels/io/pcal9538a.h"

#include "i2c/core/menu_registry.h"
#include "platform/widgets/bit_check_box.h"
#include "platform/widgets/hex_edit.h"

#include <QCheckBox>
#include <QComboBox>

uint8_t PCAL9538AAddress = 0;
// A status and one value: every read here takes its value from index 1.
std::array<uint8_t, 2> PCAL9538AReceiveBuffer{};
TfrmPCAL9538A* frmPCAL9538A = nullptr;

namespace {

constexpr uint8_t kDriveLow = 0x40;  // pins 0 to 3
constexpr uint8_t kDriveHigh = 0x41; // pins 4 to 7

constexpr BoxCaptions kLatched{"Latched", "Not Latched"};
constexpr BoxCaptions kEnabled{"Enabled", "Disabled"};
constexpr BoxCaptions kPull{"Pull-up", "Pull-down"};
constexpr BoxCaptions kMasked{"Masked", "Unmasked"};
constexpr BoxCaptions kInterrupt{"Int.", "No Int."};
constexpr BoxCaptions kDrain{"Open-Drain", "Push-pull"};

// The 0x41 row joins group "Register 40h" with no title, boxes or buttons, and it is the only row
// that sets groupWritable. The 0x00 and 0x46 rows name no write button.
constexpr RegisterRowDef kRows[] = {
    {.reg = 0x00,
     .group = "Register 0h",
     .title = "Input",
     .edit = "edtRead",
     .boxes = "chbReg0",
     .container = "pnlReg0",
     .labels = "I7 I6 I5 I4 I3 I2 I1 I0",
     .defaultText = "",
     .read = "btnReg0Read"},
    {.reg = 0x01,
     .group = "Register 1h",
     .title = "Output",
     .edit = "edtOutput",
     .boxes = "chbReg1",
     .container = "pnlReg1",
     .labels = "O7 O6 O5 O4 O3 O2 O1 O0",
     .read = "btnReg1Read",
     .write = "btnReg1Write"},
    {.reg = 0x02,
     .group = "Register 2h",
     .title = "Polarity",
     .edit = "edtPolarity",
     .boxes = "chbReg2",
     .container = "pnlReg2",
     .labels = "N7 N6 N5 N4 N3 N2 N1 N0",
     .captions = captions::Inverted,
     .defaultText = "00",
     .read = "btnReg2Read",
     .write = "btnReg2Write"},
    {.reg = 0x03,
     .group = "Register 3h",
     .title = "Configuration",
     .edit = "edtConfig",
     .boxes = "chbReg3",
     .container = "pnlReg3",
     .labels = "C7 C6 C5 C4 C3 C2 C1 C0",
     .captions = captions::Direction,
     .read = "btnReg3Read",
     .write = "btnReg3Write"},
    {.reg = kDriveLow,
     .group = "Register 40h",
     .title = "Output Drive Strength",
     .edit = "edtCC0",
     .read = "btnReg40Read",
     .write = "btnReg40Write"},
    {.reg = kDriveHigh, .group = "Register 40h", .edit = "edtCC1", .groupWritable = true},
    {.reg = 0x42,
     .group = "Register 42h",
     .title = "Input Latch",
     .edit = "edt42",
     .boxes = "chbL",
     .container = "pnlReg42",
     .labels = "L7 L6 L5 L4 L3 L2 L1 L0",
     .captions = kLatched,
     .defaultText = "00",
     .read = "btnReg42Read",
     .write = "btnReg42Write"},
    {.reg = 0x43,
     .group = "Register 43h",
     .title = "PU/PD Enable",
     .edit = "edt43",
     .boxes = "chbPE",
     .container = "pnlReg43",
     .labels = "PE7 PE6 PE5 PE4 PE3 PE2 PE1 PE0",
     .captions = kEnabled,
     .defaultText = "00",
     .read = "btnReg43Read",
     .write = "btnReg43Write"},
    {.reg = 0x44,
     .group = "Register 44h",
     .title = "PU/PD Select",
     .edit = "edt44",
     .boxes = "chbPUD",
     .container = "pnlReg44",
     .labels = "PUD7 PUD6 PUD5 PUD4 PUD3 PUD2 PUD1 PUD0",
     .captions = kPull,
     .read = "btnReg44Read",
     .write = "btnReg44Write"},
    {.reg = 0x45,
     .group = "Register 45h",
     .title = "Int. Mask",
     .edit = "edt45",
     .boxes = "chbM",
     .container = "pnlReg45",
     .labels = "M7 M6 M5 M4 M3 M2 M1 M0",
     .captions = kMasked,
     .read = "btnReg45Read",
     .write = "btnReg45Write"},
    {.reg = 0x46,
     .group = "Register 46",
     .title = "Int. Status",
     .edit = "edt46",
     .boxes = "chbS",
     .container = "pnlReg46",
     .labels = "S7 S6 S5 S4 S3 S2 S1 S0",
     .captions = kInterrupt,
     .defaultText = "00",
     .read = "btnReg46Read"},
    {.reg = 0x4F,
     .group = "Register 4Fh",
     .title = "Output Configuration",
     .edit = "edt4F",
     .boxes = "chbODEN",
     .container = "pnlReg4F",
     .labels = "ODEN0",
     .captions = kDrain,
     .defaultText = "00",
     .read = "btnReg4FRead",
     .write = "btnReg4FWrite",
     .bits = 1},
};

// One set per drive register. The set for 0x41 starts at 4 in both names and labels, where the set
// for 0x40 starts at 0.
const SelectorSet kSelectors[] = {
    {.reg = kDriveLow,
     .names = "cmbCC",
     .first = 0,
     .labels = "CC",
     .labelFirst = 0,
     .items = agile::kDrive,
     .initial = 3},
    {.reg = kDriveHigh,
     .names = "cmbCC",
     .first = 4,
     .labels = "CC",
     .labelFirst = 4,
     .items = agile::kDrive,
     .initial = 3},
};

constexpr uint8_t kAddresses[] = {0xE0, 0xE2, 0xE4, 0xE6};

const RegisterPanelDef kPanel{
    .caption = "PCAL6408A/PCAL9538/PCAL9554 8-bit Low Voltage I/O Expander",
    .rows = kRows,
    .address = agile::firstAddress(kAddresses, &PCAL9538AAddress, AddressFrom::ListText),
    .transfer = agile::primitives(PCAL9538AReceiveBuffer, WriteAllStop::OnFailure),
};

const AgileDef kAgile{.selectors = kSelectors};

// One registration serves three menu items. The last argument puts the address and the buffer back
// to 0.
const device_menu::Registration kMenu{
    device_menu::once(frmPCAL9538A),
    {{.item = "mnuPCA6408"}, {.item = "mnuPCAL9538"}, {.item = "mnuPCAL9554"}},
    [] {
        PCAL9538AAddress = 0;
        PCAL9538AReceiveBuffer = {};
    }};

// Both drive registers count as one pair in every handler below.
bool isDrive(const RegisterRow& r) {
    return r.def->reg == kDriveLow || r.def->reg == kDriveHigh;
}

} // namespace

TfrmPCAL9538A::TfrmPCAL9538A(QWidget* parent) : TAgilePanel(kPanel, kAgile, parent) {
    bindFormVariable(frmPCAL9538A);
    chbAuto = autoWrite();
    cmbAddress->setToolTip(QStringLiteral("I2C Slave address (in hexadecimal format)"));
    // Nothing is known of the inputs until they are read.
    for (widgets::BitCheckBox* box : row(0x00).boxes)
        box->setGrayed(QString());
    finish();
}

void TfrmPCAL9538A::readClick(RegisterRow& r) {
    if (!isDrive(r)) {
        TAgilePanel::readClick(r);
        return;
    }
    // The row's read binding stays detached only for this scope.
    widgets::Detached guard(r.readBinding);
    // Both registers are read before either is shown: a write-back of the
    // first must not send the second's old value over the one on the chip.
    // A failed read ends it with its status shown.
    if (ReadByte(kDriveLow) != stTransmissionSuccessful) return;
    const uint8_t low = PCAL9538AReceiveBuffer[1];
    if (ReadByte(kDriveHigh) != stTransmissionSuccessful) return;
    const uint8_t high = PCAL9538AReceiveBuffer[1];
    // Compared before the quiet sets below, which would make the texts match. For example, shown
    // FF and FF with 0xAA read for 0x40 gives changed.
    const bool changed =
        rowText(kDriveLow) != widgets::hex2(low) || rowText(kDriveHigh) != widgets::hex2(high);
    setRowTextQuietly(kDriveLow, widgets::hex2(low));
    setRowTextQuietly(kDriveHigh, widgets::hex2(high));
    // The selectors are shown from the read values themselves, not from the edits.
    showSelectors(kDriveLow, low);
    showSelectors(kDriveHigh, high);
    // As a changed row does: with Auto Write on, what was read goes back.
    if (changed && chbAuto->isChecked()) writeClick(row(kDriveLow));
}

void TfrmPCAL9538A::writeClick(RegisterRow& r) {
    if (!isDrive(r)) {
        TAgilePanel::writeClick(r);
        return;
    }
    // Both registers, the second whatever became of the first; the first
    // failure stays shown.
    RegisterRow& low = row(kDriveLow);
    widgets::Detached guard(low.writeBinding);
    transfer::FirstFailure shown;
    uint8_t value = 0;
    // A row whose text is not a value is skipped and adds no status. The other register is still
    // written.
    if (rowValue(low, value)) shown.add(WriteByte(kDriveLow, value));
    if (rowValue(row(kDriveHigh), value)) shown.add(WriteByte(kDriveHigh, value));
    showOutcome(shown);
}

void TfrmPCAL9538A::editChange(RegisterRow& r) {
    uint32_t value = 0;
    // Only an exact two-digit hex entry moves the drive selectors. The base handling then runs for
    // every row, drive rows included.
    if (isDrive(r) && r.edit->text().size() == 2 && widgets::parseHex(r.edit->text(), value))
        showSelectors(r.def->reg, value);
    TAgilePanel::editChange(r);
}

void TfrmPCAL9538A::selectorChanged(const SelectorSet& set, uint32_t value) {
    setRowTextQuietly(set.reg, widgets::hex2(static_cast<uint8_t>(value)));
    // Whichever selector moved, both drive registers are written, each from its own edit.
    if (chbAuto->isChecked()) writeClick(row(kDriveLow));
}
