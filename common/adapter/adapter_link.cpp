/*
 * Holds the driver-kit link's global state: the device list kept by the attach and detach
 * callbacks under ListMutex, the active handle and its pipes. openLink creates the events and the
 * mutex and then registers DeviceAttach, DeviceDetach and DeviceRefused with WDU_Init; closeLink
 * undoes this after WDU_Uninit. The callbacks change the list under the mutex and hand their
 * window work to postRefresh, which runs it through the current AdapterHost. UsbWrite, UsbRead and
 * ReadSerial each run one transfer through onActiveAdapter, which counts open transfers and shows
 * kit errors as messages.
 */
#include "common/adapter/adapter_link.h"

#include "common/adapter/adapter_change.h"
#include "common/adapter/refresh_queue.h"
#include "common/adapter/refusal.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/ui/status_html.h"

#include <new>

// Reset to a default state by openLink and closeLink; the callbacks reach it through the userData
// pointer given to WDU_Init.
TDriverState DriverState;
WDU_DRIVER_HANDLE hDriver = nullptr;
// The handle transfers go to: set by chooseActiveDevice, cleared by chooseNoDevice and closeLink,
// and read by the transfers without taking ListMutex.
WDU_DEVICE_HANDLE hDevice = nullptr;
// Endpoints for hDevice, filled by pipesForProduct; both keep their old values when no range
// matches the product.
uint32_t OutPipe = 0;
uint32_t InPipe = 0;
QString SelectedAdapterCaption;

