/*
 * Models register-pointer temperature sensors from a table of SensorRegisterDef entries. The first
 * byte of a write transaction sets the pointer. Following bytes collect until the register's width
 * is reached, then are committed big-endian, masked, and stored to the register itself or to
 * storesTo. Reads return the pointed register's bytes high first, repeating for longer reads.
 * Writes the table refuses, and partial writes cut off by stop, are only counted.
 */
#include "tests/emulator/chips/temp_sensors.h"

namespace emu {

SensorSlave::SensorSlave(std::vector<SensorRegisterDef> registers) : defs_(std::move(registers)) {
    for (const SensorRegisterDef& d : defs_)
        if (!d.command) values_[d.reg] = d.powerOn;
}

const SensorRegisterDef* SensorSlave::def(uint8_t reg) const {
    // This is a linear search, so with duplicate numbers the first entry wins.
    for (const SensorRegisterDef& d : defs_)
        if (d.reg == reg) return &d;
    return nullptr;
}

Ack SensorSlave::start(bool read) {
    if (!read) {
        // Only a write start expects a new pointer. A repeated start for reading keeps the pointer
        // just written.
        expectPointer_ = true;
        pending_.clear();
    }
    readIndex_ = 0;
    return Ack::Ack;
}

Ack SensorSlave::write(uint8_t byte) {
    if (expectPointer_) {
        expectPointer_ = false;
        pointer_ = byte;
        const SensorRegisterDef* d = def(byte);
        // A command counts on its number alone, and data bytes after it are refused at commit.
        if (d && d->command) ++commands_[byte];
        return Ack::Ack;
    }
    pending_.push_back(byte);
    const SensorRegisterDef* d = def(pointer_);
    // The pointer does not advance, so four bytes to a 2-byte register commit twice to it. For an
    // unknown pointer nothing commits, and stop counts the leftover bytes.
    if (d && static_cast<int>(pending_.size()) == d->width) commit();
    return Ack::Ack;
}

void SensorSlave::commit() {
    const SensorRegisterDef* d = def(pointer_);
    if (!d || !d->writable || d->command) {
        ++refused_;
    } else {
        uint16_t v = 0;
        for (uint8_t b : pending_)
            v = static_cast<uint16_t>(v << 8 | b);
        // Write-through numbers, such as the SA56004's 0x09 storing into 0x03, put the value where
        // reads find it.
        const uint8_t target = d->storesTo >= 0 ? static_cast<uint8_t>(d->storesTo) : d->reg;
        values_[target] = static_cast<uint16_t>(v & d->writeMask);
    }
    pending_.clear();
}

uint8_t SensorSlave::read(bool) {
    const SensorRegisterDef* d = def(pointer_);
    // Undefined and write-only numbers read as 0xFF.
    if (!d || !d->readable) return 0xFF;
    const uint16_t v = values_[d->reg];
    // For width 2, readIndex 0, 1 and 2 give shifts 8, 0 and 8: high byte, low byte, then high
    // again. Width 1 always shifts 0.
    const int shift = 8 * (d->width - 1 - readIndex_ % d->width);
    ++readIndex_;
    return static_cast<uint8_t>(v >> shift);
}

void SensorSlave::stop() {
    if (!pending_.empty()) {
        ++refused_; // a partial register write is dropped
        pending_.clear();
    }
    expectPointer_ = false;
}

uint16_t SensorSlave::value(uint8_t reg) const {
    const auto it = values_.find(reg);
    // Numbers never set read 0 here.
    return it == values_.end() ? 0 : it->second;
}

void SensorSlave::set(uint8_t reg, uint16_t value) {
    values_[reg] = value;
}

int SensorSlave::commands(uint8_t reg) const {
    const auto it = commands_.find(reg);
    return it == commands_.end() ? 0 : it->second;
}

namespace {
std::vector<SensorRegisterDef> lm75Registers() {
    // Temp is read-only, Thyst and Tos keep only their top nine bits through writeMask 0xFF80, and
    // Conf takes any byte.
    return {
        {.reg = 0, .width = 2, .powerOn = 0x1900, .writable = false},
        {.reg = 1, .width = 1, .powerOn = 0x00},
        {.reg = 2, .width = 2, .powerOn = 0x4B00, .writeMask = 0xFF80},
        {.reg = 3, .width = 2, .powerOn = 0x5000, .writeMask = 0xFF80},
    };
}
} // namespace

std::shared_ptr<SensorSlave> makeLm75A() {
    return std::make_shared<SensorSlave>(lm75Registers());
}

std::shared_ptr<SensorSlave> makePct2075() {
    auto regs = lm75Registers();
    regs.push_back({.reg = 4, .width = 1, .powerOn = 0x01, .writeMask = 0x1F});
    return std::make_shared<SensorSlave>(regs);
}

std::shared_ptr<SensorSlave> makePct2202() {
    auto regs = lm75Registers();
    // Conf at index 1 is replaced by a 2-byte entry.
    regs[1] = {.reg = 1, .width = 2, .powerOn = 0x60A0};
    return std::make_shared<SensorSlave>(regs);
}

std::shared_ptr<SensorSlave> makeSe98() {
    return std::make_shared<SensorSlave>(std::vector<SensorRegisterDef>{
        {.reg = 0x00, .width = 2, .powerOn = 0x0017, .writable = false},
        {.reg = 0x01, .width = 2, .powerOn = 0x0000, .writeMask = 0x07EF},
        {.reg = 0x02, .width = 2, .writeMask = 0x1FFC},
        {.reg = 0x03, .width = 2, .writeMask = 0x1FFC},
        {.reg = 0x04, .width = 2, .writeMask = 0x1FFC},
        {.reg = 0x05, .width = 2, .powerOn = 0x0190, .writable = false},
        {.reg = 0x06, .width = 2, .powerOn = 0x1131, .writable = false},
        {.reg = 0x07, .width = 2, .powerOn = 0xA101, .writable = false},
        {.reg = 0x22, .width = 2, .powerOn = 0x0000, .writeMask = 0x00BD},
    });
}

std::shared_ptr<SensorSlave> makeSa56004() {
    // Reads and writes use separate numbers: 0x09 to 0x0E only store into 0x03 to 0x08, 0x0F only
    // counts, and 0xBF is stored but reads as 0xFF.
    std::vector<SensorRegisterDef> r = {
        {.reg = 0x00, .powerOn = 0x19, .writable = false},
        {.reg = 0x22, .powerOn = 0x20, .writable = false},
        {.reg = 0x01, .powerOn = 0x00, .writable = false},
        {.reg = 0x10, .powerOn = 0x00, .writable = false},
        {.reg = 0x02, .powerOn = 0x00, .writable = false},
        {.reg = 0x03, .powerOn = 0x00, .writable = false},
        {.reg = 0x04, .powerOn = 0x08, .writable = false},
        {.reg = 0x05, .powerOn = 0x46, .writable = false},
        {.reg = 0x06, .powerOn = 0x00, .writable = false},
        {.reg = 0x07, .powerOn = 0x46, .writable = false},
        {.reg = 0x08, .powerOn = 0x00, .writable = false},
        {.reg = 0x09, .readable = false, .storesTo = 0x03},
        {.reg = 0x0A, .readable = false, .storesTo = 0x04, .writeMask = 0x0F},
        {.reg = 0x0B, .readable = false, .storesTo = 0x05},
        {.reg = 0x0C, .readable = false, .storesTo = 0x06},
        {.reg = 0x0D, .readable = false, .storesTo = 0x07},
        {.reg = 0x0E, .readable = false, .storesTo = 0x08},
        {.reg = 0x0F, .readable = false, .command = true},
        {.reg = 0x11, .powerOn = 0x00},
        {.reg = 0x12, .powerOn = 0x00, .writeMask = 0xE0},
        {.reg = 0x13, .powerOn = 0x00, .writeMask = 0xE0},
        {.reg = 0x14, .powerOn = 0x00, .writeMask = 0xE0},
        {.reg = 0x19, .powerOn = 0x55},
        {.reg = 0x20, .powerOn = 0x55},
        {.reg = 0x21, .powerOn = 0x0A},
        {.reg = 0xBF, .readable = false, .writeMask = 0x01},
        {.reg = 0xFE, .powerOn = 0xA1, .writable = false},
        {.reg = 0xFF, .powerOn = 0x00, .writable = false},
    };
    return std::make_shared<SensorSlave>(r);
}

std::shared_ptr<SensorSlave> makeNe1617() {
    // This uses the same split as the SA56004, with writes through 0x09 and 0x0A masked to the
    // bits they take.
    std::vector<SensorRegisterDef> r = {
        {.reg = 0x00, .powerOn = 0x19, .writable = false},
        {.reg = 0x01, .powerOn = 0x00, .writable = false},
        {.reg = 0x02, .powerOn = 0x00, .writable = false},
        {.reg = 0x03, .powerOn = 0x00, .writable = false},
        {.reg = 0x04, .powerOn = 0x02, .writable = false},
        {.reg = 0x05, .powerOn = 0x7F, .writable = false},
        {.reg = 0x06, .powerOn = 0xC9, .writable = false},
        {.reg = 0x07, .powerOn = 0x7F, .writable = false},
        {.reg = 0x08, .powerOn = 0xC9, .writable = false},
        {.reg = 0x09, .readable = false, .storesTo = 0x03, .writeMask = 0xC0},
        {.reg = 0x0A, .readable = false, .storesTo = 0x04, .writeMask = 0x07},
        {.reg = 0x0B, .readable = false, .storesTo = 0x05},
        {.reg = 0x0C, .readable = false, .storesTo = 0x06},
        {.reg = 0x0D, .readable = false, .storesTo = 0x07},
        {.reg = 0x0E, .readable = false, .storesTo = 0x08},
        {.reg = 0x0F, .readable = false, .command = true},
    };
    return std::make_shared<SensorSlave>(r);
}

} // namespace emu
