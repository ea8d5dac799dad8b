/*
 * Builds and runs the SA56004 temperature sensor panel. Each group box has Read buttons that fetch
 * registers through readReg into its spin boxes, labels and check boxes, and Write buttons that
 * send values back through WriteByte. The limits, configuration and rate are read and written at
 * different register numbers. Auto Write sends edits as they happen. LastStatus is shared by
 * writes, temperature reads and the 1250 ms cyclic timer, and after a failure it turns Auto Write
 * off or stops the cyclic read. Loads detach bindings so that reading never writes back.
 */
#include "i2c/panels/memory_sensor/sa56004.h"

#include "common/adapter/status.h"
#include "i2c/core/menu_registry.h"
#include "i2c/core/panel_host.h"
#include "i2c/panels/memory_sensor/temp_sensor.h"
#include "platform/widgets/bit_check_box.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// These are the bus address and the read buffer. Byte 0 of the buffer holds the transfer status
// and byte 1 the data byte, as readReg uses them.
uint8_t SA56004Address = 0;
std::array<uint8_t, 2> SA56004ReceiveBuffer{};
namespace sa56004 {
// Nonzero after a failed write or temperature read. valueChange and cmbCRChange then switch Auto
// Write off, and TimerTimer stops the cyclic read.
uint8_t LastStatus = 0;
// The configuration byte the check boxes compose. UpdateCON sets it from a read of 0x03, and
// writes send it to 0x09.
uint8_t ConfigValue = 0;
} // namespace sa56004
TfrmSA56004* frmSA56004 = nullptr;

using sa56004::ConfigValue;
using sa56004::LastStatus;

namespace {

// Passed as the third argument of every writeByte on the link.
constexpr uint8_t kNotSent = stHardwareNotDetected;

// Entry i belongs to statusBoxes_[i]; readStatus relies on this order to pair each box with its
// bit.
constexpr sensor::BitDef kStatusBits[] = {
    {7, "chbBUSY", "ADC busy", "ADC not busy"},
    {6, "chbIHLF", "Int high temp tripped", "Int high temp not tripped"},
    {5, "chbILLF", "Int low temp tripped", "Int low temp not tripped"},
    {4, "chbEHLF", "Ext high temp tripped", "Ext high temp not tripped"},
    {3, "chbELLF", "Ext low temp tripped", "Ext low temp not tripped"},
    {2, "chbOPEN", "External diode open", "External diode not open"},
    {1, "chbRCRIT", "Remote Critical Temp", "Remote Not Critical Temp"},
    {0, "chbLCRIT", "Local Critical Temp", "Local Not Critical Temp"},
};
// Bits 5, 3 and 1 have no box, so chbConClick never changes them. The constructor replaces the
// last entry's caption.
constexpr sensor::BitDef kConfigBits[] = {
    {7, "chbWCM", "Alert interrupt disabled", "Alert interrupt enabled"},
    {6, "chbWCRS", "Standby mode", "Running mode"},
    {4, "chbRTCRIT", "Remote T(crit) Disabled", "Remote T(crit) Enabled"},
    {2, "chbLTCRIT", "Local T(crit) Disabled", "Local T(crit) Enabled"},
    {0, "chbFault", "Fault Queue: three", "Fault Queue: one"},
};
// The index is the rate code. readCR takes it from the low nibble of register 0x04 and writes send
// it to 0x0A, so codes 10 to 15 have no item.
constexpr const char* kRates[] = {"0.06 Hz", "0.12 Hz", "0.25 Hz", "0.50 Hz", "1.0 Hz",
                                  "2 Hz",    "4 Hz",    "8 Hz",    "16 Hz",   "32 Hz"};
constexpr uint8_t kAddresses[] = {0x90, 0x92, 0x94, 0x96, 0x98, 0x9A, 0x9C, 0x9E};

// Built afresh on each call from the globals, so a changed address is used by the next transfer.
sensor::Link link() {
    return sensor::Link(SA56004Address, SA56004ReceiveBuffer);
}

// Its lambda sets the address, buffer, status and configuration byte back to zero.
const device_menu::Registration kMenu{device_menu::once(frmSA56004), {{.item = "mnuSA56004"}}, [] {
                                          SA56004Address = 0;
                                          SA56004ReceiveBuffer = {};
                                          LastStatus = 0;
                                          ConfigValue = 0;
                                      }};

} // namespace

