#pragma once
// "Go To Byte...": one modeless dialog shared by the memory panels that moves
// the hex-grid cursor of the panel that opened it last to a typed address.

#include <QDialog>
#include <QPointer>

class MemoryPanel;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmGoTo : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmGoTo(QWidget* parent = nullptr);
    ~TfrmGoTo() override;

    int maxAddress() const { return maxAddress_; }
    // Sizes of 4096 ... 65536 bytes set the maximum to size - 1; others leave it.
    void setDeviceSize(int size);
    MemoryPanel* owner() const { return owner_; }
    void setOwner(MemoryPanel* owner) { owner_ = owner; }

    QLineEdit* edtHex = nullptr;
    QLineEdit* edtDecimal = nullptr;
    QLabel* edtNote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

  public slots:
    void edtHexChange(const QString& text);
    void edtDecimalChange(const QString& text);
    void btnOKClick();
    void btnCancelClick();
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    int maxAddress_ = 0xFFFF;
    QPointer<MemoryPanel> owner_;
};

// The dialog while it exists.
extern QPointer<TfrmGoTo> frmGoTo;

// The panels' "Go To Byte ..." handler: creates the dialog when there is none,
// takes the panel's size and makes the panel its owner, shows it modeless.
void showGoTo(MemoryPanel* panel);
