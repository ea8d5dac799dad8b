#pragma once
// What the three register editor windows (slider, bits, spin) share: each is
// bound to the register it was opened for (its caption "0x" + the number),
// mirrors that register's cell in the device window, and on a change by the
// user stores the value there and, while its Auto Write box is ticked, writes
// it to the chip at once. It stays on top and frees itself when closed.

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QLabel;

class TRegisterEditor : public QWidget {
    Q_OBJECT
  public:
    int editedRegister() const { return register_; }
    QLabel* lblRegName = nullptr;
    QCheckBox* autoWriteBox() const { return autoWrite_; }

    // Writes the value to the editor's register; SubAddress is not used.
    void I2CWrite(uint8_t SubAddress, uint8_t Sendbyte);
    // The Auto Write box's caption and colour follow its state.
    void showAutoWrite();

  protected:
    TRegisterEditor(int reg, const char* name, QWidget* parent);

    // The control's value, and setting it from code.
    virtual int controlValue() const = 0;
    virtual void showValue(int value) = 0;
    // The slider window reads the device window's address text first.
    virtual bool readsAddressEdit() const { return false; }

    // The end of a kind's constructor: the Auto Write box with its hint, the
    // value of the register's cell, shown; then the activation and change
    // handlers are attached, so the first value writes nothing.
    void finish(QCheckBox* autoWrite, const QString& hint);
    // The kind's change handler: acts only while attached (not while the
    // value is set from code).
    void controlChange();
    void FormActivate();

    bool event(QEvent* event) override;

  private:
    // The cell's value (0 when it is not hexadecimal).
    int cellValue() const;
    void selectOwnCell() const;

    const int register_;
    QCheckBox* autoWrite_ = nullptr;
    bool activationAttached_ = false;
    bool changeAttached_ = false;
};
