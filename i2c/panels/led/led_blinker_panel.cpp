/*
 * Drives an LED blinker panel described by a LedPanelDef. It has two PWM channels with period and
 * duty sliders, one mode slider per LED with four LEDs to a selector byte, a column of register
 * displays, and an address list with Auto Write and block read and write buttons. The constructor
 * builds the widgets and fills the displays and texts from the starting slider and selector
 * values. Signals are connected only in finish(), so none of that setup triggers a write.
 * Afterwards each slider change updates its display and text and, while Auto Write is checked,
 * writes that one register through WriteByte().
 */
#include "i2c/panels/led/led_blinker_panel.h"

#include "common/adapter/transfer.h"
#include "i2c/core/panel_host.h"
#include "i2c/panels/io/register_io.h"
#include "i2c/panels/io/register_panel.h"
#include "platform/widgets/hex_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Makes a vertical slider from 0 to maximum. The four-position LED mode sliders (maximum 3) page
// by 1, and the 0 to 255 PWM sliders page by 16. hint must not be null, and an empty string sets
// no tooltip.
QSlider* slider(QWidget* parent, const char* name, int maximum, int value, const char* hint) {
    auto* s = new QSlider(Qt::Vertical, parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(0, maximum);
    s->setSingleStep(1);
    s->setPageStep(maximum < 8 ? 1 : 16);
    s->setValue(value);
    if (*hint) s->setToolTip(QString::fromUtf8(hint));
    return s;
}

QLabel* named(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// Uses the decimal point of the default locale for the period, frequency and duty texts, and falls
// back to '.' when the locale gives an empty string.
QChar separator() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

} // namespace

TLedBlinkerPanel::TLedBlinkerPanel(const LedPanelDef& def, QWidget* parent)
    : TPanelForm(parent), def_(def) {
    setWindowTitle(QString::fromUtf8(def.caption));
    // A non-null unitAddress replaces address_, and the createIndex line below then writes through
    // whichever address_ holds.
    if (def.unitAddress) address_ = def.unitAddress;
    // The selector bytes come from def.unitSelectors when given. Otherwise they come from
    // ownSelectors_, cut to selectorCount() and seeded from def.selectorStart. vswLEDChange()
    // writes into whichever span this is.
    if (!def.unitSelectors.empty()) {
        selectors_ = def.unitSelectors;
    } else {
        selectors_ = std::span(ownSelectors_).first(static_cast<size_t>(selectorCount()));
        std::copy(def.selectorStart.begin(), def.selectorStart.end(), selectors_.begin());
    }
    // A non-negative createIndex sets the starting address to that entry of def.addresses, and a
    // negative one leaves it unchanged.
    if (def.createIndex >= 0) *address_ = def.addresses[static_cast<size_t>(def.createIndex)];

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    for (int n = 0; n < 2; ++n) {
        auto* group = new QGroupBox(QStringLiteral("PWM %1").arg(n), this);
        group->setObjectName(QStringLiteral("grbPWM%1").arg(n));
        buildPwm(n, group);
        top->addWidget(group);
    }
    top->addWidget(buildRegisters());
    top->addStretch();
    layout->addLayout(top);
    layout->addWidget(buildLeds());
    layout->addWidget(buildBottom());
    layout->addStretch();

    // The displays start from the sliders and the selectors.
    for (int n = 0; n < 2; ++n) {
        // Channel n uses psc0 + 2n for its period and the next register for its duty, so with psc0
        // = 1, channel 1 uses registers 3 and 4.
        const auto psc = static_cast<uint8_t>(def.psc0 + 2 * n);
        showRegister(psc, static_cast<uint8_t>(trbPeriod[n]->value()));
        showRegister(static_cast<uint8_t>(psc + 1), static_cast<uint8_t>(trbDC[n]->value()));
        const QChar point = separator();
        // A non-null startTexts entry replaces the computed text. The entries run three per
        // channel, so channel 1's duty text is startTexts[5].
        const auto text = [&](int i, const QString& computed) {
            const char* given = def.startTexts[static_cast<size_t>(3 * n + i)];
            return given ? QString::fromUtf8(given) : computed;
        };
        stcPeriod[n]->setText(
            text(0, led::periodText(def.k, trbPeriod[n]->value(), def.period, point)));
        stcFreq[n]->setText(
            text(1, led::frequencyText(def.k, trbPeriod[n]->value(), def.frequency[n], point)));
        stcDC[n]->setText(
            text(2, led::dutyText(trbDC[n]->value(), def.dutyInverted, def.duty, point)));
    }
    for (int i = 0; i < selectorCount(); ++i)
        showRegister(selectorRegister(i), selector(i));
    for (int led = 0; led < def.leds; ++led)
        showMode(led, vswLED[led]->value());
}

TLedBlinkerPanel::~TLedBlinkerPanel() = default;

void TLedBlinkerPanel::buildPwm(int n, QWidget* group) {
    auto* grid = new QGridLayout(group);
    const QByteArray period = "trbPeriod" + QByteArray::number(n);
    const QByteArray dc = "trbDC" + QByteArray::number(n);
    trbPeriod[n] =
        slider(group, period.constData(), 255, def_.periodStart, def_.sliderHints[size_t(n)]);
    trbDC[n] = slider(group, dc.constData(), 255, def_.dutyStart, def_.sliderHints[size_t(2 + n)]);
    for (QSlider* s : {trbPeriod[n], trbDC[n]})
        s->setMinimumHeight(130);
    stcPeriod[n] = named(group, QStringLiteral("stcPeriod%1").arg(n), {});
    stcFreq[n] = named(group, QStringLiteral("stcFreq%1").arg(n), {});
    stcDC[n] = named(group, QStringLiteral("stcDC%1").arg(n), {});
    grid->addWidget(new QLabel(QStringLiteral("Period"), group), 0, 0, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Duty Cycle"), group), 0, 1, Qt::AlignHCenter);
    grid->addWidget(trbPeriod[n], 1, 0, Qt::AlignHCenter);
    grid->addWidget(trbDC[n], 1, 1, Qt::AlignHCenter);
    grid->addWidget(stcPeriod[n], 2, 0);
    grid->addWidget(stcFreq[n], 3, 0);
    grid->addWidget(stcDC[n], 2, 1);
}

QWidget* TLedBlinkerPanel::buildRegisters() {
    auto* group = new QGroupBox(QString::fromUtf8(def_.registerGroup), this);
    group->setObjectName(QStringLiteral("grbRegisters"));
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);
    // edtReg is indexed by register number, and showRegister() relies on that: every register it
    // shows must be below def_.registers.
    for (int reg = 0; reg < def_.registers; ++reg) {
        QLabel* display = named(group, QStringLiteral("edtReg%1").arg(reg), {});
        display->setFrameShape(QFrame::Panel);
        display->setFrameShadow(QFrame::Sunken);
        display->setMinimumWidth(display->fontMetrics().horizontalAdvance(QStringLiteral("WWW")));
        display->setAlignment(Qt::AlignCenter);
        edtReg.push_back(display);
        grid->addWidget(display, reg, 0);
        grid->addWidget(
            new QLabel(QString::fromUtf8(def_.registerLabels[static_cast<size_t>(reg)]), group),
            reg, 1);
    }
    return group;
}

QWidget* TLedBlinkerPanel::buildLeds() {
    auto* group = new QGroupBox(QStringLiteral("LED Mode Select"), this);
    group->setObjectName(QStringLiteral("grbLEDSelect"));
    if (*def_.ledGroupHint) group->setToolTip(QString::fromUtf8(def_.ledGroupHint));
    auto* grid = new QGridLayout(group);
    const LedModeColumn* column = def_.modeColumn;
    for (int led = 0; led < def_.leds; ++led) {
        auto* cell = new QGridLayout;
        cell->addWidget(new QLabel(QStringLiteral("LED%1").arg(led, 2), group), 0, 0,
                        Qt::AlignHCenter);
        const QByteArray name = "vswLED" + QByteArray::number(led);
        // Each LED's slider starts at its mode from selector byte led / 4, so LED 6 reads selector
        // 1.
        QSlider* sw = slider(group, name.constData(), 3, led::ledMode(selector(led / 4), led), "");
        sw->setFixedHeight(76);
        vswLED.push_back(sw);
        cell->addWidget(sw, 1, 0, Qt::AlignHCenter);
        // With a mode column, four labels per LED name the modes and showMode() colours them.
        // Without one, a single lblLED text shows the mode name.
        if (column) {
            // Highest mode at the top, beside the switch's top position.
            auto* labels = new QVBoxLayout;
            labels->setSpacing(0);
            std::array<QLabel*, 4> byMode{};
            // byMode is indexed by mode rather than by position, so showMode() can colour
            // modeLabels_[led][mode] directly.
            for (int mode = 3; mode >= 0; --mode) {
                const auto& names = column->names[static_cast<size_t>(led)];
                QLabel* l = named(group, QString::fromLatin1(names[static_cast<size_t>(mode)]),
                                  QString::fromUtf8(column->texts[static_cast<size_t>(mode)]));
                l->setAutoFillBackground(*column->background != 0);
                byMode[static_cast<size_t>(mode)] = l;
                labels->addWidget(l);
            }
            modeLabels_.push_back(byMode);
            cell->addLayout(labels, 1, 1);
        } else {
            QLabel* text = named(group, QStringLiteral("lblLED%1").arg(led), {});
            text->setAlignment(Qt::AlignCenter);
            text->setMinimumWidth(text->fontMetrics().horizontalAdvance(QStringLiteral("PWM0 ")));
            lblLED.push_back(text);
            cell->addWidget(text, 2, 0, Qt::AlignHCenter);
        }
        // The grid holds eight LEDs per row, so LED 11 goes to row 1, column 3.
        grid->addLayout(cell, led / 8, led % 8);
    }
    return group;
}

QWidget* TLedBlinkerPanel::buildBottom() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("I²C Address"), bar));
    cmbAddress = new QComboBox(bar);
    cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
    cmbAddress->setToolTip(QString::fromUtf8(def_.addressHint));
    for (const uint8_t a : def_.addresses)
        cmbAddress->addItem(addressText(a));
    // The list selects the current address if def.addresses has it; otherwise index -1 leaves no
    // item selected.
    const auto at = std::find(def_.addresses.begin(), def_.addresses.end(), *address_);
    cmbAddress->setCurrentIndex(
        at == def_.addresses.end() ? -1 : static_cast<int>(at - def_.addresses.begin()));
    row->addWidget(cmbAddress);
    autoWrite = new QCheckBox(QStringLiteral("Auto Write On"), bar);
    autoWrite->setObjectName(QString::fromLatin1(def_.autoWrite));
    autoWrite->setToolTip(QString::fromUtf8(def_.autoWriteHint));
    // Auto Write starts checked, matching its "Auto Write On" caption.
    autoWrite->setChecked(true);
    row->addWidget(autoWrite);
    row->addStretch();
    const auto button = [&](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromLatin1(text), bar);
        b->setObjectName(QString::fromLatin1(name));
        row->addWidget(b);
        return b;
    };
    btnWriteAll = button("btnWriteAll", "Write All");
    btnReadInput = button("btnReadInput", "Read Input");
    btnReadAll = button("btnReadAll", "Read All");
    return bar;
}

