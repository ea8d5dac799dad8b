#pragma once
// The Device ID read and the general-call software reset that several
// expander panels offer: the decoding of the three ID bytes (12-bit
// manufacturer, 9-bit part, 3-bit revision) and the two group boxes.

#include <QGroupBox>

#include <cstdint>

class QLabel;
class QPushButton;

struct DeviceId {
    uint16_t manufacturer = 0;
    uint16_t part = 0;
    uint8_t revision = 0;
};

DeviceId decodeDeviceId(uint8_t d0, uint8_t d1, uint8_t d2);

// "Device ID": the three bytes as read and their decoding.
class DeviceIdGroup : public QGroupBox {
    Q_OBJECT
  public:
    // prefix: what the labels show between their name and the digits.
    explicit DeviceIdGroup(QWidget* parent, const char* prefix = "");

    // Shows the three bytes and what they mean.
    void showId(uint8_t d0, uint8_t d1, uint8_t d2);

    QLabel* lblManufacturer = nullptr;
    QLabel* lblPartID = nullptr;
    QLabel* lblRev = nullptr;
    QLabel* DeviceID0 = nullptr;
    QLabel* DeviceID1 = nullptr;
    QLabel* DeviceID2 = nullptr;
    QPushButton* btnReadDeviceID = nullptr;

  private:
    QString prefix_;
};

// "Software Reset": what the general call does, and its Send button.
class SoftwareResetGroup : public QGroupBox {
    Q_OBJECT
  public:
    explicit SoftwareResetGroup(QWidget* parent);

    QPushButton* btnReset = nullptr;
};
