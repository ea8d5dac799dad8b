/*
 * Builds the 40-bit bank expanders on top of IoExpander: bankLayout and bankPorts give the
 * register map, and a non-empty Device ID switches on MODE, the general-call reset and the alert.
 * setBankPins compares a bank's input value before and after the new pins and latches a pending
 * bit when a watched pin changed. Reading that bank's input register clears the bit. alerting()
 * reports a pending bit only while MODE has SMBA set and no alert response has taken the line
 * since the last change.
 */
#include "tests/emulator/chips/forty_bit_expanders.h"

#include "tests/emulator/reserved_addresses.h"

#include <iterator>
#include <utility>

namespace emu {

namespace {

constexpr std::size_t kBanks = 5;
constexpr std::size_t kInput = 0x00, kOutput = 0x08, kPolarity = 0x10, kConfig = 0x18, kMask = 0x20;

// A full chip gets 0x2B registers, 0x00 through MODE at 0x2A; otherwise 0x25 end after the last
// mask register, 0x24. Configuration and mask start at 0xFF, so every pin powers up as a masked
// input.
RegisterFileLayout bankLayout(bool full) {
    RegisterFileLayout layout;
    layout.powerOn.assign(full ? 0x2B : 0x25, 0x00);
    for (std::size_t b = 0; b < kBanks; ++b) {
        layout.powerOn[kConfig + b] = 0xFF;
        layout.powerOn[kMask + b] = 0xFF;
        layout.readOnly.push_back(kInput + b);
    }
    if (full) {
        layout.powerOn[0x28] = 0xFF; // OUTCONF: totem-pole
        layout.powerOn[0x29] = 0x80; // ALLBNK: BSEL
        layout.powerOn[kMode] = 0x02;
    }
    layout.pointerRule = PointerRule::WrapInBlock;
    layout.blockSize = 8;
    layout.blockUsed = kBanks;
    layout.autoIncrementFlag = 0x80;
    layout.registerMask = 0x3F;
    return layout;
}

std::vector<IoExpander::Port> bankPorts() {
    std::vector<IoExpander::Port> ports;
    for (std::size_t b = 0; b < kBanks; ++b)
        ports.push_back({kInput + b, kOutput + b, kPolarity + b, kConfig + b});
    return ports;
}

} // namespace

BankExpander::BankExpander(std::vector<uint8_t> deviceId)
    : IoExpander(bankLayout(!deviceId.empty()), bankPorts(), 0xFF), deviceId_(std::move(deviceId)) {
}

void BankExpander::setBankPins(std::size_t bank, uint8_t pins) {
    if (bank >= kBanks) return;
    const uint8_t before = inputValue(bank);
    setPortPins(bank, pins);
    // Watched pins are inputs (config bit 1) left unmasked (mask bit 0); for example config 0xFF
    // with mask 0xFE watches pin 0 only, so a change on pin 3 sets no pending bit.
    const uint8_t watched = static_cast<uint8_t>(stored(kConfig + bank) & ~stored(kMask + bank));
    if ((before ^ inputValue(bank)) & watched) {
        pending_ |= static_cast<uint8_t>(1u << bank);
        alertTaken_ = false;
    }
}

Ack BankExpander::generalCall(uint8_t byte) {
    // A PCA9505/06 never accepts the general call, and a full chip accepts only the reset byte;
    // clearing pending_ makes alerting() false until a new input change.
    if (!full() || byte != kSoftwareReset) return Ack::Nack;
    powerOnReset();
    pending_ = 0;
    return Ack::Ack;
}

bool BankExpander::alerting() const {
    return full() && (stored(kMode) & kModeSmba) && pending_ != 0 && !alertTaken_;
}

uint8_t BankExpander::readRegister(std::size_t reg) {
    // Reading a bank's inputs clears its interrupt.
    if (reg < kBanks) pending_ &= static_cast<uint8_t>(~(1u << reg));
    return IoExpander::readRegister(reg);
}

std::shared_ptr<BankExpander> makePca9698() {
    return std::make_shared<BankExpander>(
        std::vector<uint8_t>(std::begin(kPca9698DeviceId), std::end(kPca9698DeviceId)));
}

std::shared_ptr<BankExpander> makePca9505() {
    return std::make_shared<BankExpander>(std::vector<uint8_t>{});
}

} // namespace emu
