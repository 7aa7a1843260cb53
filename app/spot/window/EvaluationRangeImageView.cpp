/*
 * Adds the drawing and editing of evaluation ranges to the image view. Mouse and key events go to
 * the range editor while one of the two range tools is in effect, and otherwise back to the base
 * class through Skip. The editor and the view share one view state, including the button flag that
 * decides on mouse capture. The editor answers through two callbacks, one for repainting and one
 * that turns its codes into command events for the parent. Painting puts the ranges over the base
 * class's picture.
 */
#include "app/spot/window/EvaluationRangeImageView.h"

#include "app/controls/ProgramCursor.h"
#include "app/views/DrawingCalls.h"
#include "app/views/DrawingLibrary.h"

#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/utils.h>

namespace zy {

wxDEFINE_EVENT(EVT_EDIT_VIEW_NOTIFY, wxCommandEvent);
wxDEFINE_EVENT(EVT_VIEW_POINTER, wxCommandEvent);

namespace {

// The bytes run blue, green, red from the high end, so yellow has its zero in the first byte.
constexpr ZyColorRef kRangeColor = 0x00F0F0;    // yellow
constexpr ZyColorRef kSelectedColor = 0xFFCC33; // azure
constexpr ZyColorRef kOutlineColor = 0x191919;
constexpr ZyColorRef kAreaOutline = 0x999999;

ZyDrawRect DrawRect(const PixelRect& r) {
    return ZyDrawRect{r.left, r.top, r.right, r.bottom};
}

} // namespace

// Gives nullptr when the device context has no graphics context; DrawImage then shows the picture
// without ranges. The cast holds only where wxWidgets draws through cairo.
cairo_t* CairoOf(wxDC& dc) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    return gc != nullptr ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
}

EvaluationRangeImageView::EvaluationRangeImageView(wxWindow* parent, wxWindowID id,
                                                   const views::DrawingLibrary* drawing)
    : EvaluationRangeImageView(parent, id, drawing, nullptr) {}

EvaluationRangeImageView::EvaluationRangeImageView(wxWindow* parent, wxWindowID id,
                                                   const views::DrawingLibrary* drawing,
                                                   const EditorFactory& makeEditor)
    : ImageView(parent, id), m_drawing(drawing) {
    // A factory can supply another editor; without one the standard editor is made. Both work on
    // this view's own state, so zoom and button changes reach them without copying.
    m_editor = makeEditor ? makeEditor(State()) : std::make_unique<EvaluationRangeEditor>(State());
    Init();
}

void EvaluationRangeImageView::Init() {
    // The callbacks must be in place before the first event is handled, as the editor reports its
    // results through them.
    m_editor->onNotify = [this](int code, bool posted) { Send(code, posted); };
    m_editor->onRepaint = [this] { Refresh(false); };
    Bind(wxEVT_LEFT_DOWN, &EvaluationRangeImageView::OnLeftDown, this);
    Bind(wxEVT_MOTION, &EvaluationRangeImageView::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &EvaluationRangeImageView::OnLeftUp, this);
    Bind(wxEVT_KEY_DOWN, &EvaluationRangeImageView::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &EvaluationRangeImageView::OnKeyUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &EvaluationRangeImageView::OnCaptureLost, this);
}

void EvaluationRangeImageView::Send(int code, bool posted) {
    wxCommandEvent event(EVT_EDIT_VIEW_NOTIFY, GetId());
    event.SetEventObject(this);
    event.SetInt(code);
    // A posted code waits in the queue until the current handler has returned; otherwise the
    // parent's handler runs inside this call and may change the ranges before the editor
    // continues.
    if (posted)
        wxQueueEvent(GetEventHandler(), event.Clone());
    else
        ProcessWindowEvent(event);
}

void EvaluationRangeImageView::SetToolMode(int mode) {
    // Read before the base class overwrites it, because OnToolChanged needs both the old and the
    // new tool.
    const int old = State().m_toolMode;
    ImageView::SetToolMode(mode);
    OnToolChanged(old, mode);
    Refresh(false);
}

