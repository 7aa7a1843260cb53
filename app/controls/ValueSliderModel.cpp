/*
 * Keeps a slider's position and thumb rectangle and turns mouse and key input into changes of
 * them, without drawing anything. Keys go through SetPos, which changes the position and places
 * the thumb from it. The mouse moves only the thumb, and ReadBack computes the value under it, so
 * m_position stays as it was until SetPos is called. SetGeometry must supply the sizes before
 * thumb coordinates mean anything.
 */
#include "app/controls/ValueSliderModel.h"

#include <wx/defs.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace zy {

void ValueSliderModel::SetGeometry(int width, int height, int thumbWidth, int thumbHeight) {
    m_width = width;
    m_height = height;
    m_thumbWidth = thumbWidth;
    m_thumbHeight = thumbHeight;
    m_thumbTop = height - thumbHeight - 5;
    m_thumbBottom = height - 5;
    m_geometryValid = true;
    // The thumb's pixels depend on the sizes just stored, so it is placed anew for the unchanged
    // position.
    PlaceThumbAt(m_position);
}

void ValueSliderModel::PlaceThumbAt(int position) {
    const int span = m_max - m_min;
    if (span <= 0) return;
    // Multiplying before dividing keeps the integer precision. On a 200-pixel track with a range
    // of 0 to 50, position 10 puts the thumb's centre 40 pixels past the margin.
    m_thumbLeft = (position - m_min) * (m_width - 2 * kMargin) / span - m_thumbWidth / 2 + kMargin;
    m_thumbRight = m_thumbLeft + m_thumbWidth;
}

void ValueSliderModel::SetPos(int value) {
    // std::clamp needs its bounds in order; an inverted range therefore collapses to m_min.
    m_position = std::clamp(value, m_min, std::max(m_min, m_max));
    PlaceThumbAt(m_position);
}

int ValueSliderModel::ReadBack() const {
    const int track = m_width - 2 * kMargin;
    if (track <= 0) return m_position;
    const int centre = (m_thumbLeft + m_thumbRight) / 2;
    // The reverse of PlaceThumbAt, where adding 0.5 rounds to the nearest step: a centre 43 pixels
    // along a 200-pixel track with a range of 0 to 50 gives 11.25, cut to 11.
    return m_min + static_cast<int>(static_cast<double>(centre - kMargin) * (m_max - m_min) / track + 0.5);
}

// Moves the thumb to the pixel of the nearest whole step, so that what is shown agrees with what
// ReadBack returns. With 200 pixels for 50 steps, a centre at 43 goes to step 11, which is pixel
// 44.
void ValueSliderModel::Snap() {
    if (!m_snap) return;
    const int track = m_width - 2 * kMargin;
    const int span = m_max - m_min;
    if (track <= 0 || span <= 0) return;
    const int centre = (m_thumbLeft + m_thumbRight) / 2;
    const int p = static_cast<int>(static_cast<double>(centre - kMargin) * span / track + 0.5);
    m_thumbLeft = p * track / span - m_thumbWidth / 2 + kMargin;
    m_thumbRight = m_thumbLeft + m_thumbWidth;
}

void ValueSliderModel::MoveThumbTo(int x) {
    const int half = m_thumbWidth / 2;
    // The thumb's centre is held between the margins, so a drag beyond the control stops at the
    // end of the track.
    if (x < kMargin)
        m_thumbLeft = kMargin - half;
    else if (x > m_width - kMargin)
        m_thumbLeft = m_width - half - kMargin;
    else
        m_thumbLeft = x - half;
    m_thumbRight = m_thumbLeft + m_thumbWidth;
    Snap();
}

bool ValueSliderModel::ButtonDown(int x, int y) {
    if (x > m_thumbLeft && x < m_thumbRight && y > m_thumbTop && y < m_thumbBottom) {
        m_dragging = true;
        return true;
    }
    return false;
}

