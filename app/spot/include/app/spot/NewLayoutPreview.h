#pragma once

#include "app/spot/RangeEditRules.h"
#include "shared/PixelRect.h"

#include <array>

namespace zy {

// What the new-layout preview marks, in window coordinates: the block frame and the four margins
// as dimension arrows with their captions.
struct NewLayoutPreview {
    struct Line {
        bool shown = false;
        EditPoint from;
        EditPoint to;
    };
    struct Label {
        bool shown = false;
        PixelRect bounds{}; // exclusive
    };

    bool blockFrame = false;
    // Indexed left, right, top, bottom.
    std::array<Line, 4> lines;
    std::array<Label, 4> labels;

    // area: the range (exclusive) in window coordinates; first and last: the bounds of the first and
    // last spot (exclusive) in window coordinates; block: the block in window coordinates (empty when
    // none); sizes: the captions' widths and heights, left, right, top, bottom.
    static NewLayoutPreview Compute(const PixelRect& area, const PixelRect& first, const PixelRect& last,
                                    const PixelRect& block, int rows, int columns, bool toCentres,
                                    const std::array<EditPoint, 4>& sizes);

    // Lines of 20 pixels or less are not drawn.
    static constexpr int kMinimumLine = 20;
};

} // namespace zy
