#pragma once
// A generic chip made of N byte registers behind a register pointer: the first
// byte of a write transaction selects the register, the bytes after it are
// written from there, reads go on from where the pointer stands. Chip models are
// a RegisterFileLayout table, and a subclass where a chip does more.

#include "tests/emulator/i2c_bus.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace emu {

// Where the pointer goes after a register was read or written.
enum class PointerRule {
    Wrap,        // to the next register, from the last back to register 0
    StopAtLast,  // to the next register, staying on the last one
    WrapInBlock, // to the next register inside its block of blockSize registers
    Stay,        // never moves
};

// A register that shows input pins a test sets, optionally inverted bit by bit
// by a polarity register: value = pins XOR polarity.
struct InputRegister {
    std::size_t reg = 0;
    std::optional<std::size_t> polarity;
};

struct RegisterFileLayout {
    // One entry per register: its power-on value. The size is the register count.
    std::vector<uint8_t> powerOn;
    PointerRule pointerRule = PointerRule::Wrap;
    std::size_t blockSize = 2; // for WrapInBlock
    // Bit of the register byte that turns auto-increment on for the transaction
    // (0x80, 0x10...). 0: the chip has none and the pointer always advances.
    uint8_t autoIncrementFlag = 0;
    // Bits of the register byte that select the register (after the flag is
    // removed). A selection beyond the last register wraps modulo the count.
    uint8_t registerMask = 0xFF;
    // Registers whose writes are acknowledged and ignored.
    std::vector<std::size_t> readOnly{};
    // Input registers are read-only as well.
    std::vector<InputRegister> inputs{};
    // How the pointer moves in a transaction without the auto-increment flag;
    // unset: it stays.
    std::optional<PointerRule> unflaggedRule{};
    // WrapInBlock: how many registers at the head of each block exist (the
    // pointer wraps after the last of them); 0: the whole block.
    std::size_t blockUsed = 0;
};

class RegisterFileSlave : public I2cSlave {
  public:
    explicit RegisterFileSlave(RegisterFileLayout layout);

    Ack start(bool read) override;
    Ack write(uint8_t byte) override;
    uint8_t read(bool masterAcks) override;
    void stop() override;

    std::size_t size() const { return values_.size(); }
    // What a read of the register returns now (inputs computed from the pins).
    // A chip whose inputs read otherwise overrides this and setPins, so that a
    // test drives and reads any register file's inputs the same way.
    virtual uint8_t value(std::size_t reg) const;
    // The stored value, also of read-only registers; tests preset it with set().
    uint8_t stored(std::size_t reg) const;
    void set(std::size_t reg, uint8_t value);
    // The pins behind an input register; ignored for other registers.
    virtual void setPins(std::size_t reg, uint8_t pins);
    uint8_t pins(std::size_t reg) const;
    std::size_t pointer() const { return pointer_; }
    bool autoIncrement() const { return increment_; }
    // Back to the power-on values; pins are kept.
    void powerOnReset();

  protected:
    // Hooks for chips whose registers do more than store a byte.
    virtual uint8_t readRegister(std::size_t reg);
    virtual void writeRegister(std::size_t reg, uint8_t value);
    bool isReadOnly(std::size_t reg) const;
    const RegisterFileLayout& layout() const { return layout_; }

  private:
    const InputRegister* input(std::size_t reg) const;
    void advance();

    RegisterFileLayout layout_;
    std::vector<uint8_t> values_;
    std::vector<uint8_t> pins_;
    std::size_t pointer_ = 0;
    bool increment_ = true;
    bool expectRegisterByte_ = false;
};

} // namespace emu
