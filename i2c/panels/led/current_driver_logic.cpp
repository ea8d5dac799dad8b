/*
 * Builds the start register image of a constant-current driver panel from a CurrentMap and its
 * defaults, and turns register values into the period, offset and error-flag texts and the bit
 * fields the panels show. Each function works on its arguments alone.
 */
#include "i2c/panels/led/current_driver_logic.h"

#include "i2c/panels/led/led_driver_logic.h"

namespace cc {

// The image has one byte per register, map.count() in all (51 for 16 channels and no gradation
// registers); registers without a default, such as PWM, IREF and GRPFREQ, stay 0.
std::vector<uint8_t> startImage(const CurrentMap& map, const ImageDefaults& defaults) {
    std::vector<uint8_t> image(size_t(map.count()), 0x00);
    image[CurrentMap::mode1] = defaults.mode1;
    image[CurrentMap::mode2] = defaults.mode2;
    for (int g = 0; g < map.ledoutCount(); ++g)
        image[map.ledout(g)] = defaults.ledout;
    image[map.grppwm()] = defaults.grppwm;
    // The gradation groups: LEDs 0-3 in group 0, 4-7 in group 1 and so on
    // (GRAD_GRP_SEL0-3, the 19th to 22nd gradation registers).
    if (map.gradation > 0)
        for (int x = 0; x < 4; ++x)
            image[size_t(map.gradationFirst() + 0x12 + x)] = static_cast<uint8_t>(0x55 * x);
    image[map.offset()] = defaults.offset;
    for (int i = 0; i < 3; ++i)
        image[map.subaddress(i)] = defaults.subaddress;
    image[map.subaddress(3)] = defaults.allCall;
    return image;
}

QString periodText(uint8_t position, QChar separator) {
    // (position + 1) / 15.26 = (position + 1) x 100 / 1526, in integers.
    return led::hundredths((uint32_t(position) + 1u) * 100u, 1526, separator) +
           QStringLiteral(" sec");
}

// 8 gives 1000 thousandths: "1", the separator and "000". 5 gives 625: "0", the separator and
// "625". The remainder is always padded to three digits.
QString offsetText(int value, QChar separator) {
    const int thousandths = value * 125;
    return QString::number(thousandths / 1000) + separator +
           QStringLiteral("%1").arg(thousandths % 1000, 3, 10, QLatin1Char('0')) +
           QString::fromUtf8(" µseconds");
}

// field & 3 keeps the index within the four texts, so a field of 5 gives the short-circuit text.
QString errorFlagText(int field) {
    static const char* const kTexts[] = {
        "In normal operation and no error", "Detected LED short-circuit condition",
        "Detected LED open-circuit condition", "This condition does not exist"};
    return QString::fromLatin1(kTexts[field & 3]);
}

// Bits of value above width are cut off by the mask: byte 0xFF, shift 2, width 2, value 1 give
// mask 0x0C and 0xF3 | 0x04 = 0xF7.
uint8_t withField(uint8_t byte, int shift, int width, int value) {
    const unsigned mask = ((1u << width) - 1u) << shift;
    return static_cast<uint8_t>((byte & ~mask) | ((unsigned(value) << shift) & mask));
}

// The inverse of withField: 0xF7 with shift 2 and width 2 gives 0x3D & 3 = 1.
int fieldOf(uint8_t byte, int shift, int width) {
    return (byte >> shift) & ((1 << width) - 1);
}

} // namespace cc
