#include "tests/emulator/umockdev_bridge.h"

#include "tests/emulator/adapter.h"

#include <gio/gio.h>
#include <umockdev.h>

#include <dlfcn.h>
#include <link.h>
#include <linux/capability.h>
#include <linux/ioctl.h>
#include <linux/usbdevice_fs.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace emu {

namespace {

// umockdev's device node is a socket that always polls as writable, where a
// usbfs node is writable only while a URB waits to be reaped. This process's
// poll() (below) asks the bridge instead, with this request of our own.
constexpr unsigned long kReapableRequest = _IO('U', 0xE7);

// An empty reap waits this long where poll() is not ours (a program that does
// not export it), so that libusb's event loop does not spin there. Where it is
// ours, an empty reap (libusb reaps until there is nothing left) returns at
// once: a pause would hold up every other request to the test bed.
constexpr gulong kEmptyReapPauseUs = 1000;
std::atomic<bool> pollIsOurs{false};
// Whether this process serves fake devices. The URB counts poll() goes by
// are this process's own: another program on the test bed (a child that
// links the bridge but serves none) polls as any program does.
std::atomic<bool> servesDevices{false};

// How often poll() looks again while a URB waits but none of its devices is
// ready (a reply the adapter has not given yet, a transfer not yet discarded).
constexpr int kPollSliceMs = 1;

// URBs of every bridge that a reap may return now or soon (completed,
// discarded, or waiting for the adapter). While there are none, poll() asks
// no device and sleeps until this count's event says there are.
struct Unreaped {
    std::mutex mutex;
    int count = 0;
    int event = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); // readable while count > 0
    bool signalled = false;

    void add(int delta) {
        const std::lock_guard lock(mutex);
        count += delta;
        uint64_t value = 1;
        if (count > 0 && !signalled)
            signalled = write(event, &value, sizeof value) == sizeof value;
        else if (count == 0 && signalled)
            signalled = read(event, &value, sizeof value) != sizeof value;
    }
    int now() {
        const std::lock_guard lock(mutex);
        return count;
    }
};
Unreaped& unreaped() {
    static Unreaped& u = *new Unreaped; // used by poll() until the process ends
    return u;
}

constexpr uint8_t kMaxPacket = 64;

struct Pipes {
    uint8_t out;
    uint8_t in;
};

// The adapters' pipe pairs by product.
Pipes pipesFor(uint16_t productId) {
    const bool lowPair = (productId >= 0x1000 && productId <= 0x2001) ||
                         (productId >= 0xF297 && productId <= 0xF299);
    return lowPair ? Pipes{0x02, 0x82} : Pipes{0x03, 0x83};
}

uint8_t lo(uint16_t v) {
    return static_cast<uint8_t>(v & 0xFF);
}
uint8_t hi(uint16_t v) {
    return static_cast<uint8_t>(v >> 8);
}

