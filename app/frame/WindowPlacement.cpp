#include "app/frame/WindowPlacement.h"

#include <algorithm>
#include <cstdlib>

namespace zy {

PlacementRect CorrectPlacement(const PlacementRect& stored, const PlacementRect& desktop) {
    PlacementRect r = stored;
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
        r.top = std::max(0, stored.top - stored.bottom + desktop.bottom);
    }
    if (stored.right > desktop.right) {
        r.right = desktop.right;
        r.left = std::max(0, stored.left - stored.right + desktop.right);
    }
    return r;
}

} // namespace zy
