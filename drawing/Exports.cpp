// The library's entry points: checks at the boundary, then the shape classes. No exception leaves.

#include "drawing/ChromaticityDiagram.h"
#include "drawing/ColorShiftArrow.h"
#include "drawing/OverlayShapes.h"
#include "drawing/ToolTipBox.h"
#include "drawing/ZoomedCopy.h"
#include "drawing/Zy2DDrawingExports.h"

#include <string_view>

namespace {

constexpr int MissingContext = 5;
constexpr int BadArgument = 7;
constexpr int NoMemory = 1;

// A string_view must not be built from a null pointer, so null becomes an empty view, which the
// shapes treat as no label.
std::string_view Text(const char* text) {
    return text != nullptr ? std::string_view(text) : std::string_view();
}

// A missing or broken context has nothing to draw on.
bool Usable(cairo_t* dc) {
    // A cairo context keeps its first error and ignores later drawing, so one that has already
    // failed is turned away here.
    return dc != nullptr && cairo_status(dc) == CAIRO_STATUS_SUCCESS;
}

// Leaves the caller's context as it was: its state through save and restore, its path (which save
// and restore do not keep) through a copy.
class ContextGuard {
public:
    // The path is copied before cairo_new_path clears it. The initializers run in the order the
    // members are declared, so m_dc has to stay ahead of m_path.
    explicit ContextGuard(cairo_t* dc) : m_dc(dc), m_path(cairo_copy_path(dc)) {
        cairo_save(m_dc);
        cairo_new_path(m_dc);
    }
    ~ContextGuard() {
        // Restoring comes first because the copied path is in user coordinates: it has to be
        // appended under the same matrix it was copied under.
        cairo_restore(m_dc);
        cairo_new_path(m_dc);
        // A copy that failed carries no path data, so the context then ends with an empty path.
        if (m_path->status == CAIRO_STATUS_SUCCESS) cairo_append_path(m_dc, m_path);
        cairo_path_destroy(m_path);
    }
    // A copied guard would restore the context and destroy the path a second time.
    ContextGuard(const ContextGuard&) = delete;
    ContextGuard& operator=(const ContextGuard&) = delete;

private:
    cairo_t* m_dc;
    cairo_path_t* m_path;
};

// `failure` for a missing context, `broken` when the drawing could not be done (out of memory).
template <typename Draw> int Guarded(cairo_t* dc, int failure, int broken, Draw draw) {
    if (!Usable(dc)) return failure;
    ContextGuard guard(dc);
    try {
        return draw();
    } catch (...) {
        return broken;
    }
}

// One code for both cases, so the caller cannot tell a missing context from an exception.
template <typename Draw> int Guarded(cairo_t* dc, int failure, Draw draw) {
    return Guarded(dc, failure, failure, draw);
}

} // namespace

using namespace zy::draw;

