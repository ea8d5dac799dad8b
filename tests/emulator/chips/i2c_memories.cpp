/*
 * Models I2C memories as one MemoryChip whose byte array is split into blocks. Each block is
 * served by its own Port slave, which keeps its own pointer and transaction state but shares the
 * chip's memory, clock and busy state. A Port's STOP after a data byte starts the chip's write
 * cycle. While the cycle runs, every Port refuses START. The bus's elapse() calls move the chip's
 * clock and end the cycle. Ports can only be handed out through block() once the chip is owned by
 * a shared_ptr, as make() arranges.
 */
#include "tests/emulator/chips/i2c_memories.h"

#include "tests/emulator/adapter.h"

#include <algorithm>

namespace emu {

MemoryChipSpec smallEeprom(std::size_t size, std::size_t pageSize, uint64_t writeCycleNs) {
    MemoryChipSpec s;
    s.size = size;
    s.addressBytes = 1;
    // For example, smallEeprom(2048) gives 256-byte blocks (eight slave addresses) and, with no
    // pageSize given, 16-byte pages; smallEeprom(128) gives one 128-byte block and 8-byte pages.
    s.blockSize = std::min<std::size_t>(size, 256);
    s.pageSize = pageSize ? pageSize : (size > 256 ? 16 : 8);
    s.writeCycleNs = writeCycleNs;
    return s;
}

MemoryChipSpec largeEeprom(std::size_t size, std::size_t pageSize, uint64_t writeCycleNs) {
    MemoryChipSpec s;
    s.size = size;
    s.addressBytes = 2;
    s.blockSize = size;
    // A pageSize of 0 picks a default by size: up to 8 KB 32-byte pages, up to 32 KB 64, larger
    // 128.
    s.pageSize = pageSize ? pageSize : (size <= 8192 ? 32 : size <= 32768 ? 64 : 128);
    s.writeCycleNs = writeCycleNs;
    return s;
}

MemoryChipSpec splitEeprom(std::size_t pageSize, uint64_t writeCycleNs) {
    MemoryChipSpec s = largeEeprom(65536, pageSize, writeCycleNs);
    s.blockSize = 32768;
    return s;
}

MemoryChipSpec smallRam(std::size_t size) {
    MemoryChipSpec s = smallEeprom(size, 1, 0);
    // The RAM specs clear pageSize to 0, so writes run to the block end and wrap; a writeCycleNs
    // of 0 keeps the chip from ever turning busy.
    s.pageSize = 0;
    return s;
}

MemoryChipSpec largeRam(std::size_t size) {
    MemoryChipSpec s = largeEeprom(size, 1, 0);
    s.pageSize = 0;
    return s;
}

// One slave address of the chip: its block of the memory, its own address
// pointer and transaction state.
class MemoryChip::Port : public I2cSlave {
  public:
    Port(MemoryChip& chip, std::size_t offset) : chip_(chip), offset_(offset) {}

    Ack start(bool read) override {
        // A refused START also clears any leftover address bytes, so the next accepted transaction
        // starts clean.
        if (chip_.busy()) {
            ++chip_.busyRefusals_;
            addressLeft_ = 0;
            return Ack::Nack;
        }
        // A read keeps the pointer where the last access left it, so a read START continues from
        // there.
        addressLeft_ = read ? 0 : chip_.spec_.addressBytes;
        if (!read) address_ = 0;
        return Ack::Ack;
    }

    Ack write(uint8_t byte) override {
        const std::size_t block = chip_.spec_.blockSize;
        if (addressLeft_ > 0) {
            address_ = address_ << 8 | byte;
            // With two address bytes on a 32 KB block, bytes 0x9A and 0x34 give 0x9A34, and the
            // pointer becomes 0x1A34.
            if (--addressLeft_ == 0) pointer_ = address_ % block;
            return Ack::Ack;
        }
        chip_.memory_[offset_ + pointer_] = byte;
        wrote_ = true;
        const std::size_t page = chip_.spec_.pageSize;
        if (page) {
            const std::size_t pageStart = pointer_ - pointer_ % page;
            // The pointer stays inside its page; with 16-byte pages, pointer 0x1F has page start
            // 0x10, and (0x20 - 0x10) % 16 = 0 sends it back to 0x10.
            pointer_ = pageStart + (pointer_ + 1 - pageStart) % page;
        } else {
            pointer_ = (pointer_ + 1) % block;
        }
        return Ack::Ack;
    }

