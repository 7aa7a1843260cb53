#pragma once

// The sixteen entry points of libZy2DDrawing.so. The program never links the library: it looks each
// entry point up by name at the moment of the call, so this header gives the names and the types.
// Every entry point draws onto a caller's cairo context (a wx device context's, an image surface's
// or an SVG surface's), leaves the context's state as it found it and returns an int.

#include <cairo.h>
#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define ZY_DRAWING_API __attribute__((visibility("default")))
#else
#define ZY_DRAWING_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// 0x00BBGGRR, as the program's color settings hold it.
typedef uint32_t ZyColorRef;

// Right and bottom exclusive.
typedef struct ZyDrawRect {
    int left;
    int top;
    int right;
    int bottom;
} ZyDrawRect;

typedef struct ZyDrawPoint {
    int x;
    int y;
} ZyDrawPoint;

// Labels and texts are UTF-8; a null or empty label draws no label.
ZY_DRAWING_API int CZy2DDrawing_Bitmap(cairo_t* dc, int left, int top, int right, int bottom,
                                       cairo_surface_t* bitmap, double zoomPercent, int* sourceX,
                                       int* sourceY, int transparent, ZyColorRef transparentColor);
ZY_DRAWING_API int CZy2DDrawing_ChromaticityDiagram(cairo_t* dc, ZyDrawRect area, int kind, int outlineOnly,
                                                    int labels);
ZY_DRAWING_API int CZy2DDrawing_Circle(cairo_t* dc, ZyDrawRect r, ZyColorRef color, const char* label,
                                       int labelX, int labelY);
ZY_DRAWING_API int CZy2DDrawing_ColorShift(cairo_t* dc, ZyColorRef color, int arrowType, int x1, int y1,
                                           int x2, int y2, int circleFlag, ZyDrawRect circle);
ZY_DRAWING_API int CZy2DDrawing_Cross(cairo_t* dc, ZyDrawRect r);
ZY_DRAWING_API int CZy2DDrawing_Dc(cairo_t* target, ZyDrawRect targetRect, cairo_t* source,
                                   ZyDrawRect sourceRect, int zoomPercent, int sourceX, int sourceY,
                                   int transparent, ZyColorRef transparentColor);
ZY_DRAWING_API int CZy2DDrawing_DragRect(cairo_t* dc, ZyDrawRect r);
ZY_DRAWING_API int CZy2DDrawing_EditLine(cairo_t* dc, int x1, int y1, int x2, int y2, ZyColorRef color);
ZY_DRAWING_API int CZy2DDrawing_Evaluation(cairo_t* dc, ZyDrawRect r, ZyColorRef color,
                                           ZyColorRef outlineColor, int width, int number, int labelX,
                                           int labelY);
ZY_DRAWING_API int CZy2DDrawing_Mark(cairo_t* dc, int x, int y, ZyColorRef color, ZyColorRef outlineColor);
ZY_DRAWING_API int CZy2DDrawing_Polygon(cairo_t* dc, const ZyDrawPoint* points, int count, ZyColorRef color,
                                        const char* label, int labelX, int labelY);
ZY_DRAWING_API int CZy2DDrawing_PolygonDrawDragHandles(cairo_t* dc, ZyDrawRect r, const ZyDrawPoint* points,
                                                       int count, int shapeType, int handleSize);
ZY_DRAWING_API int CZy2DDrawing_Rectangle(cairo_t* dc, ZyDrawRect r, ZyColorRef color, const char* label,
                                          int labelX, int labelY);
ZY_DRAWING_API int CZy2DDrawing_SelectAnyTwoPoints(cairo_t* dc, int x1, int y1, int x2, int y2);
ZY_DRAWING_API int CZy2DDrawing_ToolTip(cairo_t* dc, ZyDrawRect bounds, const char* text, int x, int y,
                                        int alpha);
ZY_DRAWING_API int CZy2DDrawing_VHLine(cairo_t* dc, ZyDrawRect r, int x, int y, ZyColorRef color);

#ifdef __cplusplus
} // extern "C"

static_assert(sizeof(ZyDrawRect) == 16 && offsetof(ZyDrawRect, bottom) == 12);
static_assert(sizeof(ZyDrawPoint) == 8 && offsetof(ZyDrawPoint, y) == 4);
#endif
