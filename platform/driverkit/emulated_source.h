#pragma once
// An in-process source for tests and benchmarks: devices are plugged in and
// out by calls instead of by hand. Every kit started with this source whose
// match table takes a plugged device gets its attach notice.

#include "platform/driverkit/driverkit_source.h"

#include <memory>

namespace driverkit::emulated {

std::unique_ptr<Source> makeSource();
// Makes the next WDU_Init use the emulated source.
void install();

// Plugs a device in; kits already running see it attach.
void plug(std::shared_ptr<Device> device);
// Takes it out again; running kits see it detach. Unknown devices are ignored.
void unplug(const Device* device);
// Plugs in a matching device that cannot be opened (as one without access
// rights): running kits, and kits started while it stays, see it refused.
std::shared_ptr<const DkRefusal> plugUnopenable(const DkRefusal& refusal);
void unplugUnopenable(const DkRefusal* refusal);
// Takes out every plugged device, the unopenable ones too.
void unplugAll();

} // namespace driverkit::emulated