// Timer ticks every 1250 ms into TimerTimer. Its second callback puts the Cyclic Read button back
// to Start.
TfrmSA56004::TfrmSA56004(QWidget* parent)
    : TPanelForm(parent), Timer(
                              this, 1250, [this] { TimerTimer(); }, [this] { showCyclic(false); }) {
    setWindowTitle(QStringLiteral("SA56004A Temperature Sensor"));
    auto* grid = new QGridLayout(this);

    // The callback maps list index i to 0x90 + 2i, so index 4 is 0x98, the address set on the next
    // line.
    cmbAddress = sensor::addressList(
        this, kAddresses, 4, [](int i) { SA56004Address = static_cast<uint8_t>(0x90 + 2 * i); });
    SA56004Address = 0x98;
    grid->addWidget(cmbAddress->parentWidget(), 0, 0);

    // Status.
    grbStatus = sensor::groupBox(this, "grbStatus", QStringLiteral("Status Register=0x00"));
    auto* status = new QVBoxLayout(grbStatus);
    auto* panel1 = new QWidget(grbStatus);
    panel1->setObjectName(QStringLiteral("Panel1"));
    // Disabled so the status boxes only display the last read; only readStatus sets them.
    panel1->setEnabled(false);
    auto* p1 = new QVBoxLayout(panel1);
    for (const sensor::BitDef& bit : kStatusBits) {
        widgets::BitCheckBox* box = sensor::bitBox(panel1, bit);
        sensor::showBox(box, bit, false, true);
        statusBoxes_.push_back(box);
        p1->addWidget(box);
    }
    status->addWidget(panel1);
    auto* readStatusButton = sensor::button(grbStatus, "btnReadStatus", QStringLiteral("Read"));
    connect(readStatusButton, &QPushButton::clicked, this, [this] { readStatus(); });
    status->addWidget(readStatusButton);
    grid->addWidget(grbStatus, 1, 0, 3, 1);

    // Configuration and conversion rate.
    grbConfiguration =
        sensor::groupBox(this, "grbConfiguration", QStringLiteral("Configuration = 0x00"));
    auto* config = new QVBoxLayout(grbConfiguration);
    for (const sensor::BitDef& bit : kConfigBits) {
        widgets::BitCheckBox* box = sensor::bitBox(grbConfiguration, bit);
        sensor::showBox(box, bit, false, true);
        configBoxes_.push_back(box);
        // Each binding is kept so that UpdateCON can detach it while it sets the boxes from a
        // read.
        configBindings_.emplace_back(box, &QCheckBox::clicked, this,
                                     [this, box] { chbConClick(box); });
        config->addWidget(box);
    }
    configBoxes_.back()->setText(QStringLiteral("Fault Queue: single"));
    auto* conButtons = new QHBoxLayout;
    auto* readCon = sensor::button(grbConfiguration, "btnReadCON", QStringLiteral("Read"));
    auto* writeCon = sensor::button(grbConfiguration, "btnWriteCON", QStringLiteral("Write"));
    connect(readCon, &QPushButton::clicked, this, [this] {
        uint8_t v = 0;
        // The configuration is read at 0x03 but written at 0x09.
        if (readReg(0x03, v)) UpdateCON(v);
    });
    connect(writeCon, &QPushButton::clicked, this, [this] { WriteByte(0x09, ConfigValue); });
    conButtons->addWidget(readCon);
    conButtons->addWidget(writeCon);
    config->addLayout(conButtons);
    grid->addWidget(grbConfiguration, 1, 1, 2, 1);

    auto* rate = sensor::groupBox(this, "grbRCR", QStringLiteral("Conversion Rate (CR)"));
    auto* r = new QHBoxLayout(rate);
    cmbCR = sensor::list(rate, "cmbCR", kRates);
    // Index 8 (16 Hz) is shown before any read.
    cmbCR->setCurrentIndex(8);
    // QComboBox::activated fires only on a user choice, so readCR's setCurrentIndex does not
    // trigger a write.
    connect(cmbCR, &QComboBox::activated, this, &TfrmSA56004::cmbCRChange);
    auto* readCR = sensor::button(rate, "btnReadCR", QStringLiteral("Read"));
    auto* writeCR = sensor::button(rate, "btnWriteCR", QStringLiteral("Write"));
    connect(readCR, &QPushButton::clicked, this, [this] { this->readCR(); });
    connect(writeCR, &QPushButton::clicked, this, [this] {
        // With no rate chosen (the chip held one beyond the list) nothing is sent.
        if (cmbCR->currentIndex() >= 0)
            WriteByte(0x0A, static_cast<uint8_t>(cmbCR->currentIndex()));
    });
    r->addWidget(cmbCR);
    r->addWidget(readCR);
    r->addWidget(writeCR);
    grid->addWidget(rate, 0, 1);

    // Temperatures.
    auto* local = sensor::groupBox(this, "grbLocalTemp", QStringLiteral("Local Temperature (°C)"));
    auto* lt = new QGridLayout(local);
    lt->addWidget(sensor::label(local, "lblLTHB", QStringLiteral("LTHB=0x00")), 0, 0);
    lt->addWidget(sensor::label(local, "lblLTLB", QStringLiteral("LTLB=0x00")), 0, 1);
    lblTempLocal_ = sensor::label(local, "lblTempLocal", QStringLiteral("Local Temperature=70°C"));
    lt->addWidget(lblTempLocal_, 1, 0, 1, 2);
    auto* readLocal = sensor::button(local, "btnLocalTemp", QStringLiteral("Read"));
    connect(readLocal, &QPushButton::clicked, this, &TfrmSA56004::btnReadLocalTempClick);
    lt->addWidget(readLocal, 2, 0);
    grid->addWidget(local, 0, 2);

    auto* remote = sensor::groupBox(this, "GroupBox5", QStringLiteral("Remote Temperature (°C)"));
    auto* rt = new QGridLayout(remote);
    rt->addWidget(sensor::label(remote, "lblRTHB", QStringLiteral("RTHB=0x00")), 0, 0);
    rt->addWidget(sensor::label(remote, "lblRTLB", QStringLiteral("RTLB=0x00")), 0, 1);
    lblTempRET_ = sensor::label(remote, "lblTempRET", QStringLiteral("Remote Temperature=0°C"));
    rt->addWidget(lblTempRET_, 1, 0, 1, 2);
    auto* readRemote = sensor::button(remote, "btnReadRemoteTemp", QStringLiteral("Read"));
    connect(readRemote, &QPushButton::clicked, this, &TfrmSA56004::btnRemoteTempClick);
    rt->addWidget(readRemote, 2, 0);
    grid->addWidget(remote, 0, 3);

    // Limits, offset, T_CRIT, hysteresis.
    auto group = [this](const char* name, const QString& title, const char* readName,
                        const char* writeName, std::function<void()> read,
                        std::function<void()> write) {
        auto* g = sensor::groupBox(this, name, title);
        auto* l = new QGridLayout(g);
        auto* rb = sensor::button(g, readName, QStringLiteral("Read"));
        auto* wb = sensor::button(g, writeName, QStringLiteral("Write"));
        connect(rb, &QPushButton::clicked, this, std::move(read));
        connect(wb, &QPushButton::clicked, this, std::move(write));
        l->addWidget(rb, 0, 0);
        l->addWidget(wb, 0, 1);
        return g;
    };
    // The numbers are the registers writeValue writes, high byte first and then low byte. The read
    // methods fetch the local and remote setpoints from 0x05 to 0x08 instead. The offset, T_CRIT
    // and hysteresis registers are read and written at the same address.
    lhs_ = {"lblLHS", "Local HIGH Setpoint=", 0x0B};
    lls_ = {"lblLLS", "Local LOW Setpoint=", 0x0C};
    rhs_ = {"lblRHS", "Remote HIGH Setpoint=", 0x0D, 0x13};
    rls_ = {"lblRLS", "Remote LOW Setpoint=", 0x0E, 0x14};
    rto_ = {"lblRTO", "Remote Temp Offset=", 0x11, 0x12, false, true};
    rcs_ = {"lblRCS", "T_CRIT=", 0x19};
    lcs_ = {"lblLCS", "T_CRIT=", 0x20};
    th_ = {"lblTH", "Hysteresis=", 0x21, 0, true};

    QGroupBox* g = group(
        "GroupBox3", QStringLiteral("Local Temp Limits (°C)"), "btnReadLocalLimits",
        "btnWriteLocalLimits", [this] { readLocalLimits(); },
        [this] {
            // The low setpoint is sent only when the high one returned status 0.
            if (WriteByte(0x0B, static_cast<uint8_t>(lhs_.high->value())) == 0)
                WriteByte(0x0C, static_cast<uint8_t>(lls_.high->value()));
        });
    addValue(lhs_, g, "spnLHS", 70, nullptr, "Local HIGH Setpoint = 70°C");
    addValue(lls_, g, "spnLLS", 0, nullptr, "Local LOW Setpoint = 0°C");
    grid->addWidget(g, 1, 2);
    g = group(
        "grbEXTLimits", QStringLiteral("Remote Temp Limits (°C)"), "btnReadRemoteTempLimits",
        "btnWriteRemoteTempLimits", [this] { readRemoteLimits(); },
        [this] {
            const std::pair<uint8_t, QSpinBox*> writes[] = {
                {0x0D, rhs_.high}, {0x0E, rls_.high}, {0x13, rhs_.low}, {0x14, rls_.low}};
            // Writes stop at the first nonzero status, so the remaining registers keep their old
            // values.
            for (const auto& [reg, box] : writes)
                if (WriteByte(reg, static_cast<uint8_t>(box->value())) != 0) break;
        });
    addValue(rhs_, g, "spnRHSHB", 70, "spnRHSLB", "Remote HIGH Setpoint = 70°C");
    addValue(rls_, g, "spnRLSHB", 0, "spnRLSLB", "Remote LOW Setpoint = 0°C");
    grid->addWidget(g, 1, 3);
    g = group(
        "GroupBox4", QStringLiteral("Remote Temperature Offset (°C)"), "btnReadRTO", "btnWriteRTO",
        [this] { readOffset(); },
        [this] {
            // Unlike the other Write buttons, this one records its status. A failure therefore
            // turns Auto Write off at the next value edit.
            LastStatus = WriteByte(0x11, static_cast<uint8_t>(rto_.high->value()));
            if (LastStatus == 0)
                LastStatus = WriteByte(0x12, static_cast<uint8_t>(rto_.low->value()));
        });
    addValue(rto_, g, "spnRTOHB", 0, "spnRTOLB", "Remote Temp Offset=0°C");
    grid->addWidget(g, 2, 2);
    g = group(
        "GroupBox1", QStringLiteral("Remote T_CRIT (°C)"), "btnReadRemoteT_CRIT",
        "btnWriteRemoteTCRIT", [this] { readSingle(rcs_, 0x19); },
        [this] { WriteByte(0x19, static_cast<uint8_t>(rcs_.high->value())); });
    addValue(rcs_, g, "spnRCS", 85, nullptr, "T_CRIT=85°C");
    grid->addWidget(g, 2, 3);
    g = group(
        "GroupBox6", QStringLiteral("Local T_CRIT (°C)"), "btnReadT_CRIT", "btnWriteLocalTCRIT",
        [this] { readSingle(lcs_, 0x20); },
        [this] { WriteByte(0x20, static_cast<uint8_t>(lcs_.high->value())); });
    addValue(lcs_, g, "spnLCS", 85, nullptr, "T_CRIT=85°C");
    grid->addWidget(g, 3, 2);
    g = group(
        "grbTH", QStringLiteral("T_CRIT Hysteresis"), "btnReadTH", "btnWriteTH",
        [this] { readSingle(th_, 0x21); },
        [this] { WriteByte(0x21, static_cast<uint8_t>(th_.high->value())); });
    addValue(th_, g, "spnTH", 10, nullptr, "Hysteresis=10°C");
    grid->addWidget(g, 3, 3);

    // Auto Write, identification, One Shot, Write All, cyclic read.
    auto* autoGroup = sensor::groupBox(this, "grbAutoWrite", QStringLiteral("Automatic Write"));
    chbAutoWrite = new QCheckBox(QStringLiteral("On"), autoGroup);
    chbAutoWrite->setObjectName(QStringLiteral("chbAutoWrite"));
    // Auto Write starts on, so edits go to the chip until a failure or a click turns it off.
    chbAutoWrite->setChecked(true);
    connect(chbAutoWrite, &QCheckBox::clicked, this, &TfrmSA56004::chbAutoWriteClick);
    (new QHBoxLayout(autoGroup))->addWidget(chbAutoWrite);
    grid->addWidget(autoGroup, 4, 0);

    auto* panel3 = new QWidget(this);
    panel3->setObjectName(QStringLiteral("Panel3"));
    auto* p3 = new QGridLayout(panel3);
    lblID_ = sensor::label(panel3, "lblID", QStringLiteral("RMID = 0xXX"));
    lblRDR_ = sensor::label(panel3, "lblRDR", QStringLiteral("RDR = 0xXX"));
    chbAlertMode = new QCheckBox(QStringLiteral("Interrupt Mode"), panel3);
    chbAlertMode->setObjectName(QStringLiteral("chbAlertMode"));
    connect(chbAlertMode, &QCheckBox::clicked, this, &TfrmSA56004::chbAlertModeClick);
    auto* readIdButton = sensor::button(panel3, "btnReadID", QStringLiteral("Read ID"));
    auto* oneShot = sensor::button(panel3, "btnOneShot", QStringLiteral("One Shot"));
    connect(readIdButton, &QPushButton::clicked, this, [this] { readID(); });
    // Writes 0 to register 0x0F; the returned status is not kept.
    connect(oneShot, &QPushButton::clicked, this, [] { link().writeByte(0x0F, 0x00, kNotSent); });
    p3->addWidget(lblID_, 0, 0);
    p3->addWidget(lblRDR_, 0, 1);
    p3->addWidget(chbAlertMode, 1, 0);
    p3->addWidget(readIdButton, 2, 0);
    p3->addWidget(oneShot, 2, 1);
    grid->addWidget(panel3, 4, 1);

    auto* panel2 = new QWidget(this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    auto* p2 = new QHBoxLayout(panel2);
    auto* writeAll = sensor::button(panel2, "btnWriteAll", QStringLiteral("Write All"));
    connect(writeAll, &QPushButton::clicked, this, &TfrmSA56004::btnWriteAllClick);
    btnCyclicRead = sensor::button(panel2, "btnCyclicRead", QStringLiteral("Cyclic Read"));
    connect(btnCyclicRead, &QPushButton::clicked, this, &TfrmSA56004::btnCyclicReadClick);
    p2->addWidget(writeAll);
    p2->addWidget(btnCyclicRead);
    grid->addWidget(panel2, 4, 2, 1, 2);

    bindFormVariable(frmSA56004);
    showAsChild(true);
}

void TfrmSA56004::FormDeactivate() {
    // Another panel coming to the front stops the cyclic read.
    if (Timer.enabled()) btnCyclicReadClick();
}

// Stopping the timer first keeps a tick from running TimerTimer on a form that is being destroyed.
TfrmSA56004::~TfrmSA56004() {
    Timer.setEnabled(false);
}

QSpinBox* TfrmSA56004::spin(QWidget* parent, const char* name, int value, int step, int maximum) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    // Values show in hexadecimal, and the range 0..maximum with step 1 or 32 is set by the caller.
    s->setDisplayIntegerBase(16);
    s->setRange(0, maximum);
    s->setSingleStep(step);
    s->setValue(value);
    // Values change by the arrows only.
    if (auto* edit = s->findChild<QLineEdit*>()) edit->setReadOnly(true);
    return s;
}

