/*
 * Extends the register panel with the controls of the agile I/O expanders. These are Read, Write
 * and help buttons added into each group box's button column, a help dialog filled from topic
 * tables, and rows of combo boxes for two-bit fields placed beside a register's edit. Selector
 * values pack field k into bits 2k+1..2k. A user's choice reaches selectorChanged as a whole
 * value, and values read back reach the selectors through showSelectors. Register transfers go
 * through the main window's I2C primitives, with the status in byte 0 of the unit's buffer.
 */
#include "i2c/panels/io/agile_panel.h"

#include "i2c/core/panel_host.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/widgets/hex_edit.h"
#include "platform/widgets/html_dialog.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace agile {
// Item index equals the field value 0..3.
const char* const kDrive[4] = {"0.25", "0.50", "0.75", "1.00"};
const char* const kEdge[4] = {"level-triggered", "rising edge", "falling edge", "any edge"};

// Both kinds of unsent frame report stHardwareNotDetected, and any failed write switches Auto
// Write off.
TransferPolicy primitives(std::span<uint8_t> buffer, WriteAllStop stop) {
    return {.route = Route::MainPrimitives,
            .readNotSent = stHardwareNotDetected,
            .writeNotSent = stHardwareNotDetected,
            .buffer = buffer,
            .writeAllStop = stop,
            .autoWriteOffOnFailure = true};
}

AddressDef firstAddress(std::span<const uint8_t> list, uint8_t* unit, AddressFrom from) {
    // current 0 picks the list's first entry, and setOnCreate applies it at every creation.
    return {.from = from, .list = list, .current = 0, .unit = unit, .setOnCreate = true};
}
} // namespace agile

TAgilePanel::TAgilePanel(const RegisterPanelDef& def, const AgileDef& agile, QWidget* parent)
    : TRegisterPanel(def, parent), agile_(agile) {
    // selectors_ is filled in the same order as agile_.selectors, which selectorChosen and
    // showSelectors rely on to index it.
    for (const AgileGroup& g : agile_.groups)
        buildGroup(g);
    for (const SelectorSet& set : agile_.selectors)
        buildSelectors(set);
}

void TAgilePanel::buildGroup(const AgileGroup& g) {
    QVBoxLayout* column = groupButtons(QString::fromUtf8(g.title));
    // A group title the register panel does not know ends the program through qFatal.
    if (!column) qFatal("%s has no group %s", def().caption, g.title);
    const int tag = g.tag;
    // An empty name means the group has no such button; only the first character is tested.
    if (*g.read) {
        auto* read = new QPushButton(QStringLiteral("Read"), this);
        read->setObjectName(QString::fromUtf8(g.read));
        read->setMaximumWidth(64);
        connect(read, &QPushButton::clicked, this, [this, tag] { groupRead(tag); });
        column->addWidget(read);
    }
    if (*g.write) {
        auto* write = new QPushButton(QStringLiteral("Write"), this);
        write->setObjectName(QString::fromUtf8(g.write));
        write->setMaximumWidth(64);
        connect(write, &QPushButton::clicked, this, [this, tag] { groupWrite(tag); });
        column->addWidget(write);
    }
    if (*g.help) {
        auto* help = new QToolButton(this);
        help->setText(QStringLiteral("?"));
        help->setToolTip(QStringLiteral("Help"));
        help->setObjectName(QString::fromUtf8(g.help));
        const int topic = g.helpTag;
        // The help button passes its topic index; btnHelpClick ignores one outside the topics
        // table.
        connect(help, &QToolButton::clicked, this, [this, topic] { btnHelpClick(topic); });
        column->addWidget(help);
    }
    // The stretch keeps the buttons at the top of the column.
    column->addStretch();
}

