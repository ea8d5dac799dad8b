#pragma once
// The emulated adapter as a driver-kit device, for the kit's in-process source.

#include "tests/emulator/adapter.h"
#include "platform/driverkit/driverkit_source.h"

#include <memory>

namespace emu {

class EmulatedAdapterDevice : public driverkit::Device {
  public:
    explicit EmulatedAdapterDevice(std::shared_ptr<Adapter> adapter);

    DkDeviceInfo info() const override;
    // IN endpoints (bit 7 set) read the reply, the others take a frame. Time is
    // virtual: timeoutMs is not waited.
    uint32_t bulk(uint8_t endpoint, uint8_t* buffer, uint32_t length, uint32_t* transferred,
                  uint32_t timeoutMs) override;
    uint32_t control(const uint8_t setup[8], uint8_t* buffer, uint32_t length,
                     uint32_t* transferred, uint32_t timeoutMs) override;

    const std::shared_ptr<Adapter>& adapter() const { return adapter_; }

  private:
    const std::shared_ptr<Adapter> adapter_;
};

// Plugs the adapter into the kit's emulated source (present again if it was
// unplugged) and makes its own unplugging, by fault or by unplug(), reach the
// source. The device is returned for tests that want its identity.
std::shared_ptr<EmulatedAdapterDevice> plug(std::shared_ptr<Adapter> adapter);
// Unplugs it: transfers return DK_DEVICE_GONE and running kits see the detach.
void unplug(const std::shared_ptr<Adapter>& adapter);

} // namespace emu