// Runs after construction: it connects every handler and then shows the panel through
// showAsChild(). Until it runs, slider changes only move widgets.
void TLedBlinkerPanel::finish() {
    for (int n = 0; n < 2; ++n) {
        connect(trbPeriod[n], &QSlider::valueChanged, this, [this, n] { trbPeriodChange(n); });
        connect(trbDC[n], &QSlider::valueChanged, this, [this, n] { trbDCChange(n); });
    }
    for (int led = 0; led < def_.leds; ++led)
        connect(vswLED[static_cast<size_t>(led)], &QSlider::valueChanged, this,
                [this, led] { vswLEDChange(led); });
    // Only the user's choice is a change; an index set from code is not.
    connect(cmbAddress, &QComboBox::activated, this, &TLedBlinkerPanel::cmbAddressChange);
    connect(autoWrite, &QCheckBox::clicked, this, &TLedBlinkerPanel::btnAutoWriteClick);
    // The three buttons go through widgets::Binding objects, and each click handler holds its
    // binding in a widgets::Detached for the length of its run.
    writeAllBinding_ =
        widgets::Binding(btnWriteAll, &QPushButton::clicked, this, [this] { btnWriteClick(); });
    readAllBinding_ =
        widgets::Binding(btnReadAll, &QPushButton::clicked, this, [this] { btnReadClick(); });
    readInputBinding_ = widgets::Binding(btnReadInput, &QPushButton::clicked, this,
                                         [this] { btnReadInputClick(); });
    showAsChild(def_.maximised);
}

