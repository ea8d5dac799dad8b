#pragma once
// A common header that reaches into the I2C program: the layering check must refuse it.
#include "i2c/core/main.h"