void TfrmSA56004::addValue(Value& v, QWidget* parent, const char* high, int highValue,
                           const char* low, const QString& labelText) {
    auto* layout = static_cast<QGridLayout*>(parent->layout());
    // New rows go below what the group already holds. The first value in a group lands on rows 1
    // and 2, the second on rows 3 and 4.
    const int row = layout->rowCount();
    v.text = sensor::label(parent, v.label, labelText);
    v.high = spin(parent, high, highValue, 1, 255);
    layout->addWidget(v.text, row, 0, 1, 2);
    layout->addWidget(v.high, row + 1, 0);
    // The lambda keeps a reference to v, a member of the form, so the reference lives as long as
    // the bindings.
    v.bindings.emplace_back(v.high, &QSpinBox::valueChanged, this, [this, &v] { valueChange(v); });
    if (low) {
        // Step 32 with maximum 224 keeps the low byte on 0x00, 0x20 … 0xE0, so only bits 7..5
        // change.
        v.low = spin(parent, low, 0, 32, 224);
        layout->addWidget(v.low, row + 1, 1);
        v.bindings.emplace_back(v.low, &QSpinBox::valueChanged, this,
                                [this, &v] { valueChange(v); });
    }
}

void TfrmSA56004::showValue(Value& v) {
    const auto high = static_cast<uint8_t>(v.high->value());
    QString number;
    // Hysteresis shows bits 4..0 only: 0x2A shows 10.
    if (v.hysteresis)
        number = QString::number(high & 0x1F);
    else if (v.low)
        number =
            sensor::fixed(sensor::sa56004Eighths(high, static_cast<uint8_t>(v.low->value())), 8, 3);
    else
        number = QString::number(sensor::signedDegrees(high));
    v.text->setText(QString::fromUtf8(v.prefix) + number + QStringLiteral("°C"));
}

