#pragma once
// Reaches into the sibling program and the library: the check must refuse both.
#include "spi/core/main.h"
#include "library/include/dovrel.h"
