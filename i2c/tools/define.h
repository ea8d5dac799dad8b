#pragma once
// The definition dialog: defines a new device or edits the current one (name,
// address, number of registers, a description and a value per register) and
// hands it to the device window on OK. One exists at a time; it frees itself
// on OK, Cancel or close.

#include <QDialog>
#include <QPointer>
#include <QString>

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

class TfrmDefine : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmDefine(QWidget* parent);
    ~TfrmDefine() override;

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

    // What the device window's commands set before showing the dialog.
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

  private:
    void setRegisterCount(int count);

    widgets::HexKeyFilter* keyFilter_ = nullptr;
};
