/*
 * Shows the finder image with the shapes a user can edit on it: the measuring area, the cross
 * section line and the fine tuning rectangle with its band. Shapes are kept in image coordinates
 * and mapped to the view for drawing and for testing the pointer. A press stores the starting
 * point and shape, each move derives the new shape from them, and the release ends the drag;
 * listeners hear of changes through ERV_SHAPE_CHANGED. Drawing composes the whole view in memory
 * with cairo, then puts it on screen and adds the corner letters.
 */
#include "app/measure/window/ExposureRangeImageView.h"

#include "app/controls/ProgramCursor.h"
#include "app/core/EvalRangePixels.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/measure/FinderBuffers.h"
#include "app/measure/FinderPicture.h"
#include "app/measure/RangeShapeEditor.h"
#include "app/views/DrawingCalls.h"

#include <cairo.h>

#include <wx/dc.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace zy {

wxDEFINE_EVENT(ERV_SHAPE_CHANGED, wxCommandEvent);

// Shared by all views of this class, and each constructor sets it back to 0, so creating a view
// switches the overlay off for the others too.
int ExposureRangeImageView::s_showFineTuningOverlay = 0;

namespace {

constexpr int kImage = RangeShapeEditor::kImageSize;

ZyDrawRect DrawRect(const PixelRect& r) {
    return ZyDrawRect{r.left, r.top, r.right, r.bottom};
}

// The colour holds red in its lowest byte: 0x0000FF gives (1, 0, 0), pure red.
void SetColor(cairo_t* cr, unsigned colorRef) {
    cairo_set_source_rgb(cr, (colorRef & 0xFF) / 255.0, ((colorRef >> 8) & 0xFF) / 255.0,
                         ((colorRef >> 16) & 0xFF) / 255.0);
}

// Rectangle outline with a pen of that width inside-centred on the pixel edges, as a frame.
void Outline(cairo_t* cr, const PixelRect& r, double width) {
    cairo_set_line_width(cr, width);
    // Half a pixel inwards puts the path on pixel centres. A rectangle from 10 to 20 is stroked
    // from 10.5 to 19.5, so a pen of width 1 covers pixels 10 to 19.
    const double inset = 0.5;
    cairo_rectangle(cr, r.left + inset, r.top + inset, r.right - r.left - 1.0, r.bottom - r.top - 1.0);
    cairo_stroke(cr);
}

// Inverts a rectangle: the difference against white, so drawing it twice restores the pixels.
void Invert(cairo_t* cr, const PixelRect& r) {
    cairo_save(cr);
    // Each channel becomes its distance from full white, so 51 turns into 204 and a second pass
    // gives 51 again. The save and restore keep this operator from affecting later drawing.
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace

// The frame buffer is not copied: the view writes into it in SetFinderFrame and reads it when
// drawing. It must hold kFinderFrameBytes and outlive the view.
ExposureRangeImageView::ExposureRangeImageView(wxWindow* parent, wxWindowID id, std::uint16_t* frame,
                                               const views::DrawingLibrary* drawing)
    : ImageView(parent, id), m_frame(frame), m_drawing(drawing) {
    s_showFineTuningOverlay = 0;
    Bind(wxEVT_LEFT_DOWN, &ExposureRangeImageView::OnLeftDown, this);
    Bind(wxEVT_MOTION, &ExposureRangeImageView::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &ExposureRangeImageView::OnLeftUp, this);
    Bind(wxEVT_KEY_DOWN, &ExposureRangeImageView::OnKeyDown, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &ExposureRangeImageView::OnCaptureLost, this);
}

// Copies the frame into the shared buffer under m_lock. ComposeView holds the same lock while
// reading, so it never draws a half-copied frame.
void ExposureRangeImageView::SetFinderFrame(const std::uint16_t* frame) {
    {
        std::lock_guard lock(m_lock);
        std::memcpy(m_frame, frame, kFinderFrameBytes);
    }
    ++m_frameCount;
    Refresh(false);
}

// A stated count of 2 with three ranges keeps the first two; a count of 5 leaves all three; a
// negative count empties the list. No repaint is requested here, so the ranges show with the next
// one.
void ExposureRangeImageView::SetEvaluationRanges(const EvalRangeDef& ranges) {
    EvalRangeDef copy = ranges;
    // Exactly the stated count of ranges, never more than the list holds.
    const auto count = static_cast<std::size_t>(std::max<int>(ranges.rangeCount, 0));
    if (copy.ranges.size() > count) copy.ranges.resize(count);
    m_ranges = std::move(copy);
}

// The layout is stored as the view's own copy, and null removes it. As with the ranges, the change
// shows at the next repaint.
void ExposureRangeImageView::SetSpotLayout(const SpotLayoutDef* layout) {
    if (layout)
        m_spotLayout = *layout;
    else
        m_spotLayout.reset();
}

// The repaint is needed because handles and grips are drawn only for the shape of the current
// mode.
void ExposureRangeImageView::SetToolMode(int mode) {
    ImageView::SetToolMode(mode);
    Refresh(false);
}

int ExposureRangeImageView::Mode() const {
    return const_cast<ExposureRangeImageView*>(this)->State().m_toolMode;
}

// True while the pointer edits a shape. In other modes, or while the keyboard override is active,
// the mouse handlers pass their events on instead.
bool ExposureRangeImageView::OwnsPointer() const {
    auto& state = const_cast<ExposureRangeImageView*>(this)->State();
    const int mode = state.m_toolMode;
    return state.m_keyboardOverride == TOOL_NONE &&
           (mode == TOOL_MEASURING_AREA || mode == TOOL_CROSS_SECTION_LINE || mode == TOOL_FINE_TUNING_RECT);
}

// Every mode other than the line and the fine tuning rectangle gives the measuring area, so
// callers check the mode first where that matters.
PixelRect ExposureRangeImageView::ShapeOfMode(int mode) const {
    if (mode == TOOL_CROSS_SECTION_LINE) return m_line;
    if (mode == TOOL_FINE_TUNING_RECT) return m_fineRect;
    return m_areaRect;
}

// The right and bottom values of a shape are its last pixels, so 1 is added to reach the outer
// edge: pixels 10 to 19 are mapped as 10 to 20.
PixelRect ExposureRangeImageView::MappedShape(int mode) const {
    const PixelRect s = ShapeOfMode(mode);
    return const_cast<ExposureRangeImageView*>(this)->State().ImageToClientRect(s.left, s.top, s.right + 1,
                                                                                s.bottom + 1);
}

// Finds the grip of the current mode's shape under a window position. The square's position and
// the margin are subtracted to reach the coordinates of the mapped shape, and the band is
// converted to view widths, so the test fits the shape as it is displayed at the current zoom.
int ExposureRangeImageView::HitTest(int x, int y) const {
    auto& state = const_cast<ExposureRangeImageView*>(this)->State();
    const int mode = state.m_toolMode;
    const PixelRect& r = state.m_imageRect;
    const auto band = RangeShapeEditor::BandViewWidths(m_band, r.right - r.left, r.bottom - r.top);
    const int vx = x - state.m_squareLeft - ImageViewState::kMargin;
    const int vy = y - state.m_squareTop - ImageViewState::kMargin;
    return RangeShapeEditor::HitTest(mode, MappedShape(mode), band, vx, vy);
}

// The listeners run before this returns, so the shape must already have its new value when it is
// called.
void ExposureRangeImageView::Notify() {
    wxCommandEvent event(ERV_SHAPE_CHANGED, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

void ExposureRangeImageView::SetGripCursor() {
    const bool held = State().m_leftDown && m_dragging;
    SetCursor(ProgramCursor(RangeShapeEditor::CursorForGrip(m_hitHandle, held), m_dpi));
}

// Starts a drag when a grip is hit. Everything later moves need is stored here, and the mouse is
// captured so that the drag goes on outside the window.
void ExposureRangeImageView::OnLeftDown(wxMouseEvent& event) {
    if (!OwnsPointer()) {
        event.Skip();
        return;
    }
    // The grips reach past the shape's edges, so at the picture's edges into the margin around it.
    const bool onPicture = State().IsPointInViewArea(event.GetX(), event.GetY());
    const int grip = HitTest(event.GetX(), event.GetY());
    if (!onPicture && grip == RangeShapeEditor::kGripNone) {
        event.Skip();
        return;
    }
    SetFocus();
    State().LeftDown(event.GetX(), event.GetY());
    Refresh(false);
    const int mode = Mode();
    m_hitHandle = grip;
    // A press on the picture beside the shape has taken the focus and informed the base, but
    // starts no drag. In measuring area mode the release then decides whether the area is
    // deselected.
    if (m_hitHandle == RangeShapeEditor::kGripNone) return;
    // the base takes no press off the picture
    State().m_leftDown = 1;
    if (!HasCapture()) CaptureMouse();
    int point[2];
    State().ClientToImage(point, event.GetX(), event.GetY());
    m_dragStartX = point[0];
    m_dragStartY = point[1];
    // The shape as it was at the press. Moves are worked out from it and not from the previous
    // move, so rounding cannot add up during a long drag.
    m_dragStartShape = ShapeOfMode(mode);
    if (mode == TOOL_FINE_TUNING_RECT) m_dragStartBand = m_band;
    m_dragging = 1;
    SetCursor(ProgramCursor(m_hitHandle == RangeShapeEditor::kGripMove ? 889 : 887, m_dpi));
    // A selected area is also what OnKeyDown requires before the arrow keys move it.
    if (mode == TOOL_MEASURING_AREA) m_areaSelected = 1;
}

// During a drag this updates the shape; otherwise it only finds the grip under the pointer, for
// the cursor.
void ExposureRangeImageView::OnMotion(wxMouseEvent& event) {
    if (!OwnsPointer()) {
        event.Skip();
        return;
    }
    const int mode = Mode();
    if (State().m_leftDown && m_dragging) {
        int point[2];
        State().ClientToImage(point, event.GetX(), event.GetY());
        int band = m_dragStartBand;
        const PixelRect shape =
            RangeShapeEditor::DraggedShape(mode, m_hitHandle, m_dragStartShape, m_dragStartBand,
                                           {m_dragStartX, m_dragStartY}, {point[0], point[1]}, &band);
        // Only the measuring area has a minimum size applied here and reports each step of the
        // drag. The other two shapes report once, when OnLeftUp ends the drag.
        if (mode == TOOL_MEASURING_AREA) {
            m_areaRect = RangeShapeEditor::WithMinimumSize(shape);
            Refresh(false);
            Notify();
        } else if (mode == TOOL_FINE_TUNING_RECT) {
            m_fineRect = shape;
            m_band = static_cast<std::int16_t>(band);
            Refresh(false);
        } else {
            m_line = shape;
            Refresh(false);
        }
    } else {
        m_hitHandle = HitTest(event.GetX(), event.GetY());
    }
    if (State().IsPointInViewArea(event.GetX(), event.GetY()) || m_dragging ||
        m_hitHandle != RangeShapeEditor::kGripNone)
        SetGripCursor();
    else
        SetCursor(wxNullCursor); // the margin, past the grips
}

void ExposureRangeImageView::OnLeftUp(wxMouseEvent& event) {
    // A running drag is finished even if the mode or the keyboard override changed since the
    // press; otherwise the capture would stay.
    if (!OwnsPointer() && !m_dragging) {
        event.Skip();
        return;
    }
    State().LeftUp(event.GetX(), event.GetY());
    const int mode = Mode();
    if (mode == TOOL_MEASURING_AREA && m_hitHandle == RangeShapeEditor::kGripNone) {
        Refresh(false);
        // The area loses its selection only when the release, too, is away from its grips.
        if (HitTest(event.GetX(), event.GetY()) == RangeShapeEditor::kGripNone) m_areaSelected = 0;
    }
    if (m_dragging) {
        // Cleared before Notify, so that a listener finds the drag already over.
        m_dragging = 0;
        Notify();
    }
    if (HasCapture()) ReleaseMouse();
    if (mode == TOOL_FINE_TUNING_RECT) Refresh(false);
    Refresh(false);
}

// The capture is already gone when this event arrives, so ReleaseMouse must not be called. The
// shape stays where the last move put it, and no change is reported. wxWidgets expects a window
// that captures the mouse to handle this event.
void ExposureRangeImageView::OnCaptureLost(wxMouseCaptureLostEvent&) {
    m_dragging = 0;
    State().m_leftDown = 0;
}

void ExposureRangeImageView::OnKeyDown(wxKeyEvent& event) {
    RangeShapeEditor::ArrowKey key = RangeShapeEditor::kNoArrow;
    switch (event.GetKeyCode()) {
    case WXK_LEFT:
        key = RangeShapeEditor::kLeft;
        break;
    case WXK_UP:
        key = RangeShapeEditor::kUp;
        break;
    case WXK_RIGHT:
        key = RangeShapeEditor::kRight;
        break;
    case WXK_DOWN:
        key = RangeShapeEditor::kDown;
        break;
    default:
        break;
    }
    // The arrow's target is expressed as a new centre for the area, so a target equal to the
    // centre means there is nothing to move.
    const auto centre = RangeShapeEditor::AreaCentre(m_areaRect);
    const auto target = RangeShapeEditor::ArrowTarget(m_areaRect, key);
    // The keys act only on a selected area in its own mode, and not while the button is down, when
    // a drag controls the shape.
    if (Mode() == TOOL_MEASURING_AREA && !(target == centre) && !State().m_leftDown && m_areaSelected) {
        // A key step is treated as a drag of the whole area from its centre to the target, so it
        // obeys the same rules as the mouse. The band has no part in it, hence 0 and null.
        m_areaRect = RangeShapeEditor::WithMinimumSize(RangeShapeEditor::DraggedShape(
            TOOL_MEASURING_AREA, RangeShapeEditor::kGripMove, m_areaRect, 0, centre, target, nullptr));
        Refresh(false);
        Notify();
    }
    // The view wants the arrows: passed on, they would move the focus out of it.
    if (key == RangeShapeEditor::kNoArrow) event.Skip();
}

// Draws the view from back to front: grey ground, picture, line, measuring area, fine tuning
// overlay, spots, range frames. The result is a plain RGB image, at least 1 by 1 pixel even before
// the view has a size.
wxImage ExposureRangeImageView::ComposeView() {
    ImageViewState& state = State();
    const int w = std::max(state.m_viewWidth, 1);
    const int h = std::max(state.m_viewHeight, 1);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_paint(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);

    // The picture: the visible part of the frame, scaled smoothly into the image rectangle.
    const PixelRect& r = state.m_imageRect;
    const int rw = r.right - r.left;
    const int rh = r.bottom - r.top;
    if (rw > 0 && rh > 0) {
        wxImage frame(kFinderSide, kFinderSide, false);
        {
            std::lock_guard lock(m_lock);
            FinderPicture::FrameToRgb(m_frame, frame.GetData());
        }
        const double sx = static_cast<double>(kFinderSide) / rw;
        const double sy = static_cast<double>(kFinderSide) / rh;
        // The factors sx and sy are frame pixels per view pixel. With sx 0.5 and r.left -100, the
        // first visible frame column is x0 = 50, and it lands at dx = -100 + 50 / 0.5 = 0.
        const int x0 = std::clamp(static_cast<int>(-r.left * sx), 0, kFinderSide - 1);
        const int y0 = std::clamp(static_cast<int>(-r.top * sy), 0, kFinderSide - 1);
        // One extra column makes up for the fraction cut off, and the lower bound x0 + 1 keeps at
        // least one column, so the part to be scaled is never empty.
        const int x1 = std::clamp(static_cast<int>((w - r.left) * sx) + 1, x0 + 1, kFinderSide);
        const int y1 = std::clamp(static_cast<int>((h - r.top) * sy) + 1, y0 + 1, kFinderSide);
        const int dx = r.left + static_cast<int>(x0 / sx);
        const int dy = r.top + static_cast<int>(y0 / sy);
        const int dw = std::max(1, static_cast<int>((x1 - x0) / sx));
        const int dh = std::max(1, static_cast<int>((y1 - y0) / sy));
        // Cutting out the visible part first keeps the scaling cost near the size of the view,
        // however far the picture is zoomed.
        wxImage part = frame.GetSubImage(wxRect(x0, y0, x1 - x0, y1 - y0));
        part.Rescale(dw, dh, wxIMAGE_QUALITY_BILINEAR);
        // cairo requires a flush before its pixels are written directly, and mark_dirty
        // afterwards, so that its later drawing builds on the new pixels.
        cairo_surface_flush(surface);
        unsigned char* bits = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* rgb = part.GetData();
        // Starts at the first row inside the view and stops at its lower edge. The scaled part may
        // reach past the view on either side, and writing there would leave the surface's memory.
        for (int y = std::max(0, -dy); y < dh && dy + y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(bits + static_cast<std::size_t>(dy + y) * stride);
            const unsigned char* in = rgb + static_cast<std::size_t>(y) * dw * 3;
            // Each pixel in this cairo format is one 32-bit word with red in bits 16 to 23, green
            // in 8 to 15 and blue in 0 to 7.
            for (int x = std::max(0, -dx); x < dw && dx + x < w; ++x)
                row[dx + x] =
                    (std::uint32_t(in[x * 3]) << 16) | (std::uint32_t(in[x * 3 + 1]) << 8) | in[x * 3 + 2];
        }
        cairo_surface_mark_dirty(surface);
    }

    const int mode = state.m_toolMode;
    auto map = [&](int left, int top, int right, int bottom) {
        return state.ImageToClientRect(left, top, right, bottom);
    };
    if (m_showLine) {
        const PixelRect m = map(m_line.left, m_line.top, m_line.right + 1, m_line.bottom + 1);
        SetColor(cr, 0x0000FF);
        // 6.2832 is about two pi, so this is a full disc of radius 5 marking the line's end.
        cairo_arc(cr, m.left, m.top, 5, 0, 6.2832);
        cairo_fill(cr);
        cairo_arc(cr, m.right, m.bottom, 5, 0, 6.2832);
        cairo_fill(cr);
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, m.left, m.top);
        cairo_line_to(cr, m.right, m.bottom);
        cairo_stroke(cr);
        // Inverted squares mark the two ends only while the line is the shape being edited.
        if (mode == TOOL_CROSS_SECTION_LINE) {
            Invert(cr, {m.left - 5, m.top - 5, m.left + 5, m.top + 5});
            Invert(cr, {m.right - 5, m.bottom - 5, m.right + 5, m.bottom + 5});
        }
    }
    if (m_showArea) {
        const PixelRect m = map(m_areaRect.left, m_areaRect.top, m_areaRect.right + 1, m_areaRect.bottom + 1);
        const int color = m_areaSelected ? 0xFF0000 : 0xFF4040;
        views::DrawEvaluation(m_drawing, cr, DrawRect(m), color, color, 1, -1, 0, 0);
        if (mode == TOOL_MEASURING_AREA)
            ZY_DRAWING_CALL(m_drawing, CZy2DDrawing_PolygonDrawDragHandles, cr, DrawRect(m), nullptr, 0, 2,
                            5);
    }
    if (s_showFineTuningOverlay) {
        const int k = m_band;
        const PixelRect f = m_fineRect;
        SetColor(cr, 0x0000FF);
        const int corners[4][2] = {
            {f.left, f.top}, {f.right, f.top}, {f.left, f.bottom}, {f.right, f.bottom}};
        // Each corner gets a square reaching k pixels to both sides. With k = 3 and a corner at 50
        // it covers 47 to 53, mapped as 47 to 54 because the far edge is exclusive.
        for (const auto& c : corners)
            Outline(cr, map(c[0] - k, c[1] - k, c[0] + k + 1, c[1] + k + 1), 3);
        const PixelRect m = map(f.left, f.top, f.right + 1, f.bottom + 1);
        const double dashes[] = {10, 5};
        // The dash pattern would otherwise also apply to the outlines drawn further down.
        cairo_save(cr);
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        Outline(cr, m, 3);
        cairo_restore(cr);
        if (mode == TOOL_FINE_TUNING_RECT) {
            for (const PixelRect& g : FinderPicture::RectangleGrips(m))
                Invert(cr, g);
            const auto band = RangeShapeEditor::BandViewWidths(k, rw, rh);
            for (const PixelRect& g : FinderPicture::BandMarks(m, band.x, band.y))
                Invert(cr, g);
        }
        // While the whole rectangle is being moved, the band's outer and inner edges are outlined.
        // For sides at 100 and 200 with k = 10 these enclose pixels 90 to 210 and 110 to 190.
        if (m_hitHandle == RangeShapeEditor::kGripMove && state.m_leftDown && m_dragging) {
            SetColor(cr, 0x0000FF);
            Outline(cr, map(f.left - k, f.top - k, f.right + k + 1, f.bottom + k + 1), 1);
            Outline(cr, map(f.left + k, f.top + k, f.right - k + 1, f.bottom - k + 1), 1);
        }
    }
    if (m_showLayout && m_ranges) {
        if (m_spotLayout) {
            // The instance works on a local copy, so m_spotLayout is left as it was set.
            SpotLayoutDef layout = *m_spotLayout;
            SpotLayoutInstance instance(&layout);
            for (const tagEvalRangeRect& range : m_ranges->ranges) {
                const tagEvalRangeRect area = RangeToImagePixels(range, m_ranges->rangeMode, kImage);
                instance.SetArea(area);
                for (int n = 0; n < instance.GetSpotCount(); ++n) {
                    const int shape = instance.GetSpotShape(n);
                    if (shape == tagSpotData_define::Ellipse || shape == tagSpotData_define::Rectangle) {
                        const PixelRect s = instance.GetSpotRect(n);
                        PixelRect m = map(s.left, s.top, s.right + 1, s.bottom + 1);
                        // The edges are put in ascending order after mapping, so the drawing calls
                        // get a left not beyond the right and a top not beyond the bottom.
                        if (m.left > m.right) std::swap(m.left, m.right);
                        if (m.top > m.bottom) std::swap(m.top, m.bottom);
                        if (shape == tagSpotData_define::Ellipse) {
                            views::DrawCircle(m_drawing, cr, DrawRect(m), 0x00FFFFFF, "", 0, 0);
                            if (m_showSpotCrosses == 1)
                                ZY_DRAWING_CALL(m_drawing, CZy2DDrawing_Cross, cr, DrawRect(m));
                        } else {
                            views::DrawRectangle(m_drawing, cr, DrawRect(m), 0x00FFFFFF, "", 0, 0);
                        }
                    } else if (shape == tagSpotData_define::Polygon) {
                        const tagSpotData_define* spot = instance.GetSpot(n);
                        std::vector<ZyDrawPoint> points;
                        // The null check on spot comes first in the condition, so a missing spot
                        // gives no points and draws nothing.
                        for (int v = 0; spot != nullptr && v < static_cast<int>(spot->vertices.size()); ++v) {
                            const tagPoint p = instance.GetSpotVertex(n, v);
                            // Vertices are relative to the range's area, so its corner is added
                            // before scaling. With rw twice kImage, r.left 5, area.left 20 and p.x
                            // 10, the result is 5 + 30 * 2 = 65.
                            points.push_back(
                                ZyDrawPoint{static_cast<int>(r.left + (p.x + area.left) * rw / kImage + 0.5),
                                            static_cast<int>(r.top + (p.y + area.top) * rh / kImage + 0.5)});
                        }
                        if (!points.empty())
                            ZY_DRAWING_CALL(m_drawing, CZy2DDrawing_Polygon, cr, points.data(),
                                            static_cast<int>(points.size()), ZyColorRef(0x00FFFFFF), "", 0,
                                            0);
                    }
                }
                // One instance serves all ranges, so its spots are cleared before the next area is
                // set.
                instance.ClearSpots();
            }
        }
        // A separate pass after the spots, so the frames lie on top of them. It also runs without
        // a spot layout.
        for (const tagEvalRangeRect& range : m_ranges->ranges) {
            const PixelRect m = map(range.left, range.top, range.right + 1, range.bottom + 1);
            views::DrawEvaluation(m_drawing, cr, DrawRect(m), 0x00F0F0, 0x191919, 2, -1, 0, 0);
        }
    }

    cairo_destroy(cr);
    // Finishes pending drawing before the pixels are read.
    cairo_surface_flush(surface);
    wxImage image(w, h, false);
    const unsigned char* bits = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* out = image.GetData();
    // The wxImage rows follow each other without padding, so out simply runs on, while each
    // surface row is found through the stride.
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(bits + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < w; ++x, out += 3) {
            out[0] = (row[x] >> 16) & 0xFF;
            out[1] = (row[x] >> 8) & 0xFF;
            out[2] = row[x] & 0xFF;
        }
    }
    // Only now, because bits points into the surface's memory.
    cairo_surface_destroy(surface);
    return image;
}

// The letters are drawn through the dc after the bitmap, as they would otherwise be covered by it.
void ExposureRangeImageView::DrawImage(wxDC& dc) {
    dc.DrawBitmap(wxBitmap(ComposeView()), 0, 0);
    if (s_showFineTuningOverlay) DrawLabels(dc);
}

void ExposureRangeImageView::DrawLabels(wxDC& dc) {
    ImageViewState& state = State();
    const int k = m_band;
    const PixelRect f = m_fineRect;
    // The same corner squares as in ComposeView, in the same order, so the letters stay beside the
    // drawn squares at any zoom.
    auto square = [&](int x, int y) { return state.ImageToClientRect(x - k, y - k, x + k + 1, y + k + 1); };
    const std::array<PixelRect, 4> squares{
        {square(f.left, f.top), square(f.right, f.top), square(f.left, f.bottom), square(f.right, f.bottom)}};
    dc.SetFont(wxFont(wxFontInfo(wxSize(0, 20)).FaceName("DejaVu Sans")));
    dc.SetTextForeground(*wxRED);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const bool normal = FinderPicture::NormalLabelPlacement(f, k);
    // Only the letter belonging to the first corner is measured, "A" or "D" depending on the
    // placement, and its size serves for positioning all the labels.
    const wxSize first = dc.GetTextExtent(normal ? "A" : "D");
    for (const auto& label : FinderPicture::CornerLabels(squares, first.x, first.y, normal))
        dc.DrawText(wxString(label.letter), label.x, label.y);
}

} // namespace zy
