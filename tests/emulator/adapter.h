#pragma once
// A model of the I2C host adapter as seen from the USB side: it takes command
// frames on its bulk OUT pipe, runs them against its I2C bus and state, and
// holds at most one reply for the bulk IN pipe. Time inside it is virtual: a
// missing reply is a DK_TIMEOUT at once, never a wait.
//
// Every call is safe from any thread (one internal mutex).

#include "platform/driverkit/driverkit.h"
#include "tests/emulator/i2c_bus.h"
#include "tests/emulator/spi_bus.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace emu {

// Command codes as the adapter's firmware knows them.
namespace command {
inline constexpr uint8_t kI2cWrite = 0x00;
inline constexpr uint8_t kI2cWriteNoStop = 0x01;
inline constexpr uint8_t kI2cRead = 0x20;
inline constexpr uint8_t kI2cReadNoStop = 0x21;
inline constexpr uint8_t kI2cWriteRead = 0x40;
inline constexpr uint8_t kSetIgnoreAck = 0x43;
inline constexpr uint8_t kGetIgnoreAck = 0x44;
inline constexpr uint8_t k3VOff = 0x70;
inline constexpr uint8_t k3VOn = 0x71;
inline constexpr uint8_t k5VOff = 0x74;
inline constexpr uint8_t k5VOn = 0x75;
inline constexpr uint8_t kReadIo = 0x83;
inline constexpr uint8_t kWriteIoLow = 0x86;
inline constexpr uint8_t kWriteIoHigh = 0x87;
inline constexpr uint8_t kSetFrequency = 0x90;
inline constexpr uint8_t kGetFirmwareRevision = 0xF0;
inline constexpr uint8_t kGetHardwareInfo = 0xF7;
// Write to one slave, repeated START, write to a second slave.
inline constexpr uint8_t kI2cWriteRepWrite = 0x30;
inline constexpr uint8_t kSpiWrite = 0x60;
inline constexpr uint8_t kSpiTransfer = 0x61;
inline constexpr uint8_t kSpiWriteRead = 0x62;
inline constexpr uint8_t kSpiWriteWithOpcode = 0x63;
inline constexpr uint8_t kSetSpiFrequency = 0x64;
inline constexpr uint8_t kSpiConfigure = 0x65;
inline constexpr uint8_t kGetSpiConfig = 0x66;
inline constexpr uint8_t kGpioSpiConfigure = 0x85;
inline constexpr uint8_t kDisableSpi = 0x88;
inline constexpr uint8_t kEnableSpi = 0x89;
inline constexpr uint8_t kGpioSpiWrite = 0x8A;
inline constexpr uint8_t kGpioSpiRead = 0x8B;
inline constexpr uint8_t kDisableI2c = 0x8C;
inline constexpr uint8_t kEnableI2c = 0x8D;
inline constexpr uint8_t kGpioI2cWrite = 0x8E;
inline constexpr uint8_t kGpioI2cRead = 0x8F;
} // namespace command

class Adapter {
  public:
    // productId picks the pipe pair: 0x1000-0x2001 and 0xF297-0xF299 -> OUT
    // 0x02 / IN 0x82, any other (0x2003-0x2009, 0x200C, the usual 0x2004) ->
    // OUT 0x03 / IN 0x83. serial: the UTF-16 units of string descriptor 3.
    explicit Adapter(uint16_t productId = 0x2004, std::u16string serial = u"0001",
                     uint16_t vendorId = 0x18E4);
    Adapter(const Adapter&) = delete;
    Adapter& operator=(const Adapter&) = delete;

    DkDeviceInfo info() const;

    // The USB function side. Status codes are the kit's (DK_OK, DK_TIMEOUT when
    // there is no reply to read, DK_DEVICE_GONE once unplugged, DK_TRANSFER_FAILED
    // on a wrong endpoint).
    uint32_t bulkOut(uint8_t endpoint, const uint8_t* data, uint32_t length, uint32_t* accepted);
    uint32_t bulkIn(uint8_t endpoint, uint8_t* buffer, uint32_t length, uint32_t* delivered);
    uint32_t control(const uint8_t setup[8], uint8_t* buffer, uint32_t length, uint32_t* delivered);

    uint8_t outEndpoint() const { return outEndpoint_; }
    uint8_t inEndpoint() const { return inEndpoint_; }
    std::u16string serial() const;

