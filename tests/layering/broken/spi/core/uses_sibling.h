#pragma once
// Reaches into the sibling program: the check must refuse it.
#include "i2c/core/main.h"
