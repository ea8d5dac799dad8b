/*
 * Builds the I2C switch panel. Each chip in kSwitches gets a shared chip group plus one check box
 * per channel, tied to that chip's global address and control byte. A channel click toggles its
 * bit in the global control byte and shows the result; with the group's Auto Write on, it also
 * writes that byte. A read fetches one byte, shows it, sets the boxes and lamps from it and stores
 * it as the control byte. The Write button sends the display's value instead.
 */
#include "i2c/panels/io/pca9543.h"

#include "common/adapter/status.h"
#include "i2c/core/menu_registry.h"
#include "platform/widgets/key_filter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

// Current slave address per chip; bindAddress gets a pointer to each, and the PCA9543A starts at
// 0xE2.
uint8_t PCA9543Address = 0xE2, PCA9545Address = 0xE0, PCA9546Address = 0xE0, PCA9548Address = 0xE0;
// Last control byte per chip, set by a read or by channel clicks; channelClick builds on it, and a
// write from the display leaves it unchanged.
uint8_t PCA9543ControlByte = 0, PCA9545ControlByte = 0, PCA9546ControlByte = 0,
        PCA9548ControlByte = 0;
TfrmPCA9543* frmPCA9543 = nullptr;

namespace {

// Status of the last write; the menu's reset clears it with the other globals.
uint8_t PCA9543Status = 0; // the write routine's reply

struct SwitchDef {
    chipui::ChipGroupDef group;
    const char* channelName; // "chb9545ch"
    // Number of channel boxes made; channel n is bit n of the control byte.
    int channels;
    uint8_t* address;
    uint8_t* control;
};

// A chip's index in this table is the tag every handler gets and its index into chips.
const SwitchDef kSwitches[] = {
    {{"PCA9543A", "9543", "chb9543Int", 2, "cmbPCA9543Address", 4, "", 0},
     "chb9543ch",
     2,
     &PCA9543Address,
     &PCA9543ControlByte},
    {{"PCA9545A", "9545", "chb9545Int", 4, "cmbPCA9545Address", 4, "", 1},
     "chb9545ch",
     4,
     &PCA9545Address,
     &PCA9545ControlByte},
    {{"PCA9546A", "9546", "", 0, "cmbPCA9546Address", 8, "", 2},
     "chb9546ch",
     4,
     &PCA9546Address,
     &PCA9546ControlByte},
    {{"PCA9548A/PCA9549", "9548", "", 0, "cmbPCA9548Address", 8, "", 3},
     "chb9548ch",
     8,
     &PCA9548Address,
     &PCA9548ControlByte},
};

// Every menu item opens the one form and selects the same entries: entry 1 in the PCA9543 list and
// entry 0 in the others.
const device_menu::Registration kMenu{
    device_menu::once(frmPCA9543),
    [] {
        std::vector<device_menu::ItemSetup> items;
        for (const char* item :
             {"mnuPCA9543", "mnuPCA9545", "mnuPCA9546", "mnuPCA9548", "mnuPCA9549"})
            items.push_back({.item = item,
                             .select = {{"cmbPCA9543Address", 1},
                                        {"cmbPCA9545Address", 0},
                                        {"cmbPCA9546Address", 0},
                                        {"cmbPCA9548Address", 0}}});
        return items;
    }(),
    [] {
        // Restores the globals to the values they start with.
        PCA9543Address = 0xE2;
        PCA9545Address = PCA9546Address = PCA9548Address = 0xE0;
        PCA9543ControlByte = PCA9545ControlByte = PCA9546ControlByte = PCA9548ControlByte = 0;
        PCA9543Status = 0;
    }};

} // namespace

TfrmPCA9543::TfrmPCA9543(QWidget* parent) : TPanelForm(parent) {
    bindFormVariable(frmPCA9543);
    setWindowTitle(QStringLiteral("PCA9543 / PCA9545 / PCA9546 / PCA9548 / PCA9549 Switches"));
    auto* row = new QHBoxLayout(this);
    for (int tag = 0; tag < 4; ++tag) {
        const SwitchDef& d = kSwitches[tag];
        Chip& chip = chips[size_t(tag)];
        chip.ui = chipui::chipGroup(this, d.group);
        for (int n = 0; n < d.channels; ++n) {
            QCheckBox* box =
                chipui::lamp(chip.ui.box, QString::fromUtf8(d.channelName) + QString::number(n),
                             QStringLiteral("Channel %1").arg(n));
            // Tag holds the channel's mask, so channel 2 stores 0x04.
            box->setProperty("Tag", 1 << n);
            chip.ui.body->addWidget(box, n, 0);
            chip.channels.push_back(box);
            // Only a user's click is a change; a read sets them quietly.
            connect(box, &QCheckBox::clicked, this, [this, tag, box] { channelClick(tag, box); });
        }
        chipui::bindAddress(chip.ui.address, d.address, 0xE0);
        connect(chip.ui.read, &QPushButton::clicked, this,
                [this, tag] { btnPCA954xReadClick(tag); });
        connect(chip.ui.write, &QPushButton::clicked, this,
                [this, tag] { btnPCA9543WriteClick(tag); });
        row->addWidget(chip.ui.box);
    }
    (new widgets::HexKeyFilter(this))->install();
    showAsChild();
}

void TfrmPCA9543::WriteOneByte(uint8_t Address, uint8_t Control) {
    // Kept in the file-level status as well as shown.
    PCA9543Status = chipio::writeOnly(Address, Control);
    chipio::showStatus(PCA9543Status);
}

void TfrmPCA9543::SetCheckBoxes(int DeviceType, uint8_t Control) {
    Chip& chip = chips[size_t(DeviceType)];
    // setChecked does not emit clicked, so setting the boxes here starts no write.
    for (QCheckBox* box : chip.channels)
        box->setChecked((Control & box->property("Tag").toInt()) != 0);
    // Lamp i follows bit 4 + i; for the PCA9545A, 0x31 lights lamps 0 and 1 and ticks channel 0.
    for (size_t i = 0; i < chip.ui.lamps.size(); ++i)
        chip.ui.lamps[i]->setChecked((Control >> (4 + i)) & 1);
}

void TfrmPCA9543::btnPCA954xReadClick(int tag) {
    const SwitchDef& d = kSwitches[tag];
    // A bare one-byte read from the chip's current address.
    const chipio::Reply r = chipio::readOnly(*d.address);
    // On failure the display, the boxes and the control byte keep their values; the status is
    // shown either way.
    if (r.status == stTransmissionSuccessful) {
        chips[size_t(tag)].ui.display->setText(chipui::hex2(r.value));
        SetCheckBoxes(tag, r.value);
        *d.control = r.value;
    }
    chipio::showStatus(r.status);
}

void TfrmPCA9543::btnPCA9543WriteClick(int tag) {
    uint8_t value = 0;
    // Nothing is sent when the display holds no valid value.
    if (chipui::displayValue(chips[size_t(tag)].ui.display, value))
        WriteOneByte(*kSwitches[tag].address, value);
}

void TfrmPCA9543::channelClick(int tag, QCheckBox* box) {
    const SwitchDef& d = kSwitches[tag];
    const int mask = box->property("Tag").toInt();
    *d.control = box->isChecked() ? uint8_t(*d.control | mask) : uint8_t(*d.control & ~mask);
    Chip& chip = chips[size_t(tag)];
    chip.ui.display->setText(chipui::hex2(*d.control));
    // The whole stored byte is written, including any bits left by an earlier read.
    if (chip.ui.autoWrite->isChecked()) WriteOneByte(*d.address, *d.control);
}