namespace adapter {
namespace {

AdapterHost* currentHost = nullptr;

constexpr uint32_t kBulkTimeoutMs = 4000;
constexpr uint32_t kControlTimeoutMs = 10000;

QString hex(uint64_t value) {
    return QString::number(value, 16).toUpper();
}

// With status 26 this gives "prefix: error 0x1A (text)", the text coming from Stat2Str.
QString kitError(const char* prefix, uint32_t status) {
    return QStringLiteral("%1: error 0x%2 (%3)")
        .arg(QLatin1String(prefix), hex(status), QString::fromLatin1(Stat2Str(status)));
}

// Counts transfers in progress, nested ones included; transferUnderWay reports whether any is
// open.
int transfersOpen = 0; // GUI thread only

// Lowers the count on every return path of onActiveAdapter, early returns included.
struct TransferScope {
    TransferScope() { ++transfersOpen; }
    ~TransferScope() { --transfersOpen; }
    TransferScope(const TransferScope&) = delete;
    TransferScope& operator=(const TransferScope&) = delete;
};

// Runs one transfer on the active adapter inside a device-information
// request, with the link's messages.
template <typename Transfer> uint32_t onActiveAdapter(Transfer transfer) {
    BusyScope busy; // no adapter switch in the middle of a transfer
    TransferScope open;
    // With no active adapter the transfer is not attempted: a message is shown and 0 bytes are
    // reported.
    if (!hDevice) {
        showMessage(QStringLiteral("No Hardware connected"));
        return 0;
    }
    DkDeviceInfo* info = nullptr;
    uint32_t status = WDU_GetDeviceInfo(hDevice, &info);
    if (status != DK_OK) {
        showMessage(kitError("ReadWritePipesMenu: WDU_GetDeviceInfo() failed", status));
        return 0;
    }
    // The count the kit reports is returned even when the status is an error, so callers see only
    // how many bytes moved.
    uint32_t moved = 0;
    status = transfer(&moved);
    // The device information is held for the whole transfer and released whatever the transfer's
    // status.
    WDU_PutDeviceInfo(info);
    if (status != DK_OK) showMessage(kitError("WDU_Transfer() failed", status));
    return moved;
}

} // namespace

bool transferUnderWay() {
    return transfersOpen > 0;
}

void setHost(AdapterHost* host) {
    currentHost = host;
}
AdapterHost* host() {
    return currentHost;
}

void showMessage(const QString& text) {
    // Also keeps the adapter from being switched while the message is shown.
    BusyScope busy;
    ui::message(text);
}

bool openLink(const DkMatch* matchTable, uint32_t matchCount, ReleaseEventText releaseText) {
    // On a failure below, the objects already created stay in DriverState; closeLink closes
    // whichever of them are set.
    DriverState = TDriverState{};
    // "main: OsEventCreate() failed on event 0x..." and its mutex twin.
    const auto failed = [](const char* what, const void* field, uint32_t status,
                           const char* addressPrefix = "0x") {
        showMessage(QStringLiteral("main: %1 %2%3: error 0x%4 %5")
                        .arg(QLatin1String(what), QLatin1String(addressPrefix),
                             hex(reinterpret_cast<uintptr_t>(field)), hex(status),
                             QString::fromLatin1(Stat2Str(status))));
        return false;
    };
    if (const uint32_t status = OsEventCreate(&DriverState.AttachEvent); status != DK_OK)
        return failed("OsEventCreate() failed on event", &DriverState.AttachEvent, status);
    if (const uint32_t status = OsMutexCreate(&DriverState.ListMutex); status != DK_OK)
        return failed("OsMutexCreate() failed on mutex", &DriverState.ListMutex, status);
    if (const uint32_t status = OsEventCreate(&DriverState.DeviceUnusedEvent); status != DK_OK) {
        // With ReleaseEventText::AsMutex this failure is worded as a mutex failure and has no "0x"
        // before the address.
        if (releaseText == ReleaseEventText::AsMutex)
            return failed("OsMutexCreate() failed on mutex", &DriverState.DeviceUnusedEvent, status,
                          "");
        return failed("OsEventCreate() failed on event", &DriverState.DeviceUnusedEvent, status);
    }
    // Starts signalled, the same state it is put back in whenever the active device is given up.
    OsEventSignal(DriverState.DeviceUnusedEvent);

    DkEventTable events;
    events.attach = DeviceAttach;
    events.detach = DeviceDetach;
    events.refused = DeviceRefused;
    events.userData = &DriverState;
    hDriver = nullptr;
    const uint32_t status = WDU_Init(&hDriver, matchTable, matchCount, &events, 1);
    if (status != DK_OK) {
        // Cleared again so that closeLink does not call WDU_Uninit on a driver that failed to
        // start.
        hDriver = nullptr;
        showMessage(QStringLiteral("main: failed to initialize USB driver: error 0x%1 %2")
                        .arg(hex(status), QString::fromLatin1(Stat2Str(status))));
        return false;
    }
    return true;
}

void waitForFirstAdapter(uint32_t seconds) {
    // Does nothing when no link is open; DeviceAttach signals this event on every attach, even
    // when its allocation fails, and a timeout is not reported.
    if (!DriverState.AttachEvent) return;
    const uint32_t status = OsEventWait(DriverState.AttachEvent, seconds);
    if (status != DK_OK && status != DK_TIMEOUT)
        showMessage(QStringLiteral("main: OsEventWait() failed on event 0x%1: error 0x%2 %3")
                        .arg(hex(reinterpret_cast<uintptr_t>(&DriverState.AttachEvent)),
                             hex(status), QString::fromLatin1(Stat2Str(status))));
}

void closeLink() {
    // The kit goes first: once WDU_Uninit returns no callback can touch the
    // list, the events or the mutex any more.
    if (hDriver) WDU_Uninit(hDriver);
    hDriver = nullptr;
    if (DriverState.AttachEvent) OsEventClose(DriverState.AttachEvent);
    if (DriverState.ListMutex) OsMutexClose(DriverState.ListMutex);
    if (DriverState.DeviceUnusedEvent) OsEventClose(DriverState.DeviceUnusedEvent);
    // Clearing hDevice and the told adapter as well means the next openLink starts with no active
    // adapter.
    DriverState = TDriverState{};
    hDevice = nullptr;
    forgetToldAdapter();
}

// Ranges are inclusive and the first match wins: a range with first 0x2000 and last 0x2010 covers
// product 0x2004.
void pipesForProduct(uint32_t productId, uint32_t& outPipe, uint32_t& inPipe,
                     std::span<const PipeRange> table) {
    for (const PipeRange& range : table) {
        if (productId < range.first || productId > range.last) continue;
        outPipe = range.outPipe;
        inPipe = range.inPipe;
        return;
    }
}

// When there is no entry at the position, DeviceUnusedEvent is signalled and ActiveDevice becomes
// null, but hDevice keeps its previous value.
void chooseActiveDevice(AdapterHost& host, int position, std::span<const PipeRange> pipes) {
    if (deviceCount() == 0) return;
    OsMutexLock(DriverState.ListMutex);
    DeviceEntry* entry = entryAt(position);
    if (entry) {
        hDevice = entry->Handle;
        pipesForProduct(entry->ProductId, OutPipe, InPipe, pipes);
        host.DeviceAttachMessage(true);
    } else {
        OsEventSignal(DriverState.DeviceUnusedEvent);
        host.DeviceAttachMessage(false);
    }
    DriverState.ActiveDevice = entry;
    OsMutexUnlock(DriverState.ListMutex);
}

// Does nothing when no link is open; the event is signalled only after the mutex is released.
void chooseNoDevice(AdapterHost& host) {
    if (!DriverState.ListMutex) return;
    OsMutexLock(DriverState.ListMutex);
    DriverState.ActiveDevice = nullptr;
    hDevice = nullptr;
    OsMutexUnlock(DriverState.ListMutex);
    OsEventSignal(DriverState.DeviceUnusedEvent);
    host.DeviceAttachMessage(false);
}

QString statusHtml(const StatusText& text) {
    return ui::statusHtml(QString::fromUtf8(text.colour.data(), qsizetype(text.colour.size())),
                          QString::fromUtf8(text.text.data(), qsizetype(text.text.size())));
}

// One-based: position 1 is the head, 3 follows two Next links, and 0, a negative position or one
// past the end gives null. Takes no lock itself; chooseActiveDevice calls it with ListMutex held.
DeviceEntry* entryAt(int position) {
    DeviceEntry* entry = DriverState.DeviceList.get();
    for (int i = 1; entry && i < position; ++i)
        entry = entry->Next.get();
    return position >= 1 ? entry : nullptr;
}

namespace {

// Caller holds ListMutex.
const DeviceEntry* listed(WDU_DEVICE_HANDLE handle) {
    for (const DeviceEntry* e = DriverState.DeviceList.get(); e; e = e->Next.get())
        if (e->Handle == handle) return e;
    return nullptr;
}

} // namespace

// When the handle is null or no longer listed, wentAt is the current plug count, replaced by the
// count recorded when that handle was unplugged (the last such record wins); a listed handle
// passes no value.
void watchUnplug(WDU_DEVICE_HANDLE handle) {
    if (!DriverState.ListMutex) return;
    OsMutexLock(DriverState.ListMutex);
    std::optional<uint64_t> wentAt;
    if (!handle || !listed(handle)) {
        wentAt = DriverState.Order.plugs();
        for (const auto& [gone, plugs] : DriverState.Unplugs)
            if (gone == handle) wentAt = plugs;
    }
    DriverState.Order.choose(handle, wentAt);
    OsMutexUnlock(DriverState.ListMutex);
}

// False when no link is open, the handle is null or it is no longer listed.
bool mayBeChosenBack(WDU_DEVICE_HANDLE handle) {
    if (!DriverState.ListMutex || !handle) return false;
    OsMutexLock(DriverState.ListMutex);
    const DeviceEntry* entry = listed(handle);
    const bool may = entry && DriverState.Order.mayBeChosen(entry->PlugNumber);
    OsMutexUnlock(DriverState.ListMutex);
    return may;
}

void forgetUnplugs() {
    if (!DriverState.ListMutex) return;
    OsMutexLock(DriverState.ListMutex);
    DriverState.Unplugs.clear();
    OsMutexUnlock(DriverState.ListMutex);
}

// plugNumberOf gives 0 when no link is open, the handle is null or it is not listed.
bool isListed(WDU_DEVICE_HANDLE handle) {
    return plugNumberOf(handle) != 0;
}

// One-based like entryAt; 0 for a null or unlisted handle, found without taking ListMutex.
int positionOf(WDU_DEVICE_HANDLE handle) {
    int position = 1;
    for (const DeviceEntry* e = DriverState.DeviceList.get(); e; e = e->Next.get(), ++position)
        if (handle && e->Handle == handle) return position;
    return 0;
}

uint64_t plugNumberOf(WDU_DEVICE_HANDLE handle) {
    if (!DriverState.ListMutex || !handle) return 0;
    OsMutexLock(DriverState.ListMutex);
    const DeviceEntry* entry = listed(handle);
    const uint64_t number = entry ? entry->PlugNumber : 0;
    OsMutexUnlock(DriverState.ListMutex);
    return number;
}

uint32_t deviceCount() {
    if (!DriverState.ListMutex) return 0;
    OsMutexLock(DriverState.ListMutex);
    const uint32_t count = DriverState.DeviceCount;
    OsMutexUnlock(DriverState.ListMutex);
    return count;
}

// Takes the low byte of each two-byte unit from offset 2, at most offsets 2 to 8 and only below
// `received`: 10 bytes received gives four characters, 6 gives two.
QString serialFromDescriptor(const uint8_t* buffer, uint32_t received) {
    QString serial;
    for (uint32_t at = 2; at < received && at <= 8; at += 2)
        serial.append(QChar(static_cast<char16_t>(buffer[at])));
    return serial;
}

} // namespace adapter

