// The production source: finds adapters with libusb-1.0, through hot-plug
// where the system has it and a once-a-second scan where it has not.
//
// Threads: the event thread only runs libusb's event handling; libusb's
// hot-plug callback (which runs there) only queues the notice. The worker
// thread opens, claims and reports devices, so no USB traffic ever happens
// inside libusb's callback. Transfers run on the callers' threads.

#include "platform/driverkit/libusb_source.h"

#include "platform/driverkit/driverkit_source.h"

#include <libusb.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace driverkit {

namespace libusb_detail {

// Maps a libusb result to a kit status. Any non-negative value (success or a byte count) is DK_OK;
// unlisted errors such as a pipe stall or overflow become DK_TRANSFER_FAILED.
uint32_t statusFromLibusb(int error) {
    if (error >= 0) return DK_OK;
    switch (error) {
    case LIBUSB_ERROR_TIMEOUT:
        return DK_TIMEOUT;
    case LIBUSB_ERROR_NO_DEVICE:
        return DK_DEVICE_GONE;
    case LIBUSB_ERROR_ACCESS:
        return DK_ACCESS_DENIED;
    case LIBUSB_ERROR_BUSY:
        return DK_BUSY;
    default:
        return DK_TRANSFER_FAILED;
    }
}

// Rounds a read length up to whole packets. For example, length 100 with maxPacket 64 gives
// (100+63)/64 = 2 packets, so 128. A zero packet size or zero length is returned unchanged, and
// the 64-bit product saturates at UINT32_MAX.
uint32_t wholePackets(uint32_t length, uint32_t maxPacket) {
    if (maxPacket == 0 || length == 0) return length;
    const uint64_t packets = (uint64_t{length} + maxPacket - 1) / maxPacket;
    return static_cast<uint32_t>(std::min<uint64_t>(packets * maxPacket, UINT32_MAX));
}

// DK_INFINITE becomes 0, which libusb takes as no time limit; every other value passes through in
// milliseconds.
unsigned int libusbTimeout(uint32_t timeoutMs) {
    return timeoutMs == DK_INFINITE ? 0u : static_cast<unsigned int>(timeoutMs);
}

} // namespace libusb_detail

