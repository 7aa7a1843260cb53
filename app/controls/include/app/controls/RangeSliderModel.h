#pragma once

#include <string>
#include <vector>

namespace zy {

// The geometry and drags of the two-thumb range slider, without a window. Values run from min at the
// bottom to max at the top; the lower thumb's top edge marks low, the upper thumb's bottom edge marks
// high. Thumbs are placed only while the track has room (height above both thumbs) and max differs
// from min: before that the values are kept and the thumbs wait for the geometry.
class RangeSliderModel {
public:
    struct Thumb {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool Contains(int x, int y) const { return left < x && x < right && top < y && y < bottom; }
    };

    void SetThumbSizes(int w1, int h1, int w2, int h2);
    // The client size; places both thumbs from low and high.
    void SetGeometry(int width, int height);
    void InvalidateGeometry() { m_geometryValid = false; }
    bool GeometryValid() const { return m_geometryValid; }

    void SetLow(float value);
    void SetHigh(float value);
    void SetRange(float newMin, float newMax);

    // Press at (x, y): which drags start (a point strictly inside a thumb).
    struct Grab {
        bool lower = false, upper = false;
    };
    Grab Press(int x, int y);
    // Pointer moved to y with the left button down (or up: the drags end).
    void Move(int y, bool leftDown);
    // true when a drag ended (the owner is told).
    bool Release();
    void EndDrags() { m_dragLower = m_dragUpper = false; }
    bool Dragging() const { return m_dragLower || m_dragUpper; }

    // y of a tick at value v.
    int TickY(float v) const;
    // format applied to v; a text that would read as a negative zero gives the zero text.
    static std::string Label(const std::string& format, float v, wchar_t separator);

    float Low() const { return m_low; }
    float High() const { return m_high; }
    float Min() const { return m_min; }
    float Max() const { return m_max; }
    float ValuesPerPixel() const { return m_valuesPerPixel; }
    const Thumb& Lower() const { return m_lower; }
    const Thumb& Upper() const { return m_upper; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int LowerThumbWidth() const { return m_w1; }

private:
    bool CanPlace() const;
    void PlaceLower();
    void PlaceUpper();

    float m_low = 0, m_high = 100, m_min = 0, m_max = 100;
    float m_valuesPerPixel = 0;
    int m_w1 = 0, m_h1 = 0, m_w2 = 0, m_h2 = 0;
    int m_width = 0, m_height = 0;
    bool m_geometryValid = false;
    Thumb m_lower, m_upper;
    bool m_dragLower = false, m_dragUpper = false;
};

} // namespace zy
