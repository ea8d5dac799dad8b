#pragma once
// The adapter link shared by both programs: the list of attached adapters kept
// by the driver kit's callbacks, and the three transfer routines everything
// above it uses. Each program's main window supplies the refresh operations
// (AdapterHost) and its own Initialize with its adapter identities.

#include "common/adapter/plug_order.h"
#include "common/adapter/status.h"
#include "platform/driverkit/driverkit.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

struct DeviceEntry {
    std::unique_ptr<DeviceEntry> Next; // the list owns its entries
    WDU_DEVICE_HANDLE Handle = nullptr;
    uint32_t VendorId = 0;
    uint32_t ProductId = 0;
    uint32_t InterfaceNumber = 0;
    uint32_t AlternateSetting = 0;
    // The order adapters came in (1 for the first attach of the link, then
    // one more for each): what tells one plugged in after another went from
    // one that stayed, when their captions read alike.
    uint64_t PlugNumber = 0;
};

struct TDriverState {
    OS_EVENT_HANDLE AttachEvent = nullptr;
    OS_MUTEX_HANDLE ListMutex = nullptr; // recursive; guards the three fields below
    uint32_t DeviceCount = 0;
    std::unique_ptr<DeviceEntry> DeviceList;
    DeviceEntry* ActiveDevice = nullptr;
    OS_EVENT_HANDLE DeviceUnusedEvent = nullptr;
    // Under ListMutex too: the plug order and the chosen adapter's going
    // (see adapter::watchUnplug), and the adapters unplugged since the adapter
    // menu last read the list, with the plugs counted when each went: an item
    // still names such an adapter until the menu is rebuilt.
    adapter::PlugOrder Order;
    std::vector<std::pair<WDU_DEVICE_HANDLE, uint64_t>> Unplugs;
};

// The main-window operations the shared link calls. Each program's TfrmMain
// implements them; they run on the GUI thread.
class AdapterHost {
  public:
    virtual ~AdapterHost() = default;
    virtual void ChooseActiveDevice(int dwDeviceNum) = 0;
    virtual void DeviceAttachMessage(bool Attached) = 0;
    virtual void UpdateMenu(int ConnectedDevices) = 0;
    virtual void UpdateControls() = 0;
    // Shows a transfer's status in the status bar's message item.
    virtual void ErrorMessage(uint8_t Acknowledge) = 0;
    // Empties that item: no status, and none of an earlier command.
    virtual void ResetWarning() = 0;
};

extern TDriverState DriverState;
extern WDU_DRIVER_HANDLE hDriver;
extern WDU_DEVICE_HANDLE hDevice;
extern uint32_t OutPipe;
extern uint32_t InPipe;
extern QString SelectedAdapterCaption;

namespace adapter {

// The window the link refreshes; null before the window exists and after it
// has released the link.
void setHost(AdapterHost* host);
AdapterHost* host();

// How a program words the failure to create its release event: as an event
// ("...OsEventCreate() failed on event 0x...") or, in the SPI program, as a
// mutex ("...OsMutexCreate() failed on mutex ...", the address without 0x).
enum class ReleaseEventText { AsEvent, AsMutex };

// Steps 1 to 7 of start-up: the events, the mutex and the kit with the given
// identities. Shows the failure and returns false when one step fails.
bool openLink(const DkMatch* matchTable, uint32_t matchCount,
              ReleaseEventText releaseText = ReleaseEventText::AsEvent);
// Waits up to the given seconds for the kit to report a first adapter; a wait
// that fails for another reason than the time-out is shown.
void waitForFirstAdapter(uint32_t seconds);
// Closes the kit first (so no callback can still run), then the events and the
// mutex, and frees the list.
void closeLink();

// One row of a program's pipe table: the products first to last (inclusive)
// use this OUT pipe and IN endpoint.
struct PipeRange {
    uint32_t first;
    uint32_t last;
    uint32_t outPipe;
    uint32_t inPipe;
};
// The I2C program's table.
inline constexpr PipeRange kI2cAdapterPipes[] = {
    {0x1000, 0x2001, 2, 0x82},
    {0xF297, 0xF299, 2, 0x82},
    {0x2003, 0x2009, 3, 0x83},
    {0x200C, 0x200C, 3, 0x83},
};

// The pipe pair for a product id by the table; other ids leave the pair as it is.
void pipesForProduct(uint32_t productId, uint32_t& outPipe, uint32_t& inPipe,
                     std::span<const PipeRange> table = kI2cAdapterPipes);

// A program's ChooseActiveDevice: under ListMutex the entry at the 1-based
// position becomes the active one with its handle and pipes, and the host
// shows the hardware as attached; a position beyond the list leaves no active
// entry, signals the release event and shows it as not attached. Nothing
// when no adapter is attached.
void chooseActiveDevice(AdapterHost& host, int position, std::span<const PipeRange> pipes);

// No adapter active: no active entry and no handle, so that every transfer
// fails with the transport's message, and the host shows the hardware as not
// attached.
void chooseNoDevice(AdapterHost& host);

// The entry at a 1-based list position, or null. Caller holds ListMutex.
DeviceEntry* entryAt(int position);
// DeviceCount read under ListMutex.
uint32_t deviceCount();

// The adapter with this handle is the chosen one: once it goes, the link
// keeps how many adapters had been plugged in by then, so that an adapter
// plugged in afterwards (a greater plug number) can be told from one that
// was there already. One handle at a time; one gone already is dated when it
// went (now, when that is no longer known).
void watchUnplug(WDU_DEVICE_HANDLE handle);
// Whether the listed adapter with this handle may be the chosen one back: it
// was plugged in after the chosen one went. False for one not listed.
bool mayBeChosenBack(WDU_DEVICE_HANDLE handle);
// The adapter menu reads the list anew: the unplugs before now name no item.
void forgetUnplugs();
// Whether an adapter with this handle is listed now.
bool isListed(WDU_DEVICE_HANDLE handle);
// The 1-based list position of the adapter with this handle; 0 when not
// listed. Caller holds ListMutex.
int positionOf(WDU_DEVICE_HANDLE handle);
// The plug number of the listed adapter with this handle; 0 when not listed.
uint64_t plugNumberOf(WDU_DEVICE_HANDLE handle);

// The serial number from a string descriptor 3 reply: the low bytes of the
// UTF-16 units at bytes 2, 4, 6 and 8 (as many as arrived).
QString serialFromDescriptor(const uint8_t* buffer, uint32_t received);

// Shows one of the link's modal messages through the dialog seam.
void showMessage(const QString& text);

// True while a transfer on the adapter is under way, its message box
// included (GUI thread only): a timer's read started in the box's event loop
// would reach the adapter in the middle of another command.
bool transferUnderWay();

// A status text as the status bar's HTML line.
QString statusHtml(const StatusText& text);

} // namespace adapter

// Driver-kit callbacks (kit thread).
bool DeviceAttach(WDU_DEVICE_HANDLE device, const DkDeviceInfo* info, void* userData);
void DeviceDetach(WDU_DEVICE_HANDLE device, void* userData);
// A matching adapter the kit could not open: told once per plug-in, as a
// message naming the device and what makes it usable.
void DeviceRefused(const DkRefusal* refusal, void* userData);

// Transfers on the active adapter (caller's thread, synchronous). Each returns
// the bytes moved; 0 with a message when there is no adapter.
uint32_t UsbWrite(int32_t count, const uint8_t* buffer);
uint32_t UsbRead(int32_t count, uint8_t* buffer);
uint32_t ReadSerial(uint8_t* buffer); // 10 bytes
