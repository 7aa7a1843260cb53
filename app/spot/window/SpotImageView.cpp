/*
 * Draws the spots of the evaluation ranges over the image and hands clicks, tool changes and
 * pointer positions to the SpotEditor. On each paint CollectOutlines turns the layout into view
 * coordinates in m_current; these outlines are then either drawn directly or laid over as a
 * picture kept from earlier paints. Handles, the shape being created, the open polygon and the
 * marquee follow on top and are drawn afresh. Two caches save work: m_keptPicture holds the
 * outlines described by m_kept, and m_stamps holds one small picture per distinct shape for
 * building it. Picture and m_kept must change together, since their match decides whether the
 * picture is reused.
 */
#include "app/spot/window/SpotImageView.h"

#include "app/core/EvaluationConditionLists.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/views/DrawingCalls.h"
#include "app/views/DrawingLibrary.h"

#include <wx/dc.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace zy {

namespace {

constexpr ZyColorRef kWhite = 0xFFFFFF;
constexpr int kHandleReach = 8; // pixels a spot's handles and outline reach past its rectangle
// Outlines are kept as small pictures of their own up to this size with their pens' margin.
constexpr int kStampMargin = 4, kLargestStamp = 96;

// The sides are inclusive, hence the + 1: a side difference of 87 gives 87 + 8 + 1 = 96 and still
// fits, 88 does not. A reversed rectangle is refused.
bool FitsStamp(int left, int top, int right, int bottom) {
    return right >= left && bottom >= top && right - left + 2 * kStampMargin + 1 <= kLargestStamp &&
           bottom - top + 2 * kStampMargin + 1 <= kLargestStamp;
}

ZyDrawRect DrawRect(const PixelRect& r) {
    return ZyDrawRect{r.left, r.top, r.right, r.bottom};
}

} // namespace

SpotImageView::SpotImageView(wxWindow* parent, wxWindowID id, const views::DrawingLibrary* drawing)
    : EvaluationRangeImageView(parent, id, drawing,
                               [](ImageViewState& state) -> std::unique_ptr<EvaluationRangeEditor> {
                                   // The base class gets its editor from this factory; Spots()
                                   // relies on it being a SpotEditor.
                                   return std::make_unique<SpotEditor>(state);
                               }) {
    // onMessage is looked up at the time of the error, so it may be set after construction or left
    // empty.
    Spots().onError = [this](int stringId, int maximum) {
        if (onMessage) onMessage(stringId, maximum);
    };
    Bind(wxEVT_LEFT_DCLICK, &SpotImageView::OnDoubleClick, this);
    Bind(wxEVT_RIGHT_UP, &SpotImageView::OnRightUp, this);
    Bind(wxEVT_MOTION, &SpotImageView::OnPointer, this);
}

// Relies on the tools of this view having consecutive values between these two.
bool SpotImageView::OwnsTool(int tool) const {
    return tool >= TOOL_DRAW_RANGE && tool <= TOOL_PICK_RANGE;
}

void SpotImageView::OnToolChanged(int oldTool, int newTool) {
    Spots().ToolChanged(oldTool, newTool);
}

// Reports the image pixel under the pointer, packed into the event's extra long. The event is
// queued, so its receiver runs after this mouse event; wxQueueEvent takes ownership, which is why
// it gets a heap clone and not the local object.
void SpotImageView::OnPointer(wxMouseEvent& event) {
    wxCommandEvent pointer(EVT_VIEW_POINTER, GetId());
    pointer.SetEventObject(this);
    pointer.SetExtraLong(SpotEditor::PointerParam(Spots().PointerPixel(event.GetX(), event.GetY())));
    wxQueueEvent(GetEventHandler(), pointer.Clone());
    event.Skip();
}

void SpotImageView::OnDoubleClick(wxMouseEvent& event) {
    Spots().DoubleClick(event.GetX(), event.GetY());
    event.Skip();
}

void SpotImageView::OnRightUp(wxMouseEvent& event) {
    // Skip only sets a flag: other handlers still run after the editor has dealt with the button.
    event.Skip();
    Spots().RightButtonUp();
}

void SpotImageView::DrawImage(wxDC& dc) {
    EvaluationRangeImageView::DrawImage(dc);
    if (cairo_t* cr = CairoOf(dc)) DrawSpots(cr);
}

void SpotImageView::SurfaceDeleter::operator()(cairo_surface_t* s) const {
    cairo_surface_destroy(s);
}

