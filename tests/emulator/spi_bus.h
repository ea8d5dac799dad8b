#pragma once
// The SPI bus behind the emulated adapter: one chip on its chip-select line.
// A chip-select frame is select(), one exchange() per byte clocked, deselect().

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace emu {

class SpiSlave {
  public:
    virtual ~SpiSlave() = default;
    virtual void select() = 0;
    // One byte clocked: mosi goes in, the result comes out on MISO.
    virtual uint8_t exchange(uint8_t mosi) = 0;
    virtual void deselect() = 0;
    // Virtual time passing (write cycles of memory models).
    virtual void elapse(uint64_t nanoseconds) {}
};

// A chip seen through a probe: every chip-select frame goes to the chip, and
// the hook runs as each one begins (what the host shows at that moment, when
// it came).
class SpiSelectWatch : public SpiSlave {
  public:
    SpiSelectWatch(std::shared_ptr<SpiSlave> chip, std::function<void()> hook)
        : chip_(std::move(chip)), hook_(std::move(hook)) {}
    void select() override {
        hook_();
        chip_->select();
    }
    uint8_t exchange(uint8_t mosi) override { return chip_->exchange(mosi); }
    void deselect() override { chip_->deselect(); }
    void elapse(uint64_t nanoseconds) override { chip_->elapse(nanoseconds); }

  private:
    std::shared_ptr<SpiSlave> chip_;
    std::function<void()> hook_;
};

class SpiBus {
  public:
    // Replaces the chip there; null leaves the line empty (MISO reads 0xFF).
    void attach(std::shared_ptr<SpiSlave> slave) { slave_ = std::move(slave); }
    const std::shared_ptr<SpiSlave>& slave() const { return slave_; }

    // One chip-select frame: clocks max(count, mosi.size()) bytes, sending the
    // mosi bytes and then fill, and returns what came back on MISO.
    std::vector<uint8_t> frame(std::span<const uint8_t> mosi, std::size_t count,
                               uint8_t fill = 0xFF);

    // Clock period for the virtual time a frame takes.
    void setBitTimeNs(uint64_t nanoseconds) { bitTimeNs_ = nanoseconds; }
    void elapse(uint64_t nanoseconds);

  private:
    std::shared_ptr<SpiSlave> slave_;
    uint64_t bitTimeNs_ = 250;
};

} // namespace emu
