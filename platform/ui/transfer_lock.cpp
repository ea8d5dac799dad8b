/*
 * Disables a widget for the lifetime of the object and enables it again on destruction, restoring
 * the focus widget it held if that widget can still take the focus.
 */
#include "platform/ui/transfer_lock.h"

#include <QWidget>

namespace ui {

TransferLock::TransferLock(QWidget* widget) : widget_(widget) {
    if (!widget) return;
    QWidget* const focus = widget->window()->focusWidget();
    if (focus && (focus == widget || widget->isAncestorOf(focus))) focus_ = focus;
    widget->setEnabled(false);
}

TransferLock::~TransferLock() {
    if (!widget_) return;
    widget_->setEnabled(true);
    if (focus_ && focus_->isEnabled() && widget_->window()->focusWidget() != focus_)
        focus_->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