// The reach and the stamped count are left out because both follow from the outlines and points
// compared here.
bool SpotImageView::OutlineList::operator==(const OutlineList& o) const {
    if (crosses != o.crosses || outlines != o.outlines || points.size() != o.points.size()) return false;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i].x != o.points[i].x || points[i].y != o.points[i].y) return false;
    return true;
}

void SpotImageView::OutlineList::Reach(int l, int t, int r, int b) {
    // The pens reach a few pixels past a shape's rectangle or points.
    constexpr int pen = 4;
    left = std::min(left, l - pen);
    top = std::min(top, t - pen);
    right = std::max(right, r + pen);
    bottom = std::max(bottom, b + pen);
}

void SpotImageView::CollectOutlines(OutlineList& list) {
    list.outlines.clear();
    list.points.clear();
    // An inverted box, which the first call of Reach replaces with real bounds.
    list.left = list.top = std::numeric_limits<int>::max();
    list.right = list.bottom = std::numeric_limits<int>::min();
    list.stamped = 0;
    SpotEditor& e = Spots();
    // Kept in the list so that switching the crosses makes it differ from the kept one and the
    // picture is redrawn.
    list.crosses = e.m_showCircleCross != 0;
    EvaluationCondition* condition = e.Condition();
    if (condition == nullptr) return;
    const ImageViewState& state = State();
    const PixelRect& shown = state.m_imageRect;
    // View pixels per image pixel: 200 image pixels shown across 800 give 4. The max keeps an
    // image of no size from dividing by zero.
    const double sx = double(shown.right - shown.left) / double(std::max(1, e.Width()));
    const double sy = double(shown.bottom - shown.top) / double(std::max(1, e.Height()));
    for (int i = 0; i < e.RangeCount(); ++i) {
        const PixelRect range = e.RangeRect(i);
        // A range wholly outside the view area (grown by the handles' reach) draws nothing: at high
        // zoom that is nearly all of them.
        const PixelRect onView = ToView({range.left, range.top, range.right + 1, range.bottom + 1});
        // With a reach of 8 a range ending at x -8 is still collected, one ending at -9 is not.
        if (onView.right < -kHandleReach || onView.bottom < -kHandleReach ||
            onView.left > state.m_viewWidth + kHandleReach || onView.top > state.m_viewHeight + kHandleReach)
            continue;
        tagEvalRangeRect area{};
        RectToEvalRange(&area, range.left, range.top, range.right, range.bottom);
        SpotLayoutInstance instance(&condition->spotLayout, area);
        const int count = instance.GetSpotCount();
        for (int s = 0; s < count; ++s) {
            Outline o;
            o.shape = instance.GetSpotShape(s);
            if (o.shape == tagSpotData_define::Polygon) {
                const tagSpotData_define* spot = instance.GetSpot(s);
                if (spot == nullptr) continue;
                // The polygons share one points vector. An index is stored, not a pointer, because
                // the vector may move as it grows.
                o.firstPoint = int(list.points.size());
                // Vertices count from the range's corner. Adding 0.5 before the cast rounds
                // positive positions: 10 + 8 * 1.2 = 19.6 becomes 20.
                for (const tagPoint& v : spot->vertices)
                    list.points.push_back(
                        ZyDrawPoint{static_cast<int>(shown.left + 0.5 + (range.left + v.x) * sx),
                                    static_cast<int>(shown.top + 0.5 + (range.top + v.y) * sy)});
                o.pointCount = int(list.points.size()) - o.firstPoint;
                int l = std::numeric_limits<int>::max(), t = l, r = std::numeric_limits<int>::min(), b = r;
                for (int k = o.firstPoint; k < o.firstPoint + o.pointCount; ++k) {
                    l = std::min(l, list.points[k].x);
                    t = std::min(t, list.points[k].y);
                    r = std::max(r, list.points[k].x);
                    b = std::max(b, list.points[k].y);
                }
                // Without a vertex the bounds are still inverted and must not enter the reach.
                if (o.pointCount > 0) {
                    list.Reach(l, t, r, b);
                    // Adds 1 for a shape small enough for a stamp; DrawSpots tries the kept
                    // picture only if there is at least one.
                    list.stamped += FitsStamp(l, t, r, b);
                }
            } else if (o.shape == tagSpotData_define::Ellipse || o.shape == tagSpotData_define::Rectangle) {
                const PixelRect b = instance.GetSpotRect(s);
                o.rect = DrawRect(ToView({b.left, b.top, b.right + 1, b.bottom + 1}));
                list.Reach(std::min(o.rect.left, o.rect.right), std::min(o.rect.top, o.rect.bottom),
                           std::max(o.rect.left, o.rect.right), std::max(o.rect.top, o.rect.bottom));
                list.stamped += FitsStamp(o.rect.left, o.rect.top, o.rect.right, o.rect.bottom);
            } else {
                // DrawOutline has nothing to draw for other shapes, so they stay out of the list.
                continue;
            }
            list.outlines.push_back(o);
        }
    }
}

