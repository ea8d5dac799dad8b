/*
 * Supplies the driver kit's C calls over a pluggable Source, which is libusb unless
 * setSourceFactory installed another. WDU_Init builds a Kit whose source reports devices into a
 * queue as its Sink, and the Kit's own thread delivers the program's attach, detach and refusal
 * callbacks one at a time, in order. Device handles are numbers in a process-wide registry that
 * holds each device, and every transfer looks its handle up again, so a handle the registry has
 * dropped fails with DK_INVALID_HANDLE. A shared count of undelivered notices lets waitIdle wait
 * for every kit to go quiet. Events and recursive mutexes are heap objects behind opaque handles.
 */
#include "platform/driverkit/driverkit.h"
#include "platform/driverkit/driverkit_source.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <new>
#include <thread>

namespace driverkit {

// The first entry that fits wins, and an empty table matches nothing. A zero device class or
// interface class is a wildcard, and the interface class counts as found when any active interface
// carries it.
bool matches(const std::vector<DkMatch>& table, const DkDeviceInfo& info) {
    for (const DkMatch& m : table) {
        if (m.vendorId != info.idVendor || m.productId != info.idProduct) continue;
        if (m.deviceClass && m.deviceClass != info.deviceClass) continue;
        if (m.interfaceClass) {
            bool found = false;
            // The scan stops at kMaxInterfaces even when activeInterfaceCount claims more, so it
            // never reads past the array.
            for (uint32_t i = 0; i < info.activeInterfaceCount && i < DkDeviceInfo::kMaxInterfaces;
                 ++i)
                found = found || info.activeInterfaces[i].interfaceClass == m.interfaceClass;
            if (!found) continue;
        }
        return true;
    }
    return false;
}

namespace {

// The kit's own statics are never destroyed: a library may close its kit from
// its unload notification, after the process's static destructors have run.
struct Factory {
    std::mutex mutex;
    SourceFactory make;
};
Factory& factory() {
    static Factory& f = *new Factory;
    return f;
}

// Device handles are numbers handed out once; a stale handle finds nothing
// instead of freed memory.
struct Registry {
    std::mutex mutex;
    // Starts at 1 and only grows, so a null handle never names a device and an id is never reused
    // for a later device.
    uintptr_t nextId = 1;
    std::map<uintptr_t, std::shared_ptr<Device>> devices;
};
Registry& registry() {
    static Registry& r = *new Registry;
    return r;
}

// Returns a copy of the shared pointer, so the device stays alive for the caller's transfer even
// if a detach erases its registry entry meanwhile.
std::shared_ptr<Device> lookup(WDU_DEVICE_HANDLE handle) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.devices.find(reinterpret_cast<uintptr_t>(handle));
    return it == r.devices.end() ? nullptr : it->second;
}

// Idle tracking across every running kit, for waitIdle().
struct Idle {
    std::mutex mutex;
    std::condition_variable changed;
    // Notices posted by any kit and not yet delivered or dropped.
    int pending = 0;
};
Idle& idle() {
    static Idle& i = *new Idle;
    return i;
}
void addPending(int n) {
    Idle& i = idle();
    std::lock_guard lock(i.mutex);
    i.pending += n;
    if (i.pending == 0) i.changed.notify_all();
}

// Only the field of its kind is filled: device for an attach, gone for a detach, refusal for a
// refusal.
struct Notice {
    enum class Kind { Attach, Detach, Refusal, Enumerated } kind = Kind::Attach;
    std::shared_ptr<Device> device; // attach
    const Device* gone = nullptr;   // detach
    DkRefusal refusal;              // refusal
};

// One opened kit: the source reports into a queue, the kit's thread delivers
// the program's callbacks one at a time, in order.
class Kit final : public Sink {
  public:
    Kit(std::vector<DkMatch> table, const DkEventTable& events)
        : table_(std::move(table)), events_(events) {}

    ~Kit() override { shutdown(); }

    // The thread runs before the source starts, so notices the source posts during its start are
    // delivered as they come. On failure, shutdown stops the source and joins the thread before
    // the status is returned.
    uint32_t start(std::unique_ptr<Source> source) {
        source_ = std::move(source);
        thread_ = std::thread([this] { run(); });
        const uint32_t status = source_->start(table_, this);
        if (status != DK_OK) {
            shutdown();
            return status;
        }
        return DK_OK;
    }

    void attached(std::shared_ptr<Device> device) override {
        Notice n;
        n.device = std::move(device);
        post(std::move(n));
    }
    void detached(const Device* device) override {
        Notice n;
        n.kind = Notice::Kind::Detach;
        n.gone = device;
        post(std::move(n));
    }
    void refused(const DkRefusal& refusal) override {
        Notice n;
        n.kind = Notice::Kind::Refusal;
        n.refusal = refusal;
        post(std::move(n));
    }
    // Queued behind the attach notices of the devices present at start, so
    // it is delivered once their callbacks have returned.
    void enumerated() override {
        Notice n;
        n.kind = Notice::Kind::Enumerated;
        post(std::move(n));
    }

