#pragma once
// Shows an emulated adapter to the unmodified libusb path as a fake USB device
// in an umockdev test bed: sysfs entry and descriptors, a usbfs device node
// whose ioctls (URBs) are answered by the adapter, and add/remove uevents.
//
// The process must run under umockdev-wrapper (or with the umockdev preload)
// for libusb to see the device and its hot-plug events. The test bed redirects
// /sys and /dev of the whole process, so all bridges of a process share one;
// give each bridge its own bus number.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace emu {

class Adapter;

class UmockdevBridge {
  public:
    // The adapter must outlive the bridge; it is called from umockdev's worker
    // thread only.
    explicit UmockdevBridge(Adapter& adapter, uint8_t busNumber = 1);
    ~UmockdevBridge();
    UmockdevBridge(const UmockdevBridge&) = delete;
    UmockdevBridge& operator=(const UmockdevBridge&) = delete;

    // True when the umockdev preload is active in this process.
    static bool inMockEnvironment();

    // Adds the device (uevent "add") at the next free address. False when it
    // is plugged already or the test bed refused it.
    bool plug();
    // Removes it (uevent "remove"); from then on every request on its node
    // fails with ENODEV and transfers in flight end with ENODEV.
    void unplug();
    bool plugged() const;

    // The device node of the current (or last) plug, e.g. /dev/bus/usb/001/002.
    std::string deviceNode() const;
    // The files now open on the current plug's node, in any process of the
    // test bed; whether one of them has claimed the interface. A second
    // claim while one holds it fails with EBUSY, as in usbfs; closing the
    // file releases it.
    int openFiles() const;
    bool claimed() const;
    // The URBs of this bridge that wait to be reaped (waiting for the
    // adapter, completed or discarded), as of the last request any file made;
    // a file seen closed by then has none.
    int unreapedUrbs() const;
    // The address the next plug() gives the device.
    uint8_t nextAddress() const;

    // Takes the access rights to this bridge's bus folder in /dev, as for a
    // user without the udev rule: its device nodes, now and at every later
    // plug, cannot be opened by a thread without the permission-override
    // capabilities (see WithoutPermissionOverride). Only for root, who can
    // still set the nodes up; false otherwise.
    bool denyAccess();
    // The descriptors file the device shows in sysfs.
    static std::vector<uint8_t> descriptors(uint16_t vendorId, uint16_t productId,
                                            uint16_t bcdDevice);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// While it lives, the calling thread (and every thread it starts meanwhile)
// is held to the file permissions as an ordinary user is, even as root.
class WithoutPermissionOverride {
  public:
    WithoutPermissionOverride();
    ~WithoutPermissionOverride();
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

  private:
    bool dropped_ = false;
};

} // namespace emu