uint8_t TfrmSA56004::writeValue(Value& v) {
    uint8_t status = WriteByte(v.writeHigh, static_cast<uint8_t>(v.high->value()));
    // The low byte is sent only after the high byte succeeded, and the first nonzero status is
    // returned.
    if (status == 0 && v.low) status = WriteByte(v.writeLow, static_cast<uint8_t>(v.low->value()));
    return status;
}

void TfrmSA56004::valueChange(Value& v) {
    // Only the offset clears LastStatus before the edit. With Auto Write on, the write's status
    // replaces it either way.
    if (v.resetsStatus) LastStatus = 0;
    showValue(v);
    if (chbAutoWrite->isChecked()) LastStatus = writeValue(v);
    if (LastStatus != 0) ResetAutoWrite();
}

// Callers run showValue afterwards, because valueChange, which would set the text, is kept from
// running here.
void TfrmSA56004::load(Value& v, uint8_t high, std::optional<uint8_t> low) {
    // Loading a value never writes it.
    for (auto& b : v.bindings)
        b.detach();
    v.high->setValue(high);
    if (low && v.low) v.low->setValue(*low);
    for (auto& b : v.bindings)
        b.attach();
}

bool TfrmSA56004::readReg(uint8_t reg, uint8_t& value) {
    // Without a panel host nothing is read, and the result rests on whatever status byte the
    // buffer already holds.
    if (PanelHost* host = panelHost()) host->I2CReadByte(SA56004Address, reg, SA56004ReceiveBuffer);
    if (SA56004ReceiveBuffer[0] != stTransmissionSuccessful) return false;
    value = SA56004ReceiveBuffer[1];
    return true;
}