void TAgilePanel::buildSelectors(const SelectorSet& set) {
    // The row's edit must sit in a QGroupBox laid out by a QGridLayout; only the line the edit
    // occupies is used.
    RegisterRow& r = row(set.reg);
    auto* box = qobject_cast<QGroupBox*>(r.edit->parentWidget());
    auto* grid = static_cast<QGridLayout*>(box->layout());
    int line = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(r.edit), &line, &column, &rows, &columns);

    auto* holder = new QWidget(box);
    auto* fields = new QGridLayout(holder);
    fields->setContentsMargins(0, 0, 0, 0);
    std::vector<QComboBox*> combos;
    for (int k = 0; k < set.fields; ++k) {
        auto* combo = new QComboBox(holder);
        // For example, names "X" with first 4 makes field k = 1 "X5".
        combo->setObjectName(QString::fromUtf8(set.names) + QString::number(set.first + k));
        for (const char* item : set.items)
            combo->addItem(QString::fromUtf8(item));
        combo->setCurrentIndex(set.initial);
        // Only the user's choice counts; an index set from code is no change.
        connect(combo, &QComboBox::activated, this, [this, &set] { selectorChosen(set); });
        // The highest field leftmost, as the pins read.
        const int at = set.fields - 1 - k;
        fields->addWidget(
            new QLabel(QString::fromUtf8(set.labels) + QString::number(set.labelFirst + k), holder),
            0, at);
        fields->addWidget(combo, 1, at);
        combos.push_back(combo);
    }
    // The selector block takes column 2 of the edit's line in the group box grid.
    grid->addWidget(holder, line, 2);
    selectors_.push_back(std::move(combos));
}

void TAgilePanel::selectorChosen(const SelectorSet& set) {
    // The value is what the register's selectors show, whether or not they
    // follow the edit.
    const std::vector<QComboBox*>& combos =
        selectors_[static_cast<size_t>(&set - agile_.selectors.data())];
    uint32_t value = 0;
    // Selected indices 2, 0, 1, 3 for fields 0..3 give 2 | 0<<2 | 1<<4 | 3<<6 = 0xD2; no selection
    // (-1) counts as 0.
    for (size_t k = 0; k < combos.size(); ++k)
        value |= static_cast<uint32_t>(std::max(combos[k]->currentIndex(), 0)) << (2 * k);
    selectorChanged(set, value);
}

void TAgilePanel::showSelectors(uint8_t reg, uint32_t value) {
    for (size_t i = 0; i < agile_.selectors.size(); ++i) {
        const SelectorSet& set = agile_.selectors[i];
        // Sets for other registers and sets that do not follow are left as the user chose them.
        if (set.reg != reg || !set.follow) continue;
        for (size_t k = 0; k < selectors_[i].size(); ++k)
            selectors_[i][k]->setCurrentIndex(static_cast<int>((value >> (2 * k)) & 3));
    }
}

bool TAgilePanel::editValue(uint8_t reg, uint32_t& value) {
    const QString text = rowText(reg);
    // On a parse failure a modal error box is shown and the caller gets false, so nothing is
    // written.
    if (widgets::parseHex(text, value)) return true;
    ui::message(conversionErrorText(text), ui::Buttons::Ok, ui::Icon::Error);
    return false;
}

void TAgilePanel::showQuietly(uint8_t reg, uint8_t value) {
    // The quiet set keeps the edit's change handling from writing the value back to the chip.
    setRowTextQuietly(reg, widgets::hex2(value));
    showInBoxes(row(reg), value);
}

uint8_t TAgilePanel::WriteByte(uint8_t subaddress, uint8_t databyte) {
    return writeRegister(subaddress, databyte).status;
}

uint8_t TAgilePanel::ReadByte(uint8_t subaddress) {
    return readRegister(subaddress).status;
}

uint8_t TAgilePanel::readArray(uint8_t subaddress, int count) {
    // Status lands in byte 0 and the count values follow it, so the buffer must hold count + 1
    // bytes.
    const std::span<uint8_t> reply = buffer();
    if (PanelHost* host = panelHost())
        host->I2CReadArray(address(), subaddress, count, reply);
    else
        reply[0] = stHardwareNotDetected;
    return reply[0];
}

void TAgilePanel::btnHelpClick(int tag) {
    // A negative tag or one past the topics table shows nothing.
    if (tag < 0 || tag >= static_cast<int>(agile_.topics.size())) return;
    const HelpTopic& topic = agile_.topics[static_cast<size_t>(tag)];
    // Made at first use, out of reach of the panel's key filter: Esc and the
    // space bar work in the dialog as in any other.
    if (!dlgOutputRegisters) {
        // Parented to the panel, created once and reused for every topic.
        dlgOutputRegisters = new widgets::HtmlDialog(this);
        dlgOutputRegisters->setObjectName(QStringLiteral("dlgOutputRegisters"));
    }
    // Cleared first so the lines of an earlier topic do not remain.
    dlgOutputRegisters->clear();
    dlgOutputRegisters->setWindowTitle(QString::fromUtf8(topic.title));
    for (const char* line : topic.lines)
        dlgOutputRegisters->addLine(QString::fromUtf8(line));
    // Shown modally; the panel waits until the dialog is closed.
    ui::execDialog(dlgOutputRegisters);
}
