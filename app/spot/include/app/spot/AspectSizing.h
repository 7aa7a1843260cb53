#pragma once

#include "shared/PixelRect.h"

namespace zy {

// Keeps a resizable dialog at the width / height ratio it had after its first layout.
class AspectSizing {
public:
    enum class Edge { Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

    explicit AspectSizing(double ratio) : m_ratio(ratio > 0.0 ? ratio : 1.0) {}
    double Ratio() const { return m_ratio; }

    // The window rectangle (right and bottom exclusive) while an edge or corner is dragged: a side
    // edge sets the height from the width, a top or bottom edge the width from the height; a corner
    // lets the side that is short of the ratio follow the other.
    PixelRect WhileDragging(Edge edge, PixelRect rect) const;

    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };
    // Where the system reports only the new size: the dimension that changed more, relative to the
    // previous size, leads and the other follows. Never past the room (the screen's work area; 0: no
    // bound), nor past a size wanted in both directions at once: there the shape fits inside it.
    // Never below the minimum.
    Size AfterResize(Size previous, Size wanted, Size minimum, Size room) const;

private:
    double m_ratio;
};

} // namespace zy
