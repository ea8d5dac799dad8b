#pragma once
// A platform header that reaches up into each higher layer: the check must
// refuse every include.
#include "common/memory/memory_panel.h"
#include "i2c/core/main.h"
#include "spi/core/main.h"
#include "library/include/dovrel.h"
