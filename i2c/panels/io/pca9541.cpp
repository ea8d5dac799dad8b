/*
 * Builds the PCA9541 panel by hand: an address list, then one group box per entry of kRegisters,
 * each with a hex display, a check box per named bit, a Read button and, for a writable register,
 * a Write button. The display holds the register's value. Ticking a bit changes the display and,
 * with Auto Write on, writes the byte. A read fills the display and sets the bits with their
 * change bindings detached. The register index 0 to 2 is also the sub-address sent, and every
 * transfer goes through PCA9541ReceiveBuffer, whose byte 1 holds the value read.
 */
#include "i2c/panels/io/pca9541.h"

#include "common/adapter/status.h"
#include "i2c/core/menu_registry.h"
#include "i2c/panels/io/chip_group.h"
#include "i2c/panels/io/register_panel.h"
#include "platform/widgets/key_filter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

std::array<uint8_t, 2> PCA9541ReceiveBuffer{};
TfrmPCA9541* frmPCA9541 = nullptr;

namespace {

// A named bit of a register: its bit number, its caption and the check box's object name.
struct LampDef {
    int bit;
    const char* caption;
    const char* name;
};

// Bits are listed from high to low, and a bit with no entry gets no box.
constexpr LampDef kReg0[] = {{3, "BUSLOSTMSK", "chbBusLostMsk"},
                             {2, "BUSOKMSK", "chbBusOKMsk"},
                             {1, "BUSINITMSK", "chbBusInitMsk"},
                             {0, "INTINMSK", "chbIntMsk"}};
constexpr LampDef kReg1[] = {{7, "NTESTON", "chbNMyTestOn"}, {6, "TESTON", "chbMyTestOn"},
                             {4, "BUSINIT", "chbBusInit"},   {3, "NBUSON", "chbNMyOnOff"},
                             {2, "BUSON", "chbMyOnOff"},     {1, "NMYBUS", "chbNMyGrab"},
                             {0, "MYBUS", "chbMyGrab"}};
constexpr LampDef kReg2[] = {{7, "NMYTEST", "chbNMyTest"},     {6, "MYTEST", "chbMyTest"},
                             {3, "BUSLOST", "chbBusLost"},     {2, "BUSOK", "chbBusOK"},
                             {1, "BUSINIT", "chbBusInitReg2"}, {0, "INTIN", "chbIntIn"}};

// An empty write name marks a read-only register: it gets no Write button, no change bindings and
// disabled bit boxes.
struct RegisterDef {
    const char* caption;
    std::span<const LampDef> lamps;
    const char* read;
    const char* write;
};

// The order matters, because a register's index here is the sub-address it is read and written at.
const RegisterDef kRegisters[] = {
    {"Register 0: IE", kReg0, "btnReadReg0", "btnWriteReg0"},
    {"Register 1:  Control", kReg1, "btnReadReg1", "btnWriteReg1"},
    {"Register 2:  Interrupt Status", kReg2, "btnReadReg2", ""},
};

const device_menu::Registration kMenu{device_menu::once(frmPCA9541),
                                      {{.item = "mnuPCA9541", .select = {{"cmbAddress", 0}}}},
                                      [] { PCA9541ReceiveBuffer = {}; }};

} // namespace

