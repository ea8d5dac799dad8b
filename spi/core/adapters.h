#pragma once
// The adapters the SPI program takes, and the pipe pair of each product.

#include "common/adapter/adapter_link.h"

namespace serevo {

inline constexpr DkMatch kSerevoAdapters[] = {{0x04CC, 0xF298}, {0x18E4, 0x2001}, {0x18E4, 0x2004}};

// Any other product keeps the pair chosen before.
inline constexpr adapter::PipeRange kSerevoPipes[] = {
    {0x1000, 0x2001, 2, 0x82},
    {0x2003, 0x2005, 3, 0x83},
    {0x200C, 0x200C, 3, 0x83},
    {0xF297, 0xF299, 2, 0x82},
};

} // namespace serevo
