// Loading and unloading, the adapter list and the message switch.

#include "library/include/dovrel.h"
#include "library/src/guard.h"
#include "library/src/link.h"
#include "library/src/messages.h"
#include "library/src/session.h"

namespace {

using dovrel::guarded;

// The load and unload notifications run with the loader's lock held: they
// only record, and wait for nothing (see session.h).
__attribute__((constructor)) void dovrelLoaded() {
    dovrel::loaded();
}

__attribute__((destructor)) void dovrelUnloaded() {
    dovrel::unloaded();
}

} // namespace

extern "C" {

int32_t GetNumberOfDevices(void) {
    return guarded(__func__, 0, [] { return dovrel::numberOfDevices(); });
}

int32_t GetSerialNumbers(int32_t* serials) {
    return guarded(__func__, 0, [&] { return dovrel::serialNumbers(serials); });
}

int32_t SelectBySerialNumber(int32_t serialNumber) {
    return guarded(__func__, 0, [&] { return dovrel::selectBySerialNumber(serialNumber); });
}

void ShutdownProcedure(void) {
    dovrel::shutDown();
}

int32_t Get_DLL_Version(void) {
    return guarded(__func__, 0x8300, [] { return 0x8300; });
}

int32_t ShowDLLErrorMessages(int32_t value) {
    return guarded(__func__, 1, [&] {
        dovrel::setMessageSwitch(value);
        return 1;
    });
}

} // extern "C"
