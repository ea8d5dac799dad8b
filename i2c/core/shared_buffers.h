#pragma once
// Unit state that the main window shares with a panel.

#include <array>
#include <cstdint>

// Reply buffer of the constant-current LED driver panel: byte 0 the adapter
// status, data from byte 1. The main window reads its own query replies into
// it as well, so it lives for the whole run.
extern std::array<uint8_t, 64> PCA9955AReceiveBuffer;
