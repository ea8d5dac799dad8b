// Loading and unloading, the adapter list and the message switch.

#include "library/include/dovrel.h"
#include "library/src/link.h"
#include "library/src/messages.h"

namespace {

// Runs when the library is loaded: opens the kit and waits for a first adapter.
__attribute__((constructor)) void dovrelLoaded() {
    dovrel::setMessageSwitch(1);
    dovrel::initialize();
}

// Runs when the library is unloaded (or the process ends). The kit's threads
// run code of this library, so they are stopped here even when the client did
// not call ShutdownProcedure.
__attribute__((destructor)) void dovrelUnloaded() {
    dovrel::setMessageSwitch(1);
    dovrel::shutdown();
}

} // namespace

extern "C" {

int32_t GetNumberOfDevices(void) {
    return dovrel::numberOfDevices();
}

int32_t GetSerialNumbers(int32_t* serials) {
    return dovrel::serialNumbers(serials);
}

int32_t SelectBySerialNumber(int32_t serialNumber) {
    return dovrel::selectBySerialNumber(serialNumber);
}

void ShutdownProcedure(void) {
    dovrel::shutdown();
}

int32_t Get_DLL_Version(void) {
    return 0x8300;
}

int32_t ShowDLLErrorMessages(int32_t value) {
    dovrel::setMessageSwitch(value);
    return 1;
}

} // extern "C"
