/*
 * Builds and drives the panel shared by the SE98-type sensors. The constructor lays out
 * configuration, temperature, three alarm limits, SMBus, capability and ID groups from a
 * Se98PanelDef and connects each control to a handler. Every register access goes through link_,
 * built on the unit's address and receive buffer. Reads go through readWord, which records 0 or 1
 * in unit_.LastStatus, while button writes store the link's returned status there. Configuration
 * and limit values live in the unit, so they outlast the panel; control edits change them and,
 * while Auto Write is checked, write each change at once.
 */
#include "i2c/panels/memory_sensor/se98_panel.h"

#include "common/adapter/status.h"
#include "platform/widgets/bit_check_box.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr uint8_t kNotSent = stHardwareNotDetected;

// UpdateCON pairs configBoxes_[i] with entry i, and the boxes are built in this order, so the two
// must stay aligned. Bits 9 and 10 are not here because cmbHEN carries them.
constexpr sensor::BitDef kConfigBits[] = {
    {8, "chbSHMD", "Temp sensor off", "Temp sensor on"},
    {7, "chbCTLB", "Crit. trip register locked", "Crit. trip register not locked"},
    {6, "chbAWLB", "Alarm Window locked", "Alarm Window not locked"},
    {5, "chbCEVNT", "Event cleared", "Event not cleared"},
    {4, "chbESTAT", "EVENT asserted", "EVENT not asserted"},
    {3, "chbEOCTL", "EVENT output enabled", "EVENT output disabled"},
    {2, "chbCVO", "Critical Event Only", "Alarm or Critical Event"},
    {1, "chEP", "EVENT output active high", "EVENT output active low"},
    {0, "chbEMD", "Interrupt Mode", "Comparator Mode"},
};
// These are bits 15, 14 and 13 of the temperature register. flags_ holds exactly three boxes, and
// flags_[i] is shown from kFlags[i].
constexpr sensor::BitDef kFlags[] = {
    {15, "chbACT", "ACT", "ACT"}, {14, "chbAAW", "AAW", "AAW"}, {13, "chbBAW", "BAW", "BAW"}};
// Each index equals the two-bit hysteresis field in configuration bits 9 and 10, so four entries
// cover every value.
constexpr const char* kHysteresis[] = {"Disable hysteresis", "Enable hysteresis at 1.5°C",
                                       "Enable hysteresis at 3°C", "Enable hysteresis at 6°C"};
// Item i stands for address 0x30 + 2*i, and the constructor inverts this to pick the current item.
constexpr uint8_t kAddresses[] = {0x30, 0x32, 0x34, 0x36, 0x38, 0x3A, 0x3C, 0x3E};

// A box the user cannot change: a click leaves it as it was, then runs
// `clicked` (which may be empty).
void keepOnClick(widgets::BitCheckBox* box, std::function<void()> clicked) {
    // Both lambdas share one saved state. pressed fires before the box toggles and clicked fires
    // after, so restoring the saved state in clicked undoes the user's toggle.
    auto state = std::make_shared<Qt::CheckState>();
    QObject::connect(box, &QCheckBox::pressed, box, [box, state] { *state = box->checkState(); });
    QObject::connect(box, &QCheckBox::clicked, box, [box, state, clicked] {
        box->setCheckState(*state);
        if (clicked) clicked();
    });
}

bool checkedBox(const QCheckBox* box) {
    // A partially checked box counts as clear, so smbusValue and chbConClick turn it into a 0 bit.
    return box->checkState() == Qt::Checked; // grayed counts as clear
}

} // namespace

