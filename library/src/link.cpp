#include "library/src/link.h"

#include "common/adapter/plug_order.h"
#include "common/adapter/refusal.h"
#include "library/src/messages.h"
#include "platform/driverkit/driverkit.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>
#include <optional>
#include <vector>

namespace dovrel {
namespace {

constexpr uint32_t kTransferTimeoutMs = 4000;
// No longer than a transfer: the kit's thread waits for it at an attach, and
// a shutdown, an unload or the process's exit waits for the kit's thread. An
// adapter answers in milliseconds.
constexpr uint32_t kSerialTimeoutMs = kTransferTimeoutMs;
constexpr uint8_t kSerialSetup[8] = {0x80, 0x06, 0x03, 0x03, 0x09, 0x04, 0x0A, 0x00};

const DkMatch kAdapters[] = {
    {0x04CC, 0xF298},
    {0x18E4, 0x2001},
    {0x18E4, 0x2004},
};

struct DeviceEntry {
    WDU_DEVICE_HANDLE handle = nullptr;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint8_t interfaceNumber = 0;
    uint8_t alternateSetting = 0;
    int32_t serial = 0;      // as read at the last attach
    bool serialRead = false; // a whole descriptor came
    uint64_t plugNumber = 0; // the attaches counted when it came
};

// Changed only under listMutex (the callbacks and the exports both take it).
struct DriverState {
    OS_EVENT_HANDLE attachEvent = nullptr;
    OS_MUTEX_HANDLE listMutex = nullptr;
    OS_EVENT_HANDLE releaseEvent = nullptr;
    std::vector<DeviceEntry> devices; // in attach order; position = index + 1
    WDU_DEVICE_HANDLE active = nullptr;
    // Set by the client's first SelectBySerialNumber: from then on no adapter
    // becomes active on its own but one with the chosen number plugged in
    // (none when chosenSerial is empty).
    bool clientSelected = false;
    std::optional<int32_t> chosenSerial;
    // The plug order, and the adapter the calls go to, whose unplug is dated:
    // an adapter listed by then is another one whatever number it reads
    // later; only one plugged in afterwards is the chosen one back.
    adapter::PlugOrder order;
};

// The callbacks' user data, once seen: stored on the kit's thread and read by
// the exports.
std::atomic<DriverState*> driverState{nullptr};
// Never destroyed: a kit left open at unload is closed at process exit, after
// static destructors, and its callbacks use this until then.
DriverState& state = *new DriverState;
WDU_DRIVER_HANDLE kitHandle = nullptr;
WDU_DEVICE_HANDLE deviceHandle = nullptr; // the active adapter's; null = none
uint32_t outPipe = 3;
uint32_t inPipe = 0x83;
int32_t serialTable[kSerialSlots] = {};

class ListLock {
  public:
    ListLock() : mutex_(state.listMutex) { OsMutexLock(mutex_); }
    ~ListLock() { OsMutexUnlock(mutex_); }
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;

