#pragma once

#include "app/views/DrawingLibrary.h"

#include <string>

namespace zy::views {

// The drawing calls the views make most, each through the library's entry point of the same shape
// looked up at the call. A null or unloaded library, or a missing entry point, draws nothing and
// gives 0; other results of the entry points (5 or 7 for a missing context) are passed on.
int DrawToolTip(const DrawingLibrary* library, cairo_t* dc, const std::string& text, int alpha,
                ZyDrawRect bounds, int x, int y);
int DrawDragRect(const DrawingLibrary* library, cairo_t* dc, ZyDrawRect r);
int DrawVHLine(const DrawingLibrary* library, cairo_t* dc, ZyColorRef color, ZyDrawRect r, int x, int y);
int DrawCircle(const DrawingLibrary* library, cairo_t* dc, ZyDrawRect r, ZyColorRef color,
               const std::string& label, int labelX, int labelY);
int DrawRectangle(const DrawingLibrary* library, cairo_t* dc, ZyDrawRect r, ZyColorRef color,
                  const std::string& label, int labelX, int labelY);
int DrawEvaluation(const DrawingLibrary* library, cairo_t* dc, ZyDrawRect r, int color, int outlineColor,
                   int width, int number, int labelX, int labelY);
// `line` holds the start point in left and top, the end point in right and bottom.
int DrawColorShift(const DrawingLibrary* library, cairo_t* dc, ZyColorRef color, int arrowType,
                   ZyDrawRect line, int circleFlag, ZyDrawRect circle);
// A plain 1:1 copy of the source rectangle's size from the source's origin to the target's origin.
int DrawDc(const DrawingLibrary* library, cairo_t* target, ZyDrawRect targetRect, cairo_t* source,
           ZyDrawRect sourceRect);

} // namespace zy::views
