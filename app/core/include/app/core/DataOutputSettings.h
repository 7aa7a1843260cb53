#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zy {

// Number of quantity types with decimals of their own: X, Y, Z, Lv, x, y, u', v', Tcp, duv, Tcp (JIS),
// duv (JIS), dominant wavelength, excitation purity, Ev.
inline constexpr int QuantityTypeCount = 15;

// Decimals of every colour quantity and the texts that replace the pixel sentinels in exports.
struct DataOutputSettings {
    std::array<std::int16_t, QuantityTypeCount> decimals{2, 2, 2, 2, 4, 4, 4, 4, 0, 4, 0, 4, 0, 1, 2};
    std::int16_t imageCopy = 0;
    std::string overText = "Over";
    std::string underText = "Under";
    std::string errorText = "Error";

    bool operator==(const DataOutputSettings&) const = default;
};

} // namespace zy
