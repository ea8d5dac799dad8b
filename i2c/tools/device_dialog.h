#pragma once
// What the definition and Edit Register dialogs share as windows beside the
// device window. Each remembers what it showed when it opened and writes into
// the device only what the user changed since: a value read, typed into the
// grid or set by a register editor window while the dialog was open stays,
// unless the user typed another one for that register. Typed input that has
// not gone in yet, a cell still being edited included, counts as a change of
// the device when the device window closes, so its "Would you like to save
// this device?" covers it. A new device is no change of this device: until
// its OK it is only the dialog's.

#include <QDialog>

class TDeviceDialog : public QDialog {
    Q_OBJECT
  public:
    // Takes the text of a cell still being edited into its cell, as leaving
    // the cell would, so that what the dialog shows is what it holds.
    virtual void takeCellEdit() {}
    // True when the dialog shows something other than what it showed.
    virtual bool holdsTypedInput() const = 0;
    // True when the dialog defines a device to replace this one on OK.
    virtual bool definesNewDevice() const { return false; }
    // Writes what the user changed into the device (which counts as changed
    // where that differs from what it held) and stays open, what it shows now
    // being what it showed. False, after its message, when it cannot.
    virtual bool takeInput() = 0;

  protected:
    explicit TDeviceDialog(QWidget* parent);
    // Hands the device window's commands back.
    ~TDeviceDialog() override;
};
