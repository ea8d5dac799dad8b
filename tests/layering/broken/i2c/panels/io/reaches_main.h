#pragma once
// A panel that reaches the main window's header by other spellings, one of
// them through core_link, a symbolic link to i2c/core (whose .. is i2c/): each
// include reaches i2c/core/main.h with the build's include path, so the check
// must refuse every one but <QWidget> and <i2c/core/main.hpp>, which reach no
// file of the tree (an angled one is then a header of the system, whatever
// its name).
#include "../../core/./main.h"
#include "../../core/main.h"
#include "./i2c/core/main.h"
#include "core_link/../core/main.h"
#include "core_link/main.h"
#include "i2c//core/main.h"
#include "i2c/panels/../core/main.h"
#include <QWidget>
#include <i2c/core/main.h>
#include <i2c/core/main.hpp>