// ---- Displays

void TLedBlinkerPanel::showRegister(uint8_t reg, uint8_t value) {
    edtReg[reg]->setText(widgets::hex2(value));
}

// Without a mode column, the LED's text becomes modeTexts[mode]. With one, the label for the
// chosen mode takes the selected colour and the other three take the normal colour, all with the
// column's background when it is non-empty.
void TLedBlinkerPanel::showMode(int led, int mode) {
    if (!def_.modeColumn) {
        lblLED[static_cast<size_t>(led)]->setText(
            QString::fromUtf8(def_.modeTexts[static_cast<size_t>(mode)]));
        return;
    }
    const LedModeColumn& c = *def_.modeColumn;
    const QString background =
        *c.background ? QStringLiteral(" background-color: %1;").arg(QLatin1String(c.background))
                      : QString();
    for (int m = 0; m < 4; ++m)
        modeLabels_[static_cast<size_t>(led)][static_cast<size_t>(m)]->setStyleSheet(
            QStringLiteral("color: %1;%2")
                .arg(QLatin1String(m == mode ? c.selected : c.normal), background));
}

void TLedBlinkerPanel::showStatus(uint8_t status) {
    // With no panel host the status is dropped.
    if (PanelHost* host = panelHost()) host->ErrorMessage(status);
}

