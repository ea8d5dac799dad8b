#pragma once
// The order adapters are plugged in, and when the adapter the user chose
// went: what tells one plugged in after it went (it may be that adapter back,
// when it reads the chosen one's number) from one that was there already
// (another adapter, whatever number it reads). One rule for both programs and
// the library; its owner keeps it under its list mutex. Pure code, shared
// with the library.

#include "platform/driverkit/driverkit.h"

#include <cstdint>
#include <optional>

namespace adapter {

class PlugOrder {
  public:
    // An adapter listed: its plug number (1 for the first, one more each).
    uint64_t plugged() { return ++plugs_; }
    // The adapters plugged in so far.
    uint64_t plugs() const { return plugs_; }

    // An adapter unplugged: the chosen one's going is dated, no other's.
    void unplugged(WDU_DEVICE_HANDLE handle) {
        if (handle && handle == chosen_) wentAt_ = plugs_;
    }

    // The chosen adapter from now on, known by its handle while it stays
    // plugged in. One that went already gives the plugs counted when it went.
    void choose(WDU_DEVICE_HANDLE handle, std::optional<uint64_t> wentAt = std::nullopt) {
        chosen_ = handle;
        wentAt_ = wentAt;
    }
    // A choice by number alone, no adapter in use: whichever adapter reads
    // that number may be it, whenever it was plugged in.
    void chooseByNumber() { choose(nullptr); }
    // No choice at all.
    void reset() { *this = PlugOrder{}; }

    // Whether the adapter with this plug number may be the chosen one back:
    // it was plugged in after the chosen one went (any, while none went).
    bool mayBeChosen(uint64_t plugNumber) const { return !wentAt_ || plugNumber > *wentAt_; }

  private:
    uint64_t plugs_ = 0;
    WDU_DEVICE_HANDLE chosen_ = nullptr;
    std::optional<uint64_t> wentAt_;
};

} // namespace adapter