void EvaluationRangeImageView::ClearToolMode() {
    const int old = State().m_toolMode;
    ImageView::ClearToolMode();
    OnToolChanged(old, TOOL_NONE);
    Refresh(false);
}

bool EvaluationRangeImageView::OwnsTool(int tool) const {
    return tool == TOOL_DRAW_RANGE || tool == TOOL_EDIT_RANGES;
}

void EvaluationRangeImageView::ApplyCursor(int x, int y) {
    const int id = m_editor->CursorId(x, y);
    // An id of 0 leaves the present cursor alone.
    if (id != 0) SetCursor(ProgramCursor(static_cast<unsigned>(id), m_dpi));
}

void EvaluationRangeImageView::OnLeftDown(wxMouseEvent& event) {
    ImageViewState& state = State();
    if (!OwnsTool(state.EffectiveTool()) || !state.IsPointInViewArea(event.GetX(), event.GetY())) {
        event.Skip();
        return;
    }
    // Arrow and Delete keys only reach the view while it has the focus.
    SetFocus();
    state.LeftDown(event.GetX(), event.GetY());
    // Capturing keeps a drag alive outside the window. The HasCapture test stops a second capture
    // from piling up on the first, which one release would not undo.
    if (state.m_leftDown && !HasCapture()) CaptureMouse();
    // Shift from the keyboard itself: the event's flag lags on some servers.
    m_editor->ButtonDown(event.GetX(), event.GetY(), event.ShiftDown() || wxGetKeyState(WXK_SHIFT));
    // The editor may end the press within ButtonDown, for example when a handler it calls clears
    // the flag; the mouse must not stay captured then.
    if (!state.m_leftDown && HasCapture()) ReleaseMouse();
    ApplyCursor(event.GetX(), event.GetY());
    Refresh(false);
}

void EvaluationRangeImageView::OnMotion(wxMouseEvent& event) {
    ImageViewState& state = State();
    if (!OwnsTool(state.EffectiveTool())) {
        event.Skip();
        return;
    }
    // No general repaint follows here, unlike for press and release: the editor asks for one
    // through onRepaint when a move needs it.
    m_editor->MouseMove(event.GetX(), event.GetY());
    if (!state.m_leftDown && HasCapture()) ReleaseMouse();
    ApplyCursor(event.GetX(), event.GetY());
}

void EvaluationRangeImageView::OnLeftUp(wxMouseEvent& event) {
    ImageViewState& state = State();
    if (!OwnsTool(state.EffectiveTool())) {
        event.Skip();
        return;
    }
    // Taken before LeftUp updates the state, so that the editor can tell the end of a press in
    // this view from a stray release.
    const bool wasDown = state.m_leftDown != 0;
    state.LeftUp(event.GetX(), event.GetY());
    // Released before the editor runs, since ButtonUp can set off parent handlers, and a dialog
    // opened there needs the mouse.
    if (HasCapture()) ReleaseMouse();
    m_editor->ButtonUp(event.GetX(), event.GetY(), wasDown);
    ApplyCursor(event.GetX(), event.GetY());
    Refresh(false);
}

void EvaluationRangeImageView::OnKeyDown(wxKeyEvent& event) {
    int dx = 0;
    int dy = 0;
    switch (event.GetKeyCode()) {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        dx = -1;
        break;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        dx = 1;
        break;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        dy = -1;
        break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        dy = 1;
        break;
    default:
        event.Skip();
        return;
    }
    // The view keeps the arrows: passed on, the toolkit would move the focus out of the view, and
    // the next press would no longer reach it.
    if (OwnsTool(State().m_toolMode)) m_editor->ArrowKey(dx, dy);
}