std::string hexOf(const std::vector<uint8_t>& bytes) {
    std::string text;
    char digits[3];
    for (const uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

// An URB the client submitted, with our copies of it and its buffer. It holds
// its client, so that no later file can take the client's place (and its
// URBs) at the same address.
struct Urb {
    UMockdevIoctlClient* client = nullptr; // owned reference
    UMockdevIoctlData* urb = nullptr;      // owned reference
    UMockdevIoctlData* buffer = nullptr;   // owned reference, null when the length is 0
    bool retry = false;                    // ask the adapter again at the next reap

    explicit Urb(UMockdevIoctlClient* c)
        : client(static_cast<UMockdevIoctlClient*>(g_object_ref(c))) {}
    Urb(Urb&& other) noexcept
        : client(std::exchange(other.client, nullptr)), urb(std::exchange(other.urb, nullptr)),
          buffer(std::exchange(other.buffer, nullptr)), retry(other.retry) {}
    Urb& operator=(Urb&& other) noexcept {
        if (this != &other) {
            release();
            client = std::exchange(other.client, nullptr);
            urb = std::exchange(other.urb, nullptr);
            buffer = std::exchange(other.buffer, nullptr);
            retry = other.retry;
        }
        return *this;
    }
    Urb(const Urb&) = delete;
    Urb& operator=(const Urb&) = delete;
    ~Urb() { release(); }

    usbdevfs_urb* fields() const { return reinterpret_cast<usbdevfs_urb*>(urb->data); }
    uint8_t* bytes() const { return buffer ? buffer->data : nullptr; }

  private:
    void release() {
        if (buffer) umockdev_ioctl_data_unref(buffer);
        if (urb) umockdev_ioctl_data_unref(urb);
        if (client) g_object_unref(client);
        client = nullptr;
        urb = buffer = nullptr;
    }
};

// Why usbfs refuses a URB at its submission, from its fields as the program
// gave them (its buffer not yet read); 0 when it takes it.
int refusal(const usbdevfs_urb& fields) {
    if (fields.type != USBDEVFS_URB_TYPE_BULK && fields.type != USBDEVFS_URB_TYPE_CONTROL)
        return EINVAL;
    if (fields.buffer_length < 0) return EINVAL;
    if (fields.buffer_length > 0 && !fields.buffer) return EINVAL;
    // A control URB starts with its setup packet.
    if (fields.type == USBDEVFS_URB_TYPE_CONTROL && fields.buffer_length < 8) return EINVAL;
    return 0;
}

// A control URB's data stage must fit its buffer behind the setup packet.
bool controlFits(const uint8_t* bytes, int length) {
    const int wLength = bytes[6] | bytes[7] << 8;
    return wLength <= length - 8;
}

// The test bed redirects /sys and /dev of the whole process, so every bridge
// of the process adds its device to the same one.
std::mutex testbedMutex;
UMockdevTestbed* sharedTestbed = nullptr;
int testbedUsers = 0;

UMockdevTestbed* acquireTestbed() {
    const std::lock_guard lock(testbedMutex);
    if (!sharedTestbed) {
        // GLib's process-wide worker thread, which the test bed's first task
        // would otherwise start a moment later on its own thread, is started
        // here, so that the threads of the process stand still from now on
        // (tests count the threads of the code under test).
        g_type_ensure(G_TYPE_TASK);
        sharedTestbed = umockdev_testbed_new();
    }
    ++testbedUsers;
    return sharedTestbed;
}

void releaseTestbed() {
    const std::lock_guard lock(testbedMutex);
    if (--testbedUsers > 0) return;
    g_object_unref(sharedTestbed);
    sharedTestbed = nullptr;
}

int errnoFor(uint32_t status) {
    return status == DK_DEVICE_GONE ? ENODEV : EPIPE;
}

} // namespace

struct UmockdevBridge::State {
    Adapter& adapter;
    const uint8_t bus;
    UMockdevTestbed* testbed = nullptr;
    UMockdevIoctlBase* handler = nullptr;
    gulong signal = 0;
    gulong connectedSignal = 0;

    // Guards what unplug() changes while umockdev's worker thread answers ioctls.
    mutable std::mutex mutex;
    bool plugged = false;
    uint8_t nextAddress = 2;
    std::string node;    // /dev/bus/usb/BBB/DDD of the current plug
    std::string devpath; // /devices/... of the current plug
    std::vector<std::string> attachedNodes;
    std::string deniedFolder; // the test bed's bus folder, when access was taken
    // As usbfs keeps them: each interface of the current plug is claimed by at
    // most one open file of the node, until it releases it or is closed.
    std::map<unsigned, UMockdevIoctlClient*> claims;
    // Every file opened on this bridge's nodes (umockdev connects one client
    // per open), held until it is seen closed.
    std::map<UMockdevIoctlClient*, std::string> openFiles;
    // Claims waiting for a holder that may just have been closed.
    std::vector<GSource*> waitingClaims;

    // umockdev's worker thread only.
    std::deque<Urb> pending;
    std::deque<Urb> done;
    std::deque<Urb> discarded;

    State(Adapter& a, uint8_t b) : adapter(a), bus(b) {}

    bool alive(UMockdevIoctlClient* client) const {
        const std::lock_guard lock(mutex);
        return plugged && node == umockdev_ioctl_client_get_devnode(client);
    }

    static void onConnected(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
        State* const state = static_cast<State*>(self);
        g_object_ref(client);
        const std::lock_guard lock(state->mutex);
        state->openFiles[client] = umockdev_ioctl_client_get_devnode(client);
    }

    // umockdev tells no one when a file is closed; its client reads as
    // disconnected once the worker has seen the socket's end. The files seen
    // closed are forgotten, with their claims, as the kernel does. Under mutex.
    void forgetClosedFiles() {
        for (auto it = openFiles.begin(); it != openFiles.end();) {
            UMockdevIoctlClient* const client = it->first;
            if (umockdev_ioctl_client_get_connected(client)) {
                ++it;
                continue;
            }
            std::erase_if(claims, [client](const auto& claim) { return claim.second == client; });
            g_object_unref(client);
            it = openFiles.erase(it);
        }
    }

    void forgetOpenFiles() {
        const std::lock_guard lock(mutex);
        for (GSource* source : waitingClaims) {
            g_source_destroy(source);
            g_source_unref(source);
        }
        waitingClaims.clear();
        for (const auto& file : openFiles)
            g_object_unref(file.first);
        openFiles.clear();
        claims.clear();
    }

    static gboolean onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
        State* const state = static_cast<State*>(self);
        const gboolean handled = state->handle(client);
        state->count();
        return handled;
    }

    // Keeps this bridge's share of unreaped(); read by other threads.
    std::atomic<int> counted{0};
    void count() {
        const int now = static_cast<int>(pending.size() + done.size() + discarded.size());
        if (now != counted) unreaped().add(now - counted);
        counted = now;
    }

    // usbfs kills the URBs of a file when it is closed: none of a closed file
    // waits to be reaped by no one.
    void forgetClosedFilesUrbs() {
        const auto closed = [](const Urb& urb) {
            return !umockdev_ioctl_client_get_connected(urb.client);
        };
        for (auto* list : {&pending, &done, &discarded})
            std::erase_if(*list, closed);
    }

    gboolean handle(UMockdevIoctlClient* client) {
        forgetClosedFilesUrbs();
        const gulong request = umockdev_ioctl_client_get_request(client);
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        const bool up = alive(client);
        switch (request) {
        case USBDEVFS_GET_CAPABILITIES: {
            if (!up) return fail(client, ENODEV);
            UMockdevIoctlData* caps = umockdev_ioctl_data_resolve(arg, 0, sizeof(guint32), nullptr);
            if (!caps) return fail(client, EFAULT);
            *reinterpret_cast<guint32*>(caps->data) =
                USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM;
            umockdev_ioctl_data_unref(caps);
            umockdev_ioctl_client_complete(client, 0, 0);
            return TRUE;
        }
        case USBDEVFS_CLAIMINTERFACE:
        case USBDEVFS_DISCONNECT_CLAIM:
        case USBDEVFS_RELEASEINTERFACE:
            return claimOrRelease(client, request, arg, up);
        case USBDEVFS_SETINTERFACE:
        case USBDEVFS_SETCONFIGURATION:
        case USBDEVFS_CLEAR_HALT:
        case USBDEVFS_RESETEP:
        case USBDEVFS_RESET:
            if (!up) return fail(client, ENODEV);
            umockdev_ioctl_client_complete(client, 0, 0);
            return TRUE;
        case USBDEVFS_GETDRIVER:
        case USBDEVFS_IOCTL:
            // No kernel driver is bound to the fake device.
            return fail(client, up ? ENODATA : ENODEV);
        case USBDEVFS_CONTROL:
            return control(client, arg, up);
        case USBDEVFS_SUBMITURB:
            return submit(client, arg, up);
        case USBDEVFS_REAPURB:
        case USBDEVFS_REAPURBNDELAY:
            return reap(client, arg, up);
        case USBDEVFS_DISCARDURB:
            return discard(client, arg);
        case kReapableRequest:
            return reapable(client, up);
        default:
            return fail(client, ENOTTY);
        }
    }

    static gboolean fail(UMockdevIoctlClient* client, int error) {
        umockdev_ioctl_client_complete(client, -1, error);
        return TRUE;
    }

    // An interface claimed by another open file of the device is busy, as in
    // usbfs. Disconnect-and-claim takes it from the other file only when its
    // flags allow taking it from usbfs (libusb's ask not to).
    gboolean claimOrRelease(UMockdevIoctlClient* client, gulong request, UMockdevIoctlData* arg,
                            bool up) {
        if (!up) return fail(client, ENODEV);
        const bool disconnect = request == USBDEVFS_DISCONNECT_CLAIM;
        const gsize size = disconnect ? sizeof(usbdevfs_disconnect_claim) : sizeof(unsigned int);
        UMockdevIoctlData* data = umockdev_ioctl_data_resolve(arg, 0, size, nullptr);
        if (!data) return fail(client, EFAULT);
        Claim claim{this, client, 0, request == USBDEVFS_RELEASEINTERFACE, false, {}};
        if (disconnect) {
            const auto* fields = reinterpret_cast<const usbdevfs_disconnect_claim*>(data->data);
            claim.interface = fields->interface;
            const bool usbfs = std::strncmp(fields->driver, "usbfs", sizeof fields->driver) == 0;
            claim.mayTake = !((fields->flags & USBDEVFS_DISCONNECT_CLAIM_IF_DRIVER) && !usbfs) &&
                            !((fields->flags & USBDEVFS_DISCONNECT_CLAIM_EXCEPT_DRIVER) && usbfs);
        } else {
            std::memcpy(&claim.interface, data->data, sizeof claim.interface);
        }
        umockdev_ioctl_data_unref(data);
        // The fake device has one interface.
        if (claim.interface != 0) return fail(client, EINVAL);
        claim.deadline = std::chrono::steady_clock::now() + kClosingGrace;
        if (!decide(claim)) waitForHolder(claim);
        return TRUE;
    }

    struct Claim {
        State* state;
        UMockdevIoctlClient* client;
        unsigned int interface;
        bool release;
        bool mayTake;
        std::chrono::steady_clock::time_point deadline;
    };

    // A holder closed a moment before another file claims is gone in the
    // kernel at once; here only once the worker has read the socket's end.
    // The claim waits for that, this long at most, before it is refused.
    static constexpr auto kClosingGrace = std::chrono::milliseconds(250);

    // Answers the claim or release; false while a holder that may be closing
    // keeps the interface.
    bool decide(const Claim& claim) {
        const std::lock_guard lock(mutex);
        forgetClosedFiles();
        const auto held = claims.find(claim.interface);
        const bool other = held != claims.end() && held->second != claim.client;
        if (claim.release) {
            if (held == claims.end() || other) return fail(claim.client, EINVAL);
            claims.erase(held);
        } else if (other && !claim.mayTake) {
            if (std::chrono::steady_clock::now() < claim.deadline) return false;
            return fail(claim.client, EBUSY);
        } else {
            claims[claim.interface] = claim.client;
        }
        umockdev_ioctl_client_complete(claim.client, 0, 0);
        return true;
    }

    void waitForHolder(const Claim& claim) {
        GSource* const source = g_timeout_source_new(2);
        // Owned by the source from here on; its destroy notify frees it.
        Claim* const pending = std::make_unique<Claim>(claim).release();
        g_object_ref(pending->client);
        g_source_set_callback(
            source,
            [](gpointer data) -> gboolean {
                const Claim* const c = static_cast<const Claim*>(data);
                return c->state->decide(*c) ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
            },
            pending,
            [](gpointer data) {
                const std::unique_ptr<Claim> c(static_cast<Claim*>(data));
                g_object_unref(c->client);
            });
        GMainContext* const context = g_main_context_ref_thread_default();
        {
            const std::lock_guard lock(mutex);
            std::erase_if(waitingClaims, [](GSource* s) {
                if (!g_source_is_destroyed(s)) return false;
                g_source_unref(s);
                return true;
            });
            waitingClaims.push_back(source);
        }
        g_source_attach(source, context);
        g_main_context_unref(context);
    }

    gboolean control(UMockdevIoctlClient* client, UMockdevIoctlData* arg, bool up) {
        if (!up) return fail(client, ENODEV);
        UMockdevIoctlData* request =
            umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_ctrltransfer), nullptr);
        if (!request) return fail(client, EFAULT);
        auto* fields = reinterpret_cast<usbdevfs_ctrltransfer*>(request->data);
        UMockdevIoctlData* data = nullptr;
        if (fields->wLength > 0) {
            data = umockdev_ioctl_data_resolve(request, offsetof(usbdevfs_ctrltransfer, data),
                                               fields->wLength, nullptr);
            // Data the program's memory cannot give or take (a null pointer,
            // a program going away) fails as a copy in usbfs does.
            if (!data) {
                umockdev_ioctl_data_unref(request);
                return fail(client, EFAULT);
            }
        }
        const uint8_t setup[8] = {fields->bRequestType, fields->bRequest,   lo(fields->wValue),
                                  hi(fields->wValue),   lo(fields->wIndex), hi(fields->wIndex),
                                  lo(fields->wLength),  hi(fields->wLength)};
        uint32_t delivered = 0;
        const uint32_t status = adapter.control(setup, data ? data->data : nullptr,
                                                data ? fields->wLength : 0, &delivered);
        if (data) umockdev_ioctl_data_unref(data);
        umockdev_ioctl_data_unref(request);
        if (status != DK_OK) return fail(client, errnoFor(status));
        umockdev_ioctl_client_complete(client, static_cast<glong>(delivered), 0);
        return TRUE;
    }

    // Runs the URB against the adapter. False while it waits (no reply yet).
    // Only URBs that submit() took: a buffer of their whole length.
    bool run(Urb& urb) {
        usbdevfs_urb* fields = urb.fields();
        uint8_t* bytes = urb.bytes();
        const uint32_t length = fields->buffer_length > 0 ? uint32_t(fields->buffer_length) : 0;
        uint32_t moved = 0;
        uint32_t status = DK_TRANSFER_FAILED;
        urb.retry = false;
        if (fields->type == USBDEVFS_URB_TYPE_CONTROL) {
            const uint32_t wLength = bytes[6] | bytes[7] << 8;
            status = adapter.control(bytes, bytes + 8, wLength, &moved);
            urb.retry = status == DK_TIMEOUT;
        } else if (fields->endpoint & 0x80) {
            // The device sends whole packets: a reply longer than the URB's
            // buffer overflows it, as on a real bus.
            std::vector<uint8_t> packets((length / kMaxPacket + 1) * kMaxPacket);
            status = adapter.bulkIn(fields->endpoint, packets.data(),
                                    static_cast<uint32_t>(packets.size()), &moved);
            urb.retry = status == DK_TIMEOUT;
            if (status == DK_OK && moved > length) {
                std::copy_n(packets.begin(), length, bytes);
                fields->actual_length = static_cast<int>(length);
                fields->status = -EOVERFLOW;
                return true;
            }
            std::copy_n(packets.begin(), std::min(moved, length), bytes);
        } else {
            // A time-out on OUT is a partial transfer: it stays until discarded.
            status = adapter.bulkOut(fields->endpoint, bytes, length, &moved);
        }
        fields->actual_length = static_cast<int>(moved);
        if (status == DK_TIMEOUT) return false;
        fields->status = status == DK_OK ? 0 : -errnoFor(status);
        return true;
    }

    // A URB is refused, as usbfs does, before it reaches the adapter when its
    // fields are wrong or its buffer cannot be read from the program (gone,
    // say, while it is being read): nothing is ever written through a buffer
    // that is not there.
    gboolean submit(UMockdevIoctlClient* client, UMockdevIoctlData* arg, bool up) {
        if (!up) return fail(client, ENODEV);
        Urb urb(client);
        urb.urb = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), nullptr);
        if (!urb.urb) return fail(client, EFAULT);
        usbdevfs_urb* fields = urb.fields();
        if (const int error = refusal(*fields)) return fail(client, error);
        if (fields->buffer_length > 0) {
            urb.buffer =
                umockdev_ioctl_data_resolve(urb.urb, offsetof(usbdevfs_urb, buffer),
                                            static_cast<gsize>(fields->buffer_length), nullptr);
            if (!urb.buffer) return fail(client, EFAULT);
        }
        if (fields->type == USBDEVFS_URB_TYPE_CONTROL &&
            !controlFits(urb.bytes(), fields->buffer_length))
            return fail(client, EINVAL);
        fields->status = 0;
        fields->actual_length = 0;
        if (run(urb))
            done.push_back(std::move(urb));
        else
            pending.push_back(std::move(urb));
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
    }

    static std::optional<Urb> take(std::deque<Urb>& list, UMockdevIoctlClient* client) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->client != client) continue;
            Urb urb = std::move(*it);
            list.erase(it);
            return urb;
        }
        return std::nullopt;
    }

    gboolean reap(UMockdevIoctlClient* client, UMockdevIoctlData* arg, bool up) {
        std::optional<Urb> urb = take(discarded, client);
        if (urb) urb->fields()->status = -ENOENT;
        if (!urb) urb = take(done, client);
        if (!urb && up) {
            for (auto it = pending.begin(); it != pending.end(); ++it) {
                if (it->client != client || !it->retry || !run(*it)) continue;
                urb = std::move(*it);
                pending.erase(it);
                break;
            }
        }
        if (!urb && !up) {
            urb = take(pending, client);
            // Unplugged with the URB in flight: the kernel kills it.
            if (urb) urb->fields()->status = -ENODEV;
        }
        if (!urb) {
            if (!pollIsOurs) g_usleep(kEmptyReapPauseUs);
            return fail(client, up ? EAGAIN : ENODEV);
        }
        // A slot the program's memory cannot take loses the URB, as in usbfs.
        UMockdevIoctlData* slot = umockdev_ioctl_data_resolve(arg, 0, sizeof(gpointer), nullptr);
        if (!slot) return fail(client, EFAULT);
        umockdev_ioctl_data_set_ptr(slot, 0, urb->urb);
        umockdev_ioctl_data_unref(slot);
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
    }

    // 1 when a reap would return a URB, else 0. A URB still waiting for the
    // adapter is asked again here.
    gboolean reapable(UMockdevIoctlClient* client, bool up) {
        const auto mine = [client](const Urb& urb) { return urb.client == client; };
        if (up) {
            for (auto it = pending.begin(); it != pending.end();) {
                if (it->client == client && it->retry && run(*it)) {
                    done.push_back(std::move(*it));
                    it = pending.erase(it);
                } else {
                    ++it;
                }
            }
        }
        const bool ready = std::any_of(done.begin(), done.end(), mine) ||
                           std::any_of(discarded.begin(), discarded.end(), mine) ||
                           (!up && std::any_of(pending.begin(), pending.end(), mine));
        umockdev_ioctl_client_complete(client, ready ? 1 : 0, 0);
        return TRUE;
    }

    gboolean discard(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
        const gulong address = *reinterpret_cast<const gulong*>(arg->data);
        for (auto it = pending.begin(); it != pending.end(); ++it) {
            if (it->client != client || it->urb->client_addr != address) continue;
            discarded.push_back(std::move(*it));
            pending.erase(it);
            umockdev_ioctl_client_complete(client, 0, 0);
            return TRUE;
        }
        // Already completed (or unknown): the client reaps it as it is.
        return fail(client, EINVAL);
    }

    void releaseAll() {
        for (auto* list : {&pending, &done, &discarded})
            list->clear();
        count();
    }
};

