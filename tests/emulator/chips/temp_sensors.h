#pragma once
// Models of the temperature sensors: registers of one or two bytes (sent most
// significant byte first) behind a register pointer, some read-only, some
// write-only, some written through another number than they are read
// through, and command registers that only count. Tests set the measured
// temperatures with set().
//   - LM75A / LM75B: Temp (ro), Conf (8), Thyst, Tos (16).
//   - PCT2075: as the LM75A plus Tidle (8).
//   - PCT2202: every register 16 bits; Conf power-on 0x60A0.
//   - SE98A / SE97B: 16-bit registers 0x00-0x07 and the SMBus register 0x22.
//   - SA56004: 8-bit registers read through one number and written through
//     another; 0x0F one-shot, 0xBF alert mode.
//   - NE1617A: reads 0x00-0x08, writes 0x09-0x0E, 0x0F one-shot.

#include "tests/emulator/i2c_bus.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace emu {

struct SensorRegisterDef {
    uint8_t reg = 0;
    int width = 1; // bytes
    uint16_t powerOn = 0;
    bool readable = true;
    bool writable = true;
    int storesTo = -1; // a write lands in this register (-1: its own)
    uint16_t writeMask = 0xFFFF;
    bool command = false; // a write of the number alone counts
};

class SensorSlave : public I2cSlave {
  public:
    explicit SensorSlave(std::vector<SensorRegisterDef> registers);

    Ack start(bool read) override;
    Ack write(uint8_t byte) override;
    uint8_t read(bool masterAcks) override;
    void stop() override;

    uint16_t value(uint8_t reg) const;
    void set(uint8_t reg, uint16_t value);
    // How often a command register was written.
    int commands(uint8_t reg) const;
    // Writes that went to a register the chip does not take.
    int refusedWrites() const { return refused_; }

  private:
    const SensorRegisterDef* def(uint8_t reg) const;
    void commit();

    std::vector<SensorRegisterDef> defs_;
    std::map<uint8_t, uint16_t> values_;
    std::map<uint8_t, int> commands_;
    uint8_t pointer_ = 0;
    bool expectPointer_ = false;
    std::vector<uint8_t> pending_;
    int readIndex_ = 0;
    int refused_ = 0;
};

std::shared_ptr<SensorSlave> makeLm75A();
std::shared_ptr<SensorSlave> makePct2075();
std::shared_ptr<SensorSlave> makePct2202();
std::shared_ptr<SensorSlave> makeSe98();
std::shared_ptr<SensorSlave> makeSa56004();
std::shared_ptr<SensorSlave> makeNe1617();

} // namespace emu