TSe98Panel::TSe98Panel(const Se98PanelDef& def, Se98Unit& unit, QWidget* parent)
    : TPanelForm(parent), def_(def), unit_(unit), link_(unit.Address, unit.ReceiveBuffer),
      Timer(
          this, 1000, [this] { TimerTimer(); }, [this] { showCyclic(false); }) {
    setWindowTitle(QString::fromUtf8(def.caption));
    // FormCreate: the held limits start at 0; address and configuration are
    // the unit's.
    unit_.UBATValue = unit_.LBATValue = unit_.CATValue = 0;
    auto* grid = new QGridLayout(this);

    // The list shows the address the panel uses (the unit's, kept from an
    // earlier panel), not always the first item.
    const int current = (unit_.Address - 0x30) / 2;
    cmbAddress =
        sensor::addressList(this, kAddresses, current >= 0 && current < 8 ? current : 0,
                            [this](int i) { unit_.Address = static_cast<uint8_t>(0x30 + 2 * i); });
    // The combo's parent widget, not the combo itself, is what goes into the grid.
    grid->addWidget(cmbAddress->parentWidget(), 0, 0);

    // Configuration.
    grbConfiguration =
        sensor::groupBox(this, "grbConfiguration", QStringLiteral("Configuration=0x0000"));
    auto* config = new QGridLayout(grbConfiguration);
    cmbHEN = sensor::list(grbConfiguration, "cmbHEN", kHysteresis);
    cmbHEN->setCurrentIndex(0);
    // activated fires only on a user choice, not when UpdateCON calls setCurrentIndex, so showing
    // a read value never reaches cmbHENChange.
    connect(cmbHEN, &QComboBox::activated, this, &TSe98Panel::cmbHENChange);
    config->addWidget(cmbHEN, 0, 0, 1, 2);
    int row = 1;
    for (const sensor::BitDef& bit : kConfigBits) {
        widgets::BitCheckBox* box = sensor::bitBox(grbConfiguration, bit);
        box->setGrayed(QString::fromUtf8(bit.off));
        // Bit 4 is shown from the device and can't be toggled. A click restores the box, then
        // still runs chbConClick, which leaves the bit unchanged but redraws the group and, with
        // Auto Write on, sends the configuration again.
        if (bit.bit == 4)
            keepOnClick(box, [this, box] { chbConClick(box); });
        else
            connect(box, &QCheckBox::clicked, this, [this, box] { chbConClick(box); });
        configBoxes_.push_back(box);
        config->addWidget(box, row++, 0, 1, 2);
    }
    auto* writeCon = sensor::button(grbConfiguration, "btnWriteCON", QStringLiteral("Write"));
    auto* readCon = sensor::button(grbConfiguration, "btnReadCON", QStringLiteral("Read"));
    connect(writeCon, &QPushButton::clicked, this, &TSe98Panel::btnWriteCONClick);
    connect(readCon, &QPushButton::clicked, this, &TSe98Panel::btnReadCONClick);
    config->addWidget(writeCon, row, 0);
    config->addWidget(readCon, row, 1);
    grid->addWidget(grbConfiguration, 1, 0, 3, 1);

    // Temperature.
    auto* temp = sensor::groupBox(this, "grbLocalTemp", QStringLiteral("Temperature Register"));
    auto* t = new QGridLayout(temp);
    lblTemp_ = sensor::label(temp, "lblTemp", QStringLiteral("Temperature Register=0x0000"));
    lblTempLocal_ = sensor::label(temp, "lblTempLocal", QStringLiteral("Temperature=20.00°C"));
    LED = sensor::label(temp, "LED", QStringLiteral("●"));
    t->addWidget(lblTemp_, 0, 0, 1, 3);
    t->addWidget(LED, 1, 0);
    t->addWidget(lblTempLocal_, 1, 1, 1, 2);
    // The hints follow the order of kFlags.
    const QString hints[] = {
        QStringLiteral("Above Critical Temp\r\n0 - temperature is below the Critical Alarm Trip "
                       "Register setting\r\n1 - temperature is equal to or above the Critical "
                       "Alarm Trip Register setting"),
        QStringLiteral("Above Alarm Window"), QStringLiteral("Below Alarm Window")};
    for (int i = 0; i < 3; ++i) {
        flags_[static_cast<size_t>(i)] = sensor::bitBox(temp, kFlags[i]);
        flags_[static_cast<size_t>(i)]->setText(QString::fromUtf8(kFlags[i].on));
        flags_[static_cast<size_t>(i)]->setToolTip(hints[i]);
        // The flags only display the last temperature read; a click is undone and runs nothing
        // else.
        keepOnClick(flags_[static_cast<size_t>(i)], {});
        t->addWidget(flags_[static_cast<size_t>(i)], 2, i);
    }
    auto* readTemp = sensor::button(temp, "btnLocalTemp", QStringLiteral("Read"));
    connect(readTemp, &QPushButton::clicked, this, &TSe98Panel::btnReadLocalTempClick);
    btnCyclicRead = sensor::button(temp, "btnCyclicRead", QString::fromUtf8(def.cyclicIdle));
    btnCyclicRead->setToolTip(QStringLiteral("Read SE98 temperature continuously"));
    connect(btnCyclicRead, &QPushButton::clicked, this, &TSe98Panel::btnCyclicReadClick);
    t->addWidget(readTemp, 3, 0);
    t->addWidget(btnCyclicRead, 3, 1, 1, 2);
    // Starts with the idle button text and the unlit LED colour.
    showCyclic(false);
    grid->addWidget(temp, 0, 1, 2, 1);

    // Limits.
    ubat_ = {2, &unit_.UBATValue, "UBAT = 0x"};
    lbat_ = {3, &unit_.LBATValue, "LBAT = 0x"};
    cat_ = {4, &unit_.CATValue, "CAT = 0x"};
    // buildLimit's lambdas capture these members by reference, which stay valid for as long as the
    // panel and its connections exist.
    buildLimit(ubat_, "GroupBox1", "Upper Boundary Alarm Trip (°C)", "spnUBAT", "lblUBAT", "lblUBT",
               "btnWriteUBT", "btnReadUBT");
    buildLimit(lbat_, "grbEXTLimits", "Lower Boundary Alarm Trip (°C)", "spnLBAT", "lblLBAT",
               "lblLBT", "btnWriteLBT", "btnReadLBT");
    buildLimit(cat_, "grbCritical", "Critical Alarm Trip (°C)", "spnCAT", "lblCATH", "lblCAT",
               "btnWriteCT", "btnReadCAT");
    auto* limits = new QVBoxLayout;
    // Looked up by object name, so these names must match the group names given to buildLimit
    // above.
    for (const char* name : {"GroupBox1", "grbEXTLimits", "grbCritical"})
        limits->addWidget(findChild<QGroupBox*>(QLatin1String(name)));
    grid->addLayout(limits, 2, 1, 2, 1);

    // SMBus register.
    grbSMBUS = sensor::groupBox(this, "grbSMBUS",
                                def.smbusStart < 0 ? QStringLiteral("SMBus Register")
                                                   : QStringLiteral("SMBus Register = ") +
                                                         sensor::hexText(def.smbusStart, 4));
    auto* smbus = new QVBoxLayout(grbSMBUS);
    for (const sensor::BitDef& bit : def.smbus) {
        widgets::BitCheckBox* box = sensor::bitBox(grbSMBUS, bit);
        if (def.smbusStart < 0)
            box->setGrayed(QString::fromUtf8(bit.off));
        else
            sensor::showBox(box, bit, def.smbusStart & (1 << bit.bit), false);
        // One handler serves every box, because chbSMBUSClick rebuilds the whole register from all
        // the boxes.
        connect(box, &QCheckBox::clicked, this, &TSe98Panel::chbSMBUSClick);
        smbusBoxes_.push_back(box);
        smbus->addWidget(box);
    }
    auto* smbusButtons = new QHBoxLayout;
    auto* writeSmbus = sensor::button(grbSMBUS, "btnWriteSMBus", QStringLiteral("Write"));
    auto* readSmbus = sensor::button(grbSMBUS, "btnReadSMBus", QStringLiteral("Read"));
    connect(writeSmbus, &QPushButton::clicked, this, &TSe98Panel::btnWriteSMBusClick);
    connect(readSmbus, &QPushButton::clicked, this, &TSe98Panel::btnReadSMBusClick);
    smbusButtons->addWidget(writeSmbus);
    smbusButtons->addWidget(readSmbus);
    smbus->addLayout(smbusButtons);
    grid->addWidget(grbSMBUS, 0, 2, 2, 1);

    // Capability.
    grbCapability = sensor::groupBox(this, "grbCapability", QStringLiteral("Capability = 0xXXXX"));
    auto* cap = new QGridLayout(grbCapability);
    auto* readCap = sensor::button(grbCapability, "btnCapability", QStringLiteral("Read"));
    connect(readCap, &QPushButton::clicked, this, &TSe98Panel::btnCapabilityClick);
    cap->addWidget(readCap, 0, 0);
    int c = 0;
    for (const sensor::BitDef& bit : def.capability) {
        widgets::BitCheckBox* box = sensor::bitBox(grbCapability, bit);
        box->setGrayed(QString::fromUtf8(bit.on));
        // A click is undone, but it still runs chbSMBUSClick. That redraws the SMBus group from
        // its own boxes and, with Auto Write on, writes register 0x22.
        keepOnClick(box, [this] { chbSMBUSClick(); });
        capabilityBoxes_.push_back(box);
        // Four boxes per row under the button: the sixth box (c = 5) lands in row 2, column 1.
        cap->addWidget(box, 1 + c / 4, c % 4);
        ++c;
    }
    grid->addWidget(grbCapability, 2, 2);

    // Identification, Read All / Write All, Auto Write.
    auto* ids = new QWidget(this);
    ids->setObjectName(QStringLiteral("Panel3"));
    auto* idl = new QGridLayout(ids);
    lblID_ = sensor::label(ids, "lblID", QStringLiteral("Manufacturer ID=0xXXXX"));
    lblDeviceID_ = sensor::label(ids, "lblDeviceID", QStringLiteral("Device ID=0xXXXX"));
    auto* readId = sensor::button(ids, "btnReadID", QStringLiteral("Read"));
    auto* readDevice = sensor::button(ids, "btnDeviceID", QStringLiteral("Read"));
    connect(readId, &QPushButton::clicked, this, &TSe98Panel::btnReadIDClick);
    connect(readDevice, &QPushButton::clicked, this, &TSe98Panel::btnDeviceIDClick);
    idl->addWidget(lblID_, 0, 0);
    idl->addWidget(readId, 0, 1);
    idl->addWidget(lblDeviceID_, 1, 0);
    idl->addWidget(readDevice, 1, 1);
    grid->addWidget(ids, 3, 2);

    auto* all = new QWidget(this);
    all->setObjectName(QStringLiteral("Panel2"));
    auto* alll = new QHBoxLayout(all);
    auto* writeAll = sensor::button(all, "btnWriteAll", QStringLiteral("Write All"));
    auto* readAll = sensor::button(all, "btnReadAll", QStringLiteral("Read All"));
    connect(writeAll, &QPushButton::clicked, this, &TSe98Panel::btnWriteAllClick);
    connect(readAll, &QPushButton::clicked, this, &TSe98Panel::btnReadAllClick);
    alll->addWidget(writeAll);
    alll->addWidget(readAll);
    QWidget* autoParent = all;
    // If the definition doesn't place Auto Write in the button row, it gets its own group in row
    // 4, column 0.
    if (!def.autoInButtonPanel) {
        autoParent = sensor::groupBox(this, "grbAutoWrite", QStringLiteral("Automatic Write"));
        autoParent->setToolTip(QStringLiteral(" Automatically send changes to SE98, when enabled"));
        new QHBoxLayout(autoParent);
        grid->addWidget(autoParent, 4, 0);
    }
    chbAutoWrite = new QCheckBox(autoParent);
    chbAutoWrite->setObjectName(QStringLiteral("chbAutoWrite"));
    chbAutoWrite->setChecked(true);
    autoParent->layout()->addWidget(chbAutoWrite);
    connect(chbAutoWrite, &QCheckBox::clicked, this, &TSe98Panel::chbAutoWriteClick);
    // setChecked emits no clicked signal, so the handler is called directly to set the starting
    // text and colour. Auto Write starts on, so edits are written at once.
    chbAutoWriteClick();
    grid->addWidget(all, 4, 1, 1, 2);
    showAsChild(true);
}

