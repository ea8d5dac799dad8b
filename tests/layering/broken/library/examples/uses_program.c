// A C file of the library reaching into a program: the check reads C files
// too.
#include "spi/core/main.h"
