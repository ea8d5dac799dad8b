/*
 * Builds the controls that the single-register and small-register chip panels share, and runs
 * their four one-byte transfers. Each transfer builds a frame with regio and sends it through
 * exchange. It returns the status, and the reads also return byte 1 of the reply. The caller hands
 * that status to showStatus, which passes it on only when a panel host exists. chipGroup stacks
 * its parts top to bottom: the address row, the hex display with Read and Write, an empty grid for
 * the caller, the optional disabled lamps, then Auto Write.
 */
#include "i2c/panels/io/chip_group.h"

#include "common/adapter/status.h"
#include "common/adapter/transfer.h"
#include "i2c/core/panel_host.h"
#include "i2c/panels/io/register_io.h"
#include "i2c/panels/io/register_panel.h"
#include "platform/widgets/hex_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace chipio {

namespace {

// Sends the frame and returns its status with byte 1 of the reply. A reply shorter than two bytes,
// such as the default empty span, is swapped for a local pair, so the value can always be read. A
// longer one has only its first two bytes handed on. Writes pass 1 as needed and reads pass 0.
template <typename Frame>
Reply exchange(const Frame& frame, std::span<uint8_t> reply, size_t needed) {
    std::array<uint8_t, 2> local{};
    const std::span<uint8_t> into = reply.size() >= 2 ? reply.first(2) : std::span(local);
    const transfer::Result t = transfer::exchange(frame, into, stNoHardwareConnected, needed);
    return {t.status, into[1]};
}

} // namespace

uint8_t writeOnly(uint8_t address, uint8_t value, std::span<uint8_t> reply) {
    return exchange(regio::writeOnlyFrame(address, value), reply, 1).status;
}

Reply readOnly(uint8_t address, std::span<uint8_t> reply) {
    return exchange(regio::readOnlyFrame(address), reply, 0);
}

uint8_t writeRegister(uint8_t address, uint8_t reg, uint8_t value, std::span<uint8_t> reply) {
    return exchange(regio::writeByteFrame(address, reg, value), reply, 1).status;
}

Reply readRegister(uint8_t address, uint8_t reg, std::span<uint8_t> reply) {
    return exchange(regio::readFrame(address, reg, 1), reply, 0);
}

void showStatus(uint8_t status) {
    if (PanelHost* host = panelHost()) host->ErrorMessage(status);
}

} // namespace chipio

namespace chipui {

QString hex2(uint8_t value) {
    return widgets::hex2(value);
}

// Starts at "00"; being a label, only code can change its text, and displayValue parses it back.
QLabel* hexDisplay(QWidget* parent, const QString& name) {
    auto* display = new QLabel(QStringLiteral("00"), parent);
    display->setObjectName(name);
    display->setFrameShape(QFrame::Panel);
    display->setFrameShadow(QFrame::Sunken);
    display->setAlignment(Qt::AlignCenter);
    QFont font = display->font();
    font.setPointSize(font.pointSize() + 6);
    font.setBold(true);
    display->setFont(font);
    display->setStyleSheet(QStringLiteral("QLabel { background: black; color: lime; }"));
    display->setMinimumWidth(48);
    return display;
}

QCheckBox* lamp(QWidget* parent, const QString& name, const QString& caption) {
    auto* l = new QCheckBox(caption, parent);
    l->setObjectName(name);
    // As wide as its text: a click beside it is no click on it.
    l->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return l;
}

QCheckBox* autoWriteBox(QWidget* parent, const QString& name) {
    QCheckBox* box = autoWriteSwitch(parent, name);
    // As wide as its text, as a lamp is.
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // clicked is not emitted by setChecked, so a state set by code leaves the caption unchanged.
    QObject::connect(box, &QCheckBox::clicked, box, [box] { showAutoWriteCaption(box); });
    return box;
}

// Item i shows addressText(first + 2 i), cut to eight bits; first 0xE0 with count 4 gives 0xE0,
// 0xE2, 0xE4 and 0xE6.
QComboBox* addressList(QWidget* parent, const QString& name, uint8_t first, int count) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    for (int i = 0; i < count; ++i)
        list->addItem(addressText(static_cast<uint8_t>(first + 2 * i)));
    return list;
}

void bindAddress(QComboBox* list, uint8_t* byte, uint8_t first) {
    // The index is the even step above first: byte 0x9C with first 0x98 gives 2. The connection is
    // made after this, so setting the index never writes back into the byte.
    list->setCurrentIndex((*byte - first) / 2);
    QObject::connect(list, &QComboBox::currentIndexChanged, list, [byte, first](int i) {
        // Index -1, as when the list is emptied, leaves the byte alone.
        if (i >= 0) *byte = static_cast<uint8_t>(first + 2 * i);
    });
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int tag) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Handlers serving several buttons tell them apart by this "Tag" property.
    b->setProperty("Tag", tag);
    return b;
}

ChipGroup chipGroup(QWidget* parent, const ChipGroupDef& d) {
    ChipGroup g;
    const QString chip = QString::fromUtf8(d.chip);
    g.box = new QGroupBox(QString::fromUtf8(d.caption), parent);
    auto* column = new QVBoxLayout(g.box);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Address"), g.box));
    // A non-empty list name gives a list from 0xE0 with listItems entries. Otherwise the fixed
    // text is shown and g.address stays null.
    if (*d.list) {
        g.address = addressList(g.box, QString::fromUtf8(d.list), 0xE0, d.listItems);
        top->addWidget(g.address);
    } else {
        auto* fixed = new QLabel(QString::fromUtf8(d.fixed), g.box);
        fixed->setFrameShape(QFrame::Panel);
        fixed->setFrameShadow(QFrame::Sunken);
        top->addWidget(fixed);
    }
    top->addStretch();
    column->addLayout(top);

    auto* control = new QHBoxLayout;
    g.display = hexDisplay(g.box, *d.displayName ? QString::fromUtf8(d.displayName)
                                                 : QStringLiteral("edtPCA") + chip +
                                                       QStringLiteral("Control"));
    control->addWidget(g.display);
    g.read = button(g.box, QStringLiteral("btnPCA") + chip + QStringLiteral("Read"),
                    QStringLiteral("Read"), d.tag);
    g.write = button(g.box, QStringLiteral("btnPCA") + chip + QStringLiteral("Write"),
                     QStringLiteral("Write"), d.tag);
    control->addWidget(g.read);
    control->addWidget(g.write);
    column->addLayout(control);

    // Left empty here for the panel's channel or bit controls; it sits between the buttons and the
    // lamps.
    g.body = new QGridLayout;
    column->addLayout(g.body);
    if (d.lamps > 0) {
        auto* panel = new QGroupBox(QStringLiteral("Interrupts"), g.box);
        auto* lamps = new QVBoxLayout(panel);
        for (int i = 0; i < d.lamps; ++i) {
            // Lamp i is named lampName followed by i and captioned Channel i, so lamps[i] is
            // channel i.
            g.lamps.push_back(lamp(panel, QString::fromUtf8(d.lampName) + QString::number(i),
                                   QStringLiteral("Channel %1").arg(i)));
            lamps->addWidget(g.lamps.back());
        }
        // Only a read changes them.
        panel->setEnabled(false);
        column->addWidget(panel);
    }
    g.autoWrite = autoWriteBox(g.box, QStringLiteral("chbPCA") + chip + QStringLiteral("Auto"));
    column->addWidget(g.autoWrite);
    column->addStretch();
    return g;
}

bool displayValue(const QLabel* display, uint8_t& value) {
    return hexValue(display->text(), value);
}

} // namespace chipui
