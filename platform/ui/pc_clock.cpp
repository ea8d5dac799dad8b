/*
 * A process-wide moment, when valid, replaces the system clock; PcClockScope swaps it in and
 * restores the previous one, so nested scopes unwind in order.
 */
#include "platform/ui/pc_clock.h"

namespace ui {

namespace {
QDateTime& fixedMoment() {
    static QDateTime moment; // invalid: the system clock
    return moment;
}
} // namespace

QDateTime currentDateTime() {
    const QDateTime& fixed = fixedMoment();
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

PcClockScope::PcClockScope(const QDateTime& moment) : previous_(fixedMoment()) {
    fixedMoment() = moment;
}

PcClockScope::~PcClockScope() {
    fixedMoment() = previous_;
}

} // namespace ui