UmockdevBridge::UmockdevBridge(Adapter& adapter, uint8_t busNumber)
    : state_(std::make_unique<State>(adapter, busNumber)) {
    servesDevices = true;
    state_->testbed = acquireTestbed();
    state_->handler = umockdev_ioctl_base_new();
    state_->signal = g_signal_connect(state_->handler, "handle-ioctl", G_CALLBACK(&State::onIoctl),
                                      state_.get());
    state_->connectedSignal = g_signal_connect(state_->handler, "client-connected",
                                               G_CALLBACK(&State::onConnected), state_.get());
}

UmockdevBridge::~UmockdevBridge() {
    unplug();
    // Rights back, so the test bed can be removed.
    if (!state_->deniedFolder.empty()) chmod(state_->deniedFolder.c_str(), 0755);
    g_signal_handler_disconnect(state_->handler, state_->signal);
    g_signal_handler_disconnect(state_->handler, state_->connectedSignal);
    state_->forgetOpenFiles();
    for (const std::string& node : state_->attachedNodes)
        umockdev_testbed_detach_ioctl(state_->testbed, node.c_str(), nullptr);
    state_->releaseAll();
    g_object_unref(state_->handler);
    releaseTestbed();
}

bool UmockdevBridge::inMockEnvironment() {
    // umockdev_in_mock_environment() only turns true once a test bed exists;
    // look for the preload library among the loaded objects instead.
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "libumockdev-preload"))
                *static_cast<bool*>(data) = true;
            return 0;
        },
        &found);
    return found;
}

