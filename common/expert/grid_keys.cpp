/*
 * Decides from one key press, by its code and modifiers, whether the table opens the message
 * editor.
 */
#include "common/expert/grid_keys.h"

#include <QKeyEvent>

namespace expert {

bool opensEditor(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const int k = key.key();
    // Keypad keys count only for codes 1 to 6.
    if (key.modifiers() & Qt::KeypadModifier) return k >= Qt::Key_1 && k <= Qt::Key_6;
    return (k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_F);
}

} // namespace expert
