#pragma once
// Models of the LED blinkers and dimmers with two blink generators: input
// register(s) that show the LED pins, two prescaler / PWM pairs and the LED
// selectors. Bit 4 of the register byte turns auto-increment on, which wraps
// from the last register to register 0; register numbers are bits 3:0.
//   - 2 and 4 LEDs (PCA9530, PCA9533, PCA9550, PCA9553): INPUT, PSC0, PWM0,
//     PSC1, PWM1, LS0.
//   - 8 LEDs (PCA9531, PCA9551): the same and LS1.
//   - 16 LEDs (PCA9532, PCA9552): INPUT0, INPUT1, PSC0, PWM0, PSC1, PWM1,
//     LS0-LS3.
// Power-on: the dimmers (PCA953x) prescalers 0 and selectors 00, the
// blinkers (PCA955x) prescalers FF and selectors 55 (PCA9550: F5); PWM 80.

#include "tests/emulator/register_file_slave.h"

#include <memory>

namespace emu {

std::shared_ptr<RegisterFileSlave> makePca9530();
std::shared_ptr<RegisterFileSlave> makePca9531();
std::shared_ptr<RegisterFileSlave> makePca9532();
std::shared_ptr<RegisterFileSlave> makePca9533();
std::shared_ptr<RegisterFileSlave> makePca9550();
std::shared_ptr<RegisterFileSlave> makePca9551();
std::shared_ptr<RegisterFileSlave> makePca9552();
std::shared_ptr<RegisterFileSlave> makePca9553();

} // namespace emu
