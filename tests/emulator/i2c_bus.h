#pragma once
// The I2C bus behind the emulated adapter: slave models keyed by their 7-bit
// address, and the three transfer shapes the adapter drives (write, read, and
// write then read with a repeated START).

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace emu {

enum class Ack { Ack, Nack };

// One chip on the bus. The bus calls start() when a START or repeated START
// carries this slave's address, then write() or read() per byte, and stop() when
// the transaction ends.
class I2cSlave {
  public:
    virtual ~I2cSlave() = default;
    // read: the R/W bit of the address byte. The result acknowledges the address.
    virtual Ack start(bool read) = 0;
    virtual Ack write(uint8_t byte) = 0;
    // masterAcks is false on the last byte the master takes.
    virtual uint8_t read(bool masterAcks) = 0;
    virtual void stop() = 0;
    // Virtual time passing on the bus (write-cycle timers and clocks use it).
    virtual void elapse(uint64_t nanoseconds) {}

    // The general call (address 0): whether the chip listens to it, and each
    // byte it brings (0x06 is the software reset).
    virtual bool knowsGeneralCall() const { return false; }
    virtual void generalCall(uint8_t byte) {}
    // The chip's three Device ID bytes (12-bit maker, 9-bit part, 3-bit
    // revision), for a chip that has one.
    virtual std::optional<std::array<uint8_t, 3>> deviceId() const { return std::nullopt; }
};

// The reserved addresses the bus itself answers while no slave sits there.
inline constexpr uint8_t kGeneralCallAddress = 0x00;
inline constexpr uint8_t kDeviceIdAddress = 0x7C; // 0xF8 / 0xF9 on the wire

// Status bytes the adapter puts in front of a transfer's reply.
inline constexpr uint8_t kStatusOk = 0;
inline constexpr uint8_t kStatusAddressNack = 1;
inline constexpr uint8_t kStatusDataNack = 2;

struct I2cResult {
    uint8_t status = kStatusOk;
    // Always as many bytes as were asked; bytes nobody drove read 0xFF (the
    // pull-ups), so a fixed-length reply keeps its shape after a NACK.
    std::vector<uint8_t> data;
};

class I2cBus {
  public:
    // The general call reaches every slave that knows it; a Device ID request
    // (0xF8, the slave's address byte, repeated START 0xF9, three bytes read)
    // is answered by the slave addressed, the R/W bit of its byte not counted.
    I2cBus();
    // The reserved addresses' answerers look at this bus's slaves.
    I2cBus(const I2cBus&) = delete;
    I2cBus& operator=(const I2cBus&) = delete;
    // address: 7-bit. Replaces a slave already there. False for an address
    // above 0x7F or a null slave.
    bool attach(uint8_t address, std::shared_ptr<I2cSlave> slave);
    void detach(uint8_t address);
    std::shared_ptr<I2cSlave> slave(uint8_t address) const;

    // A NACK ends the transfer with STOP and sets the status (1 on an address,
    // 2 on a data byte) unless ignoreAck is set: then the transfer runs to its
    // end, bytes for a slave that did not answer its address go nowhere, and
    // the status stays 0.
    I2cResult write(uint8_t address, std::span<const uint8_t> bytes, bool stop, bool ignoreAck);
    I2cResult read(uint8_t address, std::size_t count, bool stop, bool ignoreAck);
    I2cResult writeRead(uint8_t writeAddress, std::span<const uint8_t> bytes, uint8_t readAddress,
                        std::size_t count, bool ignoreAck);

    // Length of one SCL period; every byte moved (address bytes included)
    // advances virtual time by nine of them.
    void setBitTimeNs(uint64_t nanoseconds) { bitTimeNs_ = nanoseconds; }
    uint64_t bitTimeNs() const { return bitTimeNs_; }
    // Advances virtual time for every slave.
    void elapse(uint64_t nanoseconds);
    uint64_t nowNs() const { return nowNs_; }

  private:
    // Sends a (repeated) START with the address; returns the slave that
    // acknowledged it, or null.
    I2cSlave* begin(uint8_t address, bool read);
    void end(I2cSlave* selected, bool stop);
    void charge(std::size_t bytes);

    std::map<uint8_t, std::shared_ptr<I2cSlave>> slaves_;
    std::shared_ptr<I2cSlave> generalCall_;
    std::shared_ptr<I2cSlave> deviceId_;
    // The slave of a transfer that ended without STOP: the next START is a
    // repeated START for it.
    std::shared_ptr<I2cSlave> open_;
    uint64_t bitTimeNs_ = 10000;
    uint64_t nowNs_ = 0;
};

} // namespace emu
