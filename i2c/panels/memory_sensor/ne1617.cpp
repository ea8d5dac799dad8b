/*
 * Builds the NE1617(A) temperature monitor panel: nine read groups for registers 0x00 to 0x08,
 * write controls for registers 0x09 and 0x0A and four temperature limits, and One Shot, Read All
 * and Write All buttons. Every transfer builds a sensor::Link on the shared slave address
 * NE1617Address and the two-byte NE1617ReceiveBuffer, and a successful read leaves its value in
 * byte 1. Each transfer's result goes into ne1617::LastStatus. A nonzero status after a write
 * turns Auto Write off, and Read All and Write All stop at the first nonzero status. Writes go out
 * only while Auto Write is checked; Write All switches it on for its run and then restores it.
 */
#include "i2c/panels/memory_sensor/ne1617.h"

#include "common/adapter/status.h"
#include "i2c/core/menu_registry.h"
#include "i2c/panels/memory_sensor/temp_sensor.h"
#include "platform/widgets/bit_check_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The slave address for every transfer. The constructor sets it to 0x30, and the address list's
// callback replaces it when another entry is chosen.
uint8_t NE1617Address = 0;
// readClick takes the register value from byte 1 of this buffer after a successful read.
std::array<uint8_t, 2> NE1617ReceiveBuffer{};
namespace ne1617 {
// Read All and Write All reset this to 0 and continue only while it stays 0. afterWrite looks at
// whatever value the most recent transfer left here.
uint8_t LastStatus = 0;
}
// The constructor binds this through bindFormVariable, and the menu registration below is given
// it.
TfrmNE1617* frmNE1617 = nullptr;

using ne1617::LastStatus;

