/*
 * Implements the helpers the sensor panels share: integer conversions from register words to
 * counts and signed text, parsing of typed limits, Link transfers that frame one register access
 * for a unit's address and take the status from reply byte 0, and factories for common controls. A
 * Link holds references to an address and a buffer owned elsewhere, so Links made on the same unit
 * share its replies.
 */
#include "i2c/panels/memory_sensor/temp_sensor.h"

#include "common/adapter/transfer.h"
#include "i2c/core/panel_host.h"
#include "i2c/panels/io/register_io.h"
#include "platform/widgets/bit_check_box.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <cstdlib>

namespace sensor {

namespace {
// A write's reply needs its status byte only.
constexpr size_t kStatusOnly = 1;
} // namespace

// Rounds on integers, not doubles: units = (magnitude*2 + scale) / (scale*2) is magnitude/scale
// rounded half up, so (5, 2, 0) gives 3 and (-5, 2, 0) gives -3.
QString fixed(int64_t value, int64_t scale, int decimals) {
    int64_t pow10 = 1;
    for (int i = 0; i < decimals; ++i)
        pow10 *= 10;
    const bool negative = value < 0;
    const int64_t magnitude = std::llabs(value) * pow10;
    // Half away from zero on the magnitude.
    const int64_t units = (magnitude * 2 + scale) / (scale * 2);
    QString text = QString::number(units / pow10);
    if (decimals > 0)
        text += QLocale().decimalPoint() +
                QStringLiteral("%1").arg(units % pow10, decimals, 10, QLatin1Char('0'));
    // The minus is left off when the rounded units are 0: (-1, 1000, 2) gives units (200 + 1000) /
    // 2000 = 0, so "0.00" and not "-0.00".
    return (negative && units != 0 ? QStringLiteral("-") : QString()) + text;
}

int lm75Eighths(uint16_t word) {
    // Masking before the signed cast makes the division exact: 0x1900 is 6400 / 32 = 200 eighths
    // (25 degrees), and 0xFFE0 is -32 / 32 = -1.
    return static_cast<int16_t>(word & 0xFFE0) / 32;
}

int halfDegrees(uint16_t word) {
    return static_cast<int16_t>(word & 0xFF80) / 128;
}

uint16_t limitWord(int halfDegrees) {
    // The inverse of halfDegrees: 150 half degrees gives 19200, which is 0x4B00, and -1 gives
    // 0xFF80.
    return static_cast<uint16_t>(halfDegrees * 128);
}

std::optional<double> typedNumber(const QString& text) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Digits with at most one separator; no exponent, no group separators.
    static const QRegularExpression kNumber(QStringLiteral("^-?([0-9]+[.]?[0-9]*|[.][0-9]+)$"));
    if (!kNumber.match(t).hasMatch()) return std::nullopt;
    // A trailing separator is completed, so "5." parses as 5.0.
    if (t.endsWith(QLatin1Char('.'))) t += QLatin1Char('0');
    bool ok = false;
    const double x = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(x)) return std::nullopt;
    return x;
}

std::optional<int> typedHalfDegrees(const QString& text) {
    const std::optional<double> typed = typedNumber(text);
    if (!typed) return std::nullopt;
    double x = *typed * 2.0;
    if (x < -256.0) x = -256.0;
    if (x > 255.0) x = 255.0;
    // Doubled, clamped, then truncated: "-10.7" gives -21.4 and then -21, and "200" gives 400,
    // clamped to 255.
    return static_cast<int>(std::trunc(x));
}

int pct2202Sixteenths(uint16_t word, bool thirteenBit) {
    const int w = static_cast<int16_t>(word);
    // An arithmetic shift: the sign is kept, the bits shifted out are dropped.
    return thirteenBit ? (w >> 3) : (w >> 4);
}

namespace {
QString signedText(bool negative, int magnitude, int scale) {
    return QString(negative ? QLatin1Char('-') : QLatin1Char('+')) + fixed(magnitude, scale, 2);
}
} // namespace

QString se98Temperature(uint16_t raw) {
    int magnitude = (raw & 0x0FFF) >> 1;
    const bool negative = raw & 0x1000;
    // Bit 12 is the sign, and bits 11..1 hold the value in eighths, negated within 11 bits when
    // negative: 0x1FFE gives 2047, then (0 - 2047) & 0x7FF = 1, shown as "-0.13".
    if (negative) magnitude = (0 - magnitude) & 0x07FF;
    return signedText(negative, magnitude, 8);
}

QString se98Limit(uint16_t raw) {
    const bool negative = raw & 0x1000;
    // Bits 1..0 are dropped, leaving quarter degrees: 0x0190 gives 400 >> 2 = 100, shown as
    // "+25.00"; 0x1FFC is negated within 12 bits to 4, then 1, shown as "-0.25".
    const int magnitude = negative ? ((0 - raw) & 0x0FFF) >> 2 : raw >> 2;
    return signedText(negative, magnitude, 4);
}

QString se98Held(int16_t value) {
    const bool negative = value < 0;
    const int magnitude = negative ? (0 - value) >> 2 : value >> 2;
    return signedText(negative, magnitude, 4);
}

