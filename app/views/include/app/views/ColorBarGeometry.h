#pragma once

#include <utility>
#include <vector>

namespace zy {

// Where the colour bars put their stripes and ticks; the bar windows paint what this gives.
class ColorBarGeometry {
public:
    // [from, to) in x of stripe i, colour i from the left.
    static std::vector<std::pair<int, int>> HorizontalStripes(int left, int right, int count);
    // [from, to) in y of stripe i, colour 0 at the bottom.
    static std::vector<std::pair<int, int>> VerticalStripes(int top, int bottom, int count);
    // Divisions of the vertical bar's scale for count colours.
    static int Divisions(int count);
    // y of every one-pixel tick line of the vertical bar: bottom - 1, top, then the divisions.
    static std::vector<int> VerticalTicks(int top, int bottom, int count);
};

} // namespace zy