TSe98Panel::~TSe98Panel() {
    // The timer is stopped before the members and widgets are destroyed, so no further tick
    // reaches TimerTimer.
    Timer.setEnabled(false);
}

void TSe98Panel::buildLimit(Limit& limit, const char* group, const char* title, const char* spin,
                            const char* hexName, const char* textName, const char* writeName,
                            const char* readName) {
    auto* g = sensor::groupBox(this, group, QString::fromUtf8(title));
    auto* l = new QGridLayout(g);
    // Coarse steps are 16 and fine steps 4. A step of 4 is one unit of bit 2, the lowest bit kept
    // by the 0x1FFC mask used for every limit write.
    const sensor::UpDown coarse =
        sensor::upDown(g, qPrintable(QLatin1String(spin) + QStringLiteral("course")));
    const sensor::UpDown fine =
        sensor::upDown(g, qPrintable(QLatin1String(spin) + QStringLiteral("fine")));
    coarse.box->setToolTip(QStringLiteral("Course adjustment"));
    fine.box->setToolTip(QStringLiteral("Fine adjustment"));
    connect(coarse.up, &QToolButton::clicked, this, [this, &limit] { stepLimit(limit, 16); });
    connect(coarse.down, &QToolButton::clicked, this, [this, &limit] { stepLimit(limit, -16); });
    connect(fine.up, &QToolButton::clicked, this, [this, &limit] { stepLimit(limit, 4); });
    connect(fine.down, &QToolButton::clicked, this, [this, &limit] { stepLimit(limit, -4); });
    // The prefix loses its "0x" and gains "0x0000", so "UBAT = 0x" starts as "UBAT = 0x0000".
    limit.hex =
        sensor::label(g, hexName,
                      QString::fromUtf8(limit.prefix).replace(QStringLiteral("0x"), QString()) +
                          QStringLiteral("0x0000"));
    limit.text = sensor::label(g, textName, QStringLiteral("0.00 °C"));
    auto* write = sensor::button(g, writeName, QStringLiteral("Write"));
    auto* read = sensor::button(g, readName, QStringLiteral("Read"));
    connect(write, &QPushButton::clicked, this, [this, &limit] { writeLimit(limit); });
    connect(read, &QPushButton::clicked, this, [this, &limit] { readLimit(limit); });
    l->addWidget(coarse.box, 0, 0, 2, 1);
    l->addWidget(fine.box, 0, 1, 2, 1);
    l->addWidget(limit.hex, 0, 2);
    l->addWidget(limit.text, 1, 2);
    l->addWidget(write, 0, 3);
    l->addWidget(read, 1, 3);
}

