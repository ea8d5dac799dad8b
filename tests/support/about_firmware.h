#pragma once
// What the About box shows of the adapter's firmware, the same in both
// programs: the box opened by `open` (its menu item, say) and its label read
// while it is up.

#include "common/dialogs/about_box.h"
#include "platform/ui/scripted_responder.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QString>

#include <functional>

inline QString aboutFirmware(ui::ScriptedResponder& responder, const std::function<void()>& open) {
    QString firmware;
    responder.queueDialog(
        1, [&](QDialog& d) { firmware = static_cast<TAboutBox&>(d).lblFirmware->text(); });
    open();
    return firmware;
}

// The same, opened from the About item.
inline QString aboutFirmware(ui::ScriptedResponder& responder, QAction& aboutItem) {
    return aboutFirmware(responder, [&] { aboutItem.trigger(); });
}
