#pragma once
// "Go To Byte...": one modeless dialog shared by the memory panels that moves
// the hex-grid cursor of the panel that opened it last to a typed address.

#include <QDialog>
#include <QPointer>

#include <cstddef>

class QLabel;
class QLineEdit;
class QPushButton;

// What the dialog moves: a byte grid of some size. Its owner is also a widget,
// so that the dialog notices when it goes.
class GoToTarget {
  public:
    virtual QWidget* goToWidget() = 0;
    virtual std::size_t goToSize() const = 0;
    virtual void goToByte(std::size_t address) = 0;

  protected:
    ~GoToTarget() = default;
};

class TfrmGoTo : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmGoTo(QWidget* parent = nullptr);
    ~TfrmGoTo() override;

    int maxAddress() const { return maxAddress_; }
    // Sizes of 1 ... 65536 bytes set the maximum to size - 1; others leave it.
    // A new maximum holds at once for what the edits hold, as it does for
    // typing (its message, the maximum put in), and the note shows it.
    void setDeviceSize(int size);
    // The target, or null when it has gone.
    GoToTarget* owner() const { return ownerWidget_ ? owner_ : nullptr; }
    void setOwner(GoToTarget* owner);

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
    // An address in the edits above the maximum: its message, and the maximum
    // put in its place.
    void clampToMaximum();
    QString note() const;

    int maxAddress_ = 0xFFFF;
    GoToTarget* owner_ = nullptr;
    QPointer<QWidget> ownerWidget_;
};

// The dialog while it exists.
extern QPointer<TfrmGoTo> frmGoTo;

// The panels' "Go To Byte ..." handler: creates the dialog when there is none,
// takes the panel's size and makes the panel its owner, shows it modeless.
void showGoTo(GoToTarget* panel);
