#pragma once
// The definition dialog: defines a new device or edits the current one (name,
// address, number of registers, a description and a value per register) and
// hands it to the device window on OK. One exists at a time; it frees itself
// on OK, Cancel or close.

#include "i2c/tools/device_dialog.h"

#include <QPointer>
#include <QString>

#include <array>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
namespace widgets {
class HexEdit;
class KeyFilter;
using HexKeyFilter = KeyFilter;
} // namespace widgets

class TfrmDefine;

extern QPointer<TfrmDefine> frmDefine;

// The value rule of the dialog: empty or two blanks -> "FF", a blank first ->
// "FF", a blank second -> "0" and the first character; otherwise unchanged.
QString ValidHexCheck(const QString& CheckString);

// The up/down pair beside the register count.
class TSpinButton : public QWidget {
    Q_OBJECT
  public:
    explicit TSpinButton(QWidget* parent = nullptr);
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
};

class TfrmDefine : public TDeviceDialog {
    Q_OBJECT
  public:
    explicit TfrmDefine(QWidget* parent);

    QLineEdit* edtName = nullptr;
    widgets::HexEdit* edtAddress = nullptr;
    QLineEdit* edtSpin = nullptr;
    TSpinButton* spnRegisters = nullptr;
    widgets::HexEdit* edtFill = nullptr;
    // Column 0 (the register number) is the row heading; then the
    // description and the value.
    QTableWidget* stgDefinition = nullptr;
    QPushButton* btnReadCAT = nullptr; // OK
    QPushButton* btnCancel = nullptr;

    static constexpr int kDescription = 0;
    static constexpr int kValue = 1;

    // What the device window's commands set before showing the dialog. A
    // new device replaces the device whole on OK; an edit of the current one
    // writes only what the user changed.
    void defineNewDevice();
    void editCurrentDevice();

    // Register rows shown (1 to 256).
    int registerCount() const;
    QString description(int row) const;
    QString value(int row) const;
    void setDescription(int row, const QString& text);
    void setValue(int row, const QString& text);

    void edtSpinChange();
    void spnRegistersUpClick();
    void spnRegistersDownClick();
    void edtAddressChange();
    void edtAddressExit();
    void edtFillChange();
    void edtFillExit();
    void btnOKClick();
    void btnCancelClick();

    void takeCellEdit() override;
    bool holdsTypedInput() const override;
    bool definesNewDevice() const override { return newDevice_; }
    bool takeInput() override;

  private:
    // The register count as a device can take it; false after its message.
    bool countAccepted() const;
    void setRegisterCount(int count);
    // The address as leaving its edit completes it.
    QString address() const;
    void rememberShown();

    widgets::HexKeyFilter* keyFilter_ = nullptr;
    bool newDevice_ = false;
    // What the dialog showed.
    struct Shown {
        QString name;
        QString address;
        QString count;
        std::array<QString, 256> descriptions;
        std::array<QString, 256> values;
    };
    Shown shown_;
};
