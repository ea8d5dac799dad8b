#pragma once
// The Edit Register dialog: the value and description of the register it
// was opened for. Each command makes a new one; it frees itself when closed.

#include "i2c/tools/device_dialog.h"

#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class HexEdit;
}

class TfrmEditCell;

extern QPointer<TfrmEditCell> frmEditCell;

class TfrmEditCell : public TDeviceDialog {
    Q_OBJECT
  public:
    TfrmEditCell(int reg, QWidget* parent);

    QLabel* lblRegister = nullptr;
    widgets::HexEdit* edtDefault = nullptr;
    QLineEdit* edtDescription = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    int editedRegister() const { return register_; }

    void edtDefaultExit();
    void btnOKClick();

    bool holdsTypedInput() const override;
    bool takeInput() override;

  private:
    // The value as leaving its edit completes it.
    QString value() const;
    void rememberShown();

    const int register_;
    QString shownValue_;
    QString shownDescription_;
};