bool DeviceAttach(WDU_DEVICE_HANDLE device, const DkDeviceInfo* info, void* userData) {
    auto* state = static_cast<TDriverState*>(userData);
    // The first active interface's number, or 0 when the device reports none.
    const uint32_t interfaceNumber =
        info->activeInterfaceCount ? info->activeInterfaces[0].interfaceNumber : 0;
    std::unique_ptr<DeviceEntry> entry(new (std::nothrow) DeviceEntry);
    if (!entry) {
        adapter::showMessage(QStringLiteral("DeviceAttach: failed allocating memory"));
        // Signalled even on failure, so waitForFirstAdapter does not sit out its timeout.
        OsEventSignal(state->AttachEvent);
        return false;
    }
    entry->Handle = device;
    entry->InterfaceNumber = interfaceNumber;
    entry->VendorId = info->idVendor;
    entry->ProductId = info->idProduct;
    entry->AlternateSetting = 0;

    OsMutexLock(state->ListMutex);
    // Numbered under the lock, so plug numbers follow the order of the list.
    entry->PlugNumber = state->Order.plugged();
    // Appended at the tail: the list stays in attach order and earlier entries keep their
    // positions.
    std::unique_ptr<DeviceEntry>* tail = &state->DeviceList;
    while (*tail)
        tail = &(*tail)->Next;
    *tail = std::move(entry);
    ++state->DeviceCount;
    const bool any = state->DeviceCount != 0;
    // The first adapter attached becomes active when none is.
    if (any && !state->ActiveDevice) state->ActiveDevice = state->DeviceList.get();
    OsMutexUnlock(state->ListMutex);

    if (any) {
        // The refresh reads the count again when it runs and does nothing while there is no host.
        adapter::postRefresh([] {
            if (AdapterHost* h = adapter::host()) {
                h->DeviceAttachMessage(true);
                h->UpdateMenu(static_cast<int>(adapter::deviceCount()));
                adapter::settleActiveAdapter();
            }
        });
    }
    OsEventSignal(state->AttachEvent);
    return true;
}