// dx and dy name the view position that falls on the target's origin: 0, 0 for drawing in the
// view, the stamp's corner for a stamp. A rectangle starting at 100 in a stamp whose corner is at
// 96 is drawn at 4.
void SpotImageView::DrawOutline(cairo_t* cr, const OutlineList& list, const Outline& o, int dx,
                                int dy) const {
    using namespace views;
    const ZyDrawRect r{o.rect.left - dx, o.rect.top - dy, o.rect.right - dx, o.rect.bottom - dy};
    switch (o.shape) {
    case tagSpotData_define::Ellipse:
        DrawCircle(m_drawing, cr, r, kWhite, "", 0, 0);
        if (list.crosses) ZY_DRAWING_CALL(m_drawing, CZy2DDrawing_Cross, cr, r);
        break;
    case tagSpotData_define::Rectangle:
        DrawRectangle(m_drawing, cr, r, kWhite, "", 0, 0);
        break;
    case tagSpotData_define::Polygon: {
        // Shifted in a copy: the list's own points must keep their view coordinates, which later
        // paints compare.
        std::vector<ZyDrawPoint> points(list.points.begin() + o.firstPoint,
                                        list.points.begin() + o.firstPoint + o.pointCount);
        for (ZyDrawPoint& p : points) {
            p.x -= dx;
            p.y -= dy;
        }
        ZY_DRAWING_CALL(m_drawing, CZy2DDrawing_Polygon, cr, points.data(), o.pointCount, kWhite, "", 0, 0);
        break;
    }
    default:
        break;
    }
}

void SpotImageView::DrawOutlines(cairo_t* cr, const OutlineList& list) const {
    for (const Outline& o : list.outlines)
        DrawOutline(cr, list, o, 0, 0);
}

// Draws each distinct small shape once and copies that stamp to every place where the same shape
// recurs, as the spots of a regular layout do.
void SpotImageView::StampOutlines(cairo_t* picture, const OutlineList& list) {
    // Room around a shape for the outline's pen; larger shapes are few and drawn in place.
    constexpr int kMargin = kStampMargin, kMostStamps = 256;
    std::vector<int> key;
    for (const Outline& o : list.outlines) {
        int left = o.rect.left, top = o.rect.top, right = o.rect.right, bottom = o.rect.bottom;
        // The key leaves out the position. It holds the shape, the cross flag and then the size or
        // the vertex offsets: a polygon (10,10), (20,10), (15,18) adds 0,0, 10,0, 5,8 and matches
        // the same polygon elsewhere. The flag is set for ellipses only, since the crosses change
        // no other shape.
        key.assign({o.shape, o.shape == tagSpotData_define::Ellipse && list.crosses});
        if (o.shape == tagSpotData_define::Polygon) {
            if (o.pointCount <= 0) continue;
            const ZyDrawPoint* p = list.points.data() + o.firstPoint;
            left = right = p[0].x;
            top = bottom = p[0].y;
            for (int k = 1; k < o.pointCount; ++k) {
                left = std::min(left, p[k].x);
                right = std::max(right, p[k].x);
                top = std::min(top, p[k].y);
                bottom = std::max(bottom, p[k].y);
            }
            for (int k = 0; k < o.pointCount; ++k) {
                key.push_back(p[k].x - left);
                key.push_back(p[k].y - top);
            }
        } else {
            key.push_back(right - left);
            key.push_back(bottom - top);
        }
        const int x = left - kMargin, y = top - kMargin;
        const int width = right - left + 2 * kMargin + 1, height = bottom - top + 2 * kMargin + 1;
        if (!FitsStamp(left, top, right, bottom)) {
            DrawOutline(picture, list, o, 0, 0);
            continue;
        }
        auto found = m_stamps.find(key);
        if (found == m_stamps.end()) {
            // Bounds the memory by starting over. It comes before the new stamp is inserted, so
            // the entry used below stays valid.
            if (m_stamps.size() >= kMostStamps) m_stamps.clear();
            std::unique_ptr<cairo_surface_t, SurfaceDeleter> stamp(cairo_surface_create_similar(
                cairo_get_target(picture), CAIRO_CONTENT_COLOR_ALPHA, width, height));
            // Cairo reports failure through the surface's status and not by a null pointer; the
            // outline is then drawn in place.
            if (cairo_surface_status(stamp.get()) != CAIRO_STATUS_SUCCESS) {
                DrawOutline(picture, list, o, 0, 0);
                continue;
            }
            cairo_t* cr = cairo_create(stamp.get());
            DrawOutline(cr, list, o, x, y);
            cairo_destroy(cr);
            found = m_stamps.emplace(key, std::move(stamp)).first;
        }
        // The stamp's transparent pixels leave neighbouring outlines untouched where the margins
        // overlap.
        cairo_set_source_surface(picture, found->second.get(), x, y);
        cairo_rectangle(picture, x, y, width, height);
        cairo_fill(picture);
    }
}

