/*
 * Keeps a rectangle or window size at the width-to-height ratio m_ratio. WhileDragging corrects
 * the rectangle during a drag according to the edge held, while AfterResize corrects a finished
 * size and also fits it into the room and the minimum. Both truncate the derived side to whole
 * pixels.
 */
#include "app/spot/AspectSizing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zy {

PixelRect AspectSizing::WhileDragging(Edge edge, PixelRect rect) const {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const int heightFromWidth = int(std::trunc(width / m_ratio));
    const int widthFromHeight = int(std::trunc(m_ratio * height));
    switch (edge) {
    case Edge::Left:
    case Edge::Right:
        rect.bottom = rect.top + heightFromWidth;
        break;
    case Edge::Top:
    case Edge::Bottom:
        rect.right = rect.left + widthFromHeight;
        break;
    default: {
        // A rectangle too narrow for its height gets wider, otherwise its height is derived from
        // the width. With ratio 1.5, 300 x 300 becomes 450 x 300. The corner opposite the dragged
        // one stays put.
        const bool widthFollows = height > 0 && m_ratio > double(width) / double(height);
        const bool leftCorner = edge == Edge::TopLeft || edge == Edge::BottomLeft;
        const bool topCorner = edge == Edge::TopLeft || edge == Edge::TopRight;
        if (widthFollows) {
            if (leftCorner)
                rect.left = rect.right - widthFromHeight;
            else
                rect.right = rect.left + widthFromHeight;
        } else if (topCorner) {
            rect.top = rect.bottom - heightFromWidth;
        } else {
            rect.bottom = rect.top + heightFromWidth;
        }
        break;
    }
    }
    return rect;
}

AspectSizing::Size AspectSizing::AfterResize(Size previous, Size wanted, Size minimum, Size room) const {
    // The side with the larger relative change leads. Without a previous width dw is 1, and
    // without a previous height dh is 0, so a first sizing follows the width.
    const double dw =
        previous.width > 0 ? std::abs(wanted.width - previous.width) / double(previous.width) : 1.0;
    const double dh =
        previous.height > 0 ? std::abs(wanted.height - previous.height) / double(previous.height) : 0.0;
    Size size = wanted;
    if (dw >= dh)
        size.height = int(std::trunc(size.width / m_ratio));
    else
        size.width = int(std::trunc(m_ratio * size.height));
    // A size given in both directions at once (maximised, set by the desktop or a caller) is a room
    // to fit in, as is the screen's; one edge dragged may grow the other side up to the screen's.
    if (wanted.width != previous.width && wanted.height != previous.height) {
        room.width = room.width > 0 ? std::min(room.width, wanted.width) : wanted.width;
        room.height = room.height > 0 ? std::min(room.height, wanted.height) : wanted.height;
    }
    if ((room.width > 0 && size.width > room.width) || (room.height > 0 && size.height > room.height)) {
        const int width = room.width > 0 ? room.width : size.width;
        const int height = room.height > 0 ? room.height : size.height;
        // With ratio 1.5, going from 300 x 200 to 600 x 500 first gives 750 x 500; in a room of
        // 600 x 500 it ends as 600 x 400.
        size.width = std::min(width, int(std::trunc(m_ratio * height)));
        size.height = int(std::trunc(size.width / m_ratio));
    }
    // One side below its minimum is enough to return the whole minimum, which is not adjusted to
    // the ratio.
    if (size.width < minimum.width || size.height < minimum.height) return minimum;
    return size;
}

} // namespace zy
