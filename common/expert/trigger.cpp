/*
 * Drives and reads the adapter's trigger line with single-command frames over UsbWrite and
 * UsbRead, and shows the result by setting the label's text and palette roles.
 */
#include "common/expert/trigger.h"

#include "common/adapter/adapter_change.h"
#include "common/adapter/adapter_link.h"
#include "common/adapter/frames.h"
#include "platform/widgets/colours.h"

#include <QLabel>

namespace expert {

void colourTrigger(QLabel* shown, const QColor& background, const QColor& text) {
    // Starts from the label's own palette so other roles stay; an invalid text colour leaves
    // WindowText as it was.
    QPalette colours = shown->palette();
    widgets::setRoleColour(colours, QPalette::Window, background);
    if (text.isValid()) widgets::setRoleColour(colours, QPalette::WindowText, text);
    shown->setPalette(colours);
}

void driveTrigger(bool high, QLabel* shown) {
    const auto frame = frames::simple(high ? cmdWriteIOHigh : cmdWriteIOLow);
    // The line took the level only if the adapter got the whole command.
    if (UsbWrite(static_cast<int32_t>(frame.size()), frame.data()) != frame.size()) return;
    shown->setText(high ? QStringLiteral("GPIO High") : QStringLiteral("GPIO Low"));
}

void readTrigger(QLabel* shown) {
    const auto frame = frames::simple(cmdReadIO);
    uint8_t value = 0;
    uint32_t received = 0;
    // The reply is read only when the whole command went out; otherwise received stays 0 and the
    // label turns yellow.
    if (UsbWrite(static_cast<int32_t>(frame.size()), frame.data()) == frame.size())
        received = UsbRead(1, &value);
    if (received != 1) {
        colourTrigger(shown, Qt::yellow, {});
        return;
    }
    colourTrigger(shown, QColor(0, 128, 0), Qt::white);
    // Any value other than 0 or 1 still turns the label green but keeps its text.
    if (value == 0) shown->setText(QStringLiteral("Input Low"));
    if (value == 1) shown->setText(QStringLiteral("Input High"));
}

void showTriggerUnknown(QLabel* shown) {
    shown->setText(QStringLiteral("Input State unkown"));
    // Without auto-fill the Window role is not painted, so the yellow field would not show.
    shown->setAutoFillBackground(true);
    // The inherited colours again: a reading may have turned the text white.
    shown->setPalette(QPalette());
    colourTrigger(shown, Qt::yellow, {});
}

void forgetTriggerOnAdapterChange(QLabel* out, QLabel* in) {
    // The output label's text is captured now, at registration, so each change of adapter restores
    // that text.
    adapter::whenAdapterChanges(out, [out, in, start = out->text()] {
        out->setText(start);
        showTriggerUnknown(in);
    });
}

} // namespace expert
