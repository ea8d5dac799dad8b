#pragma once
// The Edit Register dialog: the value and description of the register it
// was opened for. Each command makes a new one; it frees itself when closed.

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class HexEdit;
}

class TfrmEditCell;

extern QPointer<TfrmEditCell> frmEditCell;

class TfrmEditCell : public QDialog {
    Q_OBJECT
  public:
    TfrmEditCell(int reg, QWidget* parent);
    ~TfrmEditCell() override;

    QLabel* lblRegister = nullptr;
    widgets::HexEdit* edtDefault = nullptr;
    QLineEdit* edtDescription = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    int editedRegister() const { return register_; }

    void edtDefaultExit();
    void btnOKClick();

  private:
    const int register_;
};
