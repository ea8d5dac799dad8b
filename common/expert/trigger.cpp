#include "common/expert/trigger.h"

#include "common/adapter/adapter_link.h"
#include "common/adapter/frames.h"

#include <QLabel>

namespace expert {

namespace {

void colour(QLabel* label, const QColor& background, const QColor& text) {
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, background);
    if (text.isValid()) colours.setColor(QPalette::WindowText, text);
    label->setPalette(colours);
}

} // namespace

void driveTrigger(bool high, QLabel* shown) {
    shown->setText(high ? QStringLiteral("GPIO High") : QStringLiteral("GPIO Low"));
    const auto frame = frames::simple(high ? cmdWriteIOHigh : cmdWriteIOLow);
    UsbWrite(static_cast<int32_t>(frame.size()), frame.data());
}

void readTrigger(QLabel* shown) {
    const auto frame = frames::simple(cmdReadIO);
    uint8_t value = 0;
    uint32_t received = 0;
    if (UsbWrite(static_cast<int32_t>(frame.size()), frame.data()) == frame.size())
        received = UsbRead(1, &value);
    if (received != 1) {
        colour(shown, Qt::yellow, {});
        return;
    }
    colour(shown, QColor(0, 128, 0), Qt::white);
    if (value == 0) shown->setText(QStringLiteral("Input Low"));
    if (value == 1) shown->setText(QStringLiteral("Input High"));
}

void showTriggerUnknown(QLabel* shown) {
    shown->setText(QStringLiteral("Input State unkown"));
    shown->setAutoFillBackground(true);
    colour(shown, Qt::yellow, {});
}

} // namespace expert