namespace {

// Every Link call in this file passes this status as its last argument.
constexpr uint8_t kNotSent = stHardwareNotDetected;

// Selects how readClick shows a register value: as degrees, status check boxes, configuration
// check boxes or a conversion rate.
enum class Shows { Degrees, Status, Config, Rate };

// A row with an empty label gets no QLabel. Its group holds a disabled panel of check boxes
// instead, which is used for the Status and Config rows.
struct ReadRow {
    uint8_t reg;
    const char* group;
    const char* initial; // the group's caption before a read
    const char* caption; // the caption after a read, before the two hex digits
    const char* button;
    const char* label;
    const char* labelInitial;
    const char* labelPrefix;
    Shows shows;
};
// The constructor places row i at grid row 1 + i/4 and column i%4. For example, i=5 (0x05) lands
// at row 2, column 1, and i=8 lands alone at row 3, column 0, beside Auto Write and Panel3.
constexpr ReadRow kReads[] = {
    {0x00, "grbRIT", "RIT Register (0x00)=0x00", "RIT Register(0x00)=0x", "btnReadReg0",
     "lblTempRIT", "Internal Temp = 127°C", "Internal Temp=", Shows::Degrees},
    {0x01, "grbRET", "RET Register (0x01)=0x00", "RET Register(0x01) = 0x", "btnRET", "lblTempRET",
     "External Temp = 0°C", "External Tempe = ", Shows::Degrees},
    {0x02, "grbStatus", "Status Byte (0x02) = 0x00", "Status Byte (0x02) = 0x", "btnReadStatus", "",
     "", "", Shows::Status},
    {0x03, "grbRC", "RC Register (0x03)=0x00", "RC Register (0x03)=0x", "btnReadRC", "", "", "",
     Shows::Config},
    {0x04, "grbRCR", "RCR Register (0x04)=0x02", "RCR Register (0x04)=0x", "btnRCR", "lblRCR",
     "Conversion rate = 0.25 Hz", "", Shows::Rate},
    {0x05, "grbRIHL", "RIHL Register (0x05)=0x7F", "RIHL Register(0x05)=0x", "btnRIHL", "lblRIHL",
     "Int High Temp Limit=127°C", "Int High Temp Limit=", Shows::Degrees},
    {0x06, "grbRILL", "RILL Register (0x06)=0xC9", "RILL Register(0x06)=0x", "btnRILL", "lblRILL",
     "Int Low Temp Limit=-55°C", "Int Low Temp Limit=", Shows::Degrees},
    {0x07, "grbREHL", "REHL Register (0x07)=0x7F", "REHL Register(0x07)=0x", "btnREHL", "lblREHL",
     "Ext High Temp Limit=127°C", "Ext High Temp Limit=", Shows::Degrees},
    {0x08, "grbRELL", "RELL Register (0x08)=0xC9", "RELL Register(0x08)=0x", "btnRELL", "lblRELL",
     "Ext Low Temp Limit = -55°C", "Ext Low Temp Limit=", Shows::Degrees},
};
// statusBoxes_ is filled in this order, so box i always matches entry i. readClick tests each
// entry's bit and picks its on or off text. Bits 1 and 0 have no box.
constexpr sensor::BitDef kStatusBits[] = {
    {7, "chbBUSY", "ADC busy", "ADC not busy"},
    {6, "chbIHLF", "Int high temp tripped", "Int high temp not tripped"},
    {5, "chbILLF", "Int low temp tripped", "Int low temp not tripped"},
    {4, "chbEHLF", "Ext high temp tripped", "Ext high temp not tripped"},
    {3, "chbELLF", "Ext low temp tripped", "Ext low temp not tripped"},
    {2, "chbOPEN", "<External diode open", "External diode not open"},
};
// The index is the register 0x04 value. For example, value 2 gives "0.25", which matches the
// label's initial text.
constexpr const char* kRates[] = {"0.0625", "0.125", "0.25", "0.5", "1", "2", "4", "8"};
// The combo index is the value written to register 0x0A. Index 2 is the initial choice, matching
// register 0x04's initial value of 0x02.
constexpr const char* kWriteRates[] = {"0.0625 Hz", "0.1250 Hz", "0.2500 Hz", "0.5000 Hz",
                                       "1.0000 Hz", "2.0000 Hz", "4.0000 Hz", "8.0000 Hz"};
// Entry 0 (0x30) is both the list's initial index and the address the constructor sets.
constexpr uint8_t kAddresses[] = {0x30, 0x32, 0x34, 0x52, 0x54, 0x56, 0x98, 0x9A, 0x9C};
struct LimitDef {
    const char* spin;
    const char* label;
    uint8_t reg;
    int value;
};
// The first two entries go into the internal limits group and the last two into the external
// group. The defaults are 127 and -55.
constexpr LimitDef kLimits[] = {{"spnWIHL", " WIHL (0x0B)", 0x0B, 127},
                                {"spnWILL", " WILL (0x0C)", 0x0C, -55},
                                {"spnWEHL", " WEHL (0x0D)", 0x0D, 127},
                                {"spnWELL", " WELL (0x0E)", 0x0E, -55}};

QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Registers the single item "mnuNE1617A". The lambda clears the address, the receive buffer and
// the last status.
const device_menu::Registration kMenu{device_menu::once(frmNE1617), {{.item = "mnuNE1617A"}}, [] {
                                          NE1617Address = 0;
                                          NE1617ReceiveBuffer = {};
                                          LastStatus = 0;
                                      }};

} // namespace