bool TSe98Panel::readWord(uint8_t reg) {
    // Only stTransmissionSuccessful counts. LastStatus is reduced to 0 or 1 here, unlike the
    // writes, which store the link's raw status.
    const bool ok = link_.readWord(reg, kNotSent) == stTransmissionSuccessful;
    unit_.LastStatus = ok ? 0 : 1;
    return ok;
}

void TSe98Panel::btnReadLocalTempClick() {
    // On a failed read the labels keep their previous text.
    if (!readWord(5)) return;
    const uint16_t raw = link_.word();
    lblTemp_->setText(QStringLiteral("Temperature Register = ") + sensor::hexText(raw, 4));
    lblTempLocal_->setText(QStringLiteral("Temperature = ") + sensor::se98Temperature(raw) +
                           QStringLiteral("°C"));
    for (size_t i = 0; i < flags_.size(); ++i)
        sensor::showBox(flags_[i], kFlags[i], raw & (1 << kFlags[i].bit), true);
}

void TSe98Panel::readLimit(Limit& limit) {
    if (!readWord(limit.reg)) return;
    const uint16_t raw = link_.word();
    // Only bits 2 to 12 are shown, and the first two characters of the hex text are dropped
    // because the prefix already ends in "0x". The held value is not changed, so the next step
    // starts from *limit.value, not from the value just read.
    limit.hex->setText(QString::fromUtf8(limit.prefix) + sensor::hexText(raw & 0x1FFC, 4).mid(2));
    limit.text->setText(sensor::se98Limit(raw) + QStringLiteral("°C"));
}

