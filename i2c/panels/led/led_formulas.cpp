#include "i2c/panels/led/led_formulas.h"

namespace led {

namespace {

int64_t pow10(int n) {
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// num / den rounded to an integer, half away from zero (num, den >= 0).
int64_t roundedRatio(int64_t num, int64_t den) {
    return (2 * num + den) / (2 * den);
}

// The value num / den * 10^shift rounded to an integer.
int64_t scaledRound(int64_t num, int64_t den, int shift) {
    return shift >= 0 ? roundedRatio(num * pow10(shift), den)
                      : roundedRatio(num, den * pow10(-shift));
}

} // namespace

QString fixedRatio(int64_t num, int64_t den, Format format, QChar separator) {
    int64_t units = 0; // the value in units of 10^-decimals
    if (format.significant > 0 && num > 0) {
        // e: the power of ten of the leading digit.
        int e = 0;
        while (num >= den * pow10(e + 1))
            ++e;
        while (e <= 0 && num * pow10(-e) < den)
            --e;
        // Rounded to `significant` digits: mantissa x 10^(e - significant + 1).
        const int exponent = e - format.significant + 1;
        const int64_t mantissa = scaledRound(num, den, -exponent);
        units = scaledRound(mantissa, 1, exponent + format.decimals);
    } else {
        units = scaledRound(num, den, format.decimals);
    }
    const int64_t scale = pow10(format.decimals);
    QString text = QString::number(units / scale);
    if (format.decimals > 0)
        text +=
            separator + QStringLiteral("%1").arg(units % scale, format.decimals, 10, QChar(u'0'));
    return text;
}

QString periodText(int k, int prescaler, Format format, QChar separator) {
    return fixedRatio(prescaler + 1, k, format, separator) + QStringLiteral(" sec");
}

QString frequencyText(int k, int prescaler, Format format, QChar separator) {
    return fixedRatio(k, prescaler + 1, format, separator) + QStringLiteral(" Hz");
}

QString dutyText(int pwm, bool inverted, Format format, QChar separator) {
    // W / 256 x 100 = 25 W / 64.
    const int64_t num = inverted ? 6400 - 25 * int64_t(pwm) : 25 * int64_t(pwm);
    return fixedRatio(num, 64, format, separator) + QStringLiteral(" %");
}

uint8_t withLedMode(uint8_t selector, int led, int mode) {
    const int shift = 2 * (led % 4);
    return static_cast<uint8_t>((selector & ~(3 << shift)) | ((mode & 3) << shift));
}

int ledMode(uint8_t selector, int led) {
    return (selector >> (2 * (led % 4))) & 3;
}

} // namespace led