TfrmNE1617::TfrmNE1617(QWidget* parent) : TPanelForm(parent) {
    setWindowTitle(QStringLiteral("NE1617(A) Temperature Monitor"));
    auto* grid = new QGridLayout(this);

    // The callback copies the chosen entry's byte into NE1617Address.
    cmbAddress = sensor::addressList(
        this, kAddresses, 0, [](int i) { NE1617Address = kAddresses[static_cast<size_t>(i)]; });
    // Set directly as well, so the address already matches entry 0 before any selection is made.
    NE1617Address = 0x30;
    grid->addWidget(cmbAddress->parentWidget(), 0, 0);

    for (size_t i = 0; i < std::size(kReads); ++i) {
        const ReadRow& row = kReads[i];
        auto* g = sensor::groupBox(this, row.group, QString::fromUtf8(row.initial));
        auto* l = new QVBoxLayout(g);
        QLabel* text = nullptr;
        // An empty label string means this row uses a check-box panel.
        if (*row.label) {
            text = new QLabel(QString::fromUtf8(row.labelInitial), g);
            text->setObjectName(QLatin1String(row.label));
            l->addWidget(text);
        } else {
            auto* panel = new QWidget(g);
            panel->setObjectName(row.shows == Shows::Status ? QStringLiteral("Panel1")
                                                            : QStringLiteral("Panel2"));
            // Disabled so that only reads change these boxes, never the user.
            panel->setEnabled(false);
            auto* pl = new QVBoxLayout(panel);
            if (row.shows == Shows::Status) {
                for (const sensor::BitDef& bit : kStatusBits) {
                    widgets::BitCheckBox* box = sensor::bitBox(panel, bit);
                    sensor::showBox(box, bit, false, false);
                    statusBoxes_.push_back(box);
                    pl->addWidget(box);
                }
            } else {
                chbMask_ = checkBox(panel, "chbMask", "Alert interrupt enabled");
                chbRunStop_ = checkBox(panel, "chbRunStop", "Running mode");
                pl->addWidget(chbMask_);
                pl->addWidget(chbRunStop_);
            }
            l->addWidget(panel);
        }
        auto* read = sensor::button(g, row.button, QStringLiteral("Read"));
        // i is captured by value, so each Read button reads its own row.
        connect(read, &QPushButton::clicked, this, [this, i] { readClick(i); });
        l->addWidget(read);
        groups_.push_back(g);
        // Rows without a label store null here. readClick touches labels_ only for Degrees and
        // Rate rows, which always have a label.
        labels_.push_back(text);
        const int at = static_cast<int>(i);
        grid->addWidget(g, 1 + at / 4, at % 4);
    }

    grbWC = sensor::groupBox(this, "grbWC", QStringLiteral(" WC Register (0x09)=0x00"));
    auto* wc = new QVBoxLayout(grbWC);
    chbWCM = checkBox(grbWC, "chbWCM", "Alert interrupt enabled");
    chbWCRS = checkBox(grbWC, "chbWCRS", "Running mode enabled");
    connect(chbWCM, &QCheckBox::clicked, this, &TfrmNE1617::chbWCClick);
    connect(chbWCRS, &QCheckBox::clicked, this, &TfrmNE1617::chbWCClick);
    wc->addWidget(chbWCM);
    wc->addWidget(chbWCRS);
    grid->addWidget(grbWC, 4, 0);

    grbWCR = sensor::groupBox(this, "grbWCR", QStringLiteral(" WCR Register (0x0A)"));
    cmbWCR = sensor::list(grbWCR, "cmbWCR", kWriteRates);
    cmbWCR->setCurrentIndex(2);
    // activated fires only on a user choice, so setCurrentIndex above sends nothing.
    connect(cmbWCR, &QComboBox::activated, this, &TfrmNE1617::cmbWCRChange);
    (new QHBoxLayout(grbWCR))->addWidget(cmbWCR);
    grid->addWidget(grbWCR, 4, 1);

    auto* intLimits =
        sensor::groupBox(this, "grbINTLimits", QStringLiteral("Set Int Temp Limits (°C)"));
    intLimits->setToolTip(
        QStringLiteral(" Write internal temperature limits. Set Auto Write to 'On' to transmit."));
    auto* extLimits =
        sensor::groupBox(this, "grbEXTLimits", QStringLiteral("Set Ext Temp Limits (°C)"));
    auto* il = new QGridLayout(intLimits);
    auto* el = new QGridLayout(extLimits);
    // limits_ is indexed in step with kLimits, so both need the same four entries.
    for (size_t i = 0; i < limits_.size(); ++i) {
        const LimitDef& def = kLimits[i];
        QWidget* parent = i < 2 ? intLimits : extLimits;
        QGridLayout* layout = i < 2 ? il : el;
        auto* spin = new QSpinBox(parent);
        spin->setObjectName(QLatin1String(def.spin));
        // The range of a signed byte, which degreesByte converts into the register value.
        spin->setRange(-128, 127);
        spin->setValue(def.value);
        // A typed number counts when it is confirmed (Enter, leaving the
        // edit), not at every keystroke.
        spin->setKeyboardTracking(false);
        limits_[i] = {spin, def.reg};
        connect(spin, &QSpinBox::valueChanged, this, [this, i] { spinChange(limits_[i]); });
        // i%2 gives the row inside each two-limit group.
        layout->addWidget(new QLabel(QString::fromUtf8(def.label), parent), int(i % 2), 0);
        layout->addWidget(spin, int(i % 2), 1);
    }
    grid->addWidget(intLimits, 4, 2);
    grid->addWidget(extLimits, 4, 3);

    auto* autoGroup = sensor::groupBox(this, "grbAutoWrite", QStringLiteral("Automatic Write"));
    autoGroup->setToolTip(QStringLiteral(" Automatically send changes to NE1617, when enabled"));
    chbAutoWrite = checkBox(autoGroup, "chbAutoWrite", "Auto Write Off");
    // clicked fires only on user clicks, so setChecked in setAutoWrite does not come back here.
    connect(chbAutoWrite, &QCheckBox::clicked, this,
            [this] { setAutoWrite(chbAutoWrite->isChecked()); });
    (new QHBoxLayout(autoGroup))->addWidget(chbAutoWrite);
    grid->addWidget(autoGroup, 3, 1);

    auto* panel3 = new QWidget(this);
    panel3->setObjectName(QStringLiteral("Panel3"));
    auto* p3 = new QHBoxLayout(panel3);
    auto* oneShot = sensor::button(panel3, "btnOneShot", QStringLiteral("One Shot"));
    auto* readAll = sensor::button(panel3, "btnReadAll", QStringLiteral("Read All"));
    auto* writeAll = sensor::button(panel3, "btnWriteAll", QStringLiteral("Write All"));
    connect(oneShot, &QPushButton::clicked, this, &TfrmNE1617::btnOneShotClick);
    connect(readAll, &QPushButton::clicked, this, &TfrmNE1617::btnReadAllClick);
    connect(writeAll, &QPushButton::clicked, this, &TfrmNE1617::btnWriteAllClick);
    p3->addWidget(oneShot);
    p3->addWidget(readAll);
    p3->addWidget(writeAll);
    grid->addWidget(panel3, 3, 2, 1, 2);

    bindFormVariable(frmNE1617);
    maximiseOnActivation();
    showAsChild(true);
}