void TSe98Panel::writeLimit(Limit& limit) {
    // Bits 0, 1 and 13 to 15 of the held value are cleared before it is sent.
    unit_.LastStatus = link_.writeWord(limit.reg, *limit.value & 0x1FFC, kNotSent);
}

void TSe98Panel::stepLimit(Limit& limit, int step) {
    // Held within the register's range, so a step never wraps into the sign.
    *limit.value = static_cast<int16_t>(
        std::clamp(*limit.value + step, sensor::kSe98HeldMin, sensor::kSe98HeldMax));
    limit.hex->setText(QString::fromUtf8(limit.prefix) +
                       sensor::hexText(*limit.value & 0x1FFC, 4).mid(2));
    limit.text->setText(sensor::se98Held(*limit.value) + QStringLiteral("°C"));
    // The status of this automatic write is not stored in LastStatus.
    if (chbAutoWrite->isChecked()) link_.writeWord(limit.reg, *limit.value & 0x1FFC, kNotSent);
}

void TSe98Panel::btnReadCONClick() {
    if (readWord(1)) UpdateCON(link_.word());
}

void TSe98Panel::btnWriteCONClick() {
    // Sends ConfigValue unchanged, including the hysteresis bits set by cmbHEN.
    unit_.LastStatus = link_.writeWord(1, unit_.ConfigValue, kNotSent);
}