extern "C" {

int CZy2DDrawing_Bitmap(cairo_t* dc, int left, int top, int right, int bottom, cairo_surface_t* bitmap,
                        double zoomPercent, int* sourceX, int* sourceY, int transparent,
                        ZyColorRef transparentColor) {
    // A missing context gives 0 here and an exception gives 1; other results come from
    // ZoomedCopy::Bitmap. Any nonzero `transparent` turns transparency on.
    return Guarded(dc, 0, NoMemory, [&] {
        return ZoomedCopy::Bitmap(dc, left, top, right, bottom, bitmap, zoomPercent, sourceX, sourceY,
                                  transparent != 0, transparentColor);
    });
}

int CZy2DDrawing_ChromaticityDiagram(cairo_t* dc, ZyDrawRect area, int kind, int outlineOnly, int labels) {
    // The two flags are read differently: any nonzero outlineOnly counts as set, while labels has
    // to be exactly 1.
    return Guarded(dc, MissingContext, [&] {
        ChromaticityDiagram::Draw(dc, area, kind, outlineOnly != 0, labels == 1);
        return 0;
    });
}

int CZy2DDrawing_Circle(cairo_t* dc, ZyDrawRect r, ZyColorRef color, const char* label, int labelX,
                        int labelY) {
    // The 0 says that the call ran to its end, not that pixels changed: an empty rectangle also
    // returns 0.
    return Guarded(dc, MissingContext, [&] {
        OverlayShapes::Circle(dc, r, color, Text(label), labelX, labelY);
        return 0;
    });
}

int CZy2DDrawing_ColorShift(cairo_t* dc, ZyColorRef color, int arrowType, int x1, int y1, int x2, int y2,
                            int circleFlag, ZyDrawRect circle) {
    // The circle is drawn for a flag of exactly 1; a flag of 2 leaves it out.
    return Guarded(dc, MissingContext, [&] {
        ColorShiftArrow::Draw(dc, color, arrowType, x1, y1, x2, y2, circleFlag == 1, circle);
        return 0;
    });
}

int CZy2DDrawing_Cross(cairo_t* dc, ZyDrawRect r) {
    return Guarded(dc, MissingContext, [&] {
        OverlayShapes::Cross(dc, r);
        return 0;
    });
}

int CZy2DDrawing_Dc(cairo_t* target, ZyDrawRect targetRect, cairo_t* source, ZyDrawRect sourceRect,
                    int zoomPercent, int sourceX, int sourceY, int transparent, ZyColorRef transparentColor) {
    // The check and the guard cover the target alone; `source` is handed to ZoomedCopy::Dc as
    // given. A missing target and an exception both return BadArgument.
    return Guarded(target, BadArgument, [&] {
        return ZoomedCopy::Dc(target, targetRect, source, sourceRect, zoomPercent, sourceX, sourceY,
                              transparent != 0, transparentColor);
    });
}

int CZy2DDrawing_DragRect(cairo_t* dc, ZyDrawRect r) {
    // A rectangle without width or height draws nothing and still returns 0.
    return Guarded(dc, MissingContext, [&] {
        OverlayShapes::DragRect(dc, r);
        return 0;
    });
}

int CZy2DDrawing_EditLine(cairo_t* dc, int x1, int y1, int x2, int y2, ZyColorRef color) {
    return Guarded(dc, MissingContext, [&] {
        OverlayShapes::EditLine(dc, x1, y1, x2, y2, color);
        return 0;
    });
}

int CZy2DDrawing_Evaluation(cairo_t* dc, ZyDrawRect r, ZyColorRef color, ZyColorRef outlineColor, int width,
                            int number, int labelX, int labelY) {
    // A negative number draws the frame without its label.
    return Guarded(dc, MissingContext, [&] {
        OverlayShapes::Evaluation(dc, r, color, outlineColor, width, number, labelX, labelY);
        return 0;
    });
}

int CZy2DDrawing_Mark(cairo_t* dc, int x, int y, ZyColorRef color, ZyColorRef outlineColor) {
    return Guarded(dc, MissingContext, [&] {
        OverlayShapes::Mark(dc, x, y, color, outlineColor);
        return 0;
    });
}

int CZy2DDrawing_Polygon(cairo_t* dc, const ZyDrawPoint* points, int count, ZyColorRef color,
                         const char* label, int labelX, int labelY) {
    // Null points or fewer than two of them draw neither outline nor label, and the result is
    // still 0.
    return Guarded(dc, MissingContext, [&] {
        OverlayShapes::Polygon(dc, points, count, color, Text(label), labelX, labelY);
        return 0;
    });
}

int CZy2DDrawing_PolygonDrawDragHandles(cairo_t* dc, ZyDrawRect r, const ZyDrawPoint* points, int count,
                                        int shapeType, int handleSize) {
    // The handles invert the picture, so the same call made twice on the same picture takes them
    // away again.
    return Guarded(dc, MissingContext, [&] {
        OverlayShapes::PolygonDrawDragHandles(dc, r, points, count, shapeType, handleSize);
        return 0;
    });
}

int CZy2DDrawing_Rectangle(cairo_t* dc, ZyDrawRect r, ZyColorRef color, const char* label, int labelX,
                           int labelY) {
    return Guarded(dc, MissingContext, [&] {
        OverlayShapes::Rectangle(dc, r, color, Text(label), labelX, labelY);
        return 0;
    });
}

int CZy2DDrawing_SelectAnyTwoPoints(cairo_t* dc, int x1, int y1, int x2, int y2) {
    return Guarded(dc, MissingContext, [&] {
        OverlayShapes::SelectAnyTwoPoints(dc, x1, y1, x2, y2);
        return 0;
    });
}

int CZy2DDrawing_ToolTip(cairo_t* dc, ZyDrawRect bounds, const char* text, int x, int y, int alpha) {
    // Null text is measured as empty text, and the box keeps its margins, so a small empty box
    // still appears.
    return Guarded(dc, MissingContext, [&] {
        ToolTipBox::Draw(dc, bounds, Text(text), x, y, alpha);
        return 0;
    });
}

int CZy2DDrawing_VHLine(cairo_t* dc, ZyDrawRect r, int x, int y, ZyColorRef color) {
    // A negative x or y switches off the line at that coordinate.
    return Guarded(dc, MissingContext, [&] {
        OverlayShapes::VHLine(dc, r, x, y, color);
        return 0;
    });
}

} // extern "C"
