#pragma once
// A panel that includes the main window's header instead of calling it through
// i2c/core/panel_host.h: the check must refuse it.
#include "i2c/core/main.h"