    // Returns DK_OK only once the Enumerated notice has been delivered. A shutdown wakes the wait
    // early with DK_TIMEOUT, and a timeout of 0 just checks the flag.
    uint32_t waitEnumerated(uint32_t timeoutMs) {
        std::unique_lock lock(mutex_);
        const bool done = enumeratedChanged_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                                      [this] { return enumerated_ || stopping_; });
        return done && enumerated_ ? DK_OK : DK_TIMEOUT;
    }

    // The source is stopped first. Notices still queued are dropped and taken off the pending
    // count so waitIdle does not hang, and registry entries are erased only after the join, when
    // no callback can still use them. A second call finds stopping_ set and returns, which makes
    // the destructor harmless after WDU_Uninit.
    void shutdown() {
        if (source_) source_->stop();
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            stopping_ = true;
            addPending(-static_cast<int>(queue_.size()));
            queue_.clear();
        }
        wake_.notify_all();
        enumeratedChanged_.notify_all();
        if (thread_.joinable()) thread_.join();
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        for (const auto& [device, id] : handles_)
            r.devices.erase(id);
        handles_.clear();
        source_.reset();
    }

  private:
    void post(Notice n) {
        std::lock_guard lock(mutex_);
        // After stopping, notices are discarded without touching the pending count, so that count
        // stays balanced.
        if (stopping_) return;
        queue_.push_back(std::move(n));
        addPending(1);
        wake_.notify_one();
    }

    void run() {
        for (;;) {
            Notice n;
            {
                std::unique_lock lock(mutex_);
                // stopping_ is checked before the queue, so notices left when a shutdown starts
                // are never delivered.
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_) return;
                n = std::move(queue_.front());
                queue_.pop_front();
            }
            // Callbacks run with mutex_ released, so the source can keep posting while a callback
            // runs.
            switch (n.kind) {
            case Notice::Kind::Attach:
                deliverAttach(n.device);
                break;
            case Notice::Kind::Detach:
                deliverDetach(n.gone);
                break;
            case Notice::Kind::Refusal:
                if (events_.refused && matches(table_, n.refusal.info))
                    events_.refused(&n.refusal, events_.userData);
                break;
            case Notice::Kind::Enumerated: {
                // The flag is written under mutex_ because waitEnumerated reads it under that
                // lock.
                const std::lock_guard lock(mutex_);
                enumerated_ = true;
                enumeratedChanged_.notify_all();
                break;
            }
            }
            // The count drops only after the callback has returned, so waitIdle does not return
            // while a delivery is still running.
            addPending(-1);
        }
    }

    void deliverAttach(const std::shared_ptr<Device>& device) {
        const DkDeviceInfo info = device->info();
        // An unmatched device, or one already holding a handle, gets no callback.
        if (!matches(table_, info) || handles_.count(device.get())) return;
        uintptr_t id = 0;
        {
            Registry& r = registry();
            std::lock_guard lock(r.mutex);
            // The handle is registered before the attach callback runs, so the callback can
            // already transfer with it.
            id = r.nextId++;
            r.devices[id] = device;
        }
        handles_[device.get()] = id;
        const bool taken = events_.attach ? events_.attach(reinterpret_cast<WDU_DEVICE_HANDLE>(id),
                                                           &info, events_.userData)
                                          : false;
        // When there is no attach callback or it returns false, the handle is dropped at once, and
        // a later detach of that device finds nothing and calls nothing.
        if (!taken) forget(device.get());
    }

    void deliverDetach(const Device* device) {
        auto it = handles_.find(device);
        // Only devices whose attach was taken get a detach callback, and after the callback the
        // handle stops working.
        if (it == handles_.end()) return;
        if (events_.detach)
            events_.detach(reinterpret_cast<WDU_DEVICE_HANDLE>(it->second), events_.userData);
        forget(device);
    }

    void forget(const Device* device) {
        auto it = handles_.find(device);
        if (it == handles_.end()) return;
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        r.devices.erase(it->second);
        handles_.erase(it);
    }

    const std::vector<DkMatch> table_;
    const DkEventTable events_;
    std::unique_ptr<Source> source_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;              // the kit's thread waits here only
    std::condition_variable enumeratedChanged_; // and waitEnumerated() here
    std::deque<Notice> queue_;
    bool stopping_ = false;
    bool enumerated_ = false;
    // Maps each device to its handle id; shutdown reads it only after joining the thread.
    std::map<const Device*, uintptr_t> handles_; // touched on the kit thread only
};

