#pragma once
// The USB driver kit: finds matching adapters, reports them through attach and
// detach callbacks on the kit's own thread, and moves bytes over their pipes.
// Also the small event and mutex services the adapter links use.
//
// The calls keep the names the adapter links are written against; the types and
// status codes are our own.

#include <cstdint>

using WDU_DRIVER_HANDLE = void*;
using WDU_DEVICE_HANDLE = void*;
using OS_EVENT_HANDLE = void*;
using OS_MUTEX_HANDLE = void*;

// Status codes of the kit. 0 is success.
enum DkStatus : uint32_t {
    DK_OK = 0,
    DK_INVALID_PARAMETER = 0x20000001,
    DK_INVALID_HANDLE = 0x20000002,
    DK_OUT_OF_MEMORY = 0x20000003,
    DK_NOT_INITIALIZED = 0x20000004,
    DK_ALREADY_INITIALIZED = 0x20000005,
    DK_DEVICE_GONE = 0x20000006,     // the device was unplugged
    DK_TRANSFER_FAILED = 0x20000007, // the bus reported an error (stall, overflow, I/O)
    DK_ACCESS_DENIED = 0x20000008,   // no permission to open the device
    DK_BUSY = 0x20000009,            // interface claimed by someone else
    DK_NOT_SUPPORTED = 0x2000000A,
    DK_SOURCE_FAILED = 0x2000000B, // the USB back end could not be started
    DK_TIMEOUT = 0x20000015,       // a wait or a transfer ran out of time
};

// One entry of the match table: a device is taken when vendor and product match
// and every non-zero class field matches too.
struct DkMatch {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint8_t deviceClass = 0;
    uint8_t deviceSubClass = 0;
    uint8_t interfaceClass = 0;
    uint8_t interfaceSubClass = 0;
    uint8_t interfaceProtocol = 0;
};

struct DkInterfaceInfo {
    uint8_t interfaceNumber = 0;
    uint8_t alternateSetting = 0;
    uint8_t interfaceClass = 0;
    uint8_t numEndpoints = 0;
};

// What the kit knows of a device: the device descriptor's identity and its
// active interfaces (the active alternate setting of each).
struct DkDeviceInfo {
    static constexpr uint32_t kMaxInterfaces = 8;
    uint16_t idVendor = 0;
    uint16_t idProduct = 0;
    uint16_t bcdDevice = 0;
    uint8_t deviceClass = 0;
    uint8_t iSerialNumber = 0;
    uint32_t activeInterfaceCount = 0;
    DkInterfaceInfo activeInterfaces[kMaxInterfaces] = {};
};

// Called on the kit's thread. The attach callback returns true when the
// program takes the device.
using DkAttachCallback = bool (*)(WDU_DEVICE_HANDLE device, const DkDeviceInfo* info,
                                  void* userData);
using DkDetachCallback = void (*)(WDU_DEVICE_HANDLE device, void* userData);

// A matching device that is plugged in but could not be opened: no permission
// on its device node, or another program holds it. The program never gets a
// handle for it; it is reported once each time it is plugged in.
struct DkRefusal {
    DkDeviceInfo info;                  // from its descriptors
    uint8_t bus = 0;                    // USB bus number
    uint8_t address = 0;                // device address on that bus
    uint32_t status = DK_ACCESS_DENIED; // why: DK_ACCESS_DENIED, DK_BUSY, ...
};
using DkRefusedCallback = void (*)(const DkRefusal* refusal, void* userData);

struct DkEventTable {
    DkAttachCallback attach = nullptr;
    DkDetachCallback detach = nullptr;
    void* powerChange = nullptr; // not supported; must be null
    void* userData = nullptr;
    DkRefusedCallback refused = nullptr; // optional; called on the kit's thread
};

enum : uint32_t { DK_INFINITE = 0xFFFFFFFF };

// Opens the kit: starts the current source (see driverkit_source.h), reports
// every matching device already present and every one that comes later.
// options is accepted and ignored. A thread or memory that cannot be had is
// DK_OUT_OF_MEMORY.
uint32_t WDU_Init(WDU_DRIVER_HANDLE* driver, const DkMatch* matchTable, uint32_t matchCount,
                  const DkEventTable* events, uint32_t options);
// Waits until every matching device present when the kit was opened has been
// handed to the attach callback and the callback has returned; at most
// timeoutMs milliseconds. DK_OK or DK_TIMEOUT (DK_INVALID_HANDLE for no kit).
uint32_t DkWaitEnumerated(WDU_DRIVER_HANDLE driver, uint32_t timeoutMs);
// Stops the source and the kit thread. Pending callbacks are delivered or
// dropped; none runs after this returns. Safe with a null handle.
void WDU_Uninit(WDU_DRIVER_HANDLE driver);

// The device's information; release it with WDU_PutDeviceInfo.
uint32_t WDU_GetDeviceInfo(WDU_DEVICE_HANDLE device, DkDeviceInfo** info);
void WDU_PutDeviceInfo(DkDeviceInfo* info);

// Bulk transfer on a pipe: for a read the pipe is the IN endpoint address
// (0x82, 0x83), for a write the OUT pipe number (2, 3). transferred receives the
// bytes moved, also when the status is not DK_OK.
uint32_t WDU_TransferBulk(WDU_DEVICE_HANDLE device, uint32_t pipe, bool read, uint32_t options,
                          uint8_t* buffer, uint32_t length, uint32_t* transferred,
                          uint32_t timeoutMs);
// Control transfer on the default pipe with the 8-byte setup packet.
uint32_t WDU_TransferDefaultPipe(WDU_DEVICE_HANDLE device, bool read, uint32_t options,
                                 uint8_t* buffer, uint32_t length, uint32_t* transferred,
                                 const uint8_t setup[8], uint32_t timeoutMs);

// Auto-reset-free events: once signalled they stay signalled until reset.
uint32_t OsEventCreate(OS_EVENT_HANDLE* event);
void OsEventClose(OS_EVENT_HANDLE event);
// Waits until the event is signalled; timeout in seconds, DK_INFINITE for no
// limit. Returns DK_OK or DK_TIMEOUT.
uint32_t OsEventWait(OS_EVENT_HANDLE event, uint32_t timeoutSeconds);
// The same with the time-out in milliseconds.
uint32_t OsEventWaitMs(OS_EVENT_HANDLE event, uint32_t timeoutMs);
void OsEventSignal(OS_EVENT_HANDLE event);
void OsEventReset(OS_EVENT_HANDLE event);

// Recursive mutexes: the holder may take it again and must release it as often.
uint32_t OsMutexCreate(OS_MUTEX_HANDLE* mutex);
void OsMutexClose(OS_MUTEX_HANDLE mutex);
void OsMutexLock(OS_MUTEX_HANDLE mutex);
void OsMutexUnlock(OS_MUTEX_HANDLE mutex);

// The kit's own text for a status.
const char* Stat2Str(uint32_t status);