std::vector<uint8_t> UmockdevBridge::descriptors(uint16_t vendorId, uint16_t productId,
                                                 uint16_t bcdDevice) {
    const Pipes pipes = pipesFor(productId);
    constexpr uint16_t kTotalLength = 9 + 9 + 7 + 7;
    return {// device: USB 2.0, vendor-specific, iManufacturer 1, iProduct 2,
            // iSerialNumber 3, one configuration
            18, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, kMaxPacket, lo(vendorId), hi(vendorId),
            lo(productId), hi(productId), lo(bcdDevice), hi(bcdDevice), 1, 2, 3, 1,
            // configuration 1, bus-powered, 100 mA
            9, 0x02, lo(kTotalLength), hi(kTotalLength), 1, 1, 0, 0x80, 50,
            // interface 0, vendor-specific, two endpoints
            9, 0x04, 0, 0, 2, 0xFF, 0, 0, 0,
            // bulk OUT, bulk IN
            7, 0x05, pipes.out, 0x02, kMaxPacket, 0, 0, 7, 0x05, pipes.in, 0x02, kMaxPacket, 0, 0};
}

bool UmockdevBridge::plug() {
    const DkDeviceInfo info = state_->adapter.info();
    std::string node;
    std::string devpath;
    uint8_t address = 0;
    {
        const std::lock_guard lock(state_->mutex);
        if (state_->plugged || state_->nextAddress == 0) return false;
        address = state_->nextAddress++;
        char text[64];
        std::snprintf(text, sizeof text, "/dev/bus/usb/%03u/%03u", state_->bus, address);
        node = text;
        std::snprintf(text, sizeof text, "/devices/usb%u", state_->bus);
        devpath = text;
        state_->node = node;
        state_->devpath = devpath;
        state_->plugged = true;
        state_->claims.clear(); // a new device: nothing claimed
    }
    // The handler goes first, so that an open right after the uevent works.
    if (!umockdev_testbed_attach_ioctl(state_->testbed, node.c_str(), state_->handler, nullptr)) {
        const std::lock_guard lock(state_->mutex);
        state_->plugged = false;
        return false;
    }
    state_->attachedNodes.push_back(node);

    char product[32];
    std::snprintf(product, sizeof product, "%x/%x/%x", info.idVendor, info.idProduct,
                  info.bcdDevice);
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "E: BUSNUM=%03u\nE: DEVNUM=%03u\n", state_->bus,
                  address);
    char attributes[128];
    std::snprintf(attributes, sizeof attributes,
                  "A: busnum=%u\\n\nA: devnum=%u\\n\nA: idVendor=%04x\\n\nA: idProduct=%04x\\n\n",
                  state_->bus, address, info.idVendor, info.idProduct);
    const std::string description =
        "P: " + devpath + "\n" + "N: " + node.substr(5) + "\n" +
        "E: SUBSYSTEM=usb\nE: DRIVER=usb\nE: DEVTYPE=usb_device\n" + "E: DEVNAME=" + node + "\n" +
        "E: PRODUCT=" + product + "\n" + numbers + attributes +
        "A: bConfigurationValue=1\\n\nA: bNumInterfaces= 1\\n\nA: speed=12\\n\n" +
        "H: descriptors=" + hexOf(descriptors(info.idVendor, info.idProduct, info.bcdDevice)) +
        "\n";
    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(state_->testbed, description.c_str(), &error)) {
        std::fprintf(stderr, "umockdev bridge: cannot add the device: %s\n",
                     error ? error->message : "?");
        if (error) g_error_free(error);
        const std::lock_guard lock(state_->mutex);
        state_->plugged = false;
        return false;
    }
    return true;
}