uint8_t TfrmSA56004::WriteByte(uint8_t reg, uint8_t value) {
    return link().writeByte(reg, value, kNotSent);
}

void TfrmSA56004::ResetAutoWrite() {
    setAutoWrite(false);
}

// Keeps the box, caption and colour in step; Off is shown in red.
void TfrmSA56004::setAutoWrite(bool on) {
    chbAutoWrite->setChecked(on);
    chbAutoWrite->setText(on ? QStringLiteral("On") : QStringLiteral("Off"));
    chbAutoWrite->setStyleSheet(on ? QString() : QStringLiteral("color: red;"));
}

void TfrmSA56004::chbAutoWriteClick() {
    // A click updates the caption only.
    chbAutoWrite->setText(chbAutoWrite->isChecked() ? QStringLiteral("On") : QStringLiteral("Off"));
}

bool TfrmSA56004::temperature(uint8_t highReg, uint8_t lowReg, const char* hb, const char* lb,
                              QLabel* text, const QString& prefix) {
    uint8_t high = 0, low = 0;
    // Both bytes must arrive before any label changes; a failure leaves the old texts.
    if (!readReg(highReg, high) || !readReg(lowReg, low)) return false;
    // The byte labels take their captions from their names: "lblLTHB" minus its first three
    // letters gives "LTHB=", followed by the byte in hex.
    findChild<QLabel*>(QLatin1String(hb))
        ->setText(QLatin1String(hb).mid(3) + QStringLiteral("=") + sensor::hexText(high, 2));
    findChild<QLabel*>(QLatin1String(lb))
        ->setText(QLatin1String(lb).mid(3) + QStringLiteral("=") + sensor::hexText(low, 2));
    text->setText(prefix + sensor::fixed(sensor::sa56004Eighths(high, low), 8, 3) +
                  QStringLiteral("°C"));
    return true;
}

