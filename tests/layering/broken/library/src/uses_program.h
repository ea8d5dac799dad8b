#pragma once
// The library reaching into each program: the check must refuse both.
#include "i2c/core/main.h"
#include "spi/core/main.h"
