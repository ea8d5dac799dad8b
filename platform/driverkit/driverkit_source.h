#pragma once
// The back ends behind the driver kit. A source finds devices and tells the kit
// when one arrives or goes; a device moves the bytes. The kit owns the thread
// that delivers the program's callbacks, so a source may report from any thread
// (libusb's event handling included) without calling back into the program.

#include "platform/driverkit/driverkit.h"

#include <functional>
#include <memory>
#include <vector>

namespace driverkit {

// One opened USB device. Transfers may be called from any thread, one at a time
// per pipe; after the device is gone they return DK_DEVICE_GONE.
class Device {
  public:
    virtual ~Device() = default;
    virtual DkDeviceInfo info() const = 0;
    // endpoint: the endpoint address (bit 7 set for IN).
    virtual uint32_t bulk(uint8_t endpoint, uint8_t* buffer, uint32_t length, uint32_t* transferred,
                          uint32_t timeoutMs) = 0;
    virtual uint32_t control(const uint8_t setup[8], uint8_t* buffer, uint32_t length,
                             uint32_t* transferred, uint32_t timeoutMs) = 0;
};

// What a source reports to. The calls only queue the notice and return.
class Sink {
  public:
    virtual ~Sink() = default;
    virtual void attached(std::shared_ptr<Device> device) = 0;
    virtual void detached(const Device* device) = 0;
    // A matching device the source could not open; once per plug-in.
    virtual void refused(const DkRefusal& refusal) {}
    // Every device present when the source started has been reported.
    virtual void enumerated() {}
};

class Source {
  public:
    virtual ~Source() = default;
    // Reports every matching device already present, then enumerated(), then
    // keeps watching. The reports may come from another thread after start()
    // has returned, in that order.
    virtual uint32_t start(const std::vector<DkMatch>& matches, Sink* sink) = 0;
    // Stops watching; no report reaches the sink after it returns.
    virtual void stop() = 0;
};

bool matches(const std::vector<DkMatch>& table, const DkDeviceInfo& info);

using SourceFactory = std::function<std::unique_ptr<Source>()>;
// The source the next WDU_Init starts. Without one set, the libusb source.
void setSourceFactory(SourceFactory factory);
// pollOnly: scan the bus about once a second instead of hot-plug, as on a
// system without hot-plug support.
std::unique_ptr<Source> makeLibusbSource(bool pollOnly = false);

// Blocks until every notice queued so far has been delivered to the program's
// callbacks and they have returned (tests use it to step deterministically).
void waitIdle();

} // namespace driverkit