// A manual-reset event: once signalled, every wait returns at once until OsEventReset clears it.
struct Event {
    std::mutex mutex;
    std::condition_variable cv;
    bool signalled = false;
};

} // namespace

void setSourceFactory(SourceFactory make) {
    Factory& f = factory();
    std::lock_guard lock(f.mutex);
    f.make = std::move(make);
}

void waitIdle() {
    Idle& i = idle();
    std::unique_lock lock(i.mutex);
    i.changed.wait(lock, [&] { return i.pending == 0; });
}

} // namespace driverkit

using driverkit::Kit;

uint32_t WDU_Init(WDU_DRIVER_HANDLE* driver, const DkMatch* matchTable, uint32_t matchCount,
                  const DkEventTable* events, uint32_t /*options*/) {
    // A non-null powerChange callback is refused. matchCount 0 with a null table passes, but an
    // empty table matches no device, so no attach will come.
    if (!driver || !events || (matchCount && !matchTable) || events->powerChange)
        return DK_INVALID_PARAMETER;
    // Errors are values here: a thread or memory that cannot be had (the
    // kit's or libusb's) ends the start like any other failure.
    try {
        std::unique_ptr<driverkit::Source> source;
        {
            driverkit::Factory& f = driverkit::factory();
            std::lock_guard lock(f.mutex);
            // The factory is read under its lock, so a concurrent setSourceFactory cannot change
            // it mid-read.
            source = f.make ? f.make() : driverkit::makeLibusbSource();
        }
        if (!source) return DK_SOURCE_FAILED;
        auto kit = std::make_unique<Kit>(std::vector<DkMatch>(matchTable, matchTable + matchCount),
                                         *events);
        const uint32_t status = kit->start(std::move(source));
        // On failure the unique_ptr deletes the kit, whose destructor's shutdown finds stopping_
        // set and returns.
        if (status != DK_OK) return status;
        *driver = kit.release(); // owned by the caller until WDU_Uninit
        return DK_OK;
    } catch (...) {
        return DK_OUT_OF_MEMORY;
    }
}

uint32_t DkWaitEnumerated(WDU_DRIVER_HANDLE driver, uint32_t timeoutMs) {
    if (!driver) return DK_INVALID_HANDLE;
    return static_cast<Kit*>(driver)->waitEnumerated(timeoutMs);
}

void WDU_Uninit(WDU_DRIVER_HANDLE driver) {
    if (!driver) return;
    // shutdown runs before the delete, so the thread is joined and the handles dropped first.
    std::unique_ptr<Kit> kit(static_cast<Kit*>(driver));
    kit->shutdown();
}

uint32_t WDU_GetDeviceInfo(WDU_DEVICE_HANDLE device, DkDeviceInfo** info) {
    if (!info) return DK_INVALID_PARAMETER;
    *info = nullptr;
    const auto dev = driverkit::lookup(device);
    if (!dev) return DK_INVALID_HANDLE;
    *info = new (std::nothrow) DkDeviceInfo(dev->info()); // freed by WDU_PutDeviceInfo
    return *info ? DK_OK : DK_OUT_OF_MEMORY;
}

void WDU_PutDeviceInfo(DkDeviceInfo* info) {
    std::unique_ptr<DkDeviceInfo> owned(info);
}

uint32_t WDU_TransferBulk(WDU_DEVICE_HANDLE device, uint32_t pipe, bool read, uint32_t /*options*/,
                          uint8_t* buffer, uint32_t length, uint32_t* transferred,
                          uint32_t timeoutMs) {
    uint32_t moved = 0;
    uint32_t status = DK_OK;
    if (!buffer && length)
        status = DK_INVALID_PARAMETER;
    else if (const auto dev = driverkit::lookup(device)) {
        // For a read, bit 7 is set on pipe as it stands; for a write, only its low four bits are
        // kept. For example, pipe 2 becomes 0x82 for a read, and pipe 0x82 becomes 0x02 for a
        // write.
        const uint8_t endpoint =
            read ? static_cast<uint8_t>(pipe | 0x80) : static_cast<uint8_t>(pipe & 0x0F);
        status = dev->bulk(endpoint, buffer, length, &moved, timeoutMs);
        // moved is capped at length whatever the device reports, and transferred is written on
        // every path, 0 after a parameter or handle error.
        if (moved > length) moved = length;
    } else
        status = DK_INVALID_HANDLE;
    if (transferred) *transferred = moved;
    return status;
}