void TfrmSA56004::btnReadLocalTempClick() {
    // The status becomes 0 on success and 1 on a failed read, and TimerTimer checks it before
    // going on.
    LastStatus = 0;
    LastStatus = temperature(0x00, 0x22, "lblLTHB", "lblLTLB", lblTempLocal_,
                             QStringLiteral("Local Temperature ="))
                     ? 0
                     : 1;
}

void TfrmSA56004::btnRemoteTempClick() {
    // A failure sets LastStatus to 1, but success leaves it as it was. After a failure, the next
    // timer tick stops the cyclic read.
    if (!temperature(0x01, 0x10, "lblRTHB", "lblRTLB", lblTempRET_,
                     QStringLiteral("Remote Temperature=")))
        LastStatus = 1;
}

void TfrmSA56004::readStatus() {
    uint8_t v = 0;
    // A failed read leaves the title and boxes unchanged.
    if (!readReg(0x02, v)) return;
    grbStatus->setTitle(QStringLiteral("Status Byte (0x02) = ") + sensor::hexText(v, 2));
    // Box i shows bit kStatusBits[i].bit. A status of 0x84 marks the boxes for bits 7 and 2, BUSY
    // and OPEN.
    for (size_t i = 0; i < statusBoxes_.size(); ++i)
        sensor::showBox(statusBoxes_[i], kStatusBits[i], v & (1 << kStatusBits[i].bit), true);
}

