#pragma once
// A common header that reaches into each program and the library: the
// layering check must refuse every include.
#include "i2c/core/main.h"
#include "spi/core/main.h"
#include "library/include/dovrel.h"
