/*
 * Emulates the PCF8563 clock on top of RegisterFileSlave. Bus writes pass through writeRegister,
 * which guards the flag bits and tracks the timer reload value. elapse advances virtual time
 * through nanosecond accumulators. Each whole second calls tickSecond, which carries through the
 * BCD calendar and checks the alarm at each new minute, and each timer period calls countDown.
 */
#include "tests/emulator/chips/real_time_clocks.h"

namespace emu {

namespace {

constexpr uint64_t kSecondNs = 1'000'000'000;
// Countdown periods of the timer control's frequency index.
constexpr uint64_t kTimerPeriodNs[] = {244'141, 15'625'000, kSecondNs, 60 * kSecondNs};

constexpr uint8_t kStop = 0x20;
constexpr uint8_t kFlagAF = 0x08;
constexpr uint8_t kFlagTF = 0x04;

int fromBcd(uint8_t v) {
    // For example, 0x59 gives 5*10+9 = 59, and toBcd(59) gives 0x59 back.
    return (v >> 4) * 10 + (v & 0x0F);
}
uint8_t toBcd(int v) {
    return static_cast<uint8_t>((v / 10) << 4 | (v % 10));
}

int daysInMonth(int month, int year) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Two-digit years divisible by 4, 00 included, give February 29 days. A month out of range
    // counts as 31 days.
    if (month == 2 && year % 4 == 0) return 29;
    return month >= 1 && month <= 12 ? days[month - 1] : 31;
}

} // namespace

Pcf8563::Pcf8563()
    : RegisterFileSlave({.powerOn = {0x08, 0x00, 0x80, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x80,
                                     0x80, 0x80, 0x80, 0x80, 0x03, 0x00},
                         .pointerRule = PointerRule::Wrap}) {}

void Pcf8563::writeRegister(std::size_t reg, uint8_t value) {
    if (reg == 0x01) {
        // The flags stay set against a 1; only a 0 clears them.
        const uint8_t flags = stored(1) & value & (kFlagAF | kFlagTF);
        value = static_cast<uint8_t>((value & ~(kFlagAF | kFlagTF)) | flags);
    }
    if (reg == 0x02) subSecondNs_ = 0; // setting the seconds restarts the second
    if (reg == 0x0F) reload_ = value;
    set(reg, value);
}

void Pcf8563::elapse(uint64_t nanoseconds) {
    if (!(stored(0) & kStop)) {
        subSecondNs_ += nanoseconds;
        // For example, 2.5 s elapsed from 0 ticks twice and leaves 0.5 s for the next call.
        while (subSecondNs_ >= kSecondNs) {
            subSecondNs_ -= kSecondNs;
            tickSecond();
        }
    }
    if (stored(0x0E) & 0x80) {
        const uint64_t period = kTimerPeriodNs[stored(0x0E) & 3];
        timerNs_ += nanoseconds;
        while (timerNs_ >= period) {
            timerNs_ -= period;
            countDown();
        }
    } else {
        // A disabled timer drops its partial period, so enabling it starts a full one.
        timerNs_ = 0;
    }
}

void Pcf8563::countDown() {
    const uint8_t value = stored(0x0F);
    // Both 1 and 0 end the count: TF is set and the value last written to 0x0F is reloaded.
    if (value > 1) {
        set(0x0F, static_cast<uint8_t>(value - 1));
        return;
    }
    set(0x01, stored(1) | kFlagTF);
    set(0x0F, reload_);
}

void Pcf8563::tickSecond() {
    // Only the counting bits change; unused bits keep what they hold.
    auto put = [this](std::size_t reg, uint8_t mask, int value) {
        set(reg, static_cast<uint8_t>((stored(reg) & ~mask) | (toBcd(value) & mask)));
    };
    int seconds = fromBcd(stored(2) & 0x7F) + 1;
    put(2, 0x7F, seconds % 60);
    // Only a full minute goes on to the carries and the alarm check below.
    if (seconds < 60) return;
    int minutes = fromBcd(stored(3) & 0x7F) + 1;
    put(3, 0x7F, minutes % 60);
    if (minutes >= 60) {
        const int hours = fromBcd(stored(4) & 0x3F) + 1;
        put(4, 0x3F, hours % 24);
        if (hours >= 24) {
            const int weekday = stored(6) & 7;
            put(6, 0x07, weekday >= 6 ? 0 : weekday + 1);
            int year = fromBcd(stored(8));
            int month = fromBcd(stored(7) & 0x1F);
            const int day = fromBcd(stored(5) & 0x3F) + 1;
            // For example, the 28th of February in year 23 becomes day 29 > 28, which rolls over
            // to day 1 of month 3.
            if (day > daysInMonth(month, year)) {
                put(5, 0x3F, 1);
                if (++month > 12) {
                    month = 1;
                    if (++year > 99) {
                        year = 0;
                        set(7, stored(7) ^ 0x80);
                    }
                    set(8, toBcd(year));
                }
                put(7, 0x1F, month);
            } else {
                put(5, 0x3F, day);
            }
        }
    }
    // A new minute: the enabled alarm fields (bit 7 clear) must all match.
    struct Field {
        std::size_t alarm, now;
        uint8_t mask;
    };
    static const Field fields[] = {{9, 3, 0x7F}, {10, 4, 0x3F}, {11, 5, 0x3F}, {12, 6, 0x07}};
    bool any = false;
    bool match = true;
    for (const Field& f : fields) {
        if (stored(f.alarm) & 0x80) continue;
        any = true;
        match = match && (stored(f.alarm) & f.mask) == (stored(f.now) & f.mask);
    }
    // any keeps an alarm whose fields are all disabled from ever firing.
    if (any && match) set(0x01, stored(1) | kFlagAF);
}

std::shared_ptr<Pcf8563> makePcf8563() {
    return std::make_shared<Pcf8563>();
}

} // namespace emu
