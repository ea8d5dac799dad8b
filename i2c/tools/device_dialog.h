#pragma once
// What the definition and Edit Register dialogs share as windows beside the
// device window. Each remembers what it showed when it opened and writes into
// the device only what the user changed since: a value read, typed into the
// grid or set by a register editor window while the dialog was open stays,
// unless the user typed another one for that register. Typed input that has
// not gone in yet counts as a change of the device when the device window
// closes, so its "Would you like to save this device?" covers it.

#include <QDialog>

class TDeviceDialog : public QDialog {
    Q_OBJECT
  public:
    // True when the dialog shows something other than what it showed.
    virtual bool holdsTypedInput() const = 0;
    // Writes what the user changed into the device (which counts as changed
    // where that differs from what it held) and stays open, what it shows now
    // being what it showed. False, after its message, when it cannot.
    virtual bool takeInput() = 0;

  protected:
    explicit TDeviceDialog(QWidget* parent);
    // Hands the device window's commands back.
    ~TDeviceDialog() override;
};
