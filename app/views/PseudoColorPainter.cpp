/*
 * Paints the pseudo colour view in layers: the picture, then contours, spot frames, colour shift
 * arrows, grid, the marks or layout spots of the view mode, drag rectangles and the tip. Paint
 * chains the steps by a result code, and the first nonzero code skips the remaining layers and
 * goes back to the caller. The picture comes first, both to lie underneath and because its drawing
 * call may correct the origin held in the view's settings. Overlays keep their positions in image
 * pixels and convert them through the view state when drawn. The converted picture is kept between
 * paints and rebuilt when its generation number changes.
 */
#include "app/views/PseudoColorPainter.h"

#include "app/core/ColorImage.h"
#include "app/core/CurrentData.h"
#include "app/core/DataFile.h"
#include "app/core/DialogLauncherRules.h"
#include "app/core/EvalRangePixels.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/views/CColorPalette.h"
#include "app/views/ColorGap.h"
#include "app/views/DrawingCalls.h"
#include "app/views/PseudoColorViewState.h"

#include "shared/PixelSentinels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace zy {

namespace {

using Axis = PseudoColorViewState::Axis;

// Colours hold red in the lowest byte, then green, then blue: 0x00FFCC33 is red 0x33, green 0xCC,
// blue 0xFF. Cairo wants each channel from 0 to 1, hence the division by 255.
void SetSource(cairo_t* dc, std::uint32_t color) {
    cairo_set_source_rgb(dc, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                         ((color >> 16) & 0xFF) / 255.0);
}

// Gives nullptr when there are no settings or no current data; the callers take that as nothing to
// draw and return 0.
const DataFile* ShownData(const PseudoColorViewState& state) {
    const ViewDisplaySettings* s = state.Settings();
    return s != nullptr && s->currentData != nullptr ? s->currentData->dataFile : nullptr;
}

// The spot's outline in data pixels: every vertex of a polygon, else its two corners.
std::vector<ZyDrawPoint> SpotOutline(const SpotLayoutInstance& instance, int spot) {
    std::vector<ZyDrawPoint> points;
    const tagSpotData_define* data = instance.GetSpot(spot);
    if (data == nullptr) return points;
    // A shape other than a polygon yields at most two points, and fewer if its vertex list is
    // short. The result can therefore hold too few points to draw, and callers must check its size
    // before indexing.
    const int count = data->shape == tagSpotData_define::Polygon
                          ? int(data->vertices.size())
                          : std::min<int>(2, int(data->vertices.size()));
    for (int v = 0; v < count; ++v) {
        const tagPoint p = instance.GetSpotVertex(spot, v);
        points.push_back({static_cast<int>(p.x), static_cast<int>(p.y)});
    }
    return points;
}

} // namespace

// Picks the colour entry one above the level, held inside the list. With 8 levels, level 3 gives
// entry 4, while levels 7 and 8 both give entry 7. The inner max keeps the clamp's bounds in order
// when levels is 0.
int ContourPenIndex(int level, int levels) {
    // Accumulated levels can run one past the list; the last entry serves them.
    return std::clamp(level + 1, 0, std::max(levels - 1, 0));
}

// Number 7 becomes "[7]", "<7>", "-7-" or the number in double quotes for formats 1 to 4; any
// other format gives the bare number.
std::string FormatSpotNumber(int format, int number) {
    const std::string n = std::to_string(number);
    switch (format) {
    case 1:
        return "[" + n + "]";
    case 2:
        return "<" + n + ">";
    case 3:
        return "-" + n + "-";
    case 4:
        return "\"" + n + "\"";
    default:
        return n;
    }
}