// ---- Transfers

void TLedBlinkerPanel::WriteByte(uint8_t reg, uint8_t value) {
    // The status is shown exactly once. A success is shown at the end. A failure is shown before
    // Auto Write is switched off when showBeforeAutoWriteOff is set, and after it otherwise.
    std::array<uint8_t, 2> reply{};
    const uint8_t status = transfer::exchange(regio::writeByteFrame(address(), reg, value), reply,
                                              def_.notSent.writeByte, 1)
                               .status;
    if (status != stTransmissionSuccessful && def_.showBeforeAutoWriteOff) showStatus(status);
    // Any failed write turns Auto Write off, so later slider moves stop writing until the user
    // checks it again.
    if (status != stTransmissionSuccessful) {
        // Unchecking from code runs no click handler: the caption is set here.
        autoWrite->setChecked(false);
        autoWrite->setText(QStringLiteral("Auto Write Off"));
    }
    if (status == stTransmissionSuccessful || !def_.showBeforeAutoWriteOff) showStatus(status);
}

void TLedBlinkerPanel::btnWriteClick() {
    widgets::Detached guard(writeAllBinding_);
    // The block is laid out as period 0, duty 0, period 1, duty 1, then the selector bytes, and is
    // written from psc0 with kAutoIncrement4.
    std::vector<uint8_t> values;
    for (int n = 0; n < 2; ++n) {
        values.push_back(static_cast<uint8_t>(trbPeriod[n]->value()));
        values.push_back(static_cast<uint8_t>(trbDC[n]->value()));
    }
    values.insert(values.end(), selectors_.begin(), selectors_.end());
    std::array<uint8_t, 2> reply{};
    showStatus(transfer::exchange(
                   regio::writeBlockFrame(address(), def_.psc0, values, regio::kAutoIncrement4),
                   reply, def_.notSent.writeAll, 1)
                   .status);
}

void TLedBlinkerPanel::btnReadClick() {
    widgets::Detached guard(readAllBinding_);
    // From register 1 through the last and, by the wrap, register 0.
    const auto count = static_cast<uint8_t>(def_.registers);
    std::vector<uint8_t> reply(count + 1u, 0);
    const uint8_t status =
        transfer::exchange(regio::readBlockFrame(address(), 1, count, regio::kAutoIncrement4),
                           reply, def_.notSent.readAll)
            .status;
    if (status == stTransmissionSuccessful) {
        std::vector<uint8_t> regs(count, 0);
        // With 10 registers the read starts at register 1. reply[0] is skipped, reply[1] to
        // reply[9] become registers 1 to 9, and reply[10] becomes register 0 through (1 + 9) % 10.
        for (int i = 0; i < count; ++i)
            regs[static_cast<size_t>((1 + i) % count)] = reply[static_cast<size_t>(i + 1)];
        // Auto Write is held off while the sliders are set, because their valueChanged handlers
        // would otherwise write each reloaded value back. The user's setting is restored
        // afterwards.
        const bool wasAuto = autoWrite->isChecked();
        autoWrite->setChecked(false);
        // Registers in def_.inputs are shown directly. The PWM displays are updated by
        // trbPeriodChange() and trbDCChange(), which run only when a slider value actually
        // changes.
        for (const uint8_t reg : def_.inputs)
            showRegister(reg, regs[reg]);
        for (int n = 0; n < 2; ++n) {
            trbPeriod[n]->setValue(regs[static_cast<size_t>(def_.psc0 + 2 * n)]);
            trbDC[n]->setValue(regs[static_cast<size_t>(def_.psc0 + 2 * n + 1)]);
        }
        for (int i = 0; i < selectorCount(); ++i) {
            // The selector bytes are stored before the LED sliders move, so vswLEDChange()
            // rebuilds each byte from the values just read.
            selectors_[static_cast<size_t>(i)] = regs[selectorRegister(i)];
            showRegister(selectorRegister(i), selector(i));
        }
        for (int led = 0; led < def_.leds; ++led)
            vswLED[static_cast<size_t>(led)]->setValue(led::ledMode(selector(led / 4), led));
        autoWrite->setChecked(wasAuto);
    }
    showStatus(status);
}

