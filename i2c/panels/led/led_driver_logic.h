#pragma once
// The arithmetic of the PWM LED driver family, apart from any window: where
// each register sits for a chip of n channels, the duty and blink-period
// texts, LEDOUT packing, the auto-increment text of MODE1 and the register
// export file.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace led {

// Register numbers of a family member: MODE1, MODE2, one PWM per channel,
// GRPPWM, GRPFREQ, (CHASE), one LEDOUT per four channels, SUBADR1-3, ALLCALLADR.
struct RegisterMap {
    int channels = 8;
    bool chase = false;

    static constexpr uint8_t mode1 = 0x00;
    static constexpr uint8_t mode2 = 0x01;
    uint8_t pwm(int channel) const { return static_cast<uint8_t>(2 + channel); }
    uint8_t grppwm() const { return static_cast<uint8_t>(2 + channels); }
    uint8_t grpfreq() const { return static_cast<uint8_t>(3 + channels); }
    uint8_t chaseReg() const { return static_cast<uint8_t>(4 + channels); }
    uint8_t ledout(int group) const {
        return static_cast<uint8_t>(4 + channels + (chase ? 1 : 0) + group);
    }
    int ledoutCount() const { return channels / 4; }
    // SUBADR1, SUBADR2, SUBADR3, ALLCALLADR for i = 0..3.
    uint8_t subaddress(int i) const { return static_cast<uint8_t>(ledout(ledoutCount()) + i); }
    int count() const { return subaddress(4); }
};

// Power-on values of the chip, also the panel's start state.
constexpr uint8_t kMode1PowerOn = 0x91;
constexpr uint8_t kMode2PowerOn = 0x05;
constexpr uint8_t kGrpPwmPowerOn = 0xFF;
constexpr std::array<uint8_t, 4> kSubaddressPowerOn{0xE2, 0xE4, 0xE8, 0xE0};
// The register byte of a block transfer: register 0 with auto-increment.
constexpr uint8_t kAutoIncrementAll = 0x80;
// The software reset call of the family: to 0x06, the bytes 0xA5, 0x5A.
constexpr uint8_t kResetAddress = 0x06;
constexpr uint8_t kResetByte1 = 0xA5;
constexpr uint8_t kResetByte2 = 0x5A;
// Highest CHASE sequence number.
constexpr int kChaseMax = 96;

// A register image at power-on.
std::array<uint8_t, 64> powerOnImage(const RegisterMap& map);

// A fixed-point number of hundredths, "12.34", with the decimal separator
// given. Exact halves of a hundredth round up (away from zero).
QString hundredths(uint32_t numerator, uint32_t denominator, QChar separator);

// Duty of a PWM position: position / 256 x 100 with two decimals, then the
// suffix (" %" on the 8- and 4-channel panels and the group slider, "%" on
// the channel sliders of the larger panels). 128 gives "50.00 %".
QString dutyText(uint8_t position, const char* suffix, QChar separator = QLatin1Char('.'));
// Blink period of GRPFREQ: (position + 1) / 24 seconds. 0 gives "0.04 sec".
QString periodText(uint8_t position, QChar separator = QLatin1Char('.'));
// The output delay step of OFFSET as the constant-current panel shows it:
// value x 0.125 with three decimals, then " nSeconds". 8 gives "1.000 nSeconds".
QString offsetText(uint8_t value, QChar separator = QLatin1Char('.'));
// "0x" and two upper-case hex digits.
QString hexLabel(uint8_t value);

// LEDOUT from four 2-bit fields, the lowest LED in bits 1:0.
uint8_t packLedOut(std::span<const int, 4> fields);
// Field of LED k (0..3) of a LEDOUT value.
int ledField(uint8_t ledout, int k);

// MODE1 bits 7:5 as the panel names them.
QString autoIncrementText(uint8_t mode1);

// The export file: the header line, then "Register[0xNN] = 0xVV" per byte,
// each line ending CR LF; plain ASCII.
QByteArray exportText(const char* header, std::span<const uint8_t> image);
// One line of that file: "Register[0xNN] = 0xVV" and CR LF.
QByteArray registerLine(uint8_t reg, uint8_t value);

} // namespace led