void DeviceDetach(WDU_DEVICE_HANDLE device, void* userData) {
    auto* state = static_cast<TDriverState*>(userData);
    bool wasActive = false;
    OsMutexLock(state->ListMutex);
    for (std::unique_ptr<DeviceEntry>* link = &state->DeviceList; *link; link = &(*link)->Next) {
        if ((*link)->Handle != device) continue;
        // The unplug is recorded with the plug count for watchUnplug, which looks it up after the
        // handle has left the list.
        state->Order.unplugged(device);
        state->Unplugs.emplace_back(device, state->Order.plugs());
        if (state->ActiveDevice == link->get()) {
            wasActive = true;
            state->ActiveDevice = nullptr;
        }
        // `gone` owns the unlinked entry and frees it at the end of this pass, after its Next has
        // taken its place.
        std::unique_ptr<DeviceEntry> gone = std::move(*link);
        *link = std::move(gone->Next);
        --state->DeviceCount;
        break;
    }
    OsMutexUnlock(state->ListMutex);
    OsEventSignal(state->DeviceUnusedEvent);
    if (wasActive) OsEventWait(state->DeviceUnusedEvent, DK_INFINITE);

    adapter::postRefresh([wasActive] {
        AdapterHost* h = adapter::host();
        if (!h) return;
        if (wasActive) h->DeviceAttachMessage(false);
        const int count = static_cast<int>(adapter::deviceCount());
        h->UpdateMenu(count);
        // With no adapter left the controls are refreshed as well.
        if (count == 0) h->UpdateControls();
        adapter::settleActiveAdapter();
    });
}

void DeviceRefused(const DkRefusal* refusal, void* /*userData*/) {
    // Shown on the GUI thread, in turn with the attach and detach refreshes.
    adapter::postRefresh([text = QString::fromStdString(adapter::refusalText(*refusal))] {
        if (adapter::host()) adapter::showMessage(text);
    });
}

uint32_t UsbWrite(int32_t count, const uint8_t* buffer) {
    // Negative counts become 0, so the conversion to uint32_t cannot wrap.
    if (count < 0) count = 0;
    return adapter::onActiveAdapter([&](uint32_t* moved) {
        // The kit only reads from the buffer of an OUT transfer.
        return WDU_TransferBulk(hDevice, OutPipe, false, 0, const_cast<uint8_t*>(buffer),
                                static_cast<uint32_t>(count), moved, adapter::kBulkTimeoutMs);
    });
}

uint32_t UsbRead(int32_t count, uint8_t* buffer) {
    if (count < 0) count = 0;
    return adapter::onActiveAdapter([&](uint32_t* moved) {
        return WDU_TransferBulk(hDevice, InPipe, true, 0, buffer, static_cast<uint32_t>(count),
                                moved, adapter::kBulkTimeoutMs);
    });
}

// The buffer must hold 10 bytes; returns how many were read, 0 when there is no adapter or the
// device information cannot be had.
uint32_t ReadSerial(uint8_t* buffer) {
    static constexpr uint8_t setup[8] = {0x80, 0x06, 0x03, 0x03, 0x09, 0x04, 0x0A, 0x00};
    return adapter::onActiveAdapter([&](uint32_t* moved) {
        return WDU_TransferDefaultPipe(hDevice, true, 0, buffer, 10, moved, setup,
                                       adapter::kControlTimeoutMs);
    });
}
