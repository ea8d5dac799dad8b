#pragma once
// Pieces of the libusb source that are plain arithmetic, kept apart so that
// they are tested without a USB device.

#include <cstdint>

namespace driverkit::libusb_detail {

// The kit's status for a libusb error code (0 and positive counts are DK_OK).
uint32_t statusFromLibusb(int error);

// The size of the read buffer for an IN transfer of length bytes: whole packets
// of maxPacket bytes, so that a device sending more than asked fills a packet
// instead of overflowing. A zero maxPacket leaves the length as it is.
uint32_t wholePackets(uint32_t length, uint32_t maxPacket);

// The time-out libusb takes for the kit's time-out (0 there means no limit).
unsigned int libusbTimeout(uint32_t timeoutMs);

} // namespace driverkit::libusb_detail