    // The bus. bus() is unguarded: set slaves up before transfers run, or use
    // withBus() while another thread may be talking to the adapter.
    I2cBus& bus() { return bus_; }
    template <typename F> decltype(auto) withBus(F&& f) {
        const std::lock_guard lock(mutex_);
        return std::forward<F>(f)(bus_);
    }
    bool attachSlave(uint8_t address7, std::shared_ptr<I2cSlave> slave);
    // A slave at a 10-bit address (see ten_bit_address.h).
    bool attachTenBitSlave(uint16_t address10, std::shared_ptr<I2cSlave> slave);

    // The SPI bus, with the same locking rules as bus().
    SpiBus& spiBus() { return spiBus_; }
    template <typename F> decltype(auto) withSpiBus(F&& f) {
        const std::lock_guard lock(mutex_);
        return std::forward<F>(f)(spiBus_);
    }
    void attachSpiSlave(std::shared_ptr<SpiSlave> slave);
    // The SPI configuration byte (0x65; bits 0-1 follow 0x64 for codes 0-3)
    // and the last clock code (0x64).
    uint8_t spiConfiguration() const;
    uint8_t spiClockCode() const;
    bool spiEnabled() const;
    bool i2cEnabled() const;

    // The general-purpose lines of the two connectors, as line bytes: what the
    // host last wrote (0x8A, 0x8E), what it reads (0x8B, 0x8F, set by tests),
    // and the last configuration value of 0x85.
    uint8_t spiGpioOutput() const;
    uint8_t i2cGpioOutput() const;
    void setSpiGpioInput(uint8_t lineByte);
    void setI2cGpioInput(uint8_t lineByte);
    uint8_t spiGpioConfiguration() const;

    // State that the queries read back.
    uint8_t firmwareRevision() const;
    void setFirmwareRevision(uint8_t revision);
    uint8_t sclHigh() const;
    uint8_t sclLow() const;
    // Sets the clock counts as a 0x90 frame would (0/0 included).
    void setClockCounts(uint8_t high, uint8_t low);
    bool supply3V3On() const;
    bool supply5VOn() const;
    bool triggerOutputHigh() const;
    bool triggerInputHigh() const;
    void setTriggerInputHigh(bool high);
    bool ignoreAck() const;
    void setIgnoreAck(bool on);

    // Every frame received, as the bytes accepted (malformed and cut ones too),
    // and a text for each frame that was not run.
    std::vector<std::vector<uint8_t>> frames() const;
    std::vector<std::string> problems() const;
    // While on, the string-descriptor requests fail (a stall).
    void setStringRequestsFail(bool fail);
    // While on, a string-descriptor request gets no answer yet: the host's
    // request waits (DK_TIMEOUT, asked again), as on a slow device, until the
    // hold ends or the host gives up. It is logged once, when answered.
    void holdStringRequests(bool hold);
    // Whether the last string-descriptor request was held (and not answered
    // since).
    bool stringRequestHeld() const;
    // The setup packet of every control request on the default pipe.
    std::vector<std::vector<uint8_t>> controlRequests() const;
    void clearLog();
    // Off: frames are counted but not kept (for long runs whose memory is
    // measured). On at creation.
    void setFrameLog(bool on);
    // Every frame received since creation, logged or not.
    uint64_t frameCount() const;
    std::optional<std::vector<uint8_t>> pendingReply() const;
    // Every read of the IN pipe that met a reply: the command it answered and
    // the bytes the host asked for (cleared with the log; kept while the frame
    // log is).
    struct Read {
        uint8_t command;
        uint32_t asked;
    };
    std::vector<Read> reads() const;

    // Faults, each used once by the next transfer it applies to.
    // The next I2C transfer does not reach the bus: its reply carries status
    // (read data 0xFF).
    void forceNextStatus(uint8_t status);
    // The next bulk OUT takes only the first bytes and stalls: DK_TIMEOUT with
    // accepted = bytes. A frame so cut is logged and not run.
    void acceptOnlyNextOut(uint32_t bytes);
    // The same for the next frame of that command.
    void acceptOnlyNextOutOf(uint8_t command, uint32_t bytes);
    // The next reply is cut to bytes.
    void cutNextReply(uint32_t bytes);
    // The next reply to that command is cut to bytes (0: an empty reply).
    void cutNextReplyTo(uint8_t command, uint32_t bytes);
    // The next command that has a reply is run but leaves none.
    void dropNextReply();
    // The next command that has a reply is run and answers these bytes instead
    // (an answer the firmware does not give).
    void replaceNextReply(std::vector<uint8_t> bytes);
    // While on, an I2C transfer that ends with a status other than 0 (a
    // refused address, a data byte not acknowledged, a forced status) is
    // answered with its status byte alone, as some firmware does; off (at
    // creation), the read bytes follow it, 0xFF where nobody drove the bus.
    void setRefusalsWithStatusAlone(bool on);
    // The replies whose length the firmware chooses: the queries 0xF0, 0x44,
    // 0xF7 and 0x66 and the acknowledgement of 0x63. Longest (at creation):
    // 0xF0, 0x44, 0x66 and 0x63 answer two bytes (byte 0 and a 0), 0xF7 five
    // (its four and a 0). Least: only the bytes the command carries: byte 0,
    // the four of 0xF7, one acknowledgement byte.
    enum class AnswerShape { Longest, Least };
    void setAnswerShape(AnswerShape shape);
    // The bytes of the longest answer to such a command (0 for any other).
    static std::size_t longestAnswer(uint8_t command);
    // After the next frame is accepted the adapter unplugs itself (see detach()).
    void detachAfterNextFrame();
    // The faults armed so far wait until `frames` more frames have gone by,
    // so that one frame in the middle of a sequence can be hit.
    void delayFaults(uint32_t frames);
    void clearFaults();