// Returns false if the picture cannot be used, always before m_current is swapped away, so that
// the caller can still draw that list directly.
bool SpotImageView::PaintKeptOutlines(cairo_t* cr) {
    // The outlines are drawn without anti-aliasing in opaque colours, so the picture laid over the
    // ranges gives the very pixels of drawing them there, as long as it lands on whole pixels.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // A scale, a rotation or an offset such as 0.5 would blend the picture's pixels.
    if (m.xx != 1.0 || m.yy != 1.0 || m.xy != 0.0 || m.yx != 0.0 || m.x0 != std::floor(m.x0) ||
        m.y0 != std::floor(m.y0))
        return false;
    cairo_surface_t* target = cairo_get_target(cr);
    const int width = State().m_viewWidth, height = State().m_viewHeight;
    if (width <= 0 || height <= 0) return false;
    const cairo_surface_type_t type = cairo_surface_get_type(target);
    // The picture is reusable only for the same kind of surface and the same view size.
    const bool sameFrame =
        m_keptPicture && type == m_keptType && width == m_keptWidth && height == m_keptHeight;
    // The lists hold view coordinates, so scrolling or zooming also makes them differ.
    if (sameFrame && m_current == m_kept) {
        // Nothing of the outlines changed: the picture alone.
    } else {
        if (!sameFrame) {
            // Made like the target (a server pixmap for a window), so laying it over costs no upload.
            m_keptPicture.reset(
                cairo_surface_create_similar(target, CAIRO_CONTENT_COLOR_ALPHA, width, height));
            if (cairo_surface_status(m_keptPicture.get()) != CAIRO_STATUS_SUCCESS) {
                // Dropping the failed surface makes the next call try again.
                m_keptPicture.reset();
                return false;
            }
            // Stamps are made to suit the surface they are copied to, so a new picture starts
            // without the old ones.
            m_stamps.clear();
            m_keptType = type;
            m_keptWidth = width;
            m_keptHeight = height;
        }
        cairo_t* picture = cairo_create(m_keptPicture.get());
        if (sameFrame && !m_kept.outlines.empty()) {
            // A new picture starts clear; a kept one is cleared where its outlines reached.
            cairo_set_operator(picture, CAIRO_OPERATOR_CLEAR);
            // These bounds are real ones: a list gets here only with a stamped shape, and that
            // shape has called Reach.
            cairo_rectangle(picture, m_kept.left, m_kept.top, m_kept.right - m_kept.left,
                            m_kept.bottom - m_kept.top);
            cairo_fill(picture);
            cairo_destroy(picture);
            // A fresh context brings back the default operator; with CLEAR still set the stamps
            // would erase instead of draw.
            picture = cairo_create(m_keptPicture.get());
        }
        StampOutlines(picture, m_current);
        cairo_destroy(picture);
        // From here m_kept describes the picture. Swapping keeps the memory of both lists for the
        // next paint, and m_current now holds the old outlines.
        std::swap(m_kept, m_current);
    }
    // Only the part the outlines reach: at a high zoom that is a few spots.
    const int left = std::max(0, m_kept.left), top = std::max(0, m_kept.top);
    const int right = std::min(width, m_kept.right), bottom = std::min(height, m_kept.bottom);
    // Outlines wholly outside the view count as painted, so the caller does not draw them again.
    if (m_kept.outlines.empty() || right <= left || bottom <= top) return true;
    cairo_save(cr);
    cairo_set_source_surface(cr, m_keptPicture.get(), 0, 0);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
}