void TfrmSA56004::UpdateCON(uint8_t value) {
    grbConfiguration->setTitle(QStringLiteral("Configuration = ") + sensor::hexText(value, 2));
    // ConfigValue follows every read, so a later box click edits the value just read.
    ConfigValue = value;
    for (auto& b : configBindings_)
        b.detach();
    for (size_t i = 0; i < configBoxes_.size(); ++i)
        sensor::showBox(configBoxes_[i], kConfigBits[i], value & (1 << kConfigBits[i].bit), true);
    for (auto& b : configBindings_)
        b.attach();
}

void TfrmSA56004::chbConClick(widgets::BitCheckBox* box) {
    // box->Tag serves as the bit mask. After the change, UpdateCON redraws the title and boxes,
    // and with Auto Write on the byte goes to 0x09.
    ConfigValue = box->isChecked() ? static_cast<uint8_t>(ConfigValue | box->Tag)
                                   : static_cast<uint8_t>(ConfigValue & ~box->Tag);
    UpdateCON(ConfigValue);
    if (chbAutoWrite->isChecked()) WriteByte(0x09, ConfigValue);
}

void TfrmSA56004::readCR() {
    uint8_t v = 0;
    if (!readReg(0x04, v)) return;
    // The rate sits in the low nibble: 0x07 selects "8 Hz", while 0x0C (12) is past the ten items.
    const int rate = v & 0x0F;
    // A rate beyond the list selects nothing rather than a wrong item.
    cmbCR->setCurrentIndex(rate < cmbCR->count() ? rate : -1);
}

void TfrmSA56004::cmbCRChange() {
    // Nothing is written without a selected rate, but the status check below still sees an earlier
    // failure.
    if (chbAutoWrite->isChecked() && cmbCR->currentIndex() >= 0)
        LastStatus = WriteByte(0x0A, static_cast<uint8_t>(cmbCR->currentIndex()));
    if (LastStatus != 0) ResetAutoWrite();
}

void TfrmSA56004::readLocalLimits() {
    uint8_t v = 0;
    // If the high setpoint read fails, nothing changes. If only the low one fails, lls_ keeps its
    // value and is shown again.
    if (!readReg(0x05, v)) return;
    load(lhs_, v);
    if (readReg(0x06, v)) load(lls_, v);
    showValue(lhs_);
    showValue(lls_);
}

void TfrmSA56004::readRemoteLimits() {
    uint8_t hb = 0, lb = 0;
    // The low setpoint pair is read only after the high pair succeeded.
    if (readReg(0x07, hb) && readReg(0x13, lb)) {
        load(rhs_, hb, lb);
        showValue(rhs_);
        if (readReg(0x08, hb) && readReg(0x14, lb)) {
            load(rls_, hb, lb);
            showValue(rls_);
        }
    }
    // The status bar is looked up by object name and repainted at once, whether or not the reads
    // succeeded.
    if (auto* bar = window()->findChild<QWidget*>(QStringLiteral("pnlStatusBar"))) bar->repaint();
}