namespace {

using libusb_detail::libusbTimeout;
using libusb_detail::statusFromLibusb;

// One libusb context; libusb_exit runs when the source and every device
// opened in it are gone.
class Context {
  public:
    explicit Context(libusb_context* context) : context_(context) {}
    // Each Handle holds a shared_ptr to this object, so libusb_exit runs only after the source and
    // every open handle have let go.
    ~Context() { libusb_exit(context_); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    libusb_context* get() const { return context_; }

  private:
    libusb_context* const context_;
};

// An opened device with its claimed interface; closed when the last user
// (the device object or a running transfer) lets go of it.
class Handle {
  public:
    Handle(std::shared_ptr<Context> context, libusb_device_handle* handle, int interfaceNumber)
        : context_(std::move(context)), handle_(handle), interface_(interfaceNumber) {}
    ~Handle() {
        // The interface is released while the handle is still open, then the handle is closed.
        libusb_release_interface(handle_, interface_);
        libusb_close(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    libusb_device_handle* get() const { return handle_; }

  private:
    const std::shared_ptr<Context> context_;
    libusb_device_handle* const handle_;
    const int interface_;
};

class LibusbDevice final : public Device {
  public:
    LibusbDevice(std::shared_ptr<Handle> handle, const DkDeviceInfo& info,
                 const std::array<uint16_t, 16>& inPacketSizes)
        : handle_(std::move(handle)), info_(info), inPacketSizes_(inPacketSizes) {}

    DkDeviceInfo info() const override { return info_; }

    uint32_t bulk(uint8_t endpoint, uint8_t* buffer, uint32_t length, uint32_t* transferred,
                  uint32_t timeoutMs) override {
        // Zeroed first, so every early return reports no bytes moved.
        if (transferred) *transferred = 0;
        if (!buffer && length > 0) return DK_INVALID_PARAMETER;
        // libusb takes the length as an int, so anything beyond INT32_MAX is refused rather than
        // truncated.
        if (length > INT32_MAX) return DK_INVALID_PARAMETER;
        // A copy of the handle taken under the lock; a markGone() during the transfer cannot close
        // the device underneath it, and it closes when this copy drops.
        const auto handle = acquire();
        if (!handle) return DK_DEVICE_GONE;

        int done = 0;
        int result = 0;
        if (endpoint & LIBUSB_ENDPOINT_IN) {
            // IN reads go through a bounce buffer of whole packets for that endpoint, so a device
            // sending a full packet when fewer bytes were asked for fills this buffer instead of
            // overrunning the caller's. For example, a 100-byte read on a 64-byte endpoint
            // receives up to 128 bytes here.
            std::vector<uint8_t> packets(
                libusb_detail::wholePackets(length, inPacketSizes_[endpoint & 0x0F]));
            result = libusb_bulk_transfer(handle->get(), endpoint, packets.data(),
                                          static_cast<int>(packets.size()), &done,
                                          libusbTimeout(timeoutMs));
            // Only the requested bytes are copied out; any surplus from the last packet is
            // dropped.
            done = std::min(done, static_cast<int>(length));
            if (done > 0) std::memcpy(buffer, packets.data(), static_cast<size_t>(done));
        } else {
            // OUT writes go straight from the caller's buffer.
            result = libusb_bulk_transfer(handle->get(), endpoint, buffer, static_cast<int>(length),
                                          &done, libusbTimeout(timeoutMs));
        }
        if (transferred) *transferred = static_cast<uint32_t>(std::max(done, 0));
        return finish(result);
    }

    uint32_t control(const uint8_t setup[8], uint8_t* buffer, uint32_t length,
                     uint32_t* transferred, uint32_t timeoutMs) override {
        if (transferred) *transferred = 0;
        if (!setup) return DK_INVALID_PARAMETER;
        // Setup fields are little-endian; for example, bytes 6 and 7 of 0x12 and 0x00 give wLength
        // 18.
        const uint16_t wValue = static_cast<uint16_t>(setup[2] | setup[3] << 8);
        const uint16_t wIndex = static_cast<uint16_t>(setup[4] | setup[5] << 8);
        const uint16_t wLength = static_cast<uint16_t>(setup[6] | setup[7] << 8);
        // wLength, not length, sets the size of the data stage; a larger caller buffer is allowed,
        // but a smaller one is refused.
        if (wLength > length || (!buffer && wLength > 0)) return DK_INVALID_PARAMETER;
        const auto handle = acquire();
        if (!handle) return DK_DEVICE_GONE;

        const int result =
            libusb_control_transfer(handle->get(), setup[0], setup[1], wValue, wIndex, buffer,
                                    wLength, libusbTimeout(timeoutMs));
        // A positive libusb result is the number of bytes in the data stage.
        if (transferred && result > 0) *transferred = static_cast<uint32_t>(result);
        return finish(result);
    }

    // From now on transfers fail with DK_DEVICE_GONE; the handle closes as
    // soon as no transfer runs on it.
    void markGone() {
        // Declared before the lock so it is destroyed after the lock is released, which keeps
        // libusb_close out of the mutex.
        std::shared_ptr<Handle> last;
        const std::lock_guard lock(mutex_);
        gone_ = true;
        last.swap(handle_);
        // last is released after the lock, possibly closing the device.
    }

  private:
    std::shared_ptr<Handle> acquire() const {
        const std::lock_guard lock(mutex_);
        return handle_;
    }

    // Once the device is marked gone, any failure is reported as DK_DEVICE_GONE, whatever error
    // libusb gave.
    uint32_t finish(int result) const {
        if (result >= 0) return DK_OK;
        {
            const std::lock_guard lock(mutex_);
            if (gone_) return DK_DEVICE_GONE;
        }
        return statusFromLibusb(result);
    }

    mutable std::mutex mutex_;
    std::shared_ptr<Handle> handle_;
    bool gone_ = false;
    const DkDeviceInfo info_;
    // Max packet size of each IN endpoint, indexed by endpoint number (the low four address bits);
    // 0 where none is known.
    const std::array<uint16_t, 16> inPacketSizes_;
};

// The identity and active interfaces of a device, from its cached descriptors.
bool describe(libusb_device* device, DkDeviceInfo* info, int* firstInterface,
              std::array<uint16_t, 16>* inPacketSizes) {
    // Returns false only when the device descriptor cannot be read. Without an active
    // configuration it still succeeds, with no interfaces and firstInterface 0.
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(device, &descriptor) != 0) return false;
    *info = DkDeviceInfo{};
    info->idVendor = descriptor.idVendor;
    info->idProduct = descriptor.idProduct;
    info->bcdDevice = descriptor.bcdDevice;
    info->deviceClass = descriptor.bDeviceClass;
    info->iSerialNumber = descriptor.iSerialNumber;
    *firstInterface = 0;
    inPacketSizes->fill(0);

    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(device, &config) != 0 || !config) return true;
    // Interfaces beyond kMaxInterfaces are not described.
    const uint32_t count = std::min<uint32_t>(config->bNumInterfaces, DkDeviceInfo::kMaxInterfaces);
    for (uint32_t i = 0; i < count; ++i) {
        const libusb_interface& interface = config->interface[i];
        if (interface.num_altsetting < 1) continue;
        const libusb_interface_descriptor& setting = interface.altsetting[0];
        DkInterfaceInfo& out = info->activeInterfaces[info->activeInterfaceCount++];
        out.interfaceNumber = setting.bInterfaceNumber;
        out.alternateSetting = setting.bAlternateSetting;
        out.interfaceClass = setting.bInterfaceClass;
        out.numEndpoints = setting.bNumEndpoints;
        // The first interface listed is the one arrive() claims.
        if (info->activeInterfaceCount == 1) *firstInterface = setting.bInterfaceNumber;
        for (int e = 0; e < setting.bNumEndpoints; ++e) {
            const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
            // Only IN endpoints are recorded; the mask keeps the 11 size bits of wMaxPacketSize.
            if (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_IN)
                (*inPacketSizes)[endpoint.bEndpointAddress & 0x0F] =
                    static_cast<uint16_t>(endpoint.wMaxPacketSize & 0x7FF);
        }
    }
    libusb_free_config_descriptor(config);
    return true;
}

class LibusbSource final : public Source {
  public:
    explicit LibusbSource(bool pollOnly) : pollOnly_(pollOnly) {}
    ~LibusbSource() override { stop(); }