    uint8_t read(bool) override {
        const uint8_t value = chip_.memory_[offset_ + pointer_];
        pointer_ = (pointer_ + 1) % chip_.spec_.blockSize;
        return value;
    }

    void stop() override {
        addressLeft_ = 0;
        // std::exchange clears the flag, so a STOP that follows only address bytes or a read
        // starts no cycle.
        if (std::exchange(wrote_, false)) chip_.startCycle();
    }

    void elapse(uint64_t nanoseconds) override {
        // Every port of a chip hears the same bus time; the chip takes it once.
        nowNs_ += nanoseconds;
        chip_.seeTime(nowNs_);
    }

  private:
    MemoryChip& chip_;
    const std::size_t offset_;
    std::size_t pointer_ = 0;
    std::size_t address_ = 0;
    int addressLeft_ = 0;
    bool wrote_ = false;
    uint64_t nowNs_ = 0;
};

MemoryChip::MemoryChip(MemoryChipSpec spec, uint8_t fill) : spec_(spec) {
    spec_.size = std::max<std::size_t>(spec_.size, 1);
    // Ports hold a reference to this chip, which is why copying is deleted.
    spec_.blockSize = std::clamp<std::size_t>(spec_.blockSize, 1, spec_.size);
    spec_.addressBytes = std::clamp(spec_.addressBytes, 1, 2);
    // Memory is rounded down to whole blocks: a size of 300 with 256-byte blocks keeps 256 bytes
    // and one port.
    memory_.assign(spec_.size - spec_.size % spec_.blockSize, fill);
    for (std::size_t k = 0; k < blocks(); ++k)
        ports_.push_back(std::make_shared<Port>(*this, k * spec_.blockSize));
}

std::shared_ptr<MemoryChip> MemoryChip::make(MemoryChipSpec spec, uint8_t fill) {
    return std::make_shared<MemoryChip>(spec, fill);
}

std::shared_ptr<I2cSlave> MemoryChip::block(std::size_t k) {
    // The port keeps the chip alive as long as the bus holds it; a chip not
    // made by make() has no ports to hand out.
    const std::shared_ptr<MemoryChip> self = weak_from_this().lock();
    if (!self || k >= ports_.size()) return nullptr;
    // This aliasing pointer shares ownership with the chip but points at the port.
    return std::shared_ptr<I2cSlave>(self, ports_[k].get());
}

void MemoryChip::attach(Adapter& adapter, uint8_t base8, uint8_t step8) {
    for (std::size_t k = 0; k < ports_.size(); ++k)
        adapter.attachSlave(static_cast<uint8_t>((base8 + k * step8) >> 1), block(k));
}

uint8_t MemoryChip::at(std::size_t address) const {
    return address < memory_.size() ? memory_[address] : 0xFF;
}

void MemoryChip::set(std::size_t address, uint8_t value) {
    if (address < memory_.size()) memory_[address] = value;
}

void MemoryChip::fill(std::span<const uint8_t> image) {
    // An image shorter than the memory leaves the remaining bytes unchanged, and a longer one is
    // cut to the memory's size.
    std::copy_n(image.begin(), std::min(image.size(), memory_.size()), memory_.begin());
}

void MemoryChip::seeTime(uint64_t portNowNs) {
    nowNs_ = std::max(nowNs_, portNowNs);
}

void MemoryChip::startCycle() {
    if (spec_.writeCycleNs == 0) return;
    // busy() holds until the chip's clock, moved only by elapse(), reaches busyUntilNs_.
    busyUntilNs_ = nowNs_ + spec_.writeCycleNs;
    ++writeCycles_;
}

} // namespace emu
