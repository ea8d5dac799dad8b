/*
 * Checks, without any device, the helpers the libusb source relies on: the mapping of libusb
 * results to the kit's status codes, the rounding of read lengths to whole packets, and the
 * conversion of time-outs. The last test builds a source without starting it and stops it twice.
 * Each table test names its failing row through the streamed input values.
 */
#include "platform/driverkit/libusb_source.h"

#include "platform/driverkit/driverkit.h"
#include "platform/driverkit/driverkit_source.h"

#include <gtest/gtest.h>
#include <libusb.h>

namespace {

using driverkit::libusb_detail::libusbTimeout;
using driverkit::libusb_detail::statusFromLibusb;
using driverkit::libusb_detail::wholePackets;

// A non-negative result, such as the byte count 12, maps to DK_OK. Each listed libusb error maps
// to one kit code, and several different errors (pipe, overflow, I/O, other) all become
// DK_TRANSFER_FAILED.
TEST(LibusbStatus, MapsEveryErrorToTheKitsCode) {
    const struct {
        int error;
        uint32_t status;
    } cases[] = {
        {0, DK_OK},
        {12, DK_OK}, // a byte count
        {LIBUSB_ERROR_TIMEOUT, DK_TIMEOUT},
        {LIBUSB_ERROR_NO_DEVICE, DK_DEVICE_GONE},
        {LIBUSB_ERROR_ACCESS, DK_ACCESS_DENIED},
        {LIBUSB_ERROR_PIPE, DK_TRANSFER_FAILED},
        {LIBUSB_ERROR_OVERFLOW, DK_TRANSFER_FAILED},
        {LIBUSB_ERROR_IO, DK_TRANSFER_FAILED},
        {LIBUSB_ERROR_BUSY, DK_BUSY},
        {LIBUSB_ERROR_OTHER, DK_TRANSFER_FAILED},
    };
    for (const auto& c : cases)
        EXPECT_EQ(statusFromLibusb(c.error), c.status) << c.error;
}

// Traced: 65 bytes in 64-byte packets needs two packets, so 128. A zero length stays 0, a zero
// packet size leaves the length as it is, and 0xFFFFFFFF is expected back unchanged instead of
// wrapping past the top.
TEST(LibusbReadBuffer, RoundsUpToWholePackets) {
    const struct {
        uint32_t length, maxPacket, expected;
    } cases[] = {
        {2, 64, 64}, {64, 64, 64}, {65, 64, 128},    {1, 512, 512},
        {0, 64, 0},  {5, 0, 5},    {4096, 64, 4096}, {0xFFFFFFFF, 64, 0xFFFFFFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wholePackets(c.length, c.maxPacket), c.expected)
            << c.length << " in packets of " << c.maxPacket;
}

TEST(LibusbTimeout, InfiniteBecomesNoLimit) {
    EXPECT_EQ(libusbTimeout(DK_INFINITE), 0u);
    EXPECT_EQ(libusbTimeout(1000), 1000u);
}

TEST(LibusbSource, StopWithoutStartIsHarmless) {
    auto source = driverkit::makeLibusbSource();
    ASSERT_NE(source, nullptr);
    source->stop();
    source->stop();
}

} // namespace