int sa56004Eighths(uint8_t high, uint8_t low) {
    // The low bits add a positive fraction to the signed whole degrees: high 0xFF (-1) with low
    // 0xE0 (7) gives -8 + 7 = -1 eighth.
    return static_cast<int8_t>(high) * 8 + (low >> 5);
}

QString hexText(uint32_t value, int digits) {
    // The prefix is added after toUpper, so it stays lower case; digits is a minimum width, so
    // (0x5, 2) gives "0x05".
    return QStringLiteral("0x") +
           QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

uint8_t Link::exchange(std::span<const uint8_t> frame, size_t reply, uint8_t notSent,
                       size_t needed) {
    // The reply span is the first `reply` bytes of the unit's buffer, which must be at least that
    // long. Reads pass needed 0, while the writes and command pass 1, the status byte alone.
    transfer::exchange(frame, buffer_.first(reply), notSent, needed);
    if (PanelHost* host = panelHost()) host->ErrorMessage(buffer_[0]);
    return buffer_[0];
}

uint8_t Link::readByte(uint8_t reg, uint8_t notSent) {
    return exchange(regio::readFrame(address_, reg, 1), 2, notSent);
}

uint8_t Link::readBlock(uint8_t reg, uint8_t count, uint8_t notSent) {
    return exchange(regio::readFrame(address_, reg, count), size_t(count) + 1, notSent);
}

uint8_t Link::writeByte(uint8_t reg, uint8_t value, uint8_t notSent) {
    return exchange(regio::writeByteFrame(address_, reg, value), 2, notSent, kStatusOnly);
}

uint8_t Link::readWord(uint8_t reg, uint8_t notSent) {
    return exchange(regio::readFrame(address_, reg, 2), 3, notSent);
}

uint8_t Link::writeWord(uint8_t reg, uint16_t value, uint8_t notSent) {
    // High byte first: 0x1234 goes out as 0x12, 0x34, the order in which word() reads a reply
    // back.
    return exchange(regio::writeWordFrame(address_, reg, static_cast<uint8_t>(value >> 8),
                                          static_cast<uint8_t>(value)),
                    2, notSent, kStatusOnly);
}

uint8_t Link::command(uint8_t reg, uint8_t notSent) {
    return exchange(regio::writeOnlyFrame(address_, reg), 2, notSent, kStatusOnly);
}

QLabel* valueText(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(80);
    label->setStyleSheet(QStringLiteral("color: lime; background: black;"));
    return label;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QComboBox* list(QWidget* parent, const char* name, std::span<const char* const> items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    for (const char* item : items)
        c->addItem(QString::fromUtf8(item));
    return c;
}

QGroupBox* groupBox(QWidget* parent, const char* name, const QString& title) {
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(QLatin1String(name));
    return g;
}

QComboBox* addressList(QWidget* form, std::span<const uint8_t> addresses, int current,
                       std::function<void(int)> chosen) {
    QGroupBox* group = groupBox(form, "grbAddress", QStringLiteral("Device Address"));
    auto* list = new QComboBox(group);
    list->setObjectName(QStringLiteral("cmbAddress"));
    for (uint8_t a : addresses)
        list->addItem(hexText(a, 2));
    list->setCurrentIndex(current);
    // activated comes only from the user's choices, so setting the current item above runs no
    // handler; with the form as context, the connection ends with the form.
    QObject::connect(list, &QComboBox::activated, form, std::move(chosen));
    (new QHBoxLayout(group))->addWidget(list);
    // Only the list comes back; its group is the list's parent widget, and no layout here places
    // that group in the form.
    return list;
}

UpDown upDown(QWidget* parent, const char* name) {
    UpDown u;
    u.box = new QWidget(parent);
    u.box->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(u.box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    u.up = new QToolButton(u.box);
    u.up->setObjectName(QLatin1String(name) + QStringLiteral("Up"));
    u.up->setArrowType(Qt::UpArrow);
    u.down = new QToolButton(u.box);
    u.down->setObjectName(QLatin1String(name) + QStringLiteral("Down"));
    u.down->setArrowType(Qt::DownArrow);
    layout->addWidget(u.up);
    layout->addWidget(u.down);
    return u;
}

void showBit(QWidget* box, bool set, bool coloured) {
    // Only button-like widgets are checked; coloured false leaves the style sheet as it was.
    if (auto* b = qobject_cast<QAbstractButton*>(box)) b->setChecked(set);
    if (coloured)
        box->setStyleSheet(set ? QStringLiteral("color: red;") : QStringLiteral("color: green;"));
}

QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

widgets::BitCheckBox* bitBox(QWidget* parent, const BitDef& bit) {
    auto* box = new widgets::BitCheckBox(parent);
    box->setObjectName(QLatin1String(bit.box));
    box->Tag = 1 << bit.bit;
    return box;
}

void showBox(widgets::BitCheckBox* box, const BitDef& bit, bool set, bool coloured) {
    box->show(set, QString::fromUtf8(set ? bit.on : bit.off));
    showBit(box, set, coloured);
}

} // namespace sensor
