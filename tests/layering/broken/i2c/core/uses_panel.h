#pragma once
// A core header that reaches up into a panel: the layering check must refuse it.
#include "i2c/panels/io/pca9554.h"