void EvaluationRangeImageView::OnKeyUp(wxKeyEvent& event) {
    // Passed on first, so other handlers still see the key; deletion happens on release, and the
    // page's key hook leaves it to the view when the view has the focus.
    event.Skip();
    if (event.GetKeyCode() == WXK_DELETE) m_editor->DeleteKey();
}

void EvaluationRangeImageView::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // No button release will follow a lost capture, so the press and the marquee are ended here;
    // otherwise later moves would still count as a drag.
    State().m_leftDown = 0;
    m_editor->CancelMarquee();
}

// Ranges are kept in image pixels and converted at each use, so zooming or panning leaves no
// stored view rectangle out of date.
PixelRect EvaluationRangeImageView::ToView(const PixelRect& r) {
    return State().ImageToClientRect(r.left, r.top, r.right, r.bottom);
}

void EvaluationRangeImageView::DrawImage(wxDC& dc) {
    ImageView::DrawImage(dc);
    if (cairo_t* cr = CairoOf(dc)) DrawRanges(cr);
}

// The order of the passes is the stacking order: plain ranges first, then the range being drawn or
// the selected ones, then the marquee or the extraction area on top. Manual and automatic mode
// share only the first pass.
void EvaluationRangeImageView::DrawRanges(cairo_t* cr) {
    using namespace views;
    EvaluationRangeEditor& e = *m_editor;
    const int tool = State().m_toolMode;
    const bool manual = e.ManualMode() != 0;
    for (int i = 0; i < e.RangeCount(); ++i)
        if (!e.DrawnAsSelected(i))
            DrawEvaluation(m_drawing, cr, DrawRect(ToView(e.RangeRect(i))), kRangeColor, kOutlineColor, 2, -1,
                           0, 0);
    if (manual && e.DrawingNewRange()) {
        // A drag can run leftwards or upwards, so the rectangle is normalized before it is
        // converted.
        DrawEvaluation(m_drawing, cr, DrawRect(ToView(range_edit::Normalized(e.m_newRangeRect))), kRangeColor,
                       kOutlineColor, 2, -1, 0, 0);
        return;
    }
    // With another tool the selection shows only if the editor is told to keep it visible, and
    // then without drag handles.
    if (manual && (tool == TOOL_EDIT_RANGES || e.m_alwaysShowSelection != 0)) {
        for (int i = 0; i < e.RangeCount(); ++i) {
            if (!e.IsRangeSelected(i)) continue;
            const ZyDrawRect r = DrawRect(ToView(e.RangeRect(i)));
            DrawEvaluation(m_drawing, cr, r, kSelectedColor, kOutlineColor, 2, -1, 0, 0);
            if (tool == TOOL_EDIT_RANGES)
                ZY_DRAWING_CALL(m_drawing, CZy2DDrawing_PolygonDrawDragHandles, cr, r,
                                static_cast<const ZyDrawPoint*>(nullptr), 0, 2, 5);
        }
        if (e.m_marqueeActive != 0 && State().m_leftDown != 0)
            DrawDragRect(m_drawing, cr, DrawRect(ToView(e.m_marqueeRect)));
    }
    // In automatic mode the extraction area is what the user edits, so it gets the drag handles
    // and selected ranges are only coloured.
    if (!manual) {
        for (int i = 0; i < e.RangeCount(); ++i)
            if (e.IsRangeSelected(i))
                DrawEvaluation(m_drawing, cr, DrawRect(ToView(e.RangeRect(i))), kSelectedColor, kOutlineColor,
                               2, -1, 0, 0);
        const ZyDrawRect area = DrawRect(ToView(e.m_extractionArea));
        DrawEvaluation(m_drawing, cr, area, kRangeColor, kAreaOutline, 2, -1, 0, 0);
        if (tool == TOOL_EDIT_RANGES)
            ZY_DRAWING_CALL(m_drawing, CZy2DDrawing_PolygonDrawDragHandles, cr, area,
                            static_cast<const ZyDrawPoint*>(nullptr), 0, 2, 5);
    }
}

} // namespace zy