// Builds a fresh Link for each call, using whatever address is currently selected.
uint8_t TfrmNE1617::ReadByte(uint8_t reg) {
    return sensor::Link(NE1617Address, NE1617ReceiveBuffer).readByte(reg, kNotSent);
}

uint8_t TfrmNE1617::WriteByte(uint8_t reg, uint8_t value) {
    return sensor::Link(NE1617Address, NE1617ReceiveBuffer).writeByte(reg, value, kNotSent);
}

void TfrmNE1617::btnOneShotClick() {
    sensor::Link(NE1617Address, NE1617ReceiveBuffer).command(0x0F, kNotSent);
}

// The group title and the row's display change only after a successful read. A failed read leaves
// both as they were and only records the status.
void TfrmNE1617::readClick(size_t row) {
    const ReadRow& r = kReads[row];
    LastStatus = ReadByte(r.reg);
    if (LastStatus != stTransmissionSuccessful) return;
    const uint8_t v = NE1617ReceiveBuffer[1];
    // The caption already ends in "0x", so the first two characters of the hex text are dropped.
    groups_[row]->setTitle(QString::fromUtf8(r.caption) + sensor::hexText(v, 2).mid(2));
    switch (r.shows) {
    case Shows::Degrees:
        labels_[row]->setText(QString::fromUtf8(r.labelPrefix) +
                              QString::number(sensor::signedDegrees(v)) + QStringLiteral("°C"));
        break;
    case Shows::Status:
        for (size_t i = 0; i < statusBoxes_.size(); ++i) {
            // For example, v=0x84 checks BUSY (bit 7) and OPEN (bit 2) and shows the off text on
            // the other four boxes.
            const bool set = v & (1 << kStatusBits[i].bit);
            statusBoxes_[i]->setChecked(set);
            statusBoxes_[i]->setText(
                QString::fromUtf8(set ? kStatusBits[i].on : kStatusBits[i].off));
        }
        break;
    case Shows::Config:
        // A set bit 7 reads as the alert interrupt being disabled, and a set bit 6 as standby
        // mode.
        chbMask_->setChecked(v & 0x80);
        chbMask_->setText(v & 0x80 ? QStringLiteral("Alert interrupt disabled")
                                   : QStringLiteral("Alert interrupt enabled"));
        chbRunStop_->setChecked(v & 0x40);
        chbRunStop_->setText(v & 0x40 ? QStringLiteral("Standby mode")
                                      : QStringLiteral("Running mode"));
        break;
    case Shows::Rate:
        // Any other value leaves the text as it was.
        if (v < std::size(kRates))
            labels_[row]->setText(QStringLiteral("Conversion rate=") + QLatin1String(kRates[v]) +
                                  QStringLiteral(" Hz"));
        break;
    }
}