  private:
    const OS_MUTEX_HANDLE mutex_;
};

void setPipes(uint16_t productId) {
    if (productId == 0x2001 || productId == 0xF298) {
        outPipe = 2;
        inPipe = 0x82;
    } else if (productId == 0x2004) {
        outPipe = 3;
        inPipe = 0x83;
    }
}

DeviceEntry* entryAt(uint32_t position) {
    if (position < 1 || position > state.devices.size()) return nullptr;
    return &state.devices[position - 1];
}

// The device-information request around every transfer; false (with its
// message) when the device cannot be described.
bool deviceReady(WDU_DEVICE_HANDLE handle) {
    if (!handle) {
        message("Hardware not connected");
        return false;
    }
    DkDeviceInfo* info = nullptr;
    const uint32_t status = WDU_GetDeviceInfo(handle, &info);
    if (status != DK_OK) {
        message("ReadWritePipesMenu: WDU_GetDeviceInfo() failed: error 0x%x (%s)", status,
                Stat2Str(status));
        return false;
    }
    WDU_PutDeviceInfo(info);
    return true;
}

uint32_t usbTransfer(bool read, uint8_t* buffer, uint32_t count) {
    if (!deviceReady(deviceHandle)) return 0;
    uint32_t moved = 0;
    const uint32_t status = WDU_TransferBulk(deviceHandle, read ? inPipe : outPipe, read, 0, buffer,
                                             count, &moved, kTransferTimeoutMs);
    if (status != DK_OK)
        message("WDU_Transfer() failed: error 0x%x (%s)", status, Stat2Str(status));
    return std::min(moved, count);
}

// Asked on the adapter's own handle: the active adapter stays the target of
// the exports meanwhile.
uint32_t readSerial(WDU_DEVICE_HANDLE handle, uint8_t (&buffer)[10]) {
    if (!deviceReady(handle)) return 0;
    uint32_t moved = 0;
    const uint32_t status = WDU_TransferDefaultPipe(handle, true, 0, buffer, sizeof buffer, &moved,
                                                    kSerialSetup, kSerialTimeoutMs);
    if (status != DK_OK)
        message("WDU_Transfer() failed: error 0x%x (%s)", status, Stat2Str(status));
    return std::min<uint32_t>(moved, sizeof buffer);
}

// Four decimal digits from the low bytes of the UTF-16 units at bytes 2 to 9;
// -1 for anything else, so such an adapter never reads as "no adapter".
int32_t serialFromDescriptor(const uint8_t (&buffer)[10], uint32_t received) {
    if (received < 10) return -1;
    int32_t value = 0;
    for (std::size_t i = 2; i < 10; i += 2) {
        const uint8_t c = buffer[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

void chooseActiveDevice(uint32_t position) {
    if (state.devices.empty()) return;
    const ListLock lock;
    DeviceEntry* const entry = entryAt(position);
    if (entry) {
        deviceHandle = entry->handle;
        setPipes(entry->productId);
        state.order.choose(entry->handle);
    } else {
        OsEventSignal(state.releaseEvent);
    }
    state.active = entry ? entry->handle : nullptr;
}

void rebuildSerialTable() {
    std::fill(std::begin(serialTable), std::end(serialTable), 0);
    const std::size_t stored = std::min<std::size_t>(state.devices.size(), kSerialSlots);
    for (std::size_t i = 0; i < stored; ++i)
        serialTable[i] = state.devices[i].serial;
}

struct SerialRead {
    WDU_DEVICE_HANDLE handle;
    int32_t serial;
    bool whole;
};

SerialRead readSerialOf(WDU_DEVICE_HANDLE handle) {
    uint8_t buffer[10] = {};
    const uint32_t received = readSerial(handle, buffer);
    return {handle, serialFromDescriptor(buffer, received), received == sizeof buffer};
}

// The serial numbers of the new adapter and of those not read whole before.
// An adapter's number cannot change while it stays attached, so the others
// are not asked again: with many adapters plugged at once, reading all of
// them on every attach would take most of the first-adapter wait. Read
// outside the lock (the kit's thread alone adds and removes adapters), so a
// client's call meanwhile neither waits behind them nor goes elsewhere.
std::vector<SerialRead> readSerialNumbers(WDU_DEVICE_HANDLE added) {
    std::vector<WDU_DEVICE_HANDLE> unread;
    {
        const ListLock lock;
        for (const DeviceEntry& entry : state.devices)
            if (!entry.serialRead) unread.push_back(entry.handle);
    }
    unread.push_back(added);
    std::vector<SerialRead> reads;
    for (const WDU_DEVICE_HANDLE handle : unread)
        reads.push_back(readSerialOf(handle));
    return reads;
}

// Whether the adapter just listed is the one the client chose, come back:
// its number read whole and equal to the chosen one. A number that could not
// be read, or is no number (-1), identifies nothing.
bool isChosenAdapter(const DeviceEntry& entry) {
    return state.chosenSerial && entry.serialRead && entry.serial != -1 &&
           entry.serial == *state.chosenSerial;
}

// The list position that becomes active at an attach with none active: for
// a client that has never selected an adapter, the one just plugged in, the
// last of the list, whichever it is; once it has, only the adapter it chose,
// when its number has just been read whole (plugged in now, or listed before
// without its number) and it was not listed yet when the chosen one was
// unplugged. 0 for none.
uint32_t positionTakingOver(const std::vector<SerialRead>& reads) {
    if (!state.clientSelected) return static_cast<uint32_t>(state.devices.size());
    uint32_t position = 0;
    for (uint32_t i = 0; i < state.devices.size(); ++i) {
        const DeviceEntry& entry = state.devices[i];
        const bool justRead = std::any_of(reads.begin(), reads.end(), [&](const SerialRead& r) {
            return r.handle == entry.handle && r.whole;
        });
        if (justRead && state.order.mayBeChosen(entry.plugNumber) && isChosenAdapter(entry))
            position = i + 1;
    }
    return position;
}

// An attach lists the adapter and leaves the active one active. With none
// active (none yet, or the active one was unplugged) see positionTakingOver.
bool deviceAttach(WDU_DEVICE_HANDLE device, const DkDeviceInfo* info, void* userData) {
    driverState = static_cast<DriverState*>(userData);
    DeviceEntry entry;
    entry.handle = device;
    if (info) {
        entry.vendorId = info->idVendor;
        entry.productId = info->idProduct;
        if (info->activeInterfaceCount > 0)
            entry.interfaceNumber = info->activeInterfaces[0].interfaceNumber;
    }
    try {
        const std::vector<SerialRead> reads = readSerialNumbers(device);
        const ListLock lock;
        entry.plugNumber = state.order.plugged();
        state.devices.push_back(entry);
        for (const SerialRead& read : reads) {
            const auto it =
                std::find_if(state.devices.begin(), state.devices.end(),
                             [&](const DeviceEntry& e) { return e.handle == read.handle; });
            if (it == state.devices.end()) continue;
            it->serial = read.serial;
            it->serialRead = read.whole;
        }
        rebuildSerialTable();
        if (!deviceHandle) {
            if (const uint32_t position = positionTakingOver(reads)) chooseActiveDevice(position);
        }
    } catch (...) {
        message("DeviceAttach: failed allocating memory");
        OsEventSignal(state.attachEvent);
        return false;
    }
    OsEventSignal(state.attachEvent);
    return true;
}

void deviceDetach(WDU_DEVICE_HANDLE device, void* userData) {
    driverState = static_cast<DriverState*>(userData);
    bool wasActive = false;
    {
        const ListLock lock;
        const auto it = std::find_if(state.devices.begin(), state.devices.end(),
                                     [&](const DeviceEntry& e) { return e.handle == device; });
        if (it == state.devices.end()) return;
        wasActive = state.active == device;
        if (wasActive) state.active = nullptr;
        // Dated whenever the calls still go to it, active entry or not (a
        // failed selection leaves none).
        state.order.unplugged(device);
        state.devices.erase(it);
        // A detached adapter is never addressed again, and the table holds the
        // adapters that are still there.
        if (deviceHandle == device) deviceHandle = nullptr;
        rebuildSerialTable();
    }
    OsEventSignal(state.releaseEvent);
    if (wasActive) OsEventWait(state.releaseEvent, DK_INFINITE);
}

// An adapter present but not openable: the line the programs show as a box.
void deviceRefused(const DkRefusal* refusal, void*) {
    message("%s", adapter::refusalText(*refusal).c_str());
}

} // namespace

namespace {

uint32_t millisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<uint32_t>(left.count()) : 0;
}

bool createEvents() {
    uint32_t status = OsEventCreate(&state.attachEvent);
    if (status != DK_OK) {
        message("main: OsEventCreate() failed on event 0x%x: error 0x%x %s", 0u, status,
                Stat2Str(status));
        return false;
    }
    status = OsMutexCreate(&state.listMutex);
    if (status != DK_OK) {
        message("main: OsMutexCreate() failed on mutex 0x%x: error 0x%x %s", 0u, status,
                Stat2Str(status));
        return false;
    }
    status = OsEventCreate(&state.releaseEvent);
    if (status != DK_OK) {
        message("main: OsMutexCreate() failed on mutex %x: error 0x%x %s", 0u, status,
                Stat2Str(status));
        return false;
    }
    return true;
}

// Every adapter present when the kit opened is listed, or, with none, a
// first one came by the deadline. The kit opens on the client's first call,
// which may come after the deadline: the adapters present are listed all the
// same, as long as they take no longer than a whole wait.
bool waitForAdapters(std::chrono::steady_clock::time_point deadline) {
    const auto listingEnds =
        std::max(deadline, std::chrono::steady_clock::now() + kFirstAdapterWait);
    DkWaitEnumerated(kitHandle, millisecondsUntil(listingEnds));
    {
        const ListLock lock;
        if (!state.devices.empty()) return true;
    }
    const uint32_t waited = OsEventWaitMs(state.attachEvent, millisecondsUntil(deadline));
    if (waited != DK_OK && waited != DK_TIMEOUT) {
        message("main: OsEventWait() failed on event 0x%x: error 0x%x %s", 0u, waited,
                Stat2Str(waited));
        return false;
    }
    return true;
}

} // namespace

void openKit(std::chrono::steady_clock::time_point deadline) noexcept {
    state.devices.clear();
    state.active = nullptr;
    state.clientSelected = false;
    state.chosenSerial.reset();
    state.order.reset();
    if (!createEvents()) return;
    OsEventSignal(state.releaseEvent);
    DkEventTable events;
    events.attach = &deviceAttach;
    events.detach = &deviceDetach;
    events.refused = &deviceRefused;
    events.userData = &state;
    kitHandle = nullptr;

    const uint32_t status = WDU_Init(&kitHandle, kAdapters, std::size(kAdapters), &events, 0);
    if (status != DK_OK) {
        kitHandle = nullptr;
        message("main: failed to initialize USB driver: error 0x%x %s", status, Stat2Str(status));
        return;
    }
    if (!waitForAdapters(deadline)) return;

    const ListLock lock;
    if (!state.devices.empty()) {
        if (!state.active) state.active = state.devices.front().handle;
        chooseActiveDevice(1);
    }
}

void closeKit() noexcept {
    // The kit first: once it is closed no callback can use the mutex or the
    // events below.
    if (kitHandle) {
        WDU_Uninit(kitHandle);
        kitHandle = nullptr;
    }
    state.devices.clear();
    state.devices.shrink_to_fit();
    state.active = nullptr;
    state.clientSelected = false;
    state.chosenSerial.reset();
    state.order.reset();
    deviceHandle = nullptr;
    std::fill(std::begin(serialTable), std::end(serialTable), 0);
    if (state.attachEvent) OsEventClose(state.attachEvent);
    state.attachEvent = nullptr;
    if (state.listMutex) OsMutexClose(state.listMutex);
    state.listMutex = nullptr;
    if (state.releaseEvent) OsEventClose(state.releaseEvent);
    state.releaseEvent = nullptr;
    driverState = nullptr;
}

int32_t numberOfDevices() {
    const ListLock lock;
    if (serialTable[0] == 0) return 0;
    return static_cast<int32_t>(std::min<std::size_t>(state.devices.size(), kSerialSlots));
}

// Never more than the table's 10 slots, however many the count said before:
// the kit's thread may list an adapter between the two calls.
int32_t serialNumbers(int32_t* out) {
    if (!out) return 0;
    const ListLock lock;
    if (serialTable[0] == 0) return 0;
    const std::size_t count = std::min<std::size_t>(state.devices.size(), kSerialSlots);
    std::copy_n(serialTable, count, out);
    return static_cast<int32_t>(count);
}

namespace {

// A selection that found no adapter with the number still makes the client
// one that chooses, so no newcomer takes over, and starts the choice afresh.
// An adapter still active stays the target of the calls and is the chosen
// one; with none active, the number asked for is: that adapter becomes active
// once its number is read, whenever it was plugged in.
void selectionFailed(int32_t serial) {
    state.clientSelected = true;
    if (!deviceHandle) {
        state.chosenSerial = serial;
        state.order.chooseByNumber();
        return;
    }
    state.chosenSerial.reset();
    const auto it = std::find_if(state.devices.begin(), state.devices.end(),
                                 [](const DeviceEntry& e) { return e.handle == deviceHandle; });
    if (it != state.devices.end() && it->serialRead) state.chosenSerial = it->serial;
}

} // namespace

int32_t selectBySerialNumber(int32_t serial) {
    const ListLock lock;
    const uint32_t count = static_cast<uint32_t>(state.devices.size());
    if (!driverState || count == 0) {
        selectionFailed(serial);
        return 0;
    }
    uint32_t position = 0;
    for (uint32_t i = 0; i < std::min(count, kSerialSlots); ++i)
        if (serialTable[i] == serial) position = i + 1;
    const DeviceEntry* const entry = entryAt(position);
    if (!entry) {
        OsEventSignal(state.releaseEvent);
        state.active = nullptr;
        selectionFailed(serial);
        return 0;
    }
    deviceHandle = entry->handle;
    state.active = entry->handle;
    setPipes(entry->productId);
    state.clientSelected = true;
    state.chosenSerial = serial;
    state.order.choose(entry->handle);
    return 1;
}

Exchange::Exchange() : mutex_(state.listMutex) {
    OsMutexLock(mutex_);
}

Exchange::~Exchange() {
    OsMutexUnlock(mutex_);
}

bool Exchange::send(std::span<const uint8_t> frame) {
    // The kit takes a writable buffer; the frame stays as it is.
    std::vector<uint8_t> copy(frame.begin(), frame.end());
    const uint32_t length = static_cast<uint32_t>(copy.size());
    return usbTransfer(false, copy.data(), length) == length;
}

uint32_t Exchange::receive(uint8_t* buffer, uint32_t length) {
    return usbTransfer(true, buffer, length);
}

} // namespace dovrel
