/*
 * Reads the active adapter's handle under the list mutex and builds the adapter watch, the
 * passing-choice counter and the shown-handle decision on it; ShownHandle::take runs before each
 * query of the active adapter and keeps a left adapter's view only while passing choices last.
 */
#include "common/adapter/adapter_watch.h"

#include "common/adapter/adapter_link.h"

namespace adapter {

WDU_DEVICE_HANDLE activeHandle() {
    if (!DriverState.ListMutex) return nullptr;
    OsMutexLock(DriverState.ListMutex);
    const DeviceEntry* entry = DriverState.ActiveDevice;
    // A detach whose refresh has not run leaves hDevice differing from the entry's handle: null
    // then.
    WDU_DEVICE_HANDLE handle = entry && entry->Handle == hDevice ? hDevice : nullptr;
    OsMutexUnlock(DriverState.ListMutex);
    return handle;
}

bool AdapterWatch::replaced() const {
    const WDU_DEVICE_HANDLE now = activeHandle();
    return now && now != started_;
}

namespace {
// A depth, so PassingChoices objects may nest; choices pass while any lives.
int passingDepth = 0; // GUI thread only
} // namespace

PassingChoices::PassingChoices() {
    ++passingDepth;
}

PassingChoices::~PassingChoices() {
    --passingDepth;
}

bool choicesPassing() {
    return passingDepth > 0;
}

ShownHandle::Start ShownHandle::take(WDU_DEVICE_HANDLE active) {
    const bool passing = choicesPassing();
    Start start = Start::Kept;
    if (!active || active != shown_) {
        // Only the first adapter a pass leaves is remembered; later passing choices away from
        // other adapters leave left_ as it is.
        if (passing && shown_ && (!left_ || shown_ == left_)) {
            left_ = shown_;
            start = Start::Leaving;
        } else if (active && active == left_) {
            start = Start::Back;
        } else {
            start = Start::Unknown;
        }
    }
    shown_ = active;
    // The settled choice ends the pass.
    if (!passing) left_ = nullptr;
    return start;
}

void tellAdapterReplaced() {
    if (AdapterHost* h = host()) h->ErrorMessage(stHardwareNotDetected);
    showMessage(QString::fromLatin1(kAdapterReplaced));
}

} // namespace adapter
