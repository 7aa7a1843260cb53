/*
 * Fits a picture into a view rectangle with its proportions kept, and places the square around a
 * marked pixel in it.
 */
#include "app/mura/MuraPictureFit.h"

#include <algorithm>

namespace zy {

MuraPictureFit::MuraPictureFit(const MuraViewRect& r, int w, int h) : m_rect(r), m_width(w), m_height(h) {
    m_destination = r;
    // An empty picture keeps the whole view as its destination and gets no marker.
    if (w <= 0 || h <= 0) return;
    m_aspect = w > h ? 2 : (w < h ? 1 : 0);
    m_sourceSide = std::max(w, h);
    if (m_aspect == 2) {
        // A 980 x 490 picture in a 490 x 490 view is 245 high, which leaves an offset of 122 above
        // it.
        m_offset = static_cast<int>((r.height - static_cast<double>(r.width) / w * h) * 0.5);
        m_destination.y += m_offset;
    } else if (m_aspect == 1) {
        m_offset = static_cast<int>((r.width - static_cast<double>(r.height) / h * w) * 0.5);
        m_destination.x += m_offset;
    }
}

std::optional<MuraViewRect> MuraPictureFit::MarkerSquare(int x, int y) const {
    if (x == -1 || y == -1 || m_width <= 0 || m_height <= 0) return std::nullopt;
    const float sx = m_aspect == 1 ? static_cast<float>(m_rect.width - 2 * m_offset) / m_width
                                   : static_cast<float>(m_rect.width) / m_width;
    const float sy = m_aspect == 2 ? static_cast<float>(m_rect.height - 2 * m_offset) / m_height
                                   : static_cast<float>(m_rect.height) / m_height;
    const int cx = static_cast<int>(x * sx + 0.5f), cy = static_cast<int>(y * sy + 0.5f);
    // The clamp at 0 comes before the offsets are added, so it holds the marker to the picture's
    // own edge and not to the view's.
    const int left = std::max(cx - 3, 0) + m_rect.x + (m_aspect == 1 ? m_offset : 0);
    const int top = std::max(cy - 3, 0) + m_rect.y + (m_aspect == 2 ? m_offset : 0);
    // 7 x 7 from left to left + 6 inclusive, grown by 2 on every side
    return MuraViewRect{left - 2, top - 2, 6 + 1 + 4, 6 + 1 + 4};
}

} // namespace zy
