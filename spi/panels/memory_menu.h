#pragma once
// The memory items of the SPI program's Device menu: each creates a new panel
// of its class with the item's presets.

namespace serevo {

class TfrmMain;

// Binds the handlers of every memory item of the window's Device menu.
void bindMemoryMenu(TfrmMain& window);

} // namespace serevo
