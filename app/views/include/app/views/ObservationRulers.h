#pragma once

#include "app/views/ObservationPanelLayout.h"
#include "shared/PixelRect.h"

#include <vector>

namespace zy {

// The rulers the observation panel draws around its picture, in image pixels of the shown data:
// ticks every 10 pixels, numbers every 100, and the visible rectangle's edges at the corners while
// zoomed in. Positions are panel pixels. The ticks scale with the panel's resolution, as the band
// around the picture and the numbers do, so that a number stays clear of them.
class ObservationRulers {
public:
    struct View {
        LayoutRect picture;           // the picture window in the panel
        int imageWidth = 0;           // pixels of the shown picture (square)
        int span = 0;                 // image pixels across the picture at the current zoom
        int originX = 0, originY = 0; // first image pixel shown
        int zoomPercent = 100;
        PixelRect visible{0, 0, 0, 0};       // inclusive image pixels shown
        int labelWidth = 0, labelHeight = 0; // of "999"
        int dpi = 96;                        // the panel's layout resolution
    };
    // A line from (x1, y1) towards (x2, y2), the end point left out.
    struct Tick {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bool operator==(const Tick&) const = default;
    };
    enum class Anchor {
        TopLeft,    // the text's box starts at (x, y)
        BottomLeft, // the box starts at x and ends at y
        TopRight,   // the box ends at x and starts at y
    };
    struct Label {
        int value = 0;
        int x = 0, y = 0;
        Anchor anchor = Anchor::TopLeft;
        bool operator==(const Label&) const = default;
    };
    struct Marks {
        std::vector<Tick> ticks;
        std::vector<Label> labels;
    };

    // Tick length at an image coordinate (a multiple of 10), at the resolution: a long one spans the
    // rulers' band (ObservationPanelLayout::RulerBand).
    static int TickLength(int coordinate, int dpi = 96);
    // Empty without a picture or a span. A tick that would run into a number stops at its edge.
    static Marks Compute(const View& view);

private:
    static void ClearNumbers(Marks& marks, int labelWidth, int labelHeight);
};

} // namespace zy