    uint32_t start(const std::vector<DkMatch>& matches, Sink* sink) override {
        // A second start without stop is refused.
        if (context_) return DK_ALREADY_INITIALIZED;
        if (!sink) return DK_INVALID_PARAMETER;
        libusb_context* raw = nullptr;
        const int result = libusb_init(&raw);
        if (result != 0 || !raw) {
            std::fprintf(stderr, "driverkit: libusb could not start: %s\n",
                         libusb_strerror(static_cast<libusb_error>(result)));
            return DK_SOURCE_FAILED;
        }
        context_ = std::make_shared<Context>(raw);
        matches_ = matches;
        sink_ = sink;
        stopping_ = false;
        // Both threads run before hot-plug registration, because registering with
        // LIBUSB_HOTPLUG_ENUMERATE calls onHotplug for devices already present, and the worker
        // drains those notices.
        worker_ = std::thread([this] { work(); });
        eventThread_ = std::thread([this] { handleEvents(); });

        // Hot-plug is used only when polling is not forced, libusb supports it, and every
        // registration succeeded; otherwise the worker scans.
        hotplug_ =
            !pollOnly_ && libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG) != 0 && registerHotplug();
        // The queue and flags are set under the lock the worker waits on, so it wakes to a
        // consistent state.
        const std::lock_guard lock(mutex_);
        if (hotplug_) {
            // Registering reported the devices present; the worker reaches
            // this mark once it has passed them all on.
            queue_.push_back({});
        } else {
            // The worker scans at once, then about once a second; the first
            // scan finds the devices present.
            scanDue_ = true;
            firstScan_ = true;
        }
        wake_.notify_all();
        return DK_OK;
    }

    // The order matters. First stop the worker and drop callbacks, so no notice is handled. Then
    // interrupt and join the event thread. Only then free what the threads used.
    void stop() override {
        if (!context_) return;
        libusb_context* const ctx = context_->get();
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            wake_.notify_all();
        }
        for (const auto callback : callbacks_)
            libusb_hotplug_deregister_callback(ctx, callback);
        callbacks_.clear();
        if (worker_.joinable()) worker_.join();
        // Wakes the event thread out of its 200 ms wait so it rechecks stopping_ without delay.
        libusb_interrupt_event_handler(ctx);
        if (eventThread_.joinable()) eventThread_.join();

        // Notices the worker never handled still hold libusb references.
        for (const Notice& notice : queue_)
            if (notice.device) libusb_unref_device(notice.device);
        queue_.clear();
        for (auto& [device, opened] : devices_) {
            // Handles the program still holds fail with DK_DEVICE_GONE from here on and close when
            // their last user lets go. The Context they hold outlives context_.reset().
            opened->markGone();
            libusb_unref_device(device);
        }
        devices_.clear();
        for (libusb_device* device : skipped_)
            libusb_unref_device(device);
        skipped_.clear();
        sink_ = nullptr;
        context_.reset();
    }