void UmockdevBridge::unplug() {
    std::string devpath;
    {
        const std::lock_guard lock(state_->mutex);
        if (!state_->plugged) return;
        state_->plugged = false;
        devpath = state_->devpath;
    }
    const std::string syspath = "/sys" + devpath;
    umockdev_testbed_uevent(state_->testbed, syspath.c_str(), "remove");
    umockdev_testbed_remove_device(state_->testbed, syspath.c_str());
}

bool UmockdevBridge::plugged() const {
    const std::lock_guard lock(state_->mutex);
    return state_->plugged;
}

std::string UmockdevBridge::deviceNode() const {
    const std::lock_guard lock(state_->mutex);
    return state_->node;
}

int UmockdevBridge::openFiles() const {
    const std::lock_guard lock(state_->mutex);
    state_->forgetClosedFiles();
    return static_cast<int>(
        std::count_if(state_->openFiles.begin(), state_->openFiles.end(),
                      [this](const auto& file) { return file.second == state_->node; }));
}

bool UmockdevBridge::claimed() const {
    const std::lock_guard lock(state_->mutex);
    state_->forgetClosedFiles();
    return !state_->claims.empty();
}

int UmockdevBridge::unreapedUrbs() const {
    return state_->counted;
}

uint8_t UmockdevBridge::nextAddress() const {
    const std::lock_guard lock(state_->mutex);
    return state_->nextAddress;
}

