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

AspectSizing::Size AspectSizing::AfterResize(Size previous, Size wanted, Size minimum) const {
    const double dw =
        previous.width > 0 ? std::abs(wanted.width - previous.width) / double(previous.width) : 1.0;
    const double dh =
        previous.height > 0 ? std::abs(wanted.height - previous.height) / double(previous.height) : 0.0;
    Size size = wanted;
    if (dw >= dh)
        size.height = int(std::trunc(size.width / m_ratio));
    else
        size.width = int(std::trunc(m_ratio * size.height));
    if (size.width < minimum.width || size.height < minimum.height) return minimum;
    return size;
}

} // namespace zy
