/*
 * Builds the multiplexer panel. Each chip in kMuxes gets a shared chip group plus a radio group
 * with a No channel item and one item per channel. Choosing an item turns it into a control byte
 * made of the enable bit plus the channel number, shows that byte and, with Auto Write on, writes
 * it as a single byte. A read runs the other way through itemOf: it checks the matching item and
 * sets the interrupt lamps from bit 4 upward. The PCA9540B's address is a file-level 0xE0 that the
 * menu's reset leaves alone.
 */
#include "i2c/panels/io/pca9544.h"

#include "common/adapter/status.h"
#include "i2c/core/menu_registry.h"
#include "platform/widgets/key_filter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Current addresses of the chips with an address list; the reset returns each to 0xE0.
uint8_t PCA9542Address = 0xE0, PCA9544Address = 0xE0, PCA9547Address = 0xE0;
TfrmPCA954x* frmPCA954x = nullptr;

namespace {

uint8_t PCA9540Address = 0xE0; // fixed

struct MuxDef {
    chipui::ChipGroupDef group;
    // Object name given to the chip's channel box.
    const char* radio;
    int channels;
    uint8_t enable; // the control bit that switches a channel on
    uint8_t* address;
};

// A chip's index here is the tag the handlers get and its index into chips. The eight-channel
// PCA9547 uses enable bit 0x08 so that its channel number fits in the three bits below; the others
// use 0x04 with two bits.
const MuxDef kMuxes[] = {
    {{"PCA9540B", "9540", "", 0, "", 0, "0xE0", 0},
     "rdg9540ChannelSelect",
     2,
     0x04,
     &PCA9540Address},
    {{"PCA9542A", "9542", "chbPCA9542Int", 2, "cmbPCA9542Address", 8, "", 1},
     "rdg9542ChannelSelect",
     2,
     0x04,
     &PCA9542Address},
    {{"PCA9544A", "9544", "chbPCA9544Int", 4, "cmbPCA9544Address", 8, "", 2},
     "rdg9544ChannelSelect",
     4,
     0x04,
     &PCA9544Address},
    {{"PCA9547", "9547", "", 0, "cmbPCA9547ddress", 8, "", 3},
     "rdgPCA9547",
     8,
     0x08,
     &PCA9547Address},
};

const device_menu::Registration kMenu{
    device_menu::once(frmPCA954x),
    {{.item = "mnuPCA9540"},
     {.item = "mnuPCA9542"},
     {.item = "mnuPCA9544"},
     {.item = "mnuPCA9547"}},
    [] { PCA9542Address = PCA9544Address = PCA9547Address = 0xE0; }};

// The channel item a control byte selects: 0 "No channel", n + 1 channel n;
// -1 when the byte names a channel the chip has not.
int itemOf(const MuxDef& d, uint8_t control) {
    // With the enable bit clear the byte means No channel, whatever its low bits hold.
    if (!(control & d.enable)) return 0;
    // The channel is the bits below the enable bit: on the PCA9542A, 0x05 gives channel 1 and item
    // 2, while 0x07 gives channel 3, which that chip lacks, so -1.
    const int channel = control & (d.enable - 1);
    return channel < d.channels ? channel + 1 : -1;
}

} // namespace