// Prefers the right side of the frame, then the space above, then below. In a client 400 wide, a
// right edge at 300 puts the label at x 307 beside the top edge. A right edge at 399 with top 40
// moves it to y 25 above the frame; with top 0 and bottom 90 it goes to y 97 below.
void SpotFrameLabelPosition(int left, int top, int right, int bottom, int clientRight, int& x, int& y) {
    if (right + 2 < clientRight) {
        x = right + 7;
        y = top;
    } else if (top > 0) {
        x = left + 5;
        y = top - 15;
    } else {
        x = left + 5;
        y = bottom + 7;
    }
}

// Chooses the right end of the spot while its right edge plus the range's left stays under the
// target width, else the left end. With width 500 and a range starting at 20/20, r 100 and t 50
// give x 95, y 35. With r 490 the sum is 510, so x becomes l - 15 and y lies 5 above either the
// bottom or the top edge.
void LayoutSpotLabelPosition(int l, int t, int r, int b, int targetWidth, int rangeLeft, int rangeTop,
                             int rangeBottom, int& x, int& y) {
    if (r + rangeLeft < targetWidth) {
        if (t + rangeTop > 15) {
            x = r - 5;
            y = t - 15;
        } else {
            x = r + 5;
            y = b;
        }
    } else if (b < rangeBottom - rangeTop && t <= rangeTop) {
        x = l - 15;
        y = b - 5;
    } else {
        x = l - 15;
        y = t - 5;
    }
}

// The painter owns the cached surface, so a pointer handed out by PictureSurface must not be
// destroyed by its user or kept beyond the next rebuild.
PseudoColorPainter::~PseudoColorPainter() {
    if (m_surface != nullptr) cairo_surface_destroy(m_surface);
}

// Returns the cached surface while the generation numbers match. Code that alters the picture must
// therefore also change m_pictureGeneration, or the old image stays on screen. The result is
// nullptr when no picture exists or cairo cannot create the surface.
cairo_surface_t* PseudoColorPainter::PictureSurface(const PseudoColorViewState& state) {
    if (m_surface != nullptr && m_surfaceGeneration == state.m_pictureGeneration) return m_surface;
    if (m_surface != nullptr) cairo_surface_destroy(m_surface);
    // Cleared before the early returns below, so that a failed rebuild does not leave a destroyed
    // surface to be returned or destroyed again later.
    m_surface = nullptr;
    const CMyDibSection& dib = state.m_picture;
    if (!dib.IsCreated()) return nullptr;
    // The width serves for both sides: the picture has to be square, with at least as many rows as
    // columns.
    const int n = dib.Width();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, n, n);
    // Cairo reports failure through the status of the returned surface, not through a null
    // pointer, and the error surface may be destroyed like any other.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo requires a flush before its pixels are written directly and a mark_dirty afterwards;
    // without the latter it may go on using stale content.
    cairo_surface_flush(surface);
    unsigned char* out = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < n; ++row) {
        // The address is fetched anew for each row, so padding at the end of a source row does no
        // harm. The target stride is in bytes, hence the byte arithmetic before the cast.
        const std::uint8_t* in = dib.GetPixelAddress(row, 0);
        auto* line = reinterpret_cast<std::uint32_t*>(out + std::size_t(row) * std::size_t(stride));
        for (int column = 0; column < n; ++column, in += 3)
            line[column] = (std::uint32_t(in[2]) << 16) | (std::uint32_t(in[1]) << 8) | in[0];
    }
    cairo_surface_mark_dirty(surface);
    m_surface = surface;
    m_surfaceGeneration = state.m_pictureGeneration;
    return m_surface;
}

