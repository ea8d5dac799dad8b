// The fake USB device's usbfs requests as a program makes them, one by one:
// what it refuses, as usbfs does, and what a program that goes away leaves.
// Runs under umockdev-wrapper; without the preload every test is skipped.

#include "tests/emulator/adapter.h"
#include "tests/emulator/umockdev_bridge.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/usbdevice_fs.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

constexpr uint8_t kFirmwareRevision = 0x2A;
constexpr uint8_t kOut = 0x03;
constexpr uint8_t kIn = 0x83;

// Polls until the condition holds; false after about ten seconds.
bool eventually(const std::function<bool()>& condition) {
    for (int i = 0; i < 1000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return condition();
}

// An open file of the fake device's node; each request answers 0 or errno.
class NodeFile {
  public:
    explicit NodeFile(const std::string& node) : fd_(open(node.c_str(), O_RDWR | O_CLOEXEC)) {}
    ~NodeFile() { close(); }
    NodeFile(const NodeFile&) = delete;
    NodeFile& operator=(const NodeFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int request(unsigned long code, void* arg) const {
        return ioctl(fd_, code, arg) < 0 ? errno : 0;
    }
    int submit(usbdevfs_urb& urb) const { return request(USBDEVFS_SUBMITURB, &urb); }
    // Reaps without waiting; the URB reaped, or null with the errno.
    usbdevfs_urb* reap(int* error) const {
        void* urb = nullptr;
        *error = request(USBDEVFS_REAPURBNDELAY, &urb);
        return static_cast<usbdevfs_urb*>(urb);
    }

  private:
    int fd_;
};

usbdevfs_urb makeUrb(unsigned char type, uint8_t endpoint, void* buffer, int length) {
    usbdevfs_urb urb{};
    urb.type = type;
    urb.endpoint = endpoint;
    urb.buffer = buffer;
    urb.buffer_length = length;
    return urb;
}

class UmockdevUsbfs : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!emu::UmockdevBridge::inMockEnvironment()) GTEST_SKIP() << "run under umockdev-wrapper";
        adapter_.setFirmwareRevision(kFirmwareRevision);
        bridge_ = std::make_unique<emu::UmockdevBridge>(adapter_);
        ASSERT_TRUE(bridge_->plug());
    }
    void TearDown() override { bridge_.reset(); }

    // The firmware-revision query straight into the adapter: its reply waits.
    void queueReply() {
        const uint8_t frame[] = {0x01, 0xF0};
        uint32_t accepted = 0;
        ASSERT_EQ(adapter_.bulkOut(kOut, frame, sizeof frame, &accepted), DK_OK);
        ASSERT_TRUE(adapter_.pendingReply().has_value());
    }
    // Reads the waiting reply through the node, as a program does.
    void expectReplyRead(const NodeFile& file) {
        uint8_t buffer[64] = {};
        usbdevfs_urb urb = makeUrb(USBDEVFS_URB_TYPE_BULK, kIn, buffer, sizeof buffer);
        ASSERT_EQ(file.submit(urb), 0);
        int error = -1;
        ASSERT_EQ(file.reap(&error), &urb) << std::strerror(error);
        EXPECT_EQ(urb.status, 0);
        EXPECT_EQ(urb.actual_length, 2);
        EXPECT_EQ(buffer[0], kFirmwareRevision);
    }

    emu::Adapter adapter_{0x2004, u"0042"};
    std::unique_ptr<emu::UmockdevBridge> bridge_;
};

// A URB usbfs would not take is refused at its submission, whatever the
// adapter holds: the adapter never sees it and nothing waits to be reaped.
TEST_F(UmockdevUsbfs, AUrbUsbfsWouldNotTakeIsRefusedAndNeverReachesTheAdapter) {
    struct Case {
        const char* what;
        unsigned char type;
        uint8_t endpoint;
        bool buffer;
        int length;
        Bytes setup; // a control URB's first bytes
    };
    const Case cases[] = {
        {"bulk IN without a buffer", USBDEVFS_URB_TYPE_BULK, kIn, false, 64, {}},
        {"bulk OUT without a buffer", USBDEVFS_URB_TYPE_BULK, kOut, false, 2, {}},
        {"bulk IN of a negative length", USBDEVFS_URB_TYPE_BULK, kIn, true, -1, {}},
        {"control without a buffer", USBDEVFS_URB_TYPE_CONTROL, 0, false, 18, {}},
        {"control shorter than its setup",
         USBDEVFS_URB_TYPE_CONTROL,
         0,
         true,
         7,
         {0x80, 0x06, 0x03, 0x03, 0x09, 0x04, 0x00}},
        {"control with more data than its buffer holds",
         USBDEVFS_URB_TYPE_CONTROL,
         0,
         true,
         17,
         {0x80, 0x06, 0x03, 0x03, 0x09, 0x04, 0x0A, 0x00}},
        {"interrupt", USBDEVFS_URB_TYPE_INTERRUPT, kIn, true, 64, {}},
    };
    NodeFile file(bridge_->deviceNode());
    ASSERT_TRUE(file.isOpen());
    queueReply();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint8_t bytes[64] = {};
        std::copy(c.setup.begin(), c.setup.end(), bytes);
        usbdevfs_urb urb = makeUrb(c.type, c.endpoint, c.buffer ? bytes : nullptr, c.length);
        EXPECT_EQ(file.submit(urb), EINVAL);
        EXPECT_EQ(adapter_.pendingReply(), (Bytes{kFirmwareRevision, 0}));
        int error = 0;
        EXPECT_EQ(file.reap(&error), nullptr);
        EXPECT_EQ(error, EAGAIN);
    }
    EXPECT_EQ(adapter_.frames(), (std::vector<Bytes>{{0x01, 0xF0}}));
    EXPECT_TRUE(adapter_.controlRequests().empty());
    EXPECT_EQ(bridge_->unreapedUrbs(), 0);
    // The file goes on as before.
    expectReplyRead(file);
}

