#pragma once
// A scripted responder that shows, before each answer, the real window the
// program would show and closes it as the user does: the window takes the
// keyboard from the main window while it is open, and on a platform without
// a window manager nothing hands it back when the window closes. It answers
// from its queues as the ScriptedResponder does, which it replaces while it
// lives.

#include "platform/ui/scripted_responder.h"

#include <QKeyCombination>

class QWidget;

class ShownDialogs : public ui::ScriptedResponder {
  public:
    ui::Answer message(const ui::MessageRequest& request) override;
    std::optional<ui::FileDialogResult> fileDialog(const ui::FileDialogRequest& request) override;
    // How many windows were shown and closed.
    int shown() const { return shown_; }
    // Clicks `opener`, which opens a file dialog, closes that dialog as Esc
    // does, waits until `window` has the keyboard again, then puts the focus
    // on `focus` (nowhere when null) and presses `keys` there.
    void pressAfterAFileDialog(QWidget* opener, QWidget* window, QKeyCombination keys,
                               QWidget* focus);

  private:
    int shown_ = 0;
};