bool ValueSliderModel::MouseMove(int x) {
    if (!m_dragging) return false;
    MoveThumbTo(x);
    return true;
}

bool ValueSliderModel::ButtonUp(int x, int y) {
    if (m_dragging) {
        // The thumb stays where the last MouseMove left it; the release coordinates are not used.
        m_dragging = false;
        return true;
    }
    // A release without a drag moves the thumb to the clicked place, provided it is within the
    // thumb's height.
    if (y >= m_thumbTop && y <= m_thumbBottom && x >= 0 && x <= m_width) {
        MoveThumbTo(x);
        return true;
    }
    return false;
}

bool ValueSliderModel::Key(int keyCode) {
    const int before = m_position;
    if (!MoveByKey(keyCode)) return false;
    // The flag gathers over key repeats until KeyReleased takes it, so holding a key is reported
    // as one change. A key pressed at the end of the range is handled but does not set it.
    if (m_position != before) m_keyMoved = true;
    return true;
}

bool ValueSliderModel::KeyReleased() {
    const bool moved = m_keyMoved;
    m_keyMoved = false;
    return moved;
}

bool ValueSliderModel::MoveByKey(int keyCode) {
    const int span = m_max - m_min;
    switch (keyCode) {
    case WXK_PAGEUP:
        // A page is a fifth of the range, rounded toward zero: a range of 12 moves by 2. SetPos
        // stops it at the ends.
        SetPos(m_position + span / -5);
        return true;
    case WXK_PAGEDOWN:
        SetPos(m_position + span / 5);
        return true;
    case WXK_END:
        SetPos(m_max);
        return true;
    case WXK_HOME:
        SetPos(m_min);
        return true;
    case WXK_LEFT:
    case WXK_UP:
        SetPos(m_position - 1);
        return true;
    case WXK_RIGHT:
    case WXK_DOWN:
        SetPos(m_position + 1);
        return true;
    default:
        return false;
    }
}

namespace {

// One conversion of a double ("%.2f", "%g", ...) and nothing that reads another argument.
bool IsNumberFormat(const std::string& format) {
    std::size_t conversions = 0;
    for (std::size_t k = 0; k < format.size(); ++k) {
        if (format[k] != '%') continue;
        // "%%" prints a percent sign and reads no argument, so it does not count as a conversion.
        if (k + 1 < format.size() && format[k + 1] == '%') {
            ++k;
            continue;
        }
        std::size_t j = k + 1;
        while (j < format.size() && std::string_view("-+ 0#").find(format[j]) != std::string_view::npos)
            ++j;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9')
            ++j;
        if (j < format.size() && format[j] == '.') {
            ++j;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9')
                ++j;
        }
        // Refuses "%d" and "%s", and also "%*f", whose star would read a further argument.
        if (j >= format.size() || std::string_view("fFgGeE").find(format[j]) == std::string_view::npos)
            return false;
        ++conversions;
        k = j;
    }
    // Exactly one double is passed to snprintf, so "%.1f%%" is accepted while plain text and "%f
    // %f" are not.
    return conversions == 1;
}

} // namespace

std::string ValueSliderModel::LabelText(const Label& label) const {
    // The table's formats are checked, not trusted: a text format with a number would read garbage.
    char buffer[128];
    // The marker value has its own text and must be caught before formatting, or it would be
    // printed as a number.
    if (label.value == kInfinityValue) return m_infinityText;
    if (IsNumberFormat(label.format))
        std::snprintf(buffer, sizeof buffer, label.format.c_str(), label.value);
    else
        std::snprintf(buffer, sizeof buffer, "%g", label.value);
    return buffer;
}

int ValueSliderModel::LabelLeft(int x, int textWidth) const {
    // Centres the text on x, then shifts it inside the control: width 200, x 190 and text 40 give
    // 170, moved to 160.
    int left = x - textWidth / 2;
    if (left < 0) left = 0;
    if (left + textWidth > m_width) left = m_width - textWidth;
    return left;
}

} // namespace zy
