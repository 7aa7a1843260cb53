#pragma once

#include "shared/PixelRect.h"

#include <optional>

namespace zy {

struct DataRecord;

// The data preview's mapping from data pixels to display pixels and its visible-area frame.
// Rectangles of the shared visible area are image pixels, right and bottom exclusive.
class PreviewGeometry {
public:
    struct Point {
        int x = 0;
        int y = 0;
        bool operator==(const Point&) const = default;
    };

    // The display square inside the background frame of fw x fh pixels.
    static PixelRect DisplayRect(int frameWidth, int frameHeight);

    // reference: the side of the pixels mapped (the data's measured side for ranges and spots).
    static Point MapPoint(int x, int y, int clientWidth, int clientHeight, int reference);
    static PixelRect MapRect(const PixelRect& rect, int clientWidth, int clientHeight, int reference);
    // The record's ranges in display pixels, drawn one pixel wider on the right and bottom edges.
    static PixelRect MapRange(const DataRecord& record, std::size_t range, int clientWidth, int clientHeight);

    // The frame of the shared visible area on a display of clientWidth pixels for an image of
    // width W; none when the whole image is shown.
    static std::optional<PixelRect> FrameOf(const PixelRect& shared, int imageWidth, int clientWidth);
    // Where the frame is drawn: shifted inside on the left and top, clipped on the right and bottom.
    static PixelRect DrawnFrame(const PixelRect& frame, int clientWidth, int clientHeight);
    // The frame moved by (dx, dy), kept inside the display (the drag's clamp).
    static PixelRect MoveFrame(const PixelRect& frame, int dx, int dy, int clientWidth, int clientHeight);
    // The shared visible area that follows the moved frame: its size stays, its corner follows.
    static PixelRect SharedFromFrame(const PixelRect& shared, const PixelRect& frame, int imageWidth,
                                     int clientWidth);
    static bool Contains(const PixelRect& frame, int x, int y);
};

} // namespace zy
