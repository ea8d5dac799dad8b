/*
 * Holds the window-free arithmetic of the LED driver panels: the power-on register image, the
 * fixed-point texts for duty, blink period and output delay, LEDOUT packing and unpacking, the
 * MODE1 auto-increment name and the CR LF lines of the export file. Every number text is built
 * from integer division and remainders, so the printed digits never depend on floating-point
 * rounding.
 */
#include "i2c/panels/led/led_driver_logic.h"

#include "platform/widgets/hex_edit.h"

namespace led {

// Registers the map does not name stay 0. For 8 channels without CHASE, GRPPWM is 10, the two
// LEDOUTs are 12 and 13, and SUBADR1 to ALLCALLADR are 14 to 17.
std::array<uint8_t, 64> powerOnImage(const RegisterMap& map) {
    std::array<uint8_t, 64> image{};
    image[RegisterMap::mode1] = kMode1PowerOn;
    image[RegisterMap::mode2] = kMode2PowerOn;
    image[map.grppwm()] = kGrpPwmPowerOn;
    for (int i = 0; i < 4; ++i)
        image[map.subaddress(i)] = kSubaddressPowerOn[static_cast<size_t>(i)];
    return image;
}

// The denominator must be non-zero. dutyText(255) passes 25500/256: scaled 2550000 gives 9960
// remainder 240, and 480 >= 256 rounds it to 9961, "99.61".
QString hundredths(uint32_t numerator, uint32_t denominator, QChar separator) {
    // Work in integers so the printed digits are exact.
    const uint64_t scaled = uint64_t(numerator) * 100u;
    uint64_t value = scaled / denominator;
    // Twice the remainder at least the denominator means half a hundredth or more, so the last
    // digit rounds up.
    if ((scaled % denominator) * 2 >= denominator) ++value;
    // The remainder is padded to two digits, so 5 hundredths prints "0.05" and not "0.5".
    return QString::number(value / 100) + separator +
           QStringLiteral("%1").arg(value % 100, 2, 10, QLatin1Char('0'));
}

QString dutyText(uint8_t position, const char* suffix, QChar separator) {
    return hundredths(uint32_t(position) * 100u, 256, separator) + QLatin1String(suffix);
}

// Position 23 gives 24/24, "1.00 sec"; 255 gives 256/24, "10.67 sec".
QString periodText(uint8_t position, QChar separator) {
    return hundredths(uint32_t(position) + 1u, 24, separator) + QStringLiteral(" sec");
}

QString offsetText(uint8_t value, QChar separator) {
    // Counted in thousandths: 3 gives 375, "0.375"; 255 gives 31875, "31.875".
    const unsigned thousandths = unsigned(value) * 125u;
    return QString::number(thousandths / 1000) + separator +
           QStringLiteral("%1").arg(thousandths % 1000, 3, 10, QLatin1Char('0')) +
           QStringLiteral(" nSeconds");
}

QString hexLabel(uint8_t value) {
    return QStringLiteral("0x") + widgets::hex2(value);
}

uint8_t packLedOut(std::span<const int, 4> fields) {
    unsigned value = 0;
    for (size_t k = 0; k < 4; ++k)
        value |= (unsigned(fields[k]) & 3u) << (2 * k);
    return static_cast<uint8_t>(value);
}

int ledField(uint8_t ledout, int k) {
    return (ledout >> (2 * k)) & 3;
}

QString autoIncrementText(uint8_t mode1) {
    // Shifting leaves bits 7:5 as 0 to 7; 0 to 3 all read "None". The power-on 0x91 gives 4, "All
    // registers".
    switch (mode1 >> 5) {
    case 4:
        return QStringLiteral("Auto-Increment:  All registers");
    case 5:
        return QStringLiteral("Auto-Increment:  Brightness registers only");
    case 6:
        return QStringLiteral("Auto-Increment:  Global control registers only");
    case 7:
        return QStringLiteral("Auto-Increment:  Individual/global control registers only");
    default:
        return QStringLiteral("Auto-Increment:  None");
    }
}

QByteArray exportText(const char* header, std::span<const uint8_t> image) {
    QByteArray text(header);
    text += "\r\n";
    for (size_t i = 0; i < image.size(); ++i)
        text += registerLine(static_cast<uint8_t>(i), image[i]);
    return text;
}

QByteArray registerLine(uint8_t reg, uint8_t value) {
    return QStringLiteral("Register[0x%1] = 0x%2\r\n")
        .arg(widgets::hex2(reg), widgets::hex2(value))
        .toLatin1();
}

} // namespace led
