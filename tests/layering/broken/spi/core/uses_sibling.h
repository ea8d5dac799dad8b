#pragma once
// Reaches into the sibling program and the library, also by the library's
// include folder: the check must refuse each.
#include "i2c/core/main.h"
#include "library/include/dovrel.h"
#include <dovrel.h>
