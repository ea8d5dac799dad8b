#pragma once
// An I2C memory with a two-byte sub-address: a write transaction starts with
// the address high and low byte, the bytes after them are stored from there;
// reads go on from the address, also after a repeated START. The address wraps
// at the end of the memory.

#include "tests/emulator/i2c_bus.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace emu {

class WordAddressMemory : public I2cSlave {
  public:
    explicit WordAddressMemory(std::size_t size, uint8_t fill = 0xFF);

    Ack start(bool read) override;
    Ack write(uint8_t byte) override;
    uint8_t read(bool masterAcks) override;
    void stop() override;

    std::size_t size() const { return memory_.size(); }
    uint8_t at(std::size_t address) const;
    void set(std::size_t address, uint8_t value);
    std::size_t pointer() const { return pointer_; }

  private:
    std::vector<uint8_t> memory_;
    std::size_t pointer_ = 0;
    int addressBytesExpected_ = 0;
    uint8_t high_ = 0;
};

} // namespace emu
