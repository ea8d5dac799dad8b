#include "common/adapter/adapter_watch.h"

#include "common/adapter/adapter_link.h"

namespace adapter {

WDU_DEVICE_HANDLE activeHandle() {
    if (!DriverState.ListMutex) return nullptr;
    OsMutexLock(DriverState.ListMutex);
    const DeviceEntry* entry = DriverState.ActiveDevice;
    WDU_DEVICE_HANDLE handle = entry && entry->Handle == hDevice ? hDevice : nullptr;
    OsMutexUnlock(DriverState.ListMutex);
    return handle;
}

bool AdapterWatch::replaced() const {
    const WDU_DEVICE_HANDLE now = activeHandle();
    return now && now != started_;
}

void tellAdapterReplaced() {
    if (AdapterHost* h = host()) h->ErrorMessage(stHardwareNotDetected);
    showMessage(QString::fromLatin1(kAdapterReplaced));
}

} // namespace adapter
