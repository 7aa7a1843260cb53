#pragma once

#include <utility>

namespace zy {

struct PlacementRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const PlacementRect&) const = default;
};

// Brings a stored main-window rectangle back onto the desktop. The rules run in order (negative top,
// negative left, beyond the bottom, beyond the right); each reads the stored values and a later rule
// overwrites what an earlier one set.
PlacementRect CorrectPlacement(const PlacementRect& stored, const PlacementRect& desktop);

// The smallest size the main window is laid out for at a text resolution: 1024 x 738 at 96 dpi,
// grown with the text.
std::pair<int, int> MinimumFrameSize(int dpi);

// A stored main-window rectangle as a run at `dpi` opens it. The size was stored at storedDpi (96 for a
// rectangle stored without one) and keeps its proportion to the texts, from the same top left corner;
// below the minimum of this resolution it is enlarged to it; then it is fit into the work area (moved
// in, and shrunk where the area is smaller).
PlacementRect PlaceStoredWindow(const PlacementRect& stored, int storedDpi, int dpi,
                                const PlacementRect& workArea);

// The widths of the left and right docks when the centre between them needs `viewWidth` of a client
// `clientWidth` wide: where it is short the docks give way, each in proportion to what it has above
// `minimum`, never below it (a dock narrower than that keeps its width). `border` is what the docking
// takes besides the docks. Docks of width 0 are not shown.
std::pair<int, int> DocksGivingWay(int clientWidth, int viewWidth, int border, int left, int right,
                                   int minimum);

} // namespace zy
