/*
 * Fits the main window and its docks into the space there is, by arithmetic on rectangles and
 * pixel lengths alone. PlaceStoredWindow rescales a stored size to the current resolution, then
 * lets FitAxis apply the minimum and the work area to each axis. DocksGivingWay narrows the side
 * docks when the view between them lacks room.
 */
#include "app/frame/WindowPlacement.h"

#include "app/core/DpiScale.h"

#include <algorithm>
#include <cstdlib>

namespace zy {

PlacementRect CorrectPlacement(const PlacementRect& stored, const PlacementRect& desktop) {
    PlacementRect r = stored;
    // A negative edge shifts the whole rectangle, keeping its size: left -50 and right 750 become
    // 0 and 800.
    if (stored.top < 0) {
        r.top = 0;
        r.bottom = std::abs(stored.top) + stored.bottom;
    }
    if (stored.left < 0) {
        r.left = 0;
        r.right = std::abs(stored.left) + stored.right;
    }
    if (stored.bottom > desktop.bottom) {
        r.bottom = desktop.bottom;
        // Top 300 and bottom 1100 on a desktop ending at 1080 become 280 and 1080; a rectangle too
        // tall for that is cut at 0.
        r.top = std::max(0, stored.top - stored.bottom + desktop.bottom);
    }
    if (stored.right > desktop.right) {
        r.right = desktop.right;
        r.left = std::max(0, stored.left - stored.right + desktop.right);
    }
    return r;
}

std::pair<int, int> MinimumFrameSize(int dpi) {
    return {ScaleByDpi(1024, dpi), ScaleByDpi(738, dpi)};
}

namespace {

// One axis: at least `least`, at most the area's length, moved inside the area.
void FitAxis(int& low, int& high, int least, int areaLow, int areaHigh) {
    // The area wins over `least`: a minimum of 1024 in an area of 800 gives 800.
    int length = std::min(std::max(high - low, least), areaHigh - areaLow);
    length = std::max(length, 0);
    low = std::clamp(low, areaLow, areaHigh - length);
    high = low + length;
}

} // namespace

PlacementRect PlaceStoredWindow(const PlacementRect& stored, int storedDpi, int dpi,
                                const PlacementRect& workArea) {
    if (storedDpi <= 0) storedDpi = 96;
    if (dpi <= 0) dpi = 96;
    const auto scaled = [&](int length) {
        // Adding half the divisor rounds to the nearest pixel, and long long keeps the product
        // from overflowing. A length of 800 goes from 96 to 144 dpi as 1200.
        return static_cast<int>((static_cast<long long>(length) * dpi + storedDpi / 2) / storedDpi);
    };
    PlacementRect r = stored;
    // Only the size is scaled; the top left corner stays until FitAxis moves it.
    r.right = r.left + scaled(stored.Width());
    r.bottom = r.top + scaled(stored.Height());
    const auto [minWidth, minHeight] = MinimumFrameSize(dpi);
    FitAxis(r.left, r.right, minWidth, workArea.left, workArea.right);
    FitAxis(r.top, r.bottom, minHeight, workArea.top, workArea.bottom);
    return r;
}

std::pair<int, int> DocksGivingWay(int clientWidth, int viewWidth, int border, int left, int right,
                                   int minimum) {
    const int shortBy = viewWidth - (clientWidth - border - left - right);
    const int leftRoom = std::max(0, left - minimum);
    const int rightRoom = std::max(0, right - minimum);
    if (shortBy <= 0 || leftRoom + rightRoom == 0) return {left, right};
    if (shortBy >= leftRoom + rightRoom) return {left - leftRoom, right - rightRoom};
    // Each dock gives in proportion to its room above the minimum. Short by 100 with rooms of 200
    // and 100, the left gives 66 and the right the remaining 34, so rounding loses no pixel.
    const int fromLeft =
        static_cast<int>(static_cast<long long>(shortBy) * leftRoom / (leftRoom + rightRoom));
    return {left - fromLeft, right - (shortBy - fromLeft)};
}

} // namespace zy
