/*
 * Exposes an emulated adapter to the driver kit's in-process source as a driverkit::Device that
 * forwards each transfer to the adapter. plug links the adapter's unplug hook to the source,
 * reattaches the adapter and registers the device. unplug detaches the adapter.
 */
#include "tests/emulator/emulated_device.h"

#include "platform/driverkit/emulated_source.h"

#include <utility>

namespace emu {

EmulatedAdapterDevice::EmulatedAdapterDevice(std::shared_ptr<Adapter> adapter)
    : adapter_(std::move(adapter)) {}

DkDeviceInfo EmulatedAdapterDevice::info() const {
    return adapter_->info();
}

uint32_t EmulatedAdapterDevice::bulk(uint8_t endpoint, uint8_t* buffer, uint32_t length,
                                     uint32_t* transferred, uint32_t timeoutMs) {
    // Bit 7 selects the direction, and timeoutMs is ignored in both directions.
    if (endpoint & 0x80) return adapter_->bulkIn(endpoint, buffer, length, transferred);
    return adapter_->bulkOut(endpoint, buffer, length, transferred);
}

uint32_t EmulatedAdapterDevice::control(const uint8_t setup[8], uint8_t* buffer, uint32_t length,
                                        uint32_t* transferred, uint32_t timeoutMs) {
    return adapter_->control(setup, buffer, length, transferred);
}

std::shared_ptr<EmulatedAdapterDevice> plug(std::shared_ptr<Adapter> adapter) {
    auto device = std::make_shared<EmulatedAdapterDevice>(adapter);
    // Weak: the device owns the adapter, a strong link back would never be freed.
    adapter->setUnplugHook([weak = std::weak_ptr<EmulatedAdapterDevice>(device)] {
        if (const auto plugged = weak.lock()) driverkit::emulated::unplug(plugged.get());
    });
    // The adapter is reattached before registration, so one that was unplugged earlier is present
    // again when the kit sees it.
    adapter->reattach();
    driverkit::emulated::plug(device);
    return device;
}

void unplug(const std::shared_ptr<Adapter>& adapter) {
    // A null adapter is ignored.
    if (adapter) adapter->detach();
}

} // namespace emu