bool UmockdevBridge::denyAccess() {
    if (geteuid() != 0) return false;
    gchar* root = umockdev_testbed_get_root_dir(state_->testbed);
    char folder[64];
    std::snprintf(folder, sizeof folder, "/dev/bus/usb/%03u", state_->bus);
    const std::string path = std::string(root) + folder;
    g_free(root);
    if (g_mkdir_with_parents(path.c_str(), 0755) != 0) return false;
    // A file of its own keeps the folder (and its rights) when the test bed
    // removes the last device node in it.
    const std::string keep = path + "/.keep";
    if (!g_file_set_contents(keep.c_str(), "", 0, nullptr)) return false;
    if (chmod(path.c_str(), 0) != 0) return false;
    const std::lock_guard lock(state_->mutex);
    state_->deniedFolder = path;
    return true;
}

namespace {

// The two capabilities that let root ignore file permissions.
constexpr uint32_t kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool setOverrides(bool on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    if (on)
        data[0].effective |= kOverrides & data[0].permitted;
    else
        data[0].effective &= ~kOverrides;
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

WithoutPermissionOverride::WithoutPermissionOverride() : dropped_(setOverrides(false)) {}

WithoutPermissionOverride::~WithoutPermissionOverride() {
    if (dropped_) setOverrides(true);
}

} // namespace emu

namespace {

// Whether a descriptor is a fake device's node: it answers the bridge's own
// request. Remembered by file, so that poll() asks each only once.
bool isFakeDevice(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0) return false;
    // Never destroyed: a library's threads may poll until the process ends.
    static std::mutex& mutex = *new std::mutex;
    static auto& known = *new std::map<std::pair<dev_t, ino_t>, bool>;
    const std::pair key{status.st_dev, status.st_ino};
    {
        const std::lock_guard lock(mutex);
        if (const auto it = known.find(key); it != known.end()) return it->second;
    }
    const int saved = errno;
    const bool fake = ioctl(fd, emu::kReapableRequest) >= 0;
    errno = saved;
    const std::lock_guard lock(mutex);
    known[key] = fake;
    return fake;
}

// POLLOUT when a fake device's node has a URB to reap, else 0.
short fakeDeviceEvents(int fd) {
    if (emu::unreaped().now() == 0) return 0;
    const int saved = errno;
    const int answer = ioctl(fd, emu::kReapableRequest);
    errno = saved;
    return answer > 0 ? POLLOUT : 0;
}

} // namespace

