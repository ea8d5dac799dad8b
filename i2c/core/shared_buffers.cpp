/*
 * Zero-initialised storage for the shared 64-byte reply buffer.
 */
#include "i2c/core/shared_buffers.h"

std::array<uint8_t, 64> PCA9955AReceiveBuffer{};