TfrmPCA954x::TfrmPCA954x(QWidget* parent) : TPanelForm(parent) {
    bindFormVariable(frmPCA954x);
    setWindowTitle(QString::fromUtf8(" PCA9540B / PCA9542A / PCA9544A / PCA9547 I²C Multiplexers"));
    auto* row = new QHBoxLayout(this);
    for (int tag = 0; tag < 4; ++tag) {
        const MuxDef& d = kMuxes[tag];
        Chip& chip = chips[size_t(tag)];
        chip.ui = chipui::chipGroup(this, d.group);
        chip.channelBox = new QGroupBox(QStringLiteral("Channel"), chip.ui.box);
        chip.channelBox->setObjectName(QString::fromUtf8(d.radio));
        auto* items = new QVBoxLayout(chip.channelBox);
        chip.channels = new QButtonGroup(chip.channelBox);
        // Item ids run from 0 to the channel count, so id n + 1 is channel n, matching itemOf.
        for (int item = 0; item <= d.channels; ++item) {
            auto* radio = new QRadioButton(item == 0 ? QStringLiteral("No channel")
                                                     : QStringLiteral("Channel %1").arg(item - 1),
                                           chip.channelBox);
            radio->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
            chip.channels->addButton(radio, item);
            items->addWidget(radio);
        }
        // No channel starts checked, so checkedId() stays at or above 0 until a read clears every
        // item.
        chip.channels->button(0)->setChecked(true);
        chip.ui.body->addWidget(chip.channelBox, 0, 0);
        // A user's choice only; a read sets the item quietly.
        connect(chip.channels, &QButtonGroup::idClicked, this,
                [this, tag](int item) { rdgChannelSelectClick(tag, item); });
        // Chips whose group has no address list skip the binding.
        if (chip.ui.address) {
            chipui::bindAddress(chip.ui.address, d.address, 0xE0);
            chip.ui.address->setCurrentIndex(0);
        }
        connect(chip.ui.read, &QPushButton::clicked, this,
                [this, tag] { btnPCA954xReadClick(tag); });
        connect(chip.ui.write, &QPushButton::clicked, this, [this, tag] { btnWriteClick(tag); });
        row->addWidget(chip.ui.box);
    }
    (new widgets::HexKeyFilter(this))->install();
    showAsChild();
}

// The checked item's id, or -1 after a read that cleared every item.
int TfrmPCA954x::selectedChannelItem(int tag) const {
    return chips[size_t(tag)].channels->checkedId();
}

void TfrmPCA954x::WriteByte(uint8_t Address, uint8_t Control) {
    chipio::showStatus(chipio::writeOnly(Address, Control));
}

void TfrmPCA954x::btnPCA954xReadClick(int tag) {
    const MuxDef& d = kMuxes[tag];
    Chip& chip = chips[size_t(tag)];
    // A bare one-byte read from the chip's current address.
    const chipio::Reply r = chipio::readOnly(*d.address);
    if (r.status == stTransmissionSuccessful) {
        chip.ui.display->setText(chipui::hex2(r.value));
        const int item = itemOf(d, r.value);
        if (item >= 0) {
            chip.channels->button(item)->setChecked(true);
        } else {
            // A channel beyond the list: no item is on; the display tells the byte.
            chip.channels->setExclusive(false);
            for (QAbstractButton* b : chip.channels->buttons())
                b->setChecked(false);
            // Turned back on so the user's choices stay one at a time.
            chip.channels->setExclusive(true);
        }
        // Lamp i follows bit 4 + i of the byte, so 0x20 lights lamp 1.
        for (size_t i = 0; i < chip.ui.lamps.size(); ++i)
            chip.ui.lamps[i]->setChecked((r.value >> (4 + i)) & 1);
    }
    // The status is shown whether or not the read succeeded.
    chipio::showStatus(r.status);
}

void TfrmPCA954x::btnWriteClick(int tag) {
    uint8_t value = 0;
    // The display's value is written as it stands; the radio items are not updated.
    if (chipui::displayValue(chips[size_t(tag)].ui.display, value))
        WriteByte(*kMuxes[tag].address, value);
}

void TfrmPCA954x::rdgChannelSelectClick(int tag, int item) {
    const MuxDef& d = kMuxes[tag];
    // Item 0 gives 0 and item n gives the enable bit plus n - 1; on the PCA9547, item 6 (channel
    // 5) gives 0x08 + 5 = 0x0D.
    const uint8_t control = item == 0 ? 0 : uint8_t(d.enable + item - 1);
    Chip& chip = chips[size_t(tag)];
    chip.ui.display->setText(chipui::hex2(control));
    if (chip.ui.autoWrite->isChecked()) WriteByte(*d.address, control);
}
