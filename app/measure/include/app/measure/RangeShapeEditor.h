#pragma once

#include "shared/PixelRect.h"

#include <array>

namespace zy {

// Tool modes of the exposure-range view's own shapes (the image view's 0 to 3 are zoom and pan).
inline constexpr int TOOL_MEASURING_AREA = 4;
inline constexpr int TOOL_CROSS_SECTION_LINE = 6;
inline constexpr int TOOL_FINE_TUNING_RECT = 7;

// Grabbing and dragging the measuring area, the cross-section line and the fine-tuning rectangle
// with its band, in the 980 x 980 grid of a measurement. No window: the view feeds it points.
//
// Grips: -1 outside; 0..3 corners (top left, top right, bottom left, bottom right; 0 and 3 are the
// line's start and end); 4..7 left, right, top and bottom edge; 8..15 the outer and inner band
// corners at the top left, top right, bottom left and bottom right; 16 inside (moves the shape).
class RangeShapeEditor {
public:
    static constexpr int kImageSize = 980;
    static constexpr int kGripNone = -1;
    static constexpr int kGripMove = 16;
    static constexpr int kMaxBand = 100;
    static constexpr int kMinBand = 20;

    struct Point {
        int x = 0;
        int y = 0;
        friend bool operator==(const Point&, const Point&) = default;
    };

    // The band's widths in view pixels for band K (image pixels) in an image rectangle of that size.
    static Point BandViewWidths(int band, int imageRectWidth, int imageRectHeight);

    // mapped: the mode's shape in view pixels, (left, top, right + 1, bottom + 1), or
    // (x1, y1, x2 + 1, y2 + 1) for the line; band: BandViewWidths (mode 7 only).
    static int HitTest(int mode, const PixelRect& mapped, Point band, int x, int y);
    static std::array<Point, 6> BuildLineHitPolygon(int a, int b, int c, int d);
    // Even-odd inside test of a polygon, as a region filled in alternate mode.
    static bool InsidePolygon(const std::array<Point, 6>& polygon, int x, int y);

    // The shape after a drag of grip from start to current (image pixels). start is (L, T, R, B),
    // or (x1, y1, x2, y2) for the line. Mode 7 gives the band through outBand (may be null).
    static PixelRect DraggedShape(int mode, int grip, const PixelRect& start, int startBand, Point startPoint,
                                  Point current, int* outBand);
    // The measuring area at least 5 x 5 pixels and inside 0..979.
    static PixelRect WithMinimumSize(PixelRect area);

    enum ArrowKey { kNoArrow, kLeft, kUp, kRight, kDown };
    // The centre of the area, by integer division, and the arrow's target next to it.
    static Point AreaCentre(const PixelRect& area);
    static Point ArrowTarget(const PixelRect& area, ArrowKey key);

    // The cursor resource for a grip (362, 363, 364, 368, 369, 888 or 889).
    static int CursorForGrip(int grip, bool dragging);
};

} // namespace zy
