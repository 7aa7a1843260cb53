#pragma once

namespace zy {

struct PlacementRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const PlacementRect&) const = default;
};

// Brings a stored main-window rectangle back onto the desktop. The rules run in order (negative top,
// negative left, beyond the bottom, beyond the right); each reads the stored values and a later rule
// overwrites what an earlier one set.
PlacementRect CorrectPlacement(const PlacementRect& stored, const PlacementRect& desktop);

} // namespace zy