  private:
    struct Notice {
        bool arrived = false;
        libusb_device* device = nullptr; // holds a reference; none: the enumeration mark
    };

    // One callback per distinct vendor and product pair; class fields are checked later by
    // matches() in arrive(). On the first failure every callback already registered is removed and
    // false is returned, so start() falls back to scanning.
    bool registerHotplug() {
        std::set<std::pair<uint16_t, uint16_t>> ids;
        for (const DkMatch& match : matches_)
            ids.emplace(match.vendorId, match.productId);
        for (const auto& [vendor, product] : ids) {
            libusb_hotplug_callback_handle handle = 0;
            const int result = libusb_hotplug_register_callback(
                context_->get(),
                static_cast<libusb_hotplug_event>(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED |
                                                  LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT),
                LIBUSB_HOTPLUG_ENUMERATE, vendor, product, LIBUSB_HOTPLUG_MATCH_ANY, &onHotplug,
                this, &handle);
            if (result != LIBUSB_SUCCESS) {
                for (const auto callback : callbacks_)
                    libusb_hotplug_deregister_callback(context_->get(), callback);
                callbacks_.clear();
                return false;
            }
            callbacks_.push_back(handle);
        }
        return true;
    }

    // Runs inside libusb's event handling (or hot-plug registration): queue only.
    static int LIBUSB_CALL onHotplug(libusb_context*, libusb_device* device,
                                     libusb_hotplug_event event, void* userData) {
        static_cast<LibusbSource*>(userData)->post(event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED,
                                                   device);
        // Returning 0 keeps the callback registered with libusb.
        return 0;
    }

    // Takes a libusb reference so the device stays valid until the worker has handled it; after
    // stop begins, notices are dropped.
    void post(bool arrived, libusb_device* device) {
        const std::lock_guard lock(mutex_);
        if (stopping_) return;
        queue_.push_back({arrived, libusb_ref_device(device)});
        wake_.notify_all();
    }

    void handleEvents() {
        libusb_context* const ctx = context_->get();
        // stopping_ is atomic because this loop reads it without the mutex; the 200 ms time-out
        // bounds how long stop() waits for the thread to end.
        while (!stopping_) {
            timeval tv{0, 200 * 1000};
            libusb_handle_events_timeout_completed(ctx, &tv, nullptr);
        }
    }

