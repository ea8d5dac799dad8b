#pragma once
// The raw-frame register transfers of the register panels: one frame out, one
// reply in, on the active adapter. A frame that did not go out whole, or a
// reply that did not all arrive, gives the caller's not-sent status, so a
// failed transfer never passes for a good one with stale data.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace regio {

struct Transfer {
    uint8_t status = 0;
    bool sent = false; // the whole frame went out
};

// Sends the frame and reads up to reply.size() bytes into reply (byte 0 the
// status). A success must bring at least `needed` bytes (all of them when 0).
// On failure reply[0] holds notSent and the data bytes are left as they were.
Transfer transact(std::span<const uint8_t> frame, std::span<uint8_t> reply, uint8_t notSent,
                  size_t needed = 0);

// [1, 0x40, 0, 1, 0, count, aW, aR, reg]: write the register number, read count bytes.
std::array<uint8_t, 9> readFrame(uint8_t address, uint8_t reg, uint8_t count);
// [1, 0, 0, 2, aW, reg, value].
std::array<uint8_t, 7> writeByteFrame(uint8_t address, uint8_t reg, uint8_t value);
// [1, 0, 0, 3, aW, reg, value0, value1].
std::array<uint8_t, 8> writeWordFrame(uint8_t address, uint8_t reg, uint8_t value0, uint8_t value1);

// The status a sequence of writes shows at its end: the first that was not 0.
class FirstFailure {
  public:
    void add(uint8_t status) {
        if (first_ == 0) first_ = status;
    }
    uint8_t status() const { return first_; }

  private:
    uint8_t first_ = 0;
};

} // namespace regio