// libusb waits on a usbfs node for POLLOUT only. For fake device nodes this
// poll() asks the bridge instead, and sleeps while none has a URB to reap, so
// that libusb's event loop neither spins on them nor holds its device-list
// lock reaping nothing while another thread waits for it to open a device.
extern "C" int poll(struct pollfd* fds, nfds_t count, int timeout) {
    using Poll = int (*)(struct pollfd*, nfds_t, int);
    static const auto next = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "poll"));
    if (!emu::servesDevices) return next(fds, count, timeout);
    std::vector<nfds_t> fakes;
    for (nfds_t i = 0; i < count; ++i)
        if (fds[i].fd >= 0 && fds[i].events == POLLOUT && isFakeDevice(fds[i].fd))
            fakes.push_back(i);
    if (fakes.empty()) return next(fds, count, timeout);
    emu::pollIsOurs = true;

    // The other descriptors, and last the bridges' event.
    std::vector<struct pollfd> others(fds, fds + count);
    for (const nfds_t i : fakes)
        others[i].fd = -1; // poll() skips a negative descriptor
    others.push_back({emu::unreaped().event, POLLIN, 0});
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        int ready = 0;
        for (const nfds_t i : fakes) {
            fds[i].revents = fakeDeviceEvents(fds[i].fd);
            ready += fds[i].revents != 0;
        }
        const long long waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count();
        const int left = timeout < 0 ? -1 : static_cast<int>(std::max(0LL, timeout - waited));
        // While URBs wait, look again after a slice; else sleep until the
        // event says one is there (it stays readable while one is).
        const bool idle = emu::unreaped().now() == 0;
        others.back().fd = idle ? emu::unreaped().event : -1;
        int waitMs = left;
        if (ready > 0)
            waitMs = 0;
        else if (!idle)
            waitMs = left < 0 ? emu::kPollSliceMs : std::min(left, emu::kPollSliceMs);
        const int result = next(others.data(), count + 1, waitMs);
        if (result < 0) return result;
        for (nfds_t i = 0; i < count; ++i)
            if (others[i].fd >= 0) {
                fds[i].revents = others[i].revents;
                ready += others[i].revents != 0;
            }
        if (ready > 0 || waitMs == 0) return ready;
    }
}