    // Queued notices come first, each handled with the lock released so post() never waits behind
    // device opening or sink calls. Scans run only when due. Otherwise the worker sleeps until the
    // next scan time or a new notice.
    void work() {
        auto nextScan = std::chrono::steady_clock::now();
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            if (!queue_.empty()) {
                const Notice notice = queue_.front();
                queue_.pop_front();
                lock.unlock();
                if (!notice.device)
                    sink_->enumerated();
                else if (notice.arrived)
                    arrive(notice.device);
                else
                    leave(notice.device);
                if (notice.device) libusb_unref_device(notice.device);
                lock.lock();
                continue;
            }
            if (scanDue_ && std::chrono::steady_clock::now() >= nextScan) {
                const bool first = std::exchange(firstScan_, false);
                lock.unlock();
                scan();
                // In polling mode, the first completed scan stands in for the enumeration mark.
                if (first) sink_->enumerated();
                lock.lock();
                // The one-second interval is measured from the end of a scan, not its start.
                nextScan = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                continue;
            }
            if (scanDue_)
                wake_.wait_until(lock, nextScan);
            else
                wake_.wait(lock);
        }
    }

    // Polling fallback: compare the bus with what is known.
    void scan() {
        libusb_device** list = nullptr;
        // A failed listing skips this round; the next scan tries again.
        const ssize_t count = libusb_get_device_list(context_->get(), &list);
        if (count < 0) return;
        std::set<libusb_device*> present(list, list + count);
        std::vector<libusb_device*> gone;
        for (const auto& entry : devices_)
            if (!present.count(entry.first)) gone.push_back(entry.first);
        for (libusb_device* device : skipped_)
            if (!present.count(device)) gone.push_back(device);
        // Departures are handled before arrivals, so a known device is never reported twice.
        for (libusb_device* device : gone)
            leave(device);
        for (libusb_device* device : present)
            if (!devices_.count(device) && !skipped_.count(device)) arrive(device);
        // Passing 1 drops the list's references; devices kept in devices_ or skipped_ hold their
        // own.
        libusb_free_device_list(list, 1);
    }

    // The set holds its own reference so the address cannot be reused by another device while it
    // is there.
    void skip(libusb_device* device) { skipped_.insert(libusb_ref_device(device)); }

    // A matching device that cannot be used is told to the program once; it
    // stays skipped until it is unplugged, so neither a scan nor a later event
    // reports it again.
    void refuse(libusb_device* device, const DkDeviceInfo& info, int error) {
        skip(device);
        // Gone again before it could be opened: nothing to tell.
        if (error == LIBUSB_ERROR_NO_DEVICE) return;
        DkRefusal refusal;
        refusal.info = info;
        refusal.bus = libusb_get_bus_number(device);
        refusal.address = libusb_get_device_address(device);
        refusal.status = statusFromLibusb(error);
        sink_->refused(refusal);
    }

    void arrive(libusb_device* device) {
        // Devices already attached or skipped are ignored, so a scan after a hot-plug report adds
        // nothing.
        if (stopping_ || devices_.count(device) || skipped_.count(device)) return;
        DkDeviceInfo info;
        int firstInterface = 0;
        std::array<uint16_t, 16> inPacketSizes{};
        // A non-matching device is skipped too, so later scans do not read its descriptors again.
        if (!describe(device, &info, &firstInterface, &inPacketSizes) || !matches(matches_, info)) {
            skip(device);
            return;
        }
        libusb_device_handle* raw = nullptr;
        int result = libusb_open(device, &raw);
        if (result != 0) {
            refuse(device, info, result);
            return;
        }
        // Where libusb cannot detach the kernel driver automatically, it is detached from the
        // first interface by hand if one is bound.
        if (libusb_set_auto_detach_kernel_driver(raw, 1) != LIBUSB_SUCCESS &&
            libusb_kernel_driver_active(raw, firstInterface) == 1)
            libusb_detach_kernel_driver(raw, firstInterface);
        result = libusb_claim_interface(raw, firstInterface);
        if (result != 0) {
            // The handle is closed before the refusal is recorded, since no Handle owns it yet.
            libusb_close(raw);
            refuse(device, info, result);
            return;
        }
        auto handle = std::make_shared<Handle>(context_, raw, firstInterface);
        auto opened = std::make_shared<LibusbDevice>(std::move(handle), info, inPacketSizes);
        // The map key takes its own reference, separate from the one the notice or device list
        // gives up.
        devices_.emplace(libusb_ref_device(device), opened);
        sink_->attached(std::move(opened));
    }

    void leave(libusb_device* device) {
        // A skipped device only loses its entry and reference; the program was never given it.
        if (const auto skipped = skipped_.find(device); skipped != skipped_.end()) {
            skipped_.erase(skipped);
            libusb_unref_device(device);
            return;
        }
        const auto known = devices_.find(device);
        if (known == devices_.end()) return;
        const std::shared_ptr<LibusbDevice> opened = known->second;
        devices_.erase(known);
        libusb_unref_device(device);
        // Transfers fail before the program hears of the detach; unknown devices are ignored.
        opened->markGone();
        sink_->detached(opened.get());
    }

    std::shared_ptr<Context> context_;
    std::vector<DkMatch> matches_;
    Sink* sink_ = nullptr;
    bool hotplug_ = false;
    std::vector<libusb_hotplug_callback_handle> callbacks_;
    std::thread worker_;
    std::thread eventThread_;

    std::mutex mutex_; // guards the queue and the flags the worker waits on
    std::condition_variable wake_;
    std::deque<Notice> queue_;
    // Atomic because the event thread and arrive() read it without holding mutex_.
    std::atomic<bool> stopping_{false};
    bool scanDue_ = false;
    bool firstScan_ = false; // the next scan is the first

    // Worker thread only (and stop() after the worker has ended). Each key
    // holds a libusb reference so that its address stays unique.
    std::map<libusb_device*, std::shared_ptr<LibusbDevice>> devices_;
    std::set<libusb_device*> skipped_;
    const bool pollOnly_;
};

} // namespace

std::unique_ptr<Source> makeLibusbSource(bool pollOnly) {
    return std::make_unique<LibusbSource>(pollOnly);
}

} // namespace driverkit
