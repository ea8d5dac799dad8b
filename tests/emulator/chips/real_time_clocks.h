#pragma once
// The PCF8563 real-time clock/calendar: 16 registers behind a pointer that
// moves on after every byte and wraps from 0x0F to 0x00. The clock runs on the
// bus's virtual time (seconds to years in BCD, the century bit flipping when
// the years pass 99, stopped while STOP is set); the alarm sets AF when every
// enabled alarm field matches at a new minute; the countdown timer counts at
// its chosen rate while enabled, sets TF when it runs out and starts again
// from the value last written. AF and TF are cleared only by writing 0 (a 1
// written keeps them as they are). Unused bits read back as they were
// written or preset, never cleaned up, so a reader must mask them itself.

#include "tests/emulator/register_file_slave.h"

#include <memory>

namespace emu {

class Pcf8563 : public RegisterFileSlave {
  public:
    Pcf8563();

    void elapse(uint64_t nanoseconds) override;

  protected:
    void writeRegister(std::size_t reg, uint8_t value) override;

  private:
    void tickSecond();
    void countDown();

    uint64_t subSecondNs_ = 0;
    uint64_t timerNs_ = 0;
    uint8_t reload_ = 0;
};

std::shared_ptr<Pcf8563> makePcf8563();

} // namespace emu
