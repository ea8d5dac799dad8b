#pragma once
// A core header that reaches up into a panel and a tool: the layering check
// must refuse both.
#include "i2c/panels/io/pca9554.h"
#include "i2c/tools/long_i2c.h"
