#pragma once
// The panel of the 8-bit quasi-bidirectional expanders (PCA9670, PCA9672,
// PCA9674, PCA9674A, PCF8574, PCF8574A, PCA8574, PCA8574A): one port P7..P0.
// Every Device-menu click opens a new one.

#include "i2c/panels/io/quasi_panel.h"

#include <QStringList>

class QPushButton;

// The address lists the Device-menu items fill the panels with.
extern const QStringList PCA9670AddressList;
extern const QStringList PCA9672AddressList;
extern const QStringList PCA9674AAddressList;
extern const QStringList PCF8574AddressList;
extern const QStringList PCF8574AAddressList;

class TfrmPCA9670 : public TQuasiPanel {
    Q_OBJECT
  public:
    explicit TfrmPCA9670(QWidget* parent = nullptr);

    QPushButton* btnRead = nullptr;
    widgets::HexEdit* edtRead = nullptr;
    widgets::HexEdit* edtWrite = nullptr;
    QPushButton* btnWrite = nullptr;

    void btnReadClick();
    void btnWriteClick();
    void edtWriteChange();
    void edtWriteExit();
    void chbRegisterClick();

  private:
    void ReadRegisterUpdate(uint8_t value);
    void WriteRegisterUpdate(uint8_t value);
};

extern TfrmPCA9670* frmPCA9670;
