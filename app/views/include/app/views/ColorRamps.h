#pragma once

#include <array>
#include <cstdint>

namespace zy {

// 256 colours 0x00BBGGRR: blue, cyan, green, yellow, red in four segments of 64 entries.
const std::array<std::uint32_t, 256>& PseudoColorRamp();
// Entry k is grey level k.
const std::array<std::uint32_t, 256>& GrayRamp();

} // namespace zy
