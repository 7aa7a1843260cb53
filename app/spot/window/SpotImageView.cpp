#include "app/spot/window/SpotImageView.h"

#include "app/core/EvaluationConditionLists.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/views/DrawingCalls.h"
#include "app/views/DrawingLibrary.h"

#include <wx/dc.h>

#include <vector>

namespace zy {

namespace {

constexpr ZyColorRef kWhite = 0xFFFFFF;
constexpr int kHandleReach = 8; // pixels a spot's handles and outline reach past its rectangle

ZyDrawRect DrawRect(const PixelRect& r) {
    return ZyDrawRect{r.left, r.top, r.right, r.bottom};
}

} // namespace

SpotImageView::SpotImageView(wxWindow* parent, wxWindowID id, const views::DrawingLibrary* drawing)
    : EvaluationRangeImageView(parent, id, drawing, std::make_unique<SpotEditor>(State())) {
    Spots().onError = [this](int stringId, int maximum) {
        if (onMessage) onMessage(stringId, maximum);
    };
    Bind(wxEVT_LEFT_DCLICK, &SpotImageView::OnDoubleClick, this);
    Bind(wxEVT_RIGHT_UP, &SpotImageView::OnRightUp, this);
    Bind(wxEVT_MOTION, &SpotImageView::OnPointer, this);
}

bool SpotImageView::OwnsTool(int tool) const {
    return tool >= TOOL_DRAW_RANGE && tool <= TOOL_PICK_RANGE;
}

void SpotImageView::OnToolChanged(int oldTool, int newTool) {
    Spots().ToolChanged(oldTool, newTool);
}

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
    event.Skip();
    Spots().RightButtonUp();
}

void SpotImageView::DrawImage(wxDC& dc) {
    EvaluationRangeImageView::DrawImage(dc);
    if (cairo_t* cr = CairoOf(dc)) DrawSpots(cr);
}

void SpotImageView::DrawSpots(cairo_t* cr) {
    using namespace views;
    SpotEditor& e = Spots();
    EvaluationCondition* condition = e.Condition();
    if (condition == nullptr) return;
    const ImageViewState& state = State();
    const PixelRect& shown = state.m_imageRect;
    const double sx = double(shown.right - shown.left) / double(std::max(1, e.Width()));
    const double sy = double(shown.bottom - shown.top) / double(std::max(1, e.Height()));
    auto windowPoint = [&](double x, double y) {
        return ZyDrawPoint{static_cast<int>(shown.left + 0.5 + x * sx),
                           static_cast<int>(shown.top + 0.5 + y * sy)};
    };
    std::vector<ZyDrawPoint> points;
    auto polygonPoints = [&](const tagSpotData_define& spot, const PixelRect& range) {
        points.clear();
        for (const tagPoint& v : spot.vertices)
            points.push_back(windowPoint(range.left + v.x, range.top + v.y));
    };
    for (int i = 0; i < e.RangeCount(); ++i) {
        const PixelRect range = e.RangeRect(i);
        // A range wholly outside the view area (grown by the handles' reach) draws nothing: at high
        // zoom that is nearly all of them.
        const PixelRect onView = ToView({range.left, range.top, range.right + 1, range.bottom + 1});
        if (onView.right < -kHandleReach || onView.bottom < -kHandleReach ||
            onView.left > state.m_viewWidth + kHandleReach || onView.top > state.m_viewHeight + kHandleReach)
            continue;
        tagEvalRangeRect area{};
        RectToEvalRange(&area, range.left, range.top, range.right, range.bottom);
        SpotLayoutInstance instance(&condition->spotLayout, area);
        const int count = instance.GetSpotCount();
        for (int s = 0; s < count; ++s) {
            const PixelRect b = instance.GetSpotRect(s);
            const ZyDrawRect r = DrawRect(ToView({b.left, b.top, b.right + 1, b.bottom + 1}));
            switch (instance.GetSpotShape(s)) {
            case tagSpotData_define::Ellipse:
                DrawCircle(m_drawing, cr, r, kWhite, "", 0, 0);
                if (e.m_showCircleCross != 0) ZY_DRAWING_CALL(m_drawing, CZy2DDrawing_Cross, cr, r);
                break;
            case tagSpotData_define::Rectangle:
                DrawRectangle(m_drawing, cr, r, kWhite, "", 0, 0);
                break;
            case tagSpotData_define::Polygon:
                if (const tagSpotData_define* spot = instance.GetSpot(s)) {
                    polygonPoints(*spot, range);
                    ZY_DRAWING_CALL(m_drawing, CZy2DDrawing_Polygon, cr, points.data(), int(points.size()),
                                    kWhite, "", 0, 0);
                }
                break;
            default:
                break;
            }
        }
        if (i != 0) continue;
        // Handles only in the first range, where spots are edited.
        for (int s : e.m_selectedSpots) {
            if (s < 0 || s >= count) continue;
            const PixelRect b = instance.GetSpotRect(s);
            const ZyDrawRect r = DrawRect(ToView({b.left, b.top, b.right + 1, b.bottom + 1}));
            const int shape = instance.GetSpotShape(s);
            points.clear();
            if (shape == tagSpotData_define::Polygon)
                if (const tagSpotData_define* spot = instance.GetSpot(s)) polygonPoints(*spot, range);
            ZY_DRAWING_CALL(m_drawing, CZy2DDrawing_PolygonDrawDragHandles, cr, r,
                            static_cast<const ZyDrawPoint*>(points.empty() ? nullptr : points.data()),
                            int(points.size()), shape, 4);
        }
    }
    const int tool = state.m_toolMode;
    if ((tool == TOOL_CIRCLE || tool == TOOL_RECTANGLE) && e.m_creating != 0 &&
        !range_edit::IsEmpty(e.m_newSpotRect)) {
        const ZyDrawRect r = DrawRect(ToView(e.m_newSpotRect));
        if (tool == TOOL_CIRCLE)
            DrawCircle(m_drawing, cr, r, kWhite, "", 0, 0);
        else
            DrawRectangle(m_drawing, cr, r, kWhite, "", 0, 0);
    }
    if (e.m_polygonActive != 0 && !e.m_polygonVertices.empty()) {
        points.clear();
        for (const EditPoint& v : e.m_polygonVertices)
            points.push_back(windowPoint(v.x, v.y));
        points.push_back(windowPoint(e.m_polygonPointer.x, e.m_polygonPointer.y));
        ZY_DRAWING_CALL(m_drawing, CZy2DDrawing_Polygon, cr, points.data(), int(points.size()), kWhite, "", 0,
                        0);
    }
    if (e.m_spotMarqueeActive != 0 && state.m_leftDown != 0)
        DrawDragRect(m_drawing, cr, DrawRect(ToView(range_edit::Normalized(e.m_spotMarqueeRect))));
}

} // namespace zy