// Both boxes checked gives value 0xC0. The title changes even when Auto Write is off; LastStatus
// changes only when a write is actually sent.
void TfrmNE1617::chbWCClick() {
    uint8_t value = 0;
    if (chbWCM->isChecked()) value |= 0x80;
    if (chbWCRS->isChecked()) value |= 0x40;
    chbWCM->setText(chbWCM->isChecked() ? QStringLiteral("Alert interrupt disabled")
                                        : QStringLiteral("Alert interrupt enabled"));
    chbWCRS->setText(chbWCRS->isChecked() ? QStringLiteral("Standby mode enabled")
                                          : QStringLiteral("Running mode enabled"));
    grbWC->setTitle(QStringLiteral(" WC Register (0x09)=") + sensor::hexText(value, 2));
    if (chbAutoWrite->isChecked()) LastStatus = WriteByte(0x09, value);
    afterWrite();
}

void TfrmNE1617::cmbWCRChange() {
    // max guards the -1 of an empty selection, which becomes 0. Otherwise the index is the value
    // sent, so "1.0000 Hz" (index 4) sends 0x04.
    const auto value = static_cast<uint8_t>(std::max(cmbWCR->currentIndex(), 0));
    grbWCR->setTitle(QStringLiteral(" WCR Register (0x0A)=") + sensor::hexText(value, 2));
    if (chbAutoWrite->isChecked()) LastStatus = WriteByte(0x0A, value);
    afterWrite();
}

void TfrmNE1617::spinChange(const Limit& limit) {
    if (chbAutoWrite->isChecked())
        LastStatus = WriteByte(limit.reg, sensor::degreesByte(limit.spin->value()));
    afterWrite();
}

// Any nonzero status unchecks Auto Write, so later changes are not sent until the user turns it
// back on.
void TfrmNE1617::afterWrite() {
    if (LastStatus != 0) setAutoWrite(false);
}

void TfrmNE1617::setAutoWrite(bool on) {
    chbAutoWrite->setChecked(on);
    chbAutoWrite->setText(on ? QStringLiteral("Auto Write On") : QStringLiteral("Auto Write Off"));
}

// The loop stops after the first row whose read leaves LastStatus nonzero.
void TfrmNE1617::btnReadAllClick() {
    // A failure left by an earlier operation does not stop a new Read All.
    LastStatus = 0;
    for (size_t row = 0; row < std::size(kReads) && LastStatus == 0; ++row)
        readClick(row);
}

// Auto Write is forced on so that each handler transmits. Register 0x09 goes first, then 0x0A,
// then the four limits in table order, and nothing more is sent after the first failure.
void TfrmNE1617::btnWriteAllClick() {
    LastStatus = 0;
    const bool autoWrite = chbAutoWrite->isChecked();
    setAutoWrite(true);
    chbWCClick();
    if (LastStatus == 0) cmbWCRChange();
    for (const Limit& limit : limits_)
        if (LastStatus == 0) spinChange(limit);
    // The user's earlier setting comes back even when a failure switched Auto Write off during the
    // run.
    setAutoWrite(autoWrite);
}
