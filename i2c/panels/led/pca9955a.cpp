#include "i2c/panels/led/pca9955a.h"

std::array<uint8_t, 64> PCA9955AReceiveBuffer{};