TfrmPCA9541::TfrmPCA9541(QWidget* parent) : TPanelForm(parent) {
    bindFormVariable(frmPCA9541);
    setWindowTitle(QStringLiteral("PCA9541 2-to-1 Master Selector"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Slave Address"), this));
    // Sixteen entries from 0xE0; address() recomputes the address from the index, so this list and
    // address() must agree on base and step.
    cmbAddress = chipui::addressList(this, QStringLiteral("cmbAddress"), 0xE0, 16);
    top->addWidget(cmbAddress);
    top->addStretch();
    layout->addLayout(top);
    // r indexes kRegisters and regs alike and doubles as the register's sub-address.
    for (int r = 0; r < 3; ++r) {
        const RegisterDef& d = kRegisters[r];
        Register& reg = regs[size_t(r)];
        auto* box = new QGroupBox(QString::fromUtf8(d.caption), this);
        auto* row = new QHBoxLayout(box);
        reg.display = chipui::hexDisplay(box, QStringLiteral("edtReg%1").arg(r));
        row->addWidget(reg.display);
        auto* lamps = new QWidget(box);
        auto* lampRow = new QHBoxLayout(lamps);
        lampRow->setContentsMargins(0, 0, 0, 0);
        for (const LampDef& l : d.lamps) {
            QCheckBox* lamp =
                chipui::lamp(lamps, QString::fromUtf8(l.name), QString::fromUtf8(l.caption));
            // Tag holds the bit's mask, so bit 3 stores 8; lampChange and readClick both read it
            // back.
            lamp->setProperty("Tag", 1 << l.bit);
            lampRow->addWidget(lamp);
            reg.lamps.push_back(lamp);
            // Only writable registers get change bindings, so the status bits can never start a
            // write.
            if (*d.write)
                reg.changes.emplace_back(lamp, &QCheckBox::toggled, this,
                                         [this, r, lamp] { lampChange(r, lamp); });
        }
        // The interrupt status only shows what was read.
        if (!*d.write) lamps->setEnabled(false);
        row->addWidget(lamps, 1);
        reg.read = chipui::button(box, QString::fromUtf8(d.read), QStringLiteral("Read"), r);
        row->addWidget(reg.read);
        connect(reg.read, &QPushButton::clicked, this, [this, r] { readClick(r); });
        if (*d.write) {
            reg.write = chipui::button(box, QString::fromUtf8(d.write), QStringLiteral("Write"), r);
            row->addWidget(reg.write);
            connect(reg.write, &QPushButton::clicked, this, [this, r] { writeClick(r); });
        }
        layout->addWidget(box);
    }
    chbAutoWrite = chipui::autoWriteBox(this, QStringLiteral("chbAutoWrite"));
    layout->addWidget(chbAutoWrite);
    layout->addStretch();
    (new widgets::HexKeyFilter(this))->install();
    showAsChild();
}

uint8_t TfrmPCA9541::address() const {
    // Index 0 gives 0xE0 and index 3 gives 0xE6; a combo with no current item, index -1, counts as
    // index 0.
    return static_cast<uint8_t>(0xE0 + 2 * std::max(0, cmbAddress->currentIndex()));
}

void TfrmPCA9541::WriteByte(uint8_t subaddress, uint8_t databyte) {
    const uint8_t status =
        chipio::writeRegister(address(), subaddress, databyte, PCA9541ReceiveBuffer);
    // Any failed write unticks Auto Write, so later bit clicks only change the display until the
    // user ticks it again.
    if (status != stTransmissionSuccessful) {
        chbAutoWrite->setChecked(false);
        showAutoWriteCaption(chbAutoWrite);
    }
    chipio::showStatus(status);
}

uint8_t TfrmPCA9541::ReadByte(uint8_t subaddress) {
    // The status is shown on success and failure alike; the value is left in byte 1 for the
    // caller.
    const chipio::Reply r = chipio::readRegister(address(), subaddress, PCA9541ReceiveBuffer);
    chipio::showStatus(r.status);
    return r.status;
}

void TfrmPCA9541::lampChange(int r, QCheckBox* lamp) {
    Register& reg = regs[size_t(r)];
    uint8_t value = 0;
    // The bit is applied to the display's current value, so a click is dropped unchanged when the
    // display holds no valid value.
    if (!chipui::displayValue(reg.display, value)) return;
    const int mask = lamp->property("Tag").toInt();
    // With 0x05 shown, ticking bit 1 (mask 2) gives 0x07, and unticking bit 0 gives 0x04.
    value = lamp->isChecked() ? uint8_t(value | mask) : uint8_t(value & ~mask);
    reg.display->setText(chipui::hex2(value));
    if (chbAutoWrite->isChecked()) WriteByte(static_cast<uint8_t>(r), value);
}

void TfrmPCA9541::readClick(int r) {
    // After a failed read the display and the bits keep their earlier values.
    if (ReadByte(static_cast<uint8_t>(r)) != stTransmissionSuccessful) return;
    Register& reg = regs[size_t(r)];
    const uint8_t value = PCA9541ReceiveBuffer[1];
    reg.display->setText(chipui::hex2(value));
    // Set quietly: a read never writes.
    for (auto& c : reg.changes)
        c.detach();
    // Each box follows its bit of the byte read; in register 1 a value of 0x81 ticks NTESTON and
    // MYBUS.
    for (QCheckBox* lamp : reg.lamps)
        lamp->setChecked((value & lamp->property("Tag").toInt()) != 0);
    for (auto& c : reg.changes)
        c.attach();
}

void TfrmPCA9541::writeClick(int r) {
    uint8_t value = 0;
    // The display's value is written as it stands; the bit boxes are not consulted.
    if (chipui::displayValue(regs[size_t(r)].display, value))
        WriteByte(static_cast<uint8_t>(r), value);
}
