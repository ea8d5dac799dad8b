#pragma once
// A platform header that reaches up into the shared layer: the check must refuse it.
#include "common/memory/memory_panel.h"
