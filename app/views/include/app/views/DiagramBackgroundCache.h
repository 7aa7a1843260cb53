#pragma once

#include "app/views/DrawingLibrary.h"

namespace zy::views {

// The chromaticity diagram's background drawn once per kind, size, fill, labels and text color and
// then only copied, so that a redraw of the diagram window costs one picture copy. The library draws
// the background through its entry point, looked up at every call as for any drawing; without it
// nothing is drawn or kept.
class DiagramBackgroundCache {
public:
    DiagramBackgroundCache() = default;
    ~DiagramBackgroundCache();
    DiagramBackgroundCache(const DiagramBackgroundCache&) = delete;
    DiagramBackgroundCache& operator=(const DiagramBackgroundCache&) = delete;

    // As the entry point: the diagram spans (0, 0) to the area's size of the context; labels in the
    // context's current source color. Returns the entry point's result, or 0 when it is missing.
    int Draw(const DrawingLibrary* library, cairo_t* dc, ZyDrawRect area, int kind, int outlineOnly,
             int labels);
    // Forgets the picture (for instance when the screen's resolution, and so the label font, changed).
    void Clear();
    bool Holds() const { return m_picture != nullptr; }

private:
    struct Key {
        int kind = -1, width = 0, height = 0, outlineOnly = 0, labels = 0;
        double red = 0, green = 0, blue = 0;
        bool operator==(const Key&) const = default;
    };

    cairo_surface_t* m_picture = nullptr;
    Key m_key;
};

} // namespace zy::views