// A control request whose data the program's memory cannot give fails as a
// copy from it does in usbfs, before the adapter sees the request.
TEST_F(UmockdevUsbfs, AControlRequestWithoutItsDataIsAFault) {
    NodeFile file(bridge_->deviceNode());
    ASSERT_TRUE(file.isOpen());
    usbdevfs_ctrltransfer request{};
    request.bRequestType = 0x80;
    request.bRequest = 0x06;
    request.wValue = 0x0303;
    request.wIndex = 0x0409;
    request.wLength = 10;
    request.timeout = 1000;
    request.data = nullptr;
    EXPECT_EQ(file.request(USBDEVFS_CONTROL, &request), EFAULT);
    EXPECT_TRUE(adapter_.controlRequests().empty());

    // With its data it is answered.
    uint8_t serial[10] = {};
    request.data = serial;
    EXPECT_EQ(file.request(USBDEVFS_CONTROL, &request), 0);
    EXPECT_EQ(Bytes(serial, serial + 10), (Bytes{0x0A, 0x03, '0', 0, '0', 0, '4', 0, '2', 0}));
    EXPECT_EQ(adapter_.controlRequests().size(), 1u);
}

// The test bed's own conversation with a program about one request, as the
// preload holds it: the program sends the request, then gives the memory the
// test bed asks for, until the test bed answers.
class ProgramSocket {
  public:
    struct Message {
        unsigned long command;
        unsigned long first;
        unsigned long second;
    };
    static constexpr unsigned long kIoctl = 1;
    static constexpr unsigned long kReadMemory = 5;

    explicit ProgramSocket(const std::string& node)
        : fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        const char* root = std::getenv("UMOCKDEV_DIR");
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s/ioctl/%s", root ? root : "",
                      node.c_str());
        connected_ = fd_ >= 0 &&
                     connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~ProgramSocket() { close(); }
    ProgramSocket(const ProgramSocket&) = delete;
    ProgramSocket& operator=(const ProgramSocket&) = delete;

    bool connected() const { return connected_; }
    bool send(const void* data, size_t size) const {
        return ::send(fd_, data, size, MSG_NOSIGNAL) == static_cast<ssize_t>(size);
    }
    bool receive(Message* message) const {
        return recv(fd_, message, sizeof *message, MSG_WAITALL) == sizeof *message;
    }
    // Whether the test bed has sent something that was not read yet.
    bool somethingWaits() const {
        pollfd entry{fd_, POLLIN, 0};
        return poll(&entry, 1, 10000) == 1 && (entry.revents & POLLIN);
    }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
    bool connected_ = false;
};

// A program that goes away while the test bed reads its URB's buffer (killed,
// or its file closed by another thread): the URB cannot be carried out and is
// refused; the reply that waits on the adapter stays for the next reader.
TEST_F(UmockdevUsbfs, AUrbWhoseBufferCannotBeReadIsRefusedAndTheReplyStays) {
    queueReply();
    ProgramSocket program(bridge_->deviceNode());
    ASSERT_TRUE(program.connected()) << std::strerror(errno);
    constexpr unsigned long kUrbAddress = 0x10000;
    constexpr unsigned long kBufferAddress = 0x20000;
    const ProgramSocket::Message submit{ProgramSocket::kIoctl, USBDEVFS_SUBMITURB, kUrbAddress};
    ASSERT_TRUE(program.send(&submit, sizeof submit));
    ProgramSocket::Message asked{};
    ASSERT_TRUE(program.receive(&asked));
    ASSERT_EQ(asked.command, ProgramSocket::kReadMemory);
    ASSERT_EQ(asked.first, kUrbAddress);
    ASSERT_EQ(asked.second, sizeof(usbdevfs_urb));
    usbdevfs_urb urb =
        makeUrb(USBDEVFS_URB_TYPE_BULK, kIn, reinterpret_cast<void*>(kBufferAddress), 64);
    ASSERT_TRUE(program.send(&urb, sizeof urb));
    // The test bed asks for the buffer; the program is gone before it answers.
    // (umockdev says so when the bridge lets go of the file.)
    ASSERT_TRUE(program.somethingWaits());
    program.close();

    // The test bed answers one request at a time: the refused URB is through.
    NodeFile file(bridge_->deviceNode());
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(adapter_.pendingReply(), (Bytes{kFirmwareRevision, 0}));
    expectReplyRead(file);
    EXPECT_EQ(bridge_->unreapedUrbs(), 0);
}

// usbfs kills the URBs of a file that is closed: none is left waiting for a
// reaper that will never come, nor for a later file to take.
TEST_F(UmockdevUsbfs, AClosedFilesUrbsGoWithIt) {
    NodeFile first(bridge_->deviceNode());
    ASSERT_TRUE(first.isOpen());
    uint8_t buffer[64] = {};
    usbdevfs_urb waiting =
        makeUrb(USBDEVFS_URB_TYPE_BULK, kIn, buffer, sizeof buffer); // no reply yet
    ASSERT_EQ(first.submit(waiting), 0);
    ASSERT_TRUE(eventually([&] { return bridge_->unreapedUrbs() == 1; }));
    first.close();

    NodeFile second(bridge_->deviceNode());
    ASSERT_TRUE(second.isOpen());
    EXPECT_TRUE(eventually([&] {
        int error = 0;
        return second.reap(&error) == nullptr && error == EAGAIN && bridge_->unreapedUrbs() == 0;
    })) << bridge_->unreapedUrbs();
    // The reply that comes now is the open file's.
    queueReply();
    expectReplyRead(second);
}

} // namespace
