#pragma once
// The PC's date and time as the panels take them for their start values. The
// program asks the system clock; a test sets a fixed moment for its lifetime,
// so a panel's start values do not depend on when the test runs.

#include <QDateTime>

namespace ui {

// The current local date and time (the fixed moment while a scope holds one).
QDateTime currentDateTime();

// Fixes the PC clock at a moment while it lives; puts the previous one back.
class PcClockScope {
  public:
    explicit PcClockScope(const QDateTime& moment);
    ~PcClockScope();
    PcClockScope(const PcClockScope&) = delete;
    PcClockScope& operator=(const PcClockScope&) = delete;

  private:
    QDateTime previous_;
};

} // namespace ui
