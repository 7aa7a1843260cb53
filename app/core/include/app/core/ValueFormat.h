#pragma once

#include "app/core/DataOutputSettings.h"

#include <string>

namespace zy {

// Decimals of a quantity type (0 X ... 14 Ev), 2 for any other type, clamped to 0..15.
int QuantityDecimals(unsigned type, const DataOutputSettings& settings);
// A printf format for one value of the type: "%.<n>f".
std::string GetQuantityFormat(unsigned type, const DataOutputSettings& settings);
// The value with its type's decimals; error and under-range values print "----", and a small
// negative value that rounds to zero prints without its sign.
std::string FormatQuantityValue(unsigned type, float value, const DataOutputSettings& settings);

} // namespace zy