uint32_t WDU_TransferDefaultPipe(WDU_DEVICE_HANDLE device, bool /*read*/, uint32_t /*options*/,
                                 uint8_t* buffer, uint32_t length, uint32_t* transferred,
                                 const uint8_t setup[8], uint32_t timeoutMs) {
    uint32_t moved = 0;
    uint32_t status = DK_OK;
    if (!setup || (!buffer && length))
        status = DK_INVALID_PARAMETER;
    else if (const auto dev = driverkit::lookup(device)) {
        // The read flag is not used; only setup, buffer and length reach the device's control
        // call.
        status = dev->control(setup, buffer, length, &moved, timeoutMs);
        if (moved > length) moved = length;
    } else
        status = DK_INVALID_HANDLE;
    if (transferred) *transferred = moved;
    return status;
}

uint32_t OsEventCreate(OS_EVENT_HANDLE* event) {
    if (!event) return DK_INVALID_PARAMETER;
    *event = new (std::nothrow) driverkit::Event; // freed by OsEventClose
    return *event ? DK_OK : DK_OUT_OF_MEMORY;
}

void OsEventClose(OS_EVENT_HANDLE event) {
    std::unique_ptr<driverkit::Event> owned(static_cast<driverkit::Event*>(event));
}

namespace driverkit {
namespace {
template <typename Duration> uint32_t waitEvent(OS_EVENT_HANDLE event, uint32_t timeout) {
    auto* e = static_cast<Event*>(event);
    if (!e) return DK_INVALID_HANDLE;
    std::unique_lock lock(e->mutex);
    // With DK_INFINITE the wait has no limit; otherwise Duration sets the unit, so OsEventWait(e,
    // 3) waits up to 3 s and OsEventWaitMs(e, 3) up to 3 ms.
    if (timeout == DK_INFINITE) {
        e->cv.wait(lock, [e] { return e->signalled; });
        return DK_OK;
    }
    return e->cv.wait_for(lock, Duration(timeout), [e] { return e->signalled; }) ? DK_OK
                                                                                 : DK_TIMEOUT;
}
} // namespace
} // namespace driverkit

uint32_t OsEventWait(OS_EVENT_HANDLE event, uint32_t timeoutSeconds) {
    return driverkit::waitEvent<std::chrono::seconds>(event, timeoutSeconds);
}

uint32_t OsEventWaitMs(OS_EVENT_HANDLE event, uint32_t timeoutMs) {
    return driverkit::waitEvent<std::chrono::milliseconds>(event, timeoutMs);
}

void OsEventSignal(OS_EVENT_HANDLE event) {
    auto* e = static_cast<driverkit::Event*>(event);
    if (!e) return;
    std::lock_guard lock(e->mutex);
    e->signalled = true;
    e->cv.notify_all();
}

void OsEventReset(OS_EVENT_HANDLE event) {
    auto* e = static_cast<driverkit::Event*>(event);
    if (!e) return;
    std::lock_guard lock(e->mutex);
    e->signalled = false;
}

uint32_t OsMutexCreate(OS_MUTEX_HANDLE* mutex) {
    if (!mutex) return DK_INVALID_PARAMETER;
    *mutex = new (std::nothrow) std::recursive_mutex; // freed by OsMutexClose
    return *mutex ? DK_OK : DK_OUT_OF_MEMORY;
}

void OsMutexClose(OS_MUTEX_HANDLE mutex) {
    std::unique_ptr<std::recursive_mutex> owned(static_cast<std::recursive_mutex*>(mutex));
}

void OsMutexLock(OS_MUTEX_HANDLE mutex) {
    if (mutex) static_cast<std::recursive_mutex*>(mutex)->lock();
}

void OsMutexUnlock(OS_MUTEX_HANDLE mutex) {
    if (mutex) static_cast<std::recursive_mutex*>(mutex)->unlock();
}

// Returns fixed strings that the caller must not free. Any code not listed gets the fallback text.
const char* Stat2Str(uint32_t status) {
    switch (status) {
    case DK_OK:
        return "Success";
    case DK_INVALID_PARAMETER:
        return "Invalid parameter";
    case DK_INVALID_HANDLE:
        return "Invalid device handle";
    case DK_OUT_OF_MEMORY:
        return "Out of memory";
    case DK_NOT_INITIALIZED:
        return "Driver kit not initialized";
    case DK_ALREADY_INITIALIZED:
        return "Driver kit already initialized";
    case DK_DEVICE_GONE:
        return "Device disconnected";
    case DK_TRANSFER_FAILED:
        return "USB transfer failed";
    case DK_ACCESS_DENIED:
        return "Access to the device denied";
    case DK_BUSY:
        return "Device busy";
    case DK_NOT_SUPPORTED:
        return "Operation not supported";
    case DK_SOURCE_FAILED:
        return "USB subsystem not available";
    case DK_TIMEOUT:
        return "Timeout expired";
    default:
        return "Unrecognized error code";
    }
}
