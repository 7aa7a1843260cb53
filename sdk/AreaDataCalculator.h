#pragma once

#include "shared/ColorLibraryBinding.h"

#include <cstddef>

namespace zy {

// One quantity per pixel from packed XYZ data (the w x h values of a rectangle at the start of each
// plane's slot), by the data kind of the SDK's data condition.
class AreaDataCalculator {
public:
    static constexpr int KindCount = 15;

    // Kinds 0..3 (X, Y, Z, Lv) copy the whole 960,400-value slot of the source plane; kinds 4..14 write
    // pixelCount values computed through the colour library. A pixel carrying a mark, a failed
    // calculation or a missing function gives a mark in out. 1, or ERR_INVALID_ARGUMENT for a kind
    // outside 0..14.
    static int Calculate(int kind, const float* xyz, std::size_t pixelCount, const ColorLibraryBinding& color,
                         float* out);
};

} // namespace zy
