#pragma once
// The library's adapter link: the adapter list kept through the driver kit's
// attach and detach callbacks, the table of serial numbers, the active adapter
// and its pipes, and the transport. Its own globals, apart from the programs'.

#include <chrono>
#include <cstdint>
#include <span>

namespace dovrel {

inline constexpr uint32_t kSerialSlots = 10;
// How long the library waits for a first adapter after it is loaded.
inline constexpr std::chrono::seconds kFirstAdapterWait{2};

// Opens the kit and returns once every adapter present is listed (the first
// one active) or, when none is, once a first one came; at the deadline at
// the latest. Failures are messages and leave no adapter.
void openKit(std::chrono::steady_clock::time_point deadline) noexcept;
// Closes the kit, then the events and the mutex, each only if open. Safe to
// call again and without openKit().
void closeKit() noexcept;

// Exports of the adapter list.
int32_t numberOfDevices();
int32_t serialNumbers(int32_t* out);
int32_t selectBySerialNumber(int32_t serial);

// One exchange with the active adapter under the link's lock, so that an
// attach on the kit's thread cannot move the active adapter between a frame
// and its reply.
class Exchange {
  public:
    Exchange();
    ~Exchange();
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    // True when every byte of the frame went out.
    bool send(std::span<const uint8_t> frame);
    // Reads up to length bytes; the number received.
    uint32_t receive(uint8_t* buffer, uint32_t length);

  private:
    void* const mutex_;
};

} // namespace dovrel