void TSe98Panel::UpdateCON(uint16_t value) {
    unit_.ConfigValue = value;
    grbConfiguration->setTitle(QStringLiteral("Configuration=") + sensor::hexText(value, 4));
    // Example: 0x0400 gives (0x0400 >> 9) & 3 = 2, which selects "Enable hysteresis at 3°C".
    cmbHEN->setCurrentIndex((value >> 9) & 3);
    for (size_t i = 0; i < configBoxes_.size(); ++i)
        sensor::showBox(configBoxes_[i], kConfigBits[i], value & (1 << kConfigBits[i].bit), true);
}

void TSe98Panel::chbConClick(widgets::BitCheckBox* box) {
    // The box's Tag is used as the bit mask. A checked box ORs it into ConfigValue, and any other
    // state masks it out.
    if (checkedBox(box))
        unit_.ConfigValue = static_cast<uint16_t>(unit_.ConfigValue | box->Tag);
    else
        unit_.ConfigValue = static_cast<uint16_t>(unit_.ConfigValue & ~box->Tag);
    // UpdateCON redraws the title and every box from the new value, so the clicked box shows in
    // its coloured state.
    UpdateCON(unit_.ConfigValue);
    if (chbAutoWrite->isChecked()) link_.writeWord(1, unit_.ConfigValue, kNotSent);
}

void TSe98Panel::cmbHENChange(int index) {
    // Bits 9 to 15 are replaced and the low nine kept. Example: 0x0E05 with index 1 gives 0x0200 |
    // 0x0005 = 0x0205. Unlike the check boxes, this change is not sent even with Auto Write on; it
    // reaches the device through Write or Write All.
    unit_.ConfigValue = static_cast<uint16_t>(index << 9 | (unit_.ConfigValue & 0x01FF));
    grbConfiguration->setTitle(QStringLiteral("Configuration=") +
                               sensor::hexText(unit_.ConfigValue, 4));
}

uint16_t TSe98Panel::smbusValue() const {
    // Built only from the boxes, so any bit without a box is always 0. With the SE98 definition,
    // only bits 7 and 0 can be set.
    uint16_t value = 0;
    for (size_t i = 0; i < smbusBoxes_.size(); ++i)
        if (checkedBox(smbusBoxes_[i])) value |= static_cast<uint16_t>(1 << def_.smbus[i].bit);
    return value;
}

void TSe98Panel::showSmbus(uint16_t value) {
    for (size_t i = 0; i < smbusBoxes_.size(); ++i)
        sensor::showBox(smbusBoxes_[i], def_.smbus[i], value & (1 << def_.smbus[i].bit),
                        def_.smbusColoured);
    grbSMBUS->setTitle(QStringLiteral("SMBus Register=") + sensor::hexText(value, 4));
}

void TSe98Panel::btnReadSMBusClick() {
    if (readWord(0x22)) showSmbus(link_.word());
}

void TSe98Panel::chbSMBUSClick() {
    const uint16_t value = smbusValue();
    showSmbus(value);
    // The status of this automatic write is not stored in LastStatus.
    if (chbAutoWrite->isChecked()) link_.writeWord(0x22, value, kNotSent);
}

void TSe98Panel::btnWriteSMBusClick() {
    unit_.LastStatus = link_.writeWord(0x22, smbusValue(), kNotSent);
}

