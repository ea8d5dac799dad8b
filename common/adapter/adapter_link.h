#pragma once
// The adapter link shared by both programs: the list of attached adapters kept
// by the driver kit's callbacks, and the three transfer routines everything
// above it uses. Each program's main window supplies the refresh operations
// (AdapterHost) and its own Initialize with its adapter identities.

#include "platform/driverkit/driverkit.h"

#include <QString>

#include <cstdint>
#include <memory>

struct DeviceEntry {
    std::unique_ptr<DeviceEntry> Next; // the list owns its entries
    WDU_DEVICE_HANDLE Handle = nullptr;
    uint32_t VendorId = 0;
    uint32_t ProductId = 0;
    uint32_t InterfaceNumber = 0;
    uint32_t AlternateSetting = 0;
};

struct TDriverState {
    OS_EVENT_HANDLE AttachEvent = nullptr;
    OS_MUTEX_HANDLE ListMutex = nullptr; // recursive; guards the three fields below
    uint32_t DeviceCount = 0;
    std::unique_ptr<DeviceEntry> DeviceList;
    DeviceEntry* ActiveDevice = nullptr;
    OS_EVENT_HANDLE DeviceUnusedEvent = nullptr;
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

// Steps 1 to 7 of start-up: the events, the mutex and the kit with the given
// identities. Shows the failure and returns false when one step fails.
bool openLink(const DkMatch* matchTable, uint32_t matchCount);
// Closes the kit first (so no callback can still run), then the events and the
// mutex, and frees the list.
void closeLink();

// The pipe pair for a product id; other ids leave the pair as it is.
void pipesForProduct(uint32_t productId, uint32_t& outPipe, uint32_t& inPipe);

// The entry at a 1-based list position, or null. Caller holds ListMutex.
DeviceEntry* entryAt(int position);
// DeviceCount read under ListMutex.
uint32_t deviceCount();

// The serial number from a string descriptor 3 reply: the low bytes of the
// UTF-16 units at bytes 2, 4, 6 and 8 (as many as arrived).
QString serialFromDescriptor(const uint8_t* buffer, uint32_t received);

// Shows one of the link's modal messages through the dialog seam.
void showMessage(const QString& text);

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
