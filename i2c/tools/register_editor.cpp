/*
 * Implements what the register editor windows share. Each kind's constructor ends in finish, which
 * shows the register's cell value and only then arms the activation and change handlers.
 * Activating the window reloads the value from the device window. A user change goes the other
 * way: the value is stored as two hex digits in that cell and, while Auto Write is ticked, sent to
 * the adapter as one write frame.
 */
#include "i2c/tools/register_editor.h"

#include "common/adapter/adapter_link.h"
#include "common/adapter/frames.h"
#include "common/adapter/status.h"
#include "i2c/core/main.h"
#include "i2c/tools/long_i2c.h"
#include "platform/ui/status_bar.h"
#include "platform/widgets/hex_edit.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>

#include <array>
#include <utility>

TRegisterEditor::TRegisterEditor(int reg, const char* name, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), register_(reg) {
    setObjectName(QLatin1String(name));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("0x") + widgets::hex2(static_cast<uint8_t>(reg)));
    // The register number indexes RegisterDescriptions unchecked, so reg must lie within its
    // range.
    lblRegName = new QLabel(RegisterDescriptions[std::size_t(reg)], this);
    lblRegName->setObjectName(QStringLiteral("lblRegName"));
}

void TRegisterEditor::finish(QCheckBox* autoWrite, const QString& hint) {
    autoWrite_ = autoWrite;
    autoWrite_->setChecked(true);
    autoWrite_->setToolTip(hint);
    showAutoWrite();
    connect(autoWrite_, &QCheckBox::clicked, this, [this] { showAutoWrite(); });
    // Both flags are still false here, so the valueChanged this may raise reaches controlChange
    // and returns without storing or writing anything.
    showValue(cellValue());
    show();
    activationAttached_ = true;
    changeAttached_ = true;
}

void TRegisterEditor::showAutoWrite() {
    const bool on = autoWrite_->isChecked();
    autoWrite_->setText(on ? QStringLiteral("Auto Write On") : QStringLiteral("Auto Write Off"));
    autoWrite_->setStyleSheet(on ? QStringLiteral("color: green") : QStringLiteral("color: red"));
}

int TRegisterEditor::cellValue() const {
    uint32_t value = 0;
    // A missing device window, text that is not hex, and a value above 0xFF all give 0.
    if (!frmLongI2C || !widgets::parseHex(frmLongI2C->cellText(register_), value) || value > 0xFF)
        return 0;
    return static_cast<int>(value);
}

void TRegisterEditor::selectOwnCell() const {
    if (frmLongI2C) frmLongI2C->selectRegister(register_);
}

bool TRegisterEditor::event(QEvent* e) {
    const bool handled = QWidget::event(e);
    // The base handles the event first; before finish arms the flag, activation does not reload
    // the value.
    if (e->type() == QEvent::WindowActivate && activationAttached_) FormActivate();
    return handled;
}

void TRegisterEditor::FormActivate() {
    if (!frmLongI2C) return;
    // Change handling is suspended while the control takes the cell's value, so the reload is
    // neither written back nor sent; the previous state is then restored.
    const bool attached = std::exchange(changeAttached_, false);
    selectOwnCell();
    showValue(cellValue());
    changeAttached_ = attached;
}

void TRegisterEditor::controlChange() {
    if (!changeAttached_ || !frmLongI2C) return;
    const int value = controlValue();
    selectOwnCell();
    frmLongI2C->setCellText(register_, widgets::hex2(static_cast<uint8_t>(value)));
    if (autoWrite_->isChecked())
        I2CWrite(static_cast<uint8_t>(register_), static_cast<uint8_t>(value));
    DeviceChanged = true;
}

void TRegisterEditor::I2CWrite(uint8_t, uint8_t Sendbyte) {
    if (!frmLongI2C || !frmMain) return;
    if (readsAddressEdit()) {
        uint32_t address = 0;
        // Only the slider window reads the address field; text that is not hex or is above 0xFF
        // leaves DeviceAddress as it was.
        if (widgets::parseHex(frmLongI2C->edtAddress->text(), address) && address <= 0xFF)
            DeviceAddress = static_cast<uint8_t>(address);
    }
    // The register this window was opened for, even when the grid's
    // selection could not follow it.
    if (register_ > MaxRegister) {
        frmMain->pnlStatusBar->setItemText(
            TfrmMain::sbMessage,
            QStringLiteral("<FONT color=\"clRed\">Invalid register ... no write performed</FONT>"));
        frmMain->pnlStatusBar->refresh();
        return;
    }
    const DeviceWindowDisabled off;
    const auto frame =
        frames::i2cWriteByte(DeviceAddress, static_cast<uint8_t>(register_), Sendbyte);
    uint8_t status = stNoHardwareConnected;
    // A short or failed USB write keeps status at stNoHardwareConnected and turns Auto Write off,
    // so later changes do not send until the user ticks it again.
    if (UsbWrite(static_cast<int32_t>(frame.size()), frame.data()) == frame.size()) {
        std::array<uint8_t, 2> reply{};
        // No reply at all is a failure, never a success read from a zeroed buffer.
        status = UsbRead(2, reply.data()) >= 1 ? reply[0] : uint8_t(stHardwareNotDetected);
    } else {
        autoWrite_->setChecked(false);
        showAutoWrite();
    }
    frmMain->ErrorMessage(status);
}
