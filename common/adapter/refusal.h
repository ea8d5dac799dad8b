#pragma once
// What the programs and the library tell the user about an adapter that is
// plugged in but cannot be opened: which device, why, and how to make it
// usable. Pure code, shared by the programs and the library.

#include "platform/driverkit/driverkit.h"

#include <string>

namespace adapter {

// One line (no line breaks), in the link's message style.
std::string refusalText(const DkRefusal& refusal);

} // namespace adapter
