/*
 * Decodes the three Device ID bytes into their fields and builds the group boxes that read them,
 * show them and offer the software reset. read asks the panel host for the bytes. Only on success
 * does it pass them to showId, which fills the byte labels and the decoded lines. Until then the
 * labels keep their placeholder texts. SoftwareResetGroup only lays out its text and Send button,
 * and the panel connects the button.
 */
#include "i2c/panels/io/device_id.h"

#include "common/adapter/status.h"
#include "i2c/core/panel_host.h"
#include "platform/widgets/hex_edit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Manufacturer is byte 0 and the high nibble of byte 1. Part is the low nibble of byte 1 and the
// top five bits of byte 2, and revision is the low three bits. Bytes 12 34 56 give 0x123, 4 * 32 +
// 10 = 138 (0x08A) and 6.
DeviceIdFields decodeDeviceId(const std::array<uint8_t, 3>& id) {
    return {static_cast<uint16_t>(id[0] * 16 + (id[1] >> 4)),
            static_cast<uint16_t>((id[1] & 0x0F) * 32 + (id[2] >> 3)),
            static_cast<uint8_t>(id[2] & 0x07)};
}

namespace {

QLabel* staticText(const char* name, QWidget* parent) {
    auto* text = new QLabel(QStringLiteral("??"), parent);
    text->setObjectName(QLatin1String(name));
    text->setFrameShape(QFrame::Panel);
    text->setFrameShadow(QFrame::Sunken);
    text->setAlignment(Qt::AlignCenter);
    text->setMinimumWidth(28);
    return text;
}

QLabel* label(const char* name, const char* text, QWidget* parent) {
    auto* l = new QLabel(QLatin1String(text), parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Zero-padded upper-case hex: 0x8A with three digits gives "08A".
QString hexDigits(unsigned value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

} // namespace

DeviceIdGroup::DeviceIdGroup(QWidget* parent, const char* prefix)
    : QGroupBox(QStringLiteral("Device ID"), parent), prefix_(QString::fromUtf8(prefix)) {
    setObjectName(QStringLiteral("grbDeviceID"));
    auto* grid = new QGridLayout(this);
    DeviceID0 = staticText("DeviceID0", this);
    DeviceID1 = staticText("DeviceID1", this);
    DeviceID2 = staticText("DeviceID2", this);
    grid->addWidget(DeviceID0, 0, 0);
    grid->addWidget(DeviceID1, 0, 1);
    grid->addWidget(DeviceID2, 0, 2);
    btnReadDeviceID = new QPushButton(QStringLiteral("Read"), this);
    btnReadDeviceID->setObjectName(QStringLiteral("btnReadDeviceID"));
    grid->addWidget(btnReadDeviceID, 0, 3);
    lblManufacturer = label("lblManufacturer", "Manufacturer ID : xxxxxxxxxxxx", this);
    lblPartID = label("lblPartID", "Part ID : xxxxxxxxx", this);
    lblRev = label("lblRev", "Revision : xxx", this);
    grid->addWidget(lblManufacturer, 1, 0, 1, 4);
    grid->addWidget(lblPartID, 2, 0, 1, 4);
    grid->addWidget(lblRev, 3, 0, 1, 4);
}

void DeviceIdGroup::read(uint8_t address) {
    PanelHost* host = panelHost();
    // Without a panel host nothing is read and nothing changes.
    if (!host) return;
    // Byte 0 takes the status and bytes 1 to 3 the ID; on any other status the shown texts stay as
    // they were.
    std::array<uint8_t, 4> buffer{};
    host->I2CReadArray(kDeviceIdAddress, address, 3, buffer);
    if (buffer[0] != stTransmissionSuccessful) return;
    showId({buffer[1], buffer[2], buffer[3]});
}

void DeviceIdGroup::showId(const std::array<uint8_t, 3>& id) {
    DeviceID0->setText(widgets::hex2(id[0]));
    DeviceID1->setText(widgets::hex2(id[1]));
    DeviceID2->setText(widgets::hex2(id[2]));
    const DeviceIdFields f = decodeDeviceId(id);
    // prefix_ goes between the name and the digits; the widths 3, 3 and 1 fit 12, 9 and 3 bits.
    lblManufacturer->setText(QStringLiteral("Manufacturer ID : ") + prefix_ + hexDigits(f.manufacturer, 3));
    lblPartID->setText(QStringLiteral("Part ID : ") + prefix_ + hexDigits(f.part, 3));
    lblRev->setText(QStringLiteral("Revision : ") + prefix_ + hexDigits(f.revision, 1));
}

SoftwareResetGroup::SoftwareResetGroup(QWidget* parent)
    : QGroupBox(QStringLiteral("Software Reset"), parent) {
    setObjectName(QStringLiteral("grbSoftwareReset"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("The Software Reset Call allows all the devices on the "
                                           "I2C-bus to be reset to the power-up state."),
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    btnReset = new QPushButton(QStringLiteral("Send"), this);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    layout->addWidget(btnReset, 0, Qt::AlignLeft);
}
