#pragma once
// The keys that open an expert mode's message editor from its table: 0 to 9
// and A to F of the main keyboard, and 1 to 6 of the keypad (whose key codes
// are those of a to f); Ctrl and Alt combinations are commands, not digits.

class QKeyEvent;

namespace expert {

bool opensEditor(const QKeyEvent& key);

} // namespace expert
