/*
 * Models the adapter's USB side. bulkOut takes a command frame, logs it, runs it through run(),
 * trims the reply with shaped() and stores it with setReply() as the single pending reply. run()
 * hands I2C codes to runI2c and other families to runLibraryCommand or runSpi. bulkIn then hands
 * that reply out once and clears it. Armed faults in faults_ are used up one by one along this
 * path, and control() answers only string-descriptor requests. Methods that touch mutable state
 * take mutex_; unplug hooks are called only after it is released, so a hook may call back in.
 */
#include "tests/emulator/adapter.h"

#include <algorithm>
#include <cstdio>
#include <span>

namespace emu {
namespace {

// Product IDs in these two ranges use pipes 0x02/0x82; any other, e.g. 0x2004, uses 0x03/0x83.
bool usesLowPipes(uint16_t productId) {
    return (productId >= 0x1000 && productId <= 0x2001) ||
           (productId >= 0xF297 && productId <= 0xF299);
}

// Formats a value as at least two uppercase hex digits, e.g. 5 gives "0x05"; it is used for
// command bytes in problem texts.
std::string hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// Big-endian count at frame[at] and frame[at + 1], e.g. 0x01 0x02 gives 258; callers check the
// length first through needs().
unsigned be16(const std::vector<uint8_t>& frame, std::size_t at) {
    return static_cast<unsigned>(frame[at]) << 8 | frame[at + 1];
}

// The adapter answers on the 7-bit address; the R/W bit comes from the command,
// whatever bit 0 of the address byte says (block writes may leave it set).
uint8_t slaveAddress(uint8_t addressByte) {
    // E.g. 0xA0 and 0xA1 both give 0x50.
    return addressByte >> 1;
}

} // namespace

// The pipe pair is fixed here and never changes.
Adapter::Adapter(uint16_t productId, std::u16string serial, uint16_t vendorId)
    : vendorId_(vendorId), productId_(productId), serial_(std::move(serial)),
      outEndpoint_(usesLowPipes(productId) ? 0x02 : 0x03),
      inEndpoint_(usesLowPipes(productId) ? 0x82 : 0x83) {
    // Each clock count is 125 ns, so the default 40 + 40 gives a 10000 ns bit time; kSetFrequency
    // recomputes it the same way.
    bus_.setBitTimeNs((sclHigh_ + sclLow_) * 125u);
}

// A fixed description with one interface; iSerialNumber 3 is the index that control() serves the
// serial string under.
DkDeviceInfo Adapter::info() const {
    DkDeviceInfo info;
    info.idVendor = vendorId_;
    info.idProduct = productId_;
    info.bcdDevice = 0x0100;
    info.iSerialNumber = 3;
    info.activeInterfaceCount = 1;
    info.activeInterfaces[0] = DkInterfaceInfo{0, 0, 0xFF, 2};
    return info;
}

std::u16string Adapter::serial() const {
    return serial_;
}

uint32_t Adapter::bulkOut(uint8_t endpoint, const uint8_t* data, uint32_t length,
                          uint32_t* accepted) {
    // Zeroed first so every early return reports nothing accepted.
    if (accepted) *accepted = 0;
    // Copied out under the lock and called after it is released, as in detach().
    std::function<void()> unplug;
    {
        const std::lock_guard lock(mutex_);
        if (!present_) return DK_DEVICE_GONE;
        if (endpoint != outEndpoint_) return DK_TRANSFER_FAILED;
        if (!data && length != 0) return DK_INVALID_PARAMETER;

        // Delayed faults sit this frame out.
        std::optional<Faults> held;
        // The whole fault set is swapped for an empty one, so this frame sees no fault; the
        // decremented copy comes back at the end. E.g. delayFaults(2) with a cut armed: frames 1
        // and 2 run clean (delay 1, then 0), and frame 3 is cut.
        if (faults_.delay > 0) {
            held = std::exchange(faults_, Faults{});
            --held->delay;
        }
        const auto restore = [&] {
            if (held) faults_ = *held;
        };

        uint32_t taken = length;
        // A plain acceptOnly wins over acceptOnlyOf and is used up even when it cuts nothing.
        // acceptOnlyOf is only taken when the frame's command byte matches.
        std::optional<uint32_t> acceptOnly = std::exchange(faults_.acceptOnly, std::nullopt);
        if (!acceptOnly && faults_.acceptOnlyOf && length > 1 &&
            data[1] == faults_.acceptOnlyOf->first)
            acceptOnly = std::exchange(faults_.acceptOnlyOf, std::nullopt)->second;
        if (acceptOnly && *acceptOnly < length) taken = *acceptOnly;
        // The frame is the accepted prefix; it is counted and logged even when cut.
        std::vector<uint8_t> frame(data, data + taken);
        ++frameCount_;
        if (frameLog_) frames_.push_back(frame);
        if (accepted) *accepted = taken;
        // A cut frame is not run. Any earlier unread reply is dropped, and held faults return.
        if (taken < length) {
            problem("frame cut after " + std::to_string(taken) + " of " + std::to_string(length) +
                    " bytes; not run");
            reply_.reset();
            restore();
            return DK_TIMEOUT;
        }

        // A one-byte frame gets code 0 here; run() reports it as too short.
        const uint8_t code = frame.size() > 1 ? frame[1] : 0;
        // Reply faults in setReply() apply after shaping, so a cut length counts from the shaped
        // reply.
        setReply(code, shaped(code, run(frame)));
        // Taken before the held faults come back: a delayed unplug waits too.
        const bool unplugNow = std::exchange(faults_.detachAfterFrame, false);
        restore();
        // The frame has run and DK_OK is still returned, but its reply is discarded with the
        // unplug.
        if (unplugNow) {
            present_ = false;
            reply_.reset();
            unplug = unplugHook_;
        }
    }
    if (unplug) unplug();
    return DK_OK;
}

// Checks run in order: gone, wrong endpoint, no reply (DK_TIMEOUT), then bad buffer.
uint32_t Adapter::bulkIn(uint8_t endpoint, uint8_t* buffer, uint32_t length, uint32_t* delivered) {
    if (delivered) *delivered = 0;
    const std::lock_guard lock(mutex_);
    if (!present_) return DK_DEVICE_GONE;
    if (endpoint != inEndpoint_) return DK_TRANSFER_FAILED;
    if (!reply_) return DK_TIMEOUT;
    if (!buffer && length != 0) return DK_INVALID_PARAMETER;
    if (frameLog_) reads_.push_back(Read{replyCommand_, length});
    // Whatever the host did not ask for is lost with the reply.
    const auto count = std::min<std::size_t>(length, reply_->size());
    std::copy_n(reply_->begin(), count, buffer);
    if (delivered) *delivered = static_cast<uint32_t>(count);
    reply_.reset();
    return DK_OK;
}

uint32_t Adapter::control(const uint8_t setup[8], uint8_t* buffer, uint32_t length,
                          uint32_t* delivered) {
    if (delivered) *delivered = 0;
    const std::lock_guard lock(mutex_);
    if (!present_) return DK_DEVICE_GONE;
    if (!setup || (!buffer && length != 0)) return DK_INVALID_PARAMETER;
    // Standard GET_DESCRIPTOR, device-to-host, with descriptor type 3 (string) in the high byte of
    // wValue.
    const bool getStringDescriptor = setup[0] == 0x80 && setup[1] == 0x06 && setup[3] == 0x03;
    // Set on every string request, so the next answered one clears the flag.
    if (getStringDescriptor) stringRequestHeld_ = holdStringRequests_;
    // A held request returns before it is logged, so repeated attempts leave only the answered one
    // in controlRequests_.
    if (getStringDescriptor && holdStringRequests_) return DK_TIMEOUT;
    controlRequests_.emplace_back(setup, setup + 8);
    // Every other request is logged and then fails like a stall.
    if (!getStringDescriptor || stringRequestsFail_) return DK_TRANSFER_FAILED;

    std::vector<uint8_t> descriptor;
    // setup[2] is the descriptor index: 0 gives the language table, 3 gives the serial, and any
    // other fails. The language ID in wIndex is not checked.
    if (setup[2] == 0) {
        descriptor = {4, 0x03, 0x09, 0x04}; // the one language: 0x0409
    } else if (setup[2] == 3) {
        // bLength is one byte: at most 126 units fit.
        const std::size_t units = std::min<std::size_t>(serial_.size(), 126);
        descriptor = {static_cast<uint8_t>(2 + 2 * units), 0x03};
        for (std::size_t i = 0; i < units; ++i) {
            descriptor.push_back(static_cast<uint8_t>(serial_[i] & 0xFF));
            descriptor.push_back(static_cast<uint8_t>(serial_[i] >> 8));
        }
    } else {
        return DK_TRANSFER_FAILED;
    }
    // wLength is little-endian.
    const unsigned wLength = setup[6] | setup[7] << 8;
    // The shortest of the three wins, e.g. wLength 2 returns only bLength and the type.
    const auto count = std::min<std::size_t>({descriptor.size(), wLength, length});
    std::copy_n(descriptor.begin(), count, buffer);
    if (delivered) *delivered = static_cast<uint32_t>(count);
    return DK_OK;
}

// No reply, whether for a fault or for a command that answers nothing, still goes through
// setReply(), so any earlier unread reply is replaced by none.
std::optional<std::vector<uint8_t>> Adapter::run(const std::vector<uint8_t>& frame) {
    if (frame.size() < 2) {
        problem("frame of " + std::to_string(frame.size()) + " bytes is too short");
        return std::nullopt;
    }
    // frame[0] must be the count of 64-byte packets: 64 bytes needs 1, 65 needs 2.
    const std::size_t packets = (frame.size() + 63) / 64;
    if (frame[0] != packets) {
        problem("packet count " + std::to_string(frame[0]) + " for a frame of " +
                std::to_string(frame.size()) + " bytes");
        return std::nullopt;
    }
    const uint8_t code = frame[1];
    const auto needs = [&](std::size_t bytes) {
        if (frame.size() >= bytes) return true;
        problem("command " + hex(code) + " needs " + std::to_string(bytes) + " bytes, got " +
                std::to_string(frame.size()));
        return false;
    };
    using R = std::vector<uint8_t>;
    switch (code) {
    case command::kI2cWrite:
    case command::kI2cWriteNoStop:
    case command::kI2cRead:
    case command::kI2cReadNoStop:
    case command::kI2cWriteRead:
        return runI2c(frame);
    case command::kSetIgnoreAck:
        if (!needs(3)) return std::nullopt;
        // Any nonzero byte turns it on.
        ignoreAck_ = frame[2] != 0;
        return R{0};
    case command::kGetIgnoreAck:
        // Two bytes under Longest; shaped() trims to one under Least.
        return R{static_cast<uint8_t>(ignoreAck_ ? 1 : 0), 0};
    case command::k3VOff:
    case command::k3VOn:
        // The code of the pair decides the state. Like the trigger and clock commands, it leaves
        // no reply.
        supply3V3_ = code == command::k3VOn;
        return std::nullopt;
    case command::k5VOff:
    case command::k5VOn:
        supply5V_ = code == command::k5VOn;
        return std::nullopt;
    case command::kReadIo:
        return R{static_cast<uint8_t>(triggerInput_ ? 1 : 0)};
    case command::kWriteIoLow:
    case command::kWriteIoHigh:
        triggerOutput_ = code == command::kWriteIoHigh;
        return std::nullopt;
    case command::kSetFrequency:
        if (!needs(4)) return std::nullopt;
        sclHigh_ = frame[2];
        sclLow_ = frame[3];
        // E.g. 20/20 gives a 5000 ns bit time, and 0/0 gives 0.
        bus_.setBitTimeNs((sclHigh_ + sclLow_) * 125u);
        return std::nullopt;
    case command::kGetFirmwareRevision:
        return R{firmwareRevision_, 0};
    case command::kI2cWriteRepWrite:
    case command::kGpioSpiConfigure:
    case command::kDisableSpi:
    case command::kEnableSpi:
    case command::kGpioSpiWrite:
    case command::kGpioSpiRead:
    case command::kDisableI2c:
    case command::kEnableI2c:
    case command::kGpioI2cWrite:
    case command::kGpioI2cRead:
        return runLibraryCommand(frame);
    case command::kSpiWrite:
    case command::kSpiTransfer:
    case command::kSpiWriteRead:
    case command::kSpiWriteWithOpcode:
    case command::kSetSpiFrequency:
    case command::kSpiConfigure:
    case command::kGetSpiConfig:
        return runSpi(frame);
    case command::kGetHardwareInfo:
        // Supply state: 0 = on, 1 = off.
        return R{sclHigh_, sclLow_, static_cast<uint8_t>(supply3V3_ ? 0 : 1),
                 static_cast<uint8_t>(supply5V_ ? 0 : 1), 0};
    default:
        problem("unknown command " + hex(code));
        return std::nullopt;
    }
}

std::optional<std::vector<uint8_t>>
Adapter::shaped(uint8_t command, std::optional<std::vector<uint8_t>> reply) const {
    // Only the listed queries are trimmed; a reply already shorter than the least is kept as it
    // is.
    if (!reply || answerShape_ == AnswerShape::Longest) return reply;
    std::size_t least = 0;
    switch (command) {
    case command::kGetFirmwareRevision:
    case command::kGetIgnoreAck:
    case command::kGetSpiConfig:
    case command::kSpiWriteWithOpcode:
        least = 1;
        break;
    case command::kGetHardwareInfo:
        least = 4;
        break;
    default:
        return reply;
    }
    // E.g. kGetHardwareInfo's 5 bytes become 4 under Least.
    if (reply->size() > least) reply->resize(least);
    return reply;
}

// Bytes behind what the counts cover are ignored: the host's block transfers
// send one spare byte after the frame.
std::optional<std::vector<uint8_t>> Adapter::runI2c(const std::vector<uint8_t>& frame) {
    const uint8_t code = frame[1];
    const auto needs = [&](std::size_t bytes) {
        if (frame.size() >= bytes) return true;
        problem("command " + hex(code) + " needs " + std::to_string(bytes) + " bytes, got " +
                std::to_string(frame.size()));
        return false;
    };
    // The write and read frames are count, code, length (2 bytes), address byte, then data. The
    // write-read frame is count, code, write length, read length, write address, read address,
    // then data.
    const bool write = code == command::kI2cWrite || code == command::kI2cWriteNoStop;
    const bool read = code == command::kI2cRead || code == command::kI2cReadNoStop;
    // Only the plain write and read end with STOP; the NoStop forms pass false.
    const bool stop = code == command::kI2cWrite || code == command::kI2cRead;

    std::size_t readCount = 0;
    std::size_t writeCount = 0;
    if (write || read) {
        if (!needs(5)) return std::nullopt;
        (write ? writeCount : readCount) = be16(frame, 2);
        // For a read, writeCount stays 0, so this repeats the 5-byte check. E.g. 05 20 00 03 A1
        // reads 3 bytes from 0x50.
        if (!needs(5 + writeCount)) return std::nullopt;
    } else {
        if (!needs(8)) return std::nullopt;
        writeCount = be16(frame, 2);
        readCount = be16(frame, 4);
        if (!needs(8 + writeCount)) return std::nullopt;
    }

    I2cResult result;
    // Used up by the next I2C frame of any kind; the bus is not touched. A write gets the status
    // alone, since readCount is 0.
    if (const std::optional<uint8_t> forced = std::exchange(faults_.status, std::nullopt)) {
        result.status = *forced;
        result.data.assign(readCount, 0xFF);
    } else if (write) {
        result = bus_.write(slaveAddress(frame[4]), std::span(frame).subspan(5, writeCount), stop,
                            ignoreAck_);
    } else if (read) {
        result = bus_.read(slaveAddress(frame[4]), readCount, stop, ignoreAck_);
    } else {
        result = bus_.writeRead(slaveAddress(frame[6]), std::span(frame).subspan(8, writeCount),
                                slaveAddress(frame[7]), readCount, ignoreAck_);
    }
    // The status byte comes first. Read data follows unless the status is not OK and
    // refusalsWithStatusAlone_ is on.
    std::vector<uint8_t> reply{result.status};
    if (result.status == kStatusOk || !refusalsWithStatusAlone_)
        reply.insert(reply.end(), result.data.begin(), result.data.end());
    return reply;
}

void Adapter::setReply(uint8_t command, std::optional<std::vector<uint8_t>> reply) {
    // At most one reply fault applies, in order: drop, replace, cut, cutReplyTo. Commands without
    // a reply use none of them. An empty reply (cut to 0) still reads as DK_OK with 0 bytes, while
    // a dropped one reads as DK_TIMEOUT.
    if (reply) {
        if (std::exchange(faults_.dropReply, false)) {
            reply.reset();
        } else if (auto replaced = std::exchange(faults_.replaceReply, std::nullopt)) {
            reply = std::move(replaced);
        } else if (const auto cut = std::exchange(faults_.cutReply, std::nullopt)) {
            if (*cut < reply->size()) reply->resize(*cut);
        } else if (faults_.cutReplyTo && faults_.cutReplyTo->first == command) {
            const uint32_t bytes = std::exchange(faults_.cutReplyTo, std::nullopt)->second;
            if (bytes < reply->size()) reply->resize(bytes);
        }
    }
    reply_ = std::move(reply);
    // Recorded even when there is no reply; bulkIn logs it in reads_.
    replyCommand_ = command;
}

// Kept whether or not the frame log is on.
void Adapter::problem(std::string text) {
    problems_.push_back(std::move(text));
}

bool Adapter::attachSlave(uint8_t address7, std::shared_ptr<I2cSlave> slave) {
    const std::lock_guard lock(mutex_);
    // The result is whatever bus_.attach() reports.
    return bus_.attach(address7, std::move(slave));
}

uint8_t Adapter::firmwareRevision() const {
    const std::lock_guard lock(mutex_);
    return firmwareRevision_;
}

void Adapter::setFirmwareRevision(uint8_t revision) {
    const std::lock_guard lock(mutex_);
    firmwareRevision_ = revision;
}

uint8_t Adapter::sclHigh() const {
    const std::lock_guard lock(mutex_);
    return sclHigh_;
}

uint8_t Adapter::sclLow() const {
    const std::lock_guard lock(mutex_);
    return sclLow_;
}

bool Adapter::supply3V3On() const {
    const std::lock_guard lock(mutex_);
    return supply3V3_;
}

bool Adapter::supply5VOn() const {
    const std::lock_guard lock(mutex_);
    return supply5V_;
}

bool Adapter::triggerOutputHigh() const {
    const std::lock_guard lock(mutex_);
    return triggerOutput_;
}

bool Adapter::triggerInputHigh() const {
    const std::lock_guard lock(mutex_);
    return triggerInput_;
}

void Adapter::setTriggerInputHigh(bool high) {
    const std::lock_guard lock(mutex_);
    triggerInput_ = high;
}

bool Adapter::ignoreAck() const {
    const std::lock_guard lock(mutex_);
    return ignoreAck_;
}

void Adapter::setIgnoreAck(bool on) {
    const std::lock_guard lock(mutex_);
    ignoreAck_ = on;
}

std::vector<std::vector<uint8_t>> Adapter::frames() const {
    const std::lock_guard lock(mutex_);
    return frames_;
}

std::vector<std::string> Adapter::problems() const {
    const std::lock_guard lock(mutex_);
    return problems_;
}

void Adapter::setStringRequestsFail(bool fail) {
    const std::lock_guard lock(mutex_);
    stringRequestsFail_ = fail;
}

void Adapter::holdStringRequests(bool hold) {
    const std::lock_guard lock(mutex_);
    holdStringRequests_ = hold;
}

bool Adapter::stringRequestHeld() const {
    const std::lock_guard lock(mutex_);
    return stringRequestHeld_;
}

// These are the same commands shaped() trims, each one byte longer than its least.
std::size_t Adapter::longestAnswer(uint8_t command) {
    switch (command) {
    case command::kGetFirmwareRevision:
    case command::kGetIgnoreAck:
    case command::kGetSpiConfig:
    case command::kSpiWriteWithOpcode:
        return 2;
    case command::kGetHardwareInfo:
        return 5;
    default:
        return 0;
    }
}

void Adapter::setAnswerShape(AnswerShape shape) {
    const std::lock_guard lock(mutex_);
    answerShape_ = shape;
}

void Adapter::setRefusalsWithStatusAlone(bool on) {
    const std::lock_guard lock(mutex_);
    refusalsWithStatusAlone_ = on;
}

std::vector<std::vector<uint8_t>> Adapter::controlRequests() const {
    const std::lock_guard lock(mutex_);
    return controlRequests_;
}

void Adapter::setFrameLog(bool on) {
    const std::lock_guard lock(mutex_);
    frameLog_ = on;
}

uint64_t Adapter::frameCount() const {
    const std::lock_guard lock(mutex_);
    return frameCount_;
}

// frameCount_, the faults and all device state are kept.
void Adapter::clearLog() {
    const std::lock_guard lock(mutex_);
    frames_.clear();
    problems_.clear();
    controlRequests_.clear();
    reads_.clear();
}

std::vector<Adapter::Read> Adapter::reads() const {
    const std::lock_guard lock(mutex_);
    return reads_;
}

std::optional<std::vector<uint8_t>> Adapter::pendingReply() const {
    const std::lock_guard lock(mutex_);
    return reply_;
}

void Adapter::forceNextStatus(uint8_t status) {
    const std::lock_guard lock(mutex_);
    faults_.status = status;
}

void Adapter::acceptOnlyNextOut(uint32_t bytes) {
    const std::lock_guard lock(mutex_);
    faults_.acceptOnly = bytes;
}

void Adapter::acceptOnlyNextOutOf(uint8_t command, uint32_t bytes) {
    const std::lock_guard lock(mutex_);
    faults_.acceptOnlyOf = std::make_pair(command, bytes);
}

void Adapter::cutNextReply(uint32_t bytes) {
    const std::lock_guard lock(mutex_);
    faults_.cutReply = bytes;
}

void Adapter::cutNextReplyTo(uint8_t command, uint32_t bytes) {
    const std::lock_guard lock(mutex_);
    faults_.cutReplyTo = std::make_pair(command, bytes);
}

void Adapter::dropNextReply() {
    const std::lock_guard lock(mutex_);
    faults_.dropReply = true;
}

void Adapter::replaceNextReply(std::vector<uint8_t> bytes) {
    const std::lock_guard lock(mutex_);
    faults_.replaceReply = std::move(bytes);
}

void Adapter::detachAfterNextFrame() {
    const std::lock_guard lock(mutex_);
    faults_.detachAfterFrame = true;
}

// Only the delay changes; faults already armed stay and wait. clearFaults() resets the delay too.
void Adapter::delayFaults(uint32_t frames) {
    const std::lock_guard lock(mutex_);
    faults_.delay = frames;
}

void Adapter::clearFaults() {
    const std::lock_guard lock(mutex_);
    faults_ = Faults{};
}

void Adapter::setUnplugHook(std::function<void()> hook) {
    const std::lock_guard lock(mutex_);
    unplugHook_ = std::move(hook);
}

// A second call finds present_ false and returns without running the hook again.
void Adapter::detach() {
    std::function<void()> unplug;
    {
        const std::lock_guard lock(mutex_);
        if (!present_) return;
        present_ = false;
        reply_.reset();
        unplug = unplugHook_;
    }
    if (unplug) unplug();
}

// No hook runs here. Faults, the logs and the bus are kept; only the pending reply is dropped.
void Adapter::reattach() {
    const std::lock_guard lock(mutex_);
    present_ = true;
    reply_.reset();
}

bool Adapter::present() const {
    const std::lock_guard lock(mutex_);
    return present_;
}

} // namespace emu
