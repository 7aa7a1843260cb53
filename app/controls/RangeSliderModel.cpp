/*
 * Keeps the two values of a vertical range slider in step with the rectangles of their thumbs. The
 * low value is measured up from the bottom and the high value down from the top, both through
 * m_valuesPerPixel. The setters go from value to rectangle, and Move goes from rectangle to value.
 * Nothing is placed until SetGeometry has run and CanPlace holds; values set earlier are kept and
 * placed then.
 */
#include "app/controls/RangeSliderModel.h"

#include "app/controls/UserDecimal.h"

#include <algorithm>

namespace zy {

// The heights enter the scale only when SetGeometry or SetRange next runs, so the sizes belong
// before those calls.
void RangeSliderModel::SetThumbSizes(int w1, int h1, int w2, int h2) {
    m_w1 = w1;
    m_h1 = h1;
    m_w2 = w2;
    m_h2 = h2;
    m_lower.left = 1;
    m_lower.right = w1 + 1;
    m_upper.left = 1;
    m_upper.right = w2 + 1;
}

bool RangeSliderModel::CanPlace() const {
    // Without room on the track or with an empty range there is no values-per-pixel.
    return m_geometryValid && m_height - m_h1 - m_h2 > 0 && m_max != m_min;
}

void RangeSliderModel::SetGeometry(int width, int height) {
    m_width = width;
    m_height = height;
    m_geometryValid = true;
    if (!CanPlace()) return;
    // Both thumb heights are taken off so that equal values make the thumbs touch, not overlap.
    // Height 220, two thumbs of 10 and a range of 0 to 100 give 0.5 per pixel; a low of 20 then
    // puts m_lower.bottom at 180.
    m_valuesPerPixel = (m_max - m_min) / static_cast<float>(m_height - m_h1 - m_h2);
    PlaceLower();
    PlaceUpper();
}

void RangeSliderModel::PlaceLower() {
    if (!CanPlace()) return;
    m_lower.bottom = m_height - static_cast<int>((m_low - m_min) / m_valuesPerPixel);
    m_lower.top = m_lower.bottom - m_h1;
}

void RangeSliderModel::PlaceUpper() {
    if (!CanPlace()) return;
    m_upper.top = static_cast<int>((m_max - m_high) / m_valuesPerPixel);
    m_upper.bottom = m_upper.top + m_h2;
}

void RangeSliderModel::SetLow(float value) {
    // std::clamp needs its bounds in order, and m_min may be above m_max.
    m_low = std::clamp(value, std::min(m_min, m_max), std::max(m_min, m_max));
    PlaceLower();
}

void RangeSliderModel::SetHigh(float value) {
    m_high = std::clamp(value, std::min(m_min, m_max), std::max(m_min, m_max));
    PlaceUpper();
}

void RangeSliderModel::SetRange(float newMin, float newMax) {
    // A bound that does not change keeps its value as it was, also outside the new range.
    if (newMin != m_min) m_min = m_low = newMin;
    if (newMax != m_max) m_max = m_high = newMax;
    if (!CanPlace()) return;
    m_valuesPerPixel = (m_max - m_min) / static_cast<float>(m_height - m_h1 - m_h2);
    PlaceLower();
    PlaceUpper();
}

RangeSliderModel::Grab RangeSliderModel::Press(int x, int y) {
    Grab grab;
    if (!CanPlace()) return grab;
    if (m_lower.Contains(x, y)) grab.lower = m_dragLower = true;
    if (m_upper.Contains(x, y)) grab.upper = m_dragUpper = true;
    return grab;
}

void RangeSliderModel::Move(int y, bool leftDown) {
    if (!leftDown) {
        EndDrags();
        return;
    }
    if (!CanPlace()) return;
    if (m_dragLower) {
        m_lower.top = y - m_h1 / 2;
        m_lower.bottom = y + m_h1 / 2;
        if (m_lower.top < m_upper.bottom) {
            m_lower.top = m_upper.bottom + 1;
            m_lower.bottom = m_lower.top + m_h1;
            // The thumb was stopped one pixel below the upper one, so the value is set just under
            // m_high instead of being read from the position.
            m_low = m_high - 0.01f;
        } else {
            if (m_lower.bottom > m_height) {
                m_lower.bottom = m_height;
                m_lower.top = m_height - m_h1;
            }
            // Inverse of PlaceLower: with height 220, a thumb of 10 and 0.5 per pixel, a top of
            // 170 is 40 pixels up, or 20 above m_min.
            m_low = m_min + (m_height - m_h1 - m_lower.top) * m_valuesPerPixel;
        }
    }
    if (m_dragUpper) {
        m_upper.top = y - m_h2 / 2;
        m_upper.bottom = y + m_h2 / 2;
        if (m_upper.top < 0) {
            m_upper.top = 0;
            m_upper.bottom = m_h2;
            m_high = m_max;
        } else if (m_upper.bottom > m_lower.top) {
            m_upper.bottom = m_lower.top - 1;
            m_upper.top = m_upper.bottom - m_h2;
            m_high = m_low + 0.01f;
        } else {
            m_high = m_max - m_upper.top * m_valuesPerPixel;
        }
    }
}

bool RangeSliderModel::Release() {
    const bool ended = Dragging();
    EndDrags();
    return ended;
}

// Ticks span the rows between the thumbs' end positions: with height 220, thumbs of 10 and a range
// of 0 to 100, min falls on row 209 and max on row 10. An empty range gives the row of min,
// without a division by zero.
int RangeSliderModel::TickY(float v) const {
    if (m_max == m_min) return m_height - (m_h1 + 1);
    return m_height -
           (static_cast<int>((v - m_min) * (m_height - m_h1 - m_h2 - 1) / (m_max - m_min)) + m_h1 + 1);
}

std::string RangeSliderModel::Label(const std::string& format, float v, wchar_t separator) {
    const std::string text = UserDecimal::Format(format, v, separator);
    const std::string zero = UserDecimal::Format(format, 0.0, separator);
    // A tiny negative value can format as "-0.0"; the sign is dropped when the rest equals a
    // formatted zero.
    return text == "-" + zero ? zero : text;
}

} // namespace zy