void TfrmSA56004::readOffset() {
    uint8_t hb = 0, lb = 0;
    // Both offset bytes must be read before either spin box is loaded.
    if (!readReg(0x11, hb) || !readReg(0x12, lb)) return;
    load(rto_, hb, lb);
    showValue(rto_);
}

void TfrmSA56004::readSingle(Value& v, uint8_t reg) {
    uint8_t value = 0;
    if (!readReg(reg, value)) return;
    load(v, value);
    showValue(v);
}

void TfrmSA56004::readID() {
    uint8_t v = 0;
    // Register 0xFF is read only after 0xFE succeeded.
    if (!readReg(0xFE, v)) return;
    lblID_->setText(QStringLiteral("RMID=") + sensor::hexText(v, 2));
    if (readReg(0xFF, v)) lblRDR_->setText(QStringLiteral("RDR=") + sensor::hexText(v, 2));
}

void TfrmSA56004::chbAlertModeClick() {
    // Checked means comparator mode. With Auto Write on, 0xBF receives 1 for comparator and 0 for
    // interrupt.
    const bool comparator = chbAlertMode->isChecked();
    chbAlertMode->setText(comparator ? QStringLiteral("Comparator Mode")
                                     : QStringLiteral("Interrupt Mode"));
    if (chbAutoWrite->isChecked()) WriteByte(0xBF, comparator ? 1 : 0);
}

void TfrmSA56004::btnWriteAllClick() {
    const bool autoWrite = chbAutoWrite->isChecked();
    // Auto Write is switched off for the batch and restored at the end.
    chbAutoWrite->setChecked(false);
    auto byte = [](QSpinBox* s) { return static_cast<uint8_t>(s->value()); };
    // The configuration byte goes first; each later pair is a register and the value of its spin
    // box.
    std::vector<std::pair<uint8_t, uint8_t>> writes = {{0x09, ConfigValue}};
    // With no rate chosen the rate register is left as the chip holds it.
    if (cmbCR->currentIndex() >= 0)
        writes.emplace_back(0x0A, static_cast<uint8_t>(cmbCR->currentIndex()));
    writes.insert(writes.end(), {{0x0B, byte(lhs_.high)},
                                 {0x0C, byte(lls_.high)},
                                 {0x0D, byte(rhs_.high)},
                                 {0x0E, byte(rls_.high)},
                                 {0x11, byte(rto_.high)},
                                 {0x12, byte(rto_.low)},
                                 {0x13, byte(rhs_.low)},
                                 {0x14, byte(rls_.low)},
                                 {0x19, byte(rcs_.high)},
                                 {0x20, byte(lcs_.high)},
                                 {0x21, byte(th_.high)}});
    for (const auto& [reg, value] : writes) {
        // The loop stops at the first failed write, and LastStatus keeps that status.
        LastStatus = WriteByte(reg, value);
        if (LastStatus != 0) break;
    }
    // Auto Write is still off at this point, so this call refreshes the alert mode caption without
    // writing 0xBF.
    if (LastStatus == 0) chbAlertModeClick();
    // Box and caption go back together, also after a stop.
    setAutoWrite(autoWrite);
}

void TfrmSA56004::showCyclic(bool on) {
    btnCyclicRead->setText(on ? QStringLiteral("Cyclic Read Stop")
                              : QStringLiteral("Cyclic Read Start"));
    btnCyclicRead->setStyleSheet(on ? QStringLiteral("color: red;")
                                    : QStringLiteral("color: navy;"));
}

void TfrmSA56004::btnCyclicReadClick() {
    Timer.setEnabled(!Timer.enabled());
    showCyclic(Timer.enabled());
    // Lets the new caption and colour paint before returning.
    QCoreApplication::processEvents();
}

void TfrmSA56004::TimerTimer() {
    // A failure left from an earlier action stops the cyclic read before any transfer.
    if (LastStatus != 0) {
        btnCyclicReadClick();
        return;
    }
    btnReadLocalTempClick();
    // The local read sets LastStatus, so a failure here stops the timer before the remote read.
    if (LastStatus != 0) {
        btnCyclicReadClick();
        return;
    }
    btnRemoteTempClick();
}

void TfrmSA56004::closeEvent(QCloseEvent* event) {
    // Closing stops the timer and resets the button, and the close is always accepted.
    if (Timer.enabled()) {
        Timer.setEnabled(false);
        showCyclic(false);
    }
    event->accept();
}
