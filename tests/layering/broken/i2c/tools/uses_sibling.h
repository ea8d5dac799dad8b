#pragma once
// Reaches into the sibling program: the check must refuse it.
#include "spi/core/main.h"
