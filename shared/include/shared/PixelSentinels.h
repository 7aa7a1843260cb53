#pragma once

#include <bit>
#include <cfloat>
#include <cstdint>

// Reserved negative floats that mark pixels of XYZ data and values of results.
namespace zy {

inline constexpr float OverRangeValue = std::bit_cast<float>(std::uint32_t{0xFF787A0Fu});  // -3.302823e38
inline constexpr float UnderRangeValue = std::bit_cast<float>(std::uint32_t{0xFF34C4B0u}); // -2.402823e38
inline constexpr float ErrorValue = std::bit_cast<float>(std::uint32_t{0xFED312C7u});      // -1.402823e38
inline constexpr float NoValue = -FLT_MAX; // a statistic without value

inline constexpr bool IsSentinel(float v) {
    return v == OverRangeValue || v == UnderRangeValue || v == ErrorValue;
}

} // namespace zy
