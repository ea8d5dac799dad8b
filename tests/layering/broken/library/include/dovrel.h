#pragma once
// The library's public header, found along the include path as <dovrel.h>.