void TSe98Panel::btnCapabilityClick() {
    if (!readWord(0)) return;
    const uint16_t raw = link_.word();
    grbCapability->setTitle(QStringLiteral("Capability = ") + sensor::hexText(raw, 4));
    for (size_t i = 0; i < capabilityBoxes_.size(); ++i)
        capabilityBoxes_[i]->show(raw & (1 << def_.capability[i].bit),
                                  QString::fromUtf8(def_.capability[i].on));
}

void TSe98Panel::btnReadIDClick() {
    if (readWord(6))
        lblID_->setText(QStringLiteral("Manufacturer ID=") + sensor::hexText(link_.word(), 4));
}

void TSe98Panel::btnDeviceIDClick() {
    if (readWord(7))
        lblDeviceID_->setText(QStringLiteral("Device ID=") + sensor::hexText(link_.word(), 4));
}

void TSe98Panel::btnReadAllClick() {
    // Loading the controls must not write anything back.
    const bool autoWrite = chbAutoWrite->isChecked();
    // setChecked emits no clicked signal, so the Auto Write text and colour stay as they were
    // during the reads.
    chbAutoWrite->setChecked(false);
    // Configuration is read first, then temperature, the three limits, SMBus, capability and the
    // two IDs.
    const std::function<void()> reads[] = {
        [this] { btnReadCONClick(); },    [this] { btnReadLocalTempClick(); },
        [this] { readLimit(ubat_); },     [this] { readLimit(lbat_); },
        [this] { readLimit(cat_); },      [this] { btnReadSMBusClick(); },
        [this] { btnCapabilityClick(); }, [this] { btnReadIDClick(); },
        [this] { btnDeviceIDClick(); }};
    for (const auto& read : reads) {
        read();
        // readWord leaves 0 or 1 in LastStatus, so the first failed read stops the rest and later
        // groups keep their old values.
        if (unit_.LastStatus != 0) break;
    }
    // The earlier Auto Write state is restored even when the loop stopped early.
    chbAutoWrite->setChecked(autoWrite);
}

void TSe98Panel::btnWriteAllClick() {
    const std::function<void()> writes[] = {
        [this] { btnWriteCONClick(); }, [this] { writeLimit(ubat_); },
        [this] { writeLimit(lbat_); }, [this] { writeLimit(cat_); },
        [this] { btnWriteSMBusClick(); }};
    for (const auto& write : writes) {
        write();
        // Each write stores the link's raw status, so any non-zero status stops the remaining
        // writes.
        if (unit_.LastStatus != 0) break;
    }
}

void TSe98Panel::showCyclic(bool on) {
    btnCyclicRead->setText(on ? QStringLiteral("Turn Off") : QString::fromUtf8(def_.cyclicIdle));
    LED->setStyleSheet(on ? QStringLiteral("color: lime;") : QStringLiteral("color: green;"));
    LED->setProperty("lit", on);
}

void TSe98Panel::btnCyclicReadClick() {
    // The button and LED are shown from the timer's state after the toggle.
    Timer.setEnabled(!Timer.enabled());
    showCyclic(Timer.enabled());
}

void TSe98Panel::TimerTimer() {
    btnReadLocalTempClick();
    // A failed tick is detected from the first byte of the unit's receive buffer, not from
    // LastStatus. It stops cyclic reading and returns the button and LED to idle.
    if (unit_.ReceiveBuffer[0] != stTransmissionSuccessful) {
        Timer.setEnabled(false);
        showCyclic(false);
    }
}

void TSe98Panel::chbAutoWriteClick() {
    const bool on = chbAutoWrite->isChecked();
    chbAutoWrite->setText(QString::fromUtf8(on ? def_.autoOn : def_.autoOff));
    // Without autoColoured the text changes but the colour is left alone.
    if (def_.autoColoured)
        chbAutoWrite->setStyleSheet(on ? QStringLiteral("color: green;")
                                       : QStringLiteral("color: red;"));
}

void TSe98Panel::closeEvent(QCloseEvent* event) {
    // Going through btnCyclicReadClick stops the timer and also returns the button and LED to
    // idle.
    if (Timer.enabled()) btnCyclicReadClick();
    event->accept();
}
