// A drawing library for the binding's tests: every entry point but CZy2DDrawing_Circle, each painting
// its whole context in one color, and a marker that tells this library from the real one.

#include "drawing/Zy2DDrawingExports.h"

namespace {

// Returns 0 after painting, or 5 without touching cairo when the context is null. The drawing
// entry points below take their result from here, apart from the null check that CZy2DDrawing_Dc
// makes itself.
int Paint(cairo_t* dc) {
    if (dc == nullptr) return 5;
    // Saving and restoring keeps magenta from staying behind as the caller's source colour. The
    // paint reaches as far as the current clip allows.
    cairo_save(dc);
    cairo_set_source_rgb(dc, 1, 0, 1);
    cairo_paint(dc);
    cairo_restore(dc);
    return 0;
}

} // namespace

extern "C" {

ZY_DRAWING_API int ZyDrawingTestMarker() {
    return 1;
}

// The unnamed parameters are ignored, so the pointers are neither read nor written. The signature
// still has to match the one callers use: a C export name carries no parameter types, so a lookup
// by name would not notice a difference.
ZY_DRAWING_API int CZy2DDrawing_Bitmap(cairo_t* dc, int, int, int, int, cairo_surface_t*, double, int*, int*,
                                       int, ZyColorRef) {
    return Paint(dc);
}
ZY_DRAWING_API int CZy2DDrawing_ChromaticityDiagram(cairo_t* dc, ZyDrawRect, int, int, int) {
    return Paint(dc);
}
ZY_DRAWING_API int CZy2DDrawing_ColorShift(cairo_t* dc, ZyColorRef, int, int, int, int, int, int,
                                           ZyDrawRect) {
    return Paint(dc);
}
ZY_DRAWING_API int CZy2DDrawing_Cross(cairo_t* dc, ZyDrawRect) {
    return Paint(dc);
}
ZY_DRAWING_API int CZy2DDrawing_Dc(cairo_t* target, ZyDrawRect, cairo_t*, ZyDrawRect, int, int, int, int,
                                   ZyColorRef) {
    // A null target gives 7 here, not the 5 of Paint, so it has to be tested before Paint is
    // called. The second context is not looked at, even when it is null.
    return target == nullptr ? 7 : Paint(target);
}
ZY_DRAWING_API int CZy2DDrawing_DragRect(cairo_t* dc, ZyDrawRect) {
    return Paint(dc);
}
ZY_DRAWING_API int CZy2DDrawing_EditLine(cairo_t* dc, int, int, int, int, ZyColorRef) {
    return Paint(dc);
}
ZY_DRAWING_API int CZy2DDrawing_Evaluation(cairo_t* dc, ZyDrawRect, ZyColorRef, ZyColorRef, int, int, int,
                                           int) {
    return Paint(dc);
}
ZY_DRAWING_API int CZy2DDrawing_Mark(cairo_t* dc, int, int, ZyColorRef, ZyColorRef) {
    return Paint(dc);
}
ZY_DRAWING_API int CZy2DDrawing_Polygon(cairo_t* dc, const ZyDrawPoint*, int, ZyColorRef, const char*, int,
                                        int) {
    return Paint(dc);
}
ZY_DRAWING_API int CZy2DDrawing_PolygonDrawDragHandles(cairo_t* dc, ZyDrawRect, const ZyDrawPoint*, int, int,
                                                       int) {
    return Paint(dc);
}
ZY_DRAWING_API int CZy2DDrawing_Rectangle(cairo_t* dc, ZyDrawRect, ZyColorRef, const char*, int, int) {
    return Paint(dc);
}
ZY_DRAWING_API int CZy2DDrawing_SelectAnyTwoPoints(cairo_t* dc, int, int, int, int) {
    return Paint(dc);
}
ZY_DRAWING_API int CZy2DDrawing_ToolTip(cairo_t* dc, ZyDrawRect, const char*, int, int, int) {
    return Paint(dc);
}
ZY_DRAWING_API int CZy2DDrawing_VHLine(cairo_t* dc, ZyDrawRect, int, int, ZyColorRef) {
    return Paint(dc);
}

} // extern "C"