int PseudoColorPainter::Paint(cairo_t* dc, PseudoColorViewState& state) {
    const ViewDisplaySettings* s = state.Settings();
    // Without a context, settings or a loaded library there is nothing to paint, and this counts
    // as success.
    if (dc == nullptr || s == nullptr || m_library == nullptr || !m_library->IsLoaded()) return 0;
    const ZyDrawRect client{0, 0, state.ClientWidth(), state.ClientHeight()};
    int code = DrawPicture(dc, state, client);
    if (code == 0 && s->viewMode == 0) code = DrawContours(dc, state);
    if (code == 0) code = DrawSpotFrames(dc, state, client);
    // In view mode 2 the arrows and the layout spots exclude each other: colorShiftShown selects
    // the arrows here and rules out the spots further down.
    if (code == 0 && s->viewMode == 2 && s->colorShiftShown != 0 && !m_luminanceConverted)
        code = DrawColorShiftArrows(dc, state);
    if (code == 0 && s->gridShown != 0) code = DrawGrid(dc, state, client);
    if (code == 0) {
        if (s->viewMode == 1) {
            code = DrawPointMarks(dc, state, client);
            if (code == 0) code = DrawTwoPointLines(dc, state, 0, 0);
            if (code == 0)
                code = views::DrawVHLine(m_library, dc, 0x00FFFFFF, client, state.m_mouseX, state.m_mouseY);
        } else if ((s->viewMode == 2 && s->colorShiftShown == 0) ||
                   (s->viewMode == 3 && s->spotsOnDiagram != 0)) {
            code = DrawLayoutSpots(dc, state, client);
        }
    }
    if (code == 0) {
        // This rectangle is handed over unconverted, as window coordinates; the diagram rectangle
        // below is held in image pixels and is converted edge by edge.
        const PixelRect& d = state.m_dragRect;
        code = views::DrawDragRect(m_library, dc, {d.left, d.top, d.right, d.bottom});
    }
    if (code == 0 && s->viewMode == 3 && s->diagramRangeSelection == 0) {
        const PixelRect& d = state.m_diagramRect;
        const ZyDrawRect r{
            state.ImageToWindow(d.left, Axis::Horizontal), state.ImageToWindow(d.top, Axis::Vertical),
            state.ImageToWindow(d.right, Axis::Horizontal), state.ImageToWindow(d.bottom, Axis::Vertical)};
        // A rectangle without width or height after conversion is left out.
        if (r.right > r.left && r.bottom > r.top) code = views::DrawDragRect(m_library, dc, r);
    }
    if (code == 0 && state.m_tipShown != 0 && s->cursorX >= 0 && s->cursorY >= 0) {
        std::string text;
        // A value that cannot be formatted just means no tip; the failure does not become the
        // result of the paint.
        if (FormatPixelValueText(s->cursorX, s->cursorY, s->cursorValue, text, s->quantity, m_output) == 0 &&
            !text.empty())
            // The fade level goes in as the tip's opacity, as the views have always passed it.
            code = views::DrawToolTip(m_library, dc, text, state.m_fadeLevel, client, state.m_mouseX,
                                      state.m_mouseY);
    }
    return code;
}

// Without a picture this returns 0, so the remaining layers are still painted. The state is not
// const here because the origin is passed by address and may be written.
int PseudoColorPainter::DrawPicture(cairo_t* dc, PseudoColorViewState& state, ZyDrawRect rect) {
    ViewDisplaySettings* s = state.Settings();
    cairo_surface_t* picture = PictureSurface(state);
    if (picture == nullptr || s == nullptr) return 0;
    // The library pulls the origin back when the visible part would leave the picture.
    return ZY_DRAWING_CALL(m_library, CZy2DDrawing_Bitmap, dc, rect.left, rect.top, rect.right, rect.bottom,
                           picture, state.Zoom(), &s->originX, &s->originY, 0,
                           static_cast<ZyColorRef>(0x00FFFFFF));
}

