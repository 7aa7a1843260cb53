#pragma once

namespace zy {

// Image pixels, right and bottom inclusive.
struct MuraTrimRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const MuraTrimRect&) const = default;
};

} // namespace zy