void TLedBlinkerPanel::btnReadInputClick() {
    widgets::Detached guard(readInputBinding_);
    // reply holds one byte more than inputCount, and the register bytes start at reply[1]. This
    // read passes no kAutoIncrement4.
    std::vector<uint8_t> reply(def_.inputCount + 1u, 0);
    const uint8_t status =
        transfer::exchange(regio::readBlockFrame(address(), def_.inputFrom, def_.inputCount), reply,
                           def_.notSent.readInput)
            .status;
    if (status == stTransmissionSuccessful) {
        for (int i = 0; i < def_.inputCount; ++i) {
            // The low four bits of inputFrom give the first register, wrapping at def_.registers:
            // with inputFrom 0x08 and 10 registers, i = 3 maps to register 1. Only registers
            // listed in def_.inputs are shown.
            const auto reg = static_cast<uint8_t>(((def_.inputFrom & 0x0F) + i) % def_.registers);
            if (std::find(def_.inputs.begin(), def_.inputs.end(), reg) != def_.inputs.end())
                showRegister(reg, reply[static_cast<size_t>(i + 1)]);
        }
    }
    showStatus(status);
}

// ---- Control handlers

void TLedBlinkerPanel::trbPeriodChange(int n) {
    const int p = trbPeriod[n]->value();
    const auto reg = static_cast<uint8_t>(def_.psc0 + 2 * n);
    showRegister(reg, static_cast<uint8_t>(p));
    stcPeriod[n]->setText(led::periodText(def_.k, p, def_.period, separator()));
    stcFreq[n]->setText(led::frequencyText(def_.k, p, def_.frequency[n], separator()));
    // Only this one register is written; Write All sends the whole block.
    if (autoWrite->isChecked()) WriteByte(reg, static_cast<uint8_t>(p));
}

void TLedBlinkerPanel::trbDCChange(int n) {
    const int w = trbDC[n]->value();
    const auto reg = static_cast<uint8_t>(def_.psc0 + 2 * n + 1);
    showRegister(reg, static_cast<uint8_t>(w));
    stcDC[n]->setText(led::dutyText(w, def_.dutyInverted, def_.duty, separator()));
    if (autoWrite->isChecked()) WriteByte(reg, static_cast<uint8_t>(w));
}

void TLedBlinkerPanel::vswLEDChange(int led) {
    const int mode = vswLED[static_cast<size_t>(led)]->value();
    const int index = led / 4;
    // This is a reference into selectors_, so the new mode stays in the selector byte that Write
    // All and later LED changes use.
    uint8_t& byte = selectors_[static_cast<size_t>(index)];
    byte = led::withLedMode(byte, led, mode);
    showRegister(selectorRegister(index), byte);
    showMode(led, mode);
    if (autoWrite->isChecked()) WriteByte(selectorRegister(index), byte);
}

void TLedBlinkerPanel::btnAutoWriteClick() {
    // Only user clicks reach here, so WriteByte() sets the caption itself when it unchecks the box
    // from code.
    autoWrite->setText(autoWrite->isChecked() ? QStringLiteral("Auto Write On")
                                              : QStringLiteral("Auto Write Off"));
}

void TLedBlinkerPanel::cmbAddressChange() {
    // An index of -1 or beyond def.addresses is ignored, and the previous address is kept.
    const int i = cmbAddress->currentIndex();
    if (i >= 0 && i < static_cast<int>(def_.addresses.size()))
        *address_ = def_.addresses[static_cast<size_t>(i)];
}