void SpotImageView::DrawSpots(cairo_t* cr) {
    using namespace views;
    SpotEditor& e = Spots();
    EvaluationCondition* condition = e.Condition();
    if (condition == nullptr) return;
    CollectOutlines(m_current);
    // Only large outlines (a high zoom): drawn in place as quickly as a picture of them is laid over.
    if (!m_keepOutlines || m_current.stamped == 0 || !PaintKeptOutlines(cr)) {
        // With the picture gone, the next kept paint builds a new one, and m_kept no longer has to
        // match anything.
        m_keptPicture.reset();
        DrawOutlines(cr, m_current);
    }
    const ImageViewState& state = State();
    const PixelRect& shown = state.m_imageRect;
    const double sx = double(shown.right - shown.left) / double(std::max(1, e.Width()));
    const double sy = double(shown.bottom - shown.top) / double(std::max(1, e.Height()));
    // The same mapping and rounding as in CollectOutlines, so that handles sit exactly on a
    // polygon's corners.
    auto windowPoint = [&](double x, double y) {
        return ZyDrawPoint{static_cast<int>(shown.left + 0.5 + x * sx),
                           static_cast<int>(shown.top + 0.5 + y * sy)};
    };
    std::vector<ZyDrawPoint> points;
    // Handles only in the first range, where spots are edited; over every outline.
    if (e.RangeCount() > 0 && !e.m_selectedSpots.empty()) {
        const PixelRect range = e.RangeRect(0);
        tagEvalRangeRect area{};
        RectToEvalRange(&area, range.left, range.top, range.right, range.bottom);
        SpotLayoutInstance instance(&condition->spotLayout, area);
        const int count = instance.GetSpotCount();
        for (int s : e.m_selectedSpots) {
            // The selection may name a spot that the layout does not have; such an index is passed
            // over.
            if (s < 0 || s >= count) continue;
            const PixelRect b = instance.GetSpotRect(s);
            const ZyDrawRect r = DrawRect(ToView({b.left, b.top, b.right + 1, b.bottom + 1}));
            const int shape = instance.GetSpotShape(s);
            points.clear();
            // Other shapes leave the points empty, and the call below then gets null and a count
            // of 0 beside the rectangle.
            if (shape == tagSpotData_define::Polygon)
                if (const tagSpotData_define* spot = instance.GetSpot(s))
                    for (const tagPoint& v : spot->vertices)
                        points.push_back(windowPoint(range.left + v.x, range.top + v.y));
            ZY_DRAWING_CALL(m_drawing, CZy2DDrawing_PolygonDrawDragHandles, cr, r,
                            static_cast<const ZyDrawPoint*>(points.empty() ? nullptr : points.data()),
                            int(points.size()), shape, 4);
        }
    }
    const int tool = state.m_toolMode;
    if ((tool == TOOL_CIRCLE || tool == TOOL_RECTANGLE) && e.m_creating != 0 &&
        !range_edit::IsEmpty(e.m_newSpotRect)) {
        // Converted as it stands, without the + 1 given to the inclusive rectangles of stored
        // spots.
        const ZyDrawRect r = DrawRect(ToView(e.m_newSpotRect));
        if (tool == TOOL_CIRCLE)
            DrawCircle(m_drawing, cr, r, kWhite, "", 0, 0);
        else
            DrawRectangle(m_drawing, cr, r, kWhite, "", 0, 0);
    }
    // The pointer serves as a provisional last corner: three vertices set so far give four points.
    // They are image positions already, so no range corner is added as it is for stored polygons.
    if (e.m_polygonActive != 0 && !e.m_polygonVertices.empty()) {
        points.clear();
        for (const EditPoint& v : e.m_polygonVertices)
            points.push_back(windowPoint(v.x, v.y));
        points.push_back(windowPoint(e.m_polygonPointer.x, e.m_polygonPointer.y));
        ZY_DRAWING_CALL(m_drawing, CZy2DDrawing_Polygon, cr, points.data(), int(points.size()), kWhite, "", 0,
                        0);
    }
    // A marquee may be dragged in any direction, so its sides are put in order before the
    // conversion.
    if (e.m_spotMarqueeActive != 0 && state.m_leftDown != 0)
        DrawDragRect(m_drawing, cr, DrawRect(ToView(range_edit::Normalized(e.m_spotMarqueeRect))));
}

} // namespace zy