    // Unplugging: from then on every transfer returns DK_DEVICE_GONE. detach()
    // runs the unplug hook (outside the lock) so the bridge reports it.
    void setUnplugHook(std::function<void()> hook);
    void detach();
    // Present again, with no reply pending; state and slaves are kept.
    void reattach();
    bool present() const;

  private:
    struct Faults {
        std::optional<uint8_t> status;
        std::optional<uint32_t> acceptOnly;
        std::optional<std::pair<uint8_t, uint32_t>> acceptOnlyOf; // command, bytes
        std::optional<uint32_t> cutReply;
        std::optional<std::pair<uint8_t, uint32_t>> cutReplyTo; // command, bytes
        bool dropReply = false;
        std::optional<std::vector<uint8_t>> replaceReply;
        bool detachAfterFrame = false;
        uint32_t delay = 0;
    };

    // Runs one complete frame; the reply, or none.
    std::optional<std::vector<uint8_t>> run(const std::vector<uint8_t>& frame);
    std::optional<std::vector<uint8_t>> runI2c(const std::vector<uint8_t>& frame);
    // library_commands.cpp: 0x30, 0x85, 0x88 to 0x8F.
    std::optional<std::vector<uint8_t>> runLibraryCommand(const std::vector<uint8_t>& frame);
    // spi_commands.cpp: 0x60 to 0x66.
    std::optional<std::vector<uint8_t>> runSpi(const std::vector<uint8_t>& frame);
    bool needs(const std::vector<uint8_t>& frame, std::size_t bytes);
    // The reply cut to the least the command carries while answers are so.
    std::optional<std::vector<uint8_t>> shaped(uint8_t command,
                                               std::optional<std::vector<uint8_t>> reply) const;
    void setReply(uint8_t command, std::optional<std::vector<uint8_t>> reply);
    void problem(std::string text);

    const uint16_t vendorId_;
    const uint16_t productId_;
    const std::u16string serial_;
    const uint8_t outEndpoint_;
    const uint8_t inEndpoint_;

    mutable std::mutex mutex_;
    I2cBus bus_;
    uint8_t firmwareRevision_ = 0x1A;
    uint8_t sclHigh_ = 40;
    uint8_t sclLow_ = 40;
    bool supply3V3_ = false;
    bool supply5V_ = false;
    bool triggerOutput_ = false;
    bool triggerInput_ = false;
    bool ignoreAck_ = false;
    SpiBus spiBus_;
    uint8_t spiConfiguration_ = 0;
    uint8_t spiClockCode_ = 0;
    bool spiEnabled_ = true;
    bool i2cEnabled_ = true;
    uint8_t spiGpioOutput_ = 0;
    uint8_t i2cGpioOutput_ = 0;
    uint8_t spiGpioInput_ = 0;
    uint8_t i2cGpioInput_ = 0;
    uint8_t spiGpioConfiguration_ = 0;
    bool present_ = true;
    std::optional<std::vector<uint8_t>> reply_;
    uint8_t replyCommand_ = 0;
    std::vector<Read> reads_;
    std::vector<std::vector<uint8_t>> frames_;
    std::vector<std::vector<uint8_t>> controlRequests_;
    bool stringRequestsFail_ = false;
    bool holdStringRequests_ = false;
    bool stringRequestHeld_ = false;
    bool refusalsWithStatusAlone_ = false;
    AnswerShape answerShape_ = AnswerShape::Longest;
    bool frameLog_ = true;
    uint64_t frameCount_ = 0;
    std::vector<std::string> problems_;
    Faults faults_;
    std::function<void()> unplugHook_;
};

} // namespace emu
