#pragma once
// The Device ID of the I2C bus: a write of the chip's address to the reserved
// address 0xF8, then three bytes read from 0xF9, which hold a 12-bit
// manufacturer, a 9-bit part identification and a 3-bit die revision. The
// group box that reads and shows it is shared by every panel whose chips
// have one.

#include <QGroupBox>

#include <array>
#include <cstdint>

class QLabel;
class QPushButton;

struct DeviceIdFields {
    uint16_t manufacturer = 0;
    uint16_t part = 0;
    uint8_t revision = 0;
};

DeviceIdFields decodeDeviceId(const std::array<uint8_t, 3>& id);
inline DeviceIdFields decodeDeviceId(uint8_t d0, uint8_t d1, uint8_t d2) {
    return decodeDeviceId(std::array<uint8_t, 3>{d0, d1, d2});
}

// The reserved address of the Device ID, write form.
constexpr uint8_t kDeviceIdAddress = 0xF8;

// "Device ID" (grbDeviceID): the three bytes, the decoded fields and the Read
// button; the panel binds the button and passes its chip's address.
class DeviceIdGroup : public QGroupBox {
    Q_OBJECT
  public:
    // prefix: what the decoded fields show between their name and the digits.
    explicit DeviceIdGroup(QWidget* parent, const char* prefix = "");

    // Reads the ID of the chip at the 8-bit address through the main window,
    // which shows the status; on success shows the bytes and the fields, else
    // keeps what it showed.
    void read(uint8_t address);
    void showId(const std::array<uint8_t, 3>& id);
    void showId(uint8_t d0, uint8_t d1, uint8_t d2) { showId({d0, d1, d2}); }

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

// The general call (address 0x00) and its software-reset byte, which every
// chip that listens to the general call takes.
constexpr uint8_t kGeneralCallAddress = 0x00;
constexpr uint8_t kSoftwareResetByte = 0x06;
