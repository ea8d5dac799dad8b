#pragma once
// The panel of the 16-bit quasi-bidirectional expanders (PCA9671, PCA9673,
// PCA9675, PCF8575, PCA8575): port 0 (P7..P0) and port 1 (P15..P8), always
// transferred port 0 first. Every Device-menu click opens a new one.

#include "i2c/panels/io/quasi_panel.h"
#include "platform/widgets/binding.h"

#include <QStringList>

#include <cstdint>

class QPushButton;

// The address lists the Device-menu items fill the panels with.
extern const QStringList PCA9671AddressList;
extern const QStringList PCA9673AddressList;
extern const QStringList PCF8575AddressList;

class TfrmPCA9671 : public TQuasiPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9671(QWidget* parent = nullptr);

    QPushButton* btnReadPort0 = nullptr;
    QPushButton* btnReadPorts = nullptr;
    widgets::HexEdit* edtReadPort0 = nullptr;
    widgets::HexEdit* edtReadPort1 = nullptr;
    widgets::HexEdit* edtWritePort0 = nullptr;
    widgets::HexEdit* edtWritePort1 = nullptr;
    QPushButton* btnWritePort0 = nullptr;
    QPushButton* btnWritePorts = nullptr;

    void btnReadPort0Click();
    void btnReadPortsClick();
    void btnWritePort0Click();
    void btnWritePortsClick();
    void edtWritePort0Change();
    void edtWritePort1Change();
    // Bound to both write edits; acts on the one that was left.
    void edtWritePort0Exit(widgets::HexEdit* edit);
    void chbRegisterClick();

    // Both ports in one frame: [1, 0, 0, 2, address, port 0, port 1]; shows the
    // status (170 when not sent whole).
    uint8_t WritePorts(uint8_t DeviceAddress, uint8_t Port0, uint8_t Port1);

  private:
    void readPortsInto(int count);
    // Shows both write edits in the check group; false when one is no number.
    bool WriteRegisterUpdate();
    bool writeValues(uint8_t& port0, uint8_t& port1) const;

    widgets::Binding port0Change_;
    widgets::Binding port1Change_;
};

extern TfrmPCA9671* frmPCA9671;