int PseudoColorPainter::DrawContours(cairo_t* dc, const PseudoColorViewState& state) {
    const ViewDisplaySettings* s = state.Settings();
    if (s == nullptr || s->contoursShown != 1 || state.m_contours.empty()) return 0;
    // The limits keep the colour list from being empty or huge, so the index from ContourPenIndex
    // always falls inside it.
    const int levels = std::clamp<int>(s->contourLevels, 1, 256);
    std::vector<std::uint32_t> colors(std::size_t(levels), 0);
    // A colour picture gets grey lines, a grey picture coloured ones.
    CColorPalette::BuildColorList(levels, s->colorMode == 1, colors.data());
    cairo_save(dc);
    cairo_set_antialias(dc, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(dc, 1.0);
    int level = -1;
    for (const ContourSegment& g : state.m_contours) {
        // Segments of one level are gathered into a single path. Cairo applies the current colour
        // at the stroke, so the path gathered so far must be stroked before the colour changes.
        // The stroke for the first segment finds an empty path and draws nothing.
        if (g.level != level) {
            cairo_stroke(dc);
            level = g.level;
            SetSource(dc, colors[std::size_t(ContourPenIndex(level, levels))]);
        }
        const double x1 = state.ImageToWindow(g.x1, Axis::Horizontal),
                     y1 = state.ImageToWindow(g.y1, Axis::Vertical);
        const double x2 = state.ImageToWindow(g.x2, Axis::Horizontal),
                     y2 = state.ImageToWindow(g.y2, Axis::Vertical);
        // Half a pixel moves the line onto pixel centres: a line of width 1 at 10.5 covers exactly
        // the pixel from 10 to 11.
        cairo_move_to(dc, x1 + 0.5, y1 + 0.5);
        cairo_line_to(dc, x2 + 0.5, y2 + 0.5);
    }
    // The last level has no successor to trigger its stroke, so it is drawn here.
    cairo_stroke(dc);
    cairo_restore(dc);
    return 0;
}

int PseudoColorPainter::DrawSpotFrames(cairo_t* dc, const PseudoColorViewState& state, ZyDrawRect rect) {
    const ViewDisplaySettings* s = state.Settings();
    const int n = state.PictureSize();
    if (s == nullptr || n <= 0) return 0;
    PixelRect visible{};
    state.GetVisibleImageRect(visible);
    // A single spot needs no number; -1 is passed in place of it when labels are off.
    const bool labels = s->spots.size() >= 2 && s->numberDisplay == 1;
    for (const SpotEntry& e : s->spots) {
        int l = state.ImageToWindow(e.left, Axis::Horizontal) + rect.left;
        int t = state.ImageToWindow(e.top, Axis::Vertical) + rect.top;
        // The stored right and bottom edges are inclusive. A spot from 10 to 19 converts 10 and
        // 20, so the frame encloses all of pixel 19 when the picture is enlarged.
        int r = state.ImageToWindow(e.right + 1, Axis::Horizontal) + rect.left;
        int b = state.ImageToWindow(e.bottom + 1, Axis::Vertical) + rect.top;
        // A spot reaching the picture's last column, while that column is visible, is pinned to
        // the client edge. In a client 500 wide r becomes 498, and the 2 added in the drawing call
        // bring it to 500.
        if (e.right == n - 1 && visible.right == n - 1) r = state.ClientWidth() - 2;
        if (e.bottom == n - 1 && visible.bottom == n - 1) b = state.ClientHeight() - 2;
        const std::uint32_t color = s->regionMode == 1 && e.checked != 0 ? 0x00FFCC33 : 0x0000F0F0;
        int x = 0, y = 0;
        SpotFrameLabelPosition(l, t, r, b, state.ClientWidth(), x, y);
        const int code = views::DrawEvaluation(m_library, dc, {l, t, r + 2, b + 2}, int(color), 0x00191919, 2,
                                               labels ? e.number : -1, x, y);
        if (code != 0) return code;
    }
    return 0;
}

int PseudoColorPainter::DrawGrid(cairo_t* dc, const PseudoColorViewState& state, ZyDrawRect rect) {
    const ViewDisplaySettings* s = state.Settings();
    const int n = state.PictureSize();
    if (s == nullptr || n <= 0) return 0;
    int pitch = s->gridPitch;
    // The automatic pitch gives ten lines each way for the two named sizes: 0 to 450 in steps of
    // 50 for 490, and 0 to 180 in steps of 20 for 196.
    if (s->gridPitchAutomatic == 1) pitch = n == 490 ? 50 : n == 196 ? 20 : 100;
    // A pitch of zero would keep the loop below from ever ending.
    if (pitch <= 0) return 0;
    cairo_save(dc);
    cairo_set_antialias(dc, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(dc, 1.0);
    const double dash[] = {1.0, 1.0};
    // One pixel on and one off gives a dotted line; the save and restore around it keep the dash
    // from reaching later layers.
    cairo_set_dash(dc, dash, 2, 0.0);
    SetSource(dc, 0x00999933);
    // One loop serves both directions because the picture is square. Lines that fall outside the
    // rectangle are skipped separately for x and y.
    for (int k = 0; k < n; k += pitch) {
        const int x = rect.left + state.ImageToWindow(k, Axis::Horizontal);
        if (x >= rect.left && x < rect.right) {
            cairo_move_to(dc, x + 0.5, rect.top);
            cairo_line_to(dc, x + 0.5, rect.bottom);
        }
        const int y = rect.top + state.ImageToWindow(k, Axis::Vertical);
        if (y >= rect.top && y < rect.bottom) {
            cairo_move_to(dc, rect.left, y + 0.5);
            cairo_line_to(dc, rect.right, y + 0.5);
        }
    }
    cairo_stroke(dc);
    cairo_restore(dc);
    return 0;
}

int PseudoColorPainter::DrawPointMarks(cairo_t* dc, const PseudoColorViewState& state, ZyDrawRect rect) {
    const ViewDisplaySettings* s = state.Settings();
    if (s == nullptr) return 0;
    // The second limit keeps the index inside the fixed number of marks even if markCount is
    // larger.
    for (int i = 0; i < s->markCount && i < kMaxPointMarks; ++i) {
        const PointMark& m = s->marks[std::size_t(i)];
        const int x = rect.left + state.ImageToWindow(m.imageX, Axis::Horizontal);
        const int y = rect.top + state.ImageToWindow(m.imageY, Axis::Vertical);
        views::DrawVHLine(m_library, dc, m.color, rect, x, y);
        // A selected mark gives up its own colour for a fixed black and white pair; its cross
        // lines keep the colour.
        const int code = m.selected != 0 ? ZY_DRAWING_CALL(m_library, CZy2DDrawing_Mark, dc, x, y,
                                                           ZyColorRef{0}, ZyColorRef{0xFFFFFF})
                                         : ZY_DRAWING_CALL(m_library, CZy2DDrawing_Mark, dc, x, y,
                                                           ZyColorRef{m.color}, ZyColorRef{0x333333});
        if (code != 0) return code;
    }
    return 0;
}

// Converts both end points to window pixels, shifted by left and top; Paint passes 0 for both. As
// with the marks, a fixed maximum limits the count.
int PseudoColorPainter::DrawTwoPointLines(cairo_t* dc, const PseudoColorViewState& state, int left, int top) {
    const ViewDisplaySettings* s = state.Settings();
    if (s == nullptr) return 0;
    for (int i = 0; i < s->lineCount && i < kMaxTwoPointLines; ++i) {
        const TwoPointLine& l = s->lines[std::size_t(i)];
        const int x1 = left + state.ImageToWindow(l.imageX1, Axis::Horizontal);
        const int y1 = top + state.ImageToWindow(l.imageY1, Axis::Vertical);
        const int x2 = left + state.ImageToWindow(l.imageX2, Axis::Horizontal);
        const int y2 = top + state.ImageToWindow(l.imageY2, Axis::Vertical);
        int code = ZY_DRAWING_CALL(m_library, CZy2DDrawing_EditLine, dc, x1, y1, x2, y2, ZyColorRef{l.color});
        // The selection is drawn after the line and on the same end points, so it lies on top.
        if (code == 0 && l.selected != 0)
            code = ZY_DRAWING_CALL(m_library, CZy2DDrawing_SelectAnyTwoPoints, dc, x1, y1, x2, y2);
        if (code != 0) return code;
    }
    return 0;
}

int PseudoColorPainter::DrawLayoutSpots(cairo_t* dc, const PseudoColorViewState& state, ZyDrawRect rect) {
    const ViewDisplaySettings* s = state.Settings();
    const DataFile* data = ShownData(state);
    if (s == nullptr || data == nullptr) return 0;
    const EvaluationCondition& condition = data->evaluationCondition;
    const int dataSize = data->dataSettings.dataSize;
    const float scale = DataScale(dataSize);
    // Fitting writes into the layout: fit a copy, so painting never changes the data.
    SpotLayoutDef layout = condition.spotLayout;
    SpotLayoutInstance instance(&layout);
    instance.m_imageWidth = instance.m_imageHeight = DataRecord::kPlaneEdge;
    const int width = rect.right - rect.left;
    for (std::size_t r = 0; r < condition.rangeDef.ranges.size(); ++r) {
        const tagEvalRangeRect range =
            RangeToImagePixels(condition.rangeDef.ranges[r], condition.rangeDef.rangeMode, dataSize);
        instance.SetScale(scale);
        instance.SetArea(range);
        // Only the first range fits the spots. The fitted layout stays in the local copy, and the
        // later ranges reuse it with their own area.
        if (r == 0) instance.FitSpotsToArea();
        // There may be fewer advanced settings than ranges; the spots of a range without settings
        // count as not calibrated.
        const auto* settings =
            r < condition.advancedSettings.size() ? &condition.advancedSettings[r] : nullptr;
        for (int n = 0; n < instance.GetSpotCount(); ++n) {
            // Numbers start again at 1 in every range. An empty label stands for numbers switched
            // off.
            const std::string label =
                s->spotNumbersShown == 1 ? FormatSpotNumber(s->numberFormat, n + 1) : "";
            const bool calibrated = settings != nullptr && std::size_t(n) < settings->spots.size() &&
                                    settings->spots[std::size_t(n)].userCalibrationOn == 1;
            const std::uint32_t color = calibrated ? s->calibratedSpotColor : s->spotColor;
            std::vector<ZyDrawPoint> points = SpotOutline(instance, n);
            const int shape = instance.GetSpotShape(n);
            const std::size_t needed = shape == tagSpotData_define::Polygon ? 3 : 2;
            // Too few points to form the shape stops the drawing with a nonzero code, which also
            // makes Paint skip its remaining layers.
            if (points.size() < needed) return 7;
            for (std::size_t k = 0; k < points.size(); ++k) {
                // The second corner of a box is inclusive, so it is moved on by one data pixel
                // before conversion: corners 10 and 19 convert as 10 and 20. Polygon vertices are
                // converted as they are.
                const int add = shape != tagSpotData_define::Polygon && k == 1 ? 1 : 0;
                points[k] = {state.ImageToWindow(points[k].x + add, Axis::Horizontal) + rect.left,
                             state.ImageToWindow(points[k].y + add, Axis::Vertical) + rect.top};
            }
            ZyDrawRect drawn{};
            int code = 0;
            int x = 0, y = 0;
            if (shape == tagSpotData_define::Polygon) {
                // The bounding box of a polygon serves only to place its label; the shape itself
                // is drawn from the converted points.
                drawn = {points[0].x, points[0].y, points[0].x, points[0].y};
                for (const ZyDrawPoint& p : points)
                    drawn = {std::min(drawn.left, p.x), std::min(drawn.top, p.y), std::max(drawn.right, p.x),
                             std::max(drawn.bottom, p.y)};
                LayoutSpotLabelPosition(drawn.left, drawn.top, drawn.right, drawn.bottom, width, range.left,
                                        range.top, range.bottom, x, y);
                code = ZY_DRAWING_CALL(m_library, CZy2DDrawing_Polygon, dc, points.data(), int(points.size()),
                                       ZyColorRef{color}, label.c_str(), x, y);
            } else {
                // An ellipse gets its box widened by one window pixel at the left and top as well;
                // a rectangle grows only at the right and bottom.
                const int grow = shape == tagSpotData_define::Ellipse ? 1 : 0;
                drawn = {points[0].x - grow, points[0].y - grow, points[1].x + 1, points[1].y + 1};
                LayoutSpotLabelPosition(drawn.left, drawn.top, drawn.right, drawn.bottom, width, range.left,
                                        range.top, range.bottom, x, y);
                code = shape == tagSpotData_define::Ellipse
                           ? views::DrawCircle(m_library, dc, drawn, color, label, x, y)
                           : views::DrawRectangle(m_library, dc, drawn, color, label, x, y);
            }
            if (code != 0) return code;
        }
    }
    return 0;
}

// Draws, for each usable spot, an arrow for the distance between its chromaticity and a reference.
// Each range is handled in two passes, the first finding the largest distance, the second
// computing and drawing the arrows. Everything stays in data pixels until ColorGap has placed the
// arrow, and only then is converted to the window.
int PseudoColorPainter::DrawColorShiftArrows(cairo_t* dc, const PseudoColorViewState& state) {
    const ViewDisplaySettings* s = state.Settings();
    const DataFile* data = ShownData(state);
    const ColorImage* image = state.Image();
    if (s == nullptr || data == nullptr || image == nullptr) return 0;
    const EvaluationCondition& condition = data->evaluationCondition;
    const int dataSize = data->dataSettings.dataSize;
    const float k = static_cast<float>(dataSize) / float(DataRecord::kPlaneEdge);
    const bool uv = s->chromaticitySystem != 0;
    const std::vector<RangeSpotResults> results = image->GetSpotResults();
    const std::vector<float>& planeX = image->ChromaticityPlane(uv ? ColorImage::UPrime : ColorImage::SmallX);
    const std::vector<float>& planeY = image->ChromaticityPlane(uv ? ColorImage::VPrime : ColorImage::SmallY);
    SpotLayoutDef layout = condition.spotLayout;
    SpotLayoutInstance instance(&layout);
    int last = 0;
    for (std::size_t r = 0; r < condition.rangeDef.ranges.size(); ++r) {
        const tagEvalRangeRect& stored = condition.rangeDef.ranges[r];
        // The edges are inclusive, hence the + 1, and 0.5 rounds to the nearest pixel. With k at
        // 0.5, a stored range from 0 to 100 is 101 wide and gives 51.
        const int rangeWidth = static_cast<int>(k * float(stored.right - stored.left + 1) + 0.5f);
        const int rangeHeight = static_cast<int>(k * float(stored.bottom - stored.top + 1) + 0.5f);
        const tagEvalRangeRect range = RangeToImagePixels(stored, condition.rangeDef.rangeMode, dataSize);
        instance.SetScale(DataScale(dataSize));
        instance.SetArea(range);
        // Results are matched to the layout by position, first range and then spot; a range beyond
        // the results gets no arrows.
        const RangeSpotResults* spots = r < results.size() ? &results[r] : nullptr;

        ChromaticityPoint reference{};
        // Mode 1 takes the fixed reference from the settings, in the chosen chromaticity system.
        // Otherwise the reference is the image's own value at the centre of the range, so it
        // differs from range to range.
        if (s->referenceMode == 1) {
            reference = uv ? ChromaticityPoint{s->referenceU, s->referenceV}
                           : ChromaticityPoint{s->referenceX, s->referenceY};
        } else {
            const int cx = (range.left + range.right + 1) / 2, cy = (range.top + range.bottom + 1) / 2;
            // The index is meaningless for a centre outside the image, as a negative value wraps
            // around in std::size_t. It is used only after the inside test and the size checks
            // have passed.
            const std::size_t at = std::size_t(cy) * std::size_t(image->Width()) + std::size_t(cx);
            const bool inside = cx >= 0 && cy >= 0 && cx < image->Width() && cy < image->Height();
            reference = inside && at < planeX.size() && at < planeY.size()
                            ? ChromaticityPoint{planeX[at], planeY[at]}
                            : ChromaticityPoint{-1.0f, -1.0f};
        }
        // A spot without its result, on a sentinel or at zero, or a reference that is missing or
        // not positive in x gives no arrow.
        const auto spotPoint = [&](int n, ChromaticityPoint& a) {
            if (spots == nullptr || std::size_t(n) >= spots->spots.size()) return false;
            const SpotColorValues& v = spots->spots[std::size_t(n)].values;
            a = uv ? ChromaticityPoint{v[SpotColorValues::UPrime], v[SpotColorValues::VPrime]}
                   : ChromaticityPoint{v[SpotColorValues::SmallX], v[SpotColorValues::SmallY]};
            return ColorShiftPointsUsable(a, reference);
        };
        // The largest distance is needed before the first arrow can be computed, hence the
        // separate pass. It starts at zero for each range, so arrows are scaled within their own
        // range. Both passes must skip the same spots.
        double largest = 0.0;
        for (int n = 0; n < instance.GetSpotCount(); ++n) {
            ChromaticityPoint a{};
            if (SpotOutline(instance, n).size() < 2 || !spotPoint(n, a)) continue;
            const double dx = double(a.x) - reference.x, dy = double(a.y) - reference.y;
            largest = std::max(largest, std::sqrt(dx * dx + dy * dy));
        }
        for (int n = 0; n < instance.GetSpotCount(); ++n) {
            ChromaticityPoint a{};
            const std::vector<ZyDrawPoint> outline = SpotOutline(instance, n);
            if (outline.size() < 2 || !spotPoint(n, a)) continue;
            ColorGap gap;
            gap.ratio = s->arrowRatio;
            gap.limit = s->shiftLimit;
            gap.rangeWidth = rangeWidth;
            gap.rangeHeight = rangeHeight;
            // The spot's bounding box, grown from its first point over all the others, is in data
            // pixels like the range sizes above.
            gap.spotRect = {outline[0].x, outline[0].y, outline[0].x, outline[0].y};
            for (const ZyDrawPoint& p : outline)
                gap.spotRect = {std::min(gap.spotRect.left, p.x), std::min(gap.spotRect.top, p.y),
                                std::max(gap.spotRect.right, p.x), std::max(gap.spotRect.bottom, p.y)};
            gap.uvSystem = uv ? 1 : 0;
            gap.ComputeArrow(a, reference, largest);
            // A negative centre after the computation means there is no arrow to place for this
            // spot.
            if (gap.centerX < 0 || gap.centerY < 0) continue;
            const std::uint32_t color = s->arrowColorMode == 1 ? gap.color : s->arrowFixedColor;
            const int sx = state.ImageToWindow(gap.centerX, Axis::Horizontal);
            const int sy = state.ImageToWindow(gap.centerY, Axis::Vertical);
            const int ex = state.ImageToWindow(gap.endX, Axis::Horizontal);
            const int ey = state.ImageToWindow(gap.endY, Axis::Vertical);
            const int circle = s->circleShown == 1 && gap.length > 0.0 ? 1 : 0;
            // The circle is centred on the arrow's start with the arrow's length as radius.
            const int c =
                static_cast<int>(std::sqrt(double(ex - sx) * (ex - sx) + double(ey - sy) * (ey - sy)) + 0.5);
            last = views::DrawColorShift(m_library, dc, color, s->arrowLineType, {sx, sy, ex, ey}, circle,
                                         {sx - c, sy - c, sx + c, sy + c});
        }
    }
    return last;
}

} // namespace zy
