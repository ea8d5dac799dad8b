#pragma once
// The library reaching into a program: the check must refuse it.
#include "i2c/core/main.h"
