#include "i2c/panels/io/device_id.h"

#include "platform/widgets/hex_edit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DeviceId decodeDeviceId(uint8_t d0, uint8_t d1, uint8_t d2) {
    return {static_cast<uint16_t>(d0 * 16 + (d1 >> 4)),
            static_cast<uint16_t>((d1 & 0x0F) * 32 + (d2 >> 3)), static_cast<uint8_t>(d2 & 0x07)};
}

namespace {

QLabel* sunken(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(40);
    return label;
}

QString digits(unsigned value, int width) {
    return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

} // namespace

DeviceIdGroup::DeviceIdGroup(QWidget* parent, const char* prefix)
    : QGroupBox(QStringLiteral("Device ID"), parent), prefix_(QString::fromUtf8(prefix)) {
    setObjectName(QStringLiteral("grbDeviceID"));
    auto* grid = new QGridLayout(this);
    DeviceID0 = sunken(QStringLiteral("??"), "DeviceID0", this);
    DeviceID1 = sunken(QStringLiteral("??"), "DeviceID1", this);
    DeviceID2 = sunken(QStringLiteral("??"), "DeviceID2", this);
    grid->addWidget(DeviceID0, 0, 0);
    grid->addWidget(DeviceID1, 0, 1);
    grid->addWidget(DeviceID2, 0, 2);
    lblManufacturer = new QLabel(QStringLiteral("Manufacturer ID : xxxxxxxxxxxx"), this);
    lblManufacturer->setObjectName(QStringLiteral("lblManufacturer"));
    lblPartID = new QLabel(QStringLiteral("Part ID : xxxxxxxxx"), this);
    lblPartID->setObjectName(QStringLiteral("lblPartID"));
    lblRev = new QLabel(QStringLiteral("Revision : xxx"), this);
    lblRev->setObjectName(QStringLiteral("lblRev"));
    grid->addWidget(lblManufacturer, 1, 0, 1, 4);
    grid->addWidget(lblPartID, 2, 0, 1, 4);
    grid->addWidget(lblRev, 3, 0, 1, 4);
    btnReadDeviceID = new QPushButton(QStringLiteral("Read"), this);
    btnReadDeviceID->setObjectName(QStringLiteral("btnReadDeviceID"));
    grid->addWidget(btnReadDeviceID, 4, 0, 1, 2);
    grid->setColumnStretch(3, 1);
}

void DeviceIdGroup::showId(uint8_t d0, uint8_t d1, uint8_t d2) {
    DeviceID0->setText(widgets::hex2(d0));
    DeviceID1->setText(widgets::hex2(d1));
    DeviceID2->setText(widgets::hex2(d2));
    const DeviceId id = decodeDeviceId(d0, d1, d2);
    lblManufacturer->setText(QStringLiteral("Manufacturer ID : ") + prefix_ +
                             digits(id.manufacturer, 3));
    lblPartID->setText(QStringLiteral("Part ID : ") + prefix_ + digits(id.part, 3));
    lblRev->setText(QStringLiteral("Revision : ") + prefix_ + digits(id.revision, 1));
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
