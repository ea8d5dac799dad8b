#pragma once
// The quasi-bidirectional expanders' common part (TfrmPCA9670 and
// TfrmPCA9671): chips with no register map, where a written byte goes to a port
// latch and a read gives the port's pins. The slave address is the text of
// cmbAddress, read at every transfer; the Device-menu item fills the list,
// sets the caption and hides the reset and Device ID groups of the chips
// that lack them. Each panel adds its port edits and buttons to the Read and
// Write sections.

#include "i2c/core/menu_registry.h"
#include "i2c/core/panel_base.h"

#include <QStringList>

#include <cstdint>
#include <span>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class DeviceIdGroup;

namespace widgets {
class CheckGroup;
class HexEdit;
} // namespace widgets

// "0x20" to "0x5E", "0xA0" to "0xCE", "0xE0" to "0xEE": the 64 addresses of
// the PCA9670 / PCA9671 families (and of the PCA9698).
QStringList sixtyFourAddresses();

// What a quasi-bidirectional item sets: the caption, the address list with its
// first entry chosen and, for the old parts that have neither, the reset and
// Device ID groups hidden.
device_menu::ItemSetup quasiItem(const char* item, const char* caption, const QStringList& list,
                                 bool idAndReset = true);

class TQuasiPanel : public TPanelForm {
    Q_OBJECT
  public:
    QComboBox* cmbAddress = nullptr;
    QCheckBox* chbAuto = nullptr;
    QWidget* pnlRead = nullptr; // disabled: only a read changes it
    widgets::CheckGroup* chbReadRegister = nullptr;
    widgets::CheckGroup* chbWriteRegister = nullptr;
    QGroupBox* grbSoftwareReset = nullptr;
    QPushButton* btnReset = nullptr;
    DeviceIdGroup* grbDeviceID = nullptr;

    void chbAutoClick();
    // The general call's software reset, whatever address is selected.
    void btnResetClick();
    void btnReadDeviceIDClick();

    // One data byte to the chip: [1, 0, 0, 1, address, byte]; shows the status
    // (170 when the frame did not go out whole).
    uint8_t WriteByte(uint8_t DeviceAddress, uint8_t DataByte);

  protected:
    // pins: 8 or 16 (the check groups' items P7..P0 or P15..P0).
    TQuasiPanel(int pins, QWidget* parent);

    // The list's text read as a number ("0x4E" gives 0x4E); false, with the
    // conversion error shown, when it is none.
    bool slaveAddress(uint8_t& address) const;
    // Reads data.size() ports (port 0 first); shows the status (255 when the
    // frame did not go out whole or the reply fell short); data changes only
    // on success.
    uint8_t readPorts(uint8_t address, std::span<uint8_t> data);
    // Sends a write frame and shows its status (170 when not sent whole).
    uint8_t sendWrite(std::span<const uint8_t> frame);
    // Leaving a write edit: its text as two hex digits ("7" becomes "07"); an
    // empty edit gives the conversion error.
    void padEdit(widgets::HexEdit* edit);

    widgets::HexEdit* makeEdit(const char* name, const char* text, QHBoxLayout* into);
    QPushButton* makeButton(const char* name, const char* caption, QVBoxLayout* into);

    QVBoxLayout* readButtons = nullptr;  // beside the read section
    QHBoxLayout* readEdits = nullptr;    // inside pnlRead, above the check group
    QHBoxLayout* writeEdits = nullptr;   // above the write check group
    QVBoxLayout* writeButtons = nullptr; // beside the write section

    // The end of every panel's constructor: every write item checked (the
    // write edits start at "FF"), key filter, MDI child, shown.
    void finish();
};
