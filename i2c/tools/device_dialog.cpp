/*
 * Makes each device dialog stay on top and delete itself on close, and tells the device window,
 * when one exists, that it is gone.
 */
#include "i2c/tools/device_dialog.h"

#include "i2c/tools/long_i2c.h"

TDeviceDialog::TDeviceDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_DeleteOnClose);
}

TDeviceDialog::~TDeviceDialog() {
    if (frmLongI2C) frmLongI2C->dialogClosed(this);
}
