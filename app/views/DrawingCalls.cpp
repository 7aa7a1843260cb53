/*
 * Gives typed functions for the drawing library's entry points, so callers need not know the entry
 * names or their argument order. Each function holds no state, passes its arguments through
 * ZY_DRAWING_CALL and returns the result of that call.
 */
#include "app/views/DrawingCalls.h"

namespace zy::views {

// The entry takes the bounds before the text and the alpha last, unlike this signature. The text
// pointer is good only while the caller's string lives unchanged.
int DrawToolTip(const DrawingLibrary* library, cairo_t* dc, const std::string& text, int alpha,
                ZyDrawRect bounds, int x, int y) {
    return ZY_DRAWING_CALL(library, CZy2DDrawing_ToolTip, dc, bounds, text.c_str(), x, y, alpha);
}

int DrawDragRect(const DrawingLibrary* library, cairo_t* dc, ZyDrawRect r) {
    return ZY_DRAWING_CALL(library, CZy2DDrawing_DragRect, dc, r);
}

// The colour moves from third place here to last place in the entry's argument list.
int DrawVHLine(const DrawingLibrary* library, cairo_t* dc, ZyColorRef color, ZyDrawRect r, int x, int y) {
    return ZY_DRAWING_CALL(library, CZy2DDrawing_VHLine, dc, r, x, y, color);
}

int DrawCircle(const DrawingLibrary* library, cairo_t* dc, ZyDrawRect r, ZyColorRef color,
               const std::string& label, int labelX, int labelY) {
    return ZY_DRAWING_CALL(library, CZy2DDrawing_Circle, dc, r, color, label.c_str(), labelX, labelY);
}

int DrawRectangle(const DrawingLibrary* library, cairo_t* dc, ZyDrawRect r, ZyColorRef color,
                  const std::string& label, int labelX, int labelY) {
    return ZY_DRAWING_CALL(library, CZy2DDrawing_Rectangle, dc, r, color, label.c_str(), labelX, labelY);
}

// Both colours arrive as plain int and are cast to the library's colour type here.
int DrawEvaluation(const DrawingLibrary* library, cairo_t* dc, ZyDrawRect r, int color, int outlineColor,
                   int width, int number, int labelX, int labelY) {
    return ZY_DRAWING_CALL(library, CZy2DDrawing_Evaluation, dc, r, static_cast<ZyColorRef>(color),
                           static_cast<ZyColorRef>(outlineColor), width, number, labelX, labelY);
}

// The line's rectangle serves as two end points and is unpacked into four numbers, while the
// circle's rectangle is passed whole.
int DrawColorShift(const DrawingLibrary* library, cairo_t* dc, ZyColorRef color, int arrowType,
                   ZyDrawRect line, int circleFlag, ZyDrawRect circle) {
    return ZY_DRAWING_CALL(library, CZy2DDrawing_ColorShift, dc, color, arrowType, line.left, line.top,
                           line.right, line.bottom, circleFlag, circle);
}

// The last five arguments are fixed, so callers choose only the two contexts and their rectangles.
int DrawDc(const DrawingLibrary* library, cairo_t* target, ZyDrawRect targetRect, cairo_t* source,
           ZyDrawRect sourceRect) {
    return ZY_DRAWING_CALL(library, CZy2DDrawing_Dc, target, targetRect, source, sourceRect, 100, 0, 0, 0,
                           static_cast<ZyColorRef>(0x00FFFFFF));
}

} // namespace zy::views
