/*
 * Shows a picture in a view, draws markers, a viewport outline and a trim rectangle over it, and
 * lets the mouse and arrow keys edit that rectangle. The input handlers find what lies under the
 * pointer, pass image pixels or arrow steps to m_editor, which holds the rectangle and the drag,
 * then repaint and notify the parent when it changed. Drawing and hit testing both convert through
 * the state shared with the base view, so the image size there and in the editor must be set
 * together, which SetImageSize does.
 */
#include "app/mura/window/CMuraImageView.h"

#include "app/controls/ProgramCursor.h"
#include "app/mura/MuraPictureFit.h"
#include "app/mura/MuraViewRules.h"
#include "app/views/DrawingCalls.h"
#include "platform/BoundedFileRead.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <vector>

namespace zy {

wxDEFINE_EVENT(EVT_MURA_TRIM_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(EVT_MURA_VIEW_LBUTTONUP, wxCommandEvent);
wxDEFINE_EVENT(EVT_MURA_VIEW_RBUTTONUP, wxCommandEvent);

// A static table: its handlers run after the base view's bound ones, which always skip, so the
// trim editing and the release messages come after the base's tools, as the window expects.
wxBEGIN_EVENT_TABLE(CMuraImageView, ImageView) EVT_LEFT_DOWN(CMuraImageView::OnLeftDown)
    EVT_LEFT_UP(CMuraImageView::OnLeftUp) EVT_MOTION(CMuraImageView::OnMotion)
        EVT_RIGHT_UP(CMuraImageView::OnRightUp) EVT_KEY_DOWN(CMuraImageView::OnKeyDown) wxEND_EVENT_TABLE()

            namespace {

    // Colours keep red in the lowest byte, so 0x0000FF is red and 0xFFFF00 is cyan.
    constexpr ZyColorRef kRed = 0x0000FF;
    constexpr ZyColorRef kCyan = 0xFFFF00;
    constexpr ZyColorRef kTrimActive = 0xFFCC33;
    constexpr ZyColorRef kTrimIdle = 0x00F0F0;
    constexpr ZyColorRef kOutline = 0x191919;

    // Gives null when the DC has no graphics context. The cast holds only where wxWidgets draws
    // through Cairo.
    cairo_t* CairoOf(wxDC & dc) {
        wxGraphicsContext* gc = dc.GetGraphicsContext();
        return gc != nullptr ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    }

    // Draws the part of `picture` stretched over `dest` (view coordinates) that lies inside the view.
    void DrawStretched(wxDC & dc, const wxImage& picture, const MuraViewRect& dest, int view) {
        // Empty destinations must leave here, because the scale factors below divide by their
        // sides.
        if (!picture.IsOk() || dest.width <= 0 || dest.height <= 0 || view <= 0) return;
        const int left = std::max(dest.x, 0), top = std::max(dest.y, 0);
        const int right = std::min(dest.x + dest.width, view), bottom = std::min(dest.y + dest.height, view);
        if (right <= left || bottom <= top) return;
        const double sx = static_cast<double>(picture.GetWidth()) / dest.width;
        const double sy = static_cast<double>(picture.GetHeight()) / dest.height;
        // Only the source pixels that show are cut out and scaled, so a strongly magnified picture
        // never becomes one huge bitmap. The limits depend on each other: x0 stops at width - 1,
        // which leaves room for x1 to be at least x0 + 1.
        const int x0 = std::clamp(static_cast<int>((left - dest.x) * sx), 0, picture.GetWidth() - 1);
        const int y0 = std::clamp(static_cast<int>((top - dest.y) * sy), 0, picture.GetHeight() - 1);
        const int x1 = std::clamp(static_cast<int>((right - dest.x) * sx) + 1, x0 + 1, picture.GetWidth());
        const int y1 = std::clamp(static_cast<int>((bottom - dest.y) * sy) + 1, y0 + 1, picture.GetHeight());
        // Placement starts from whole source pixels, not from the view's edge, so the pixel grid
        // does not shift while scrolling. With a 196 wide picture, dest.x -103 and dest.width 980,
        // sx is 0.2 and x0 is 20, so drawing starts at -103 + 100 = -3, slightly outside the view.
        const int dx = dest.x + static_cast<int>(x0 / sx), dy = dest.y + static_cast<int>(y0 / sy);
        const int dw = std::max(1, static_cast<int>((x1 - x0) / sx + 0.5));
        const int dh = std::max(1, static_cast<int>((y1 - y0) / sy + 0.5));
        wxImage part = picture.GetSubImage(wxRect(x0, y0, x1 - x0, y1 - y0));
        // Shrinking blends neighbouring pixels; enlarging repeats them, so single image pixels
        // stay sharp blocks.
        part.Rescale(dw, dh, sx >= 1.0 ? wxIMAGE_QUALITY_BILINEAR : wxIMAGE_QUALITY_NEAREST);
        dc.DrawBitmap(wxBitmap(part), dx, dy);
    }

    // The program's cursor ids of the trim rectangle's pointers.
    unsigned CursorIdOf(MuraCursor c) {
        switch (c) {
        case MuraCursor::DiagonalDown:
            return 364;
        case MuraCursor::DiagonalUp:
            return 368;
        case MuraCursor::Horizontal:
            return 362;
        case MuraCursor::Vertical:
            return 363;
        case MuraCursor::Move:
            return 888;
        case MuraCursor::Moving:
            return 889;
        case MuraCursor::HeldGrip:
            return 887;
        default:
            return 369;
        }
    }

} // namespace

CMuraImageView::CMuraImageView(wxWindow* parent, wxWindowID id, int imageKind,
                               const views::DrawingLibrary* drawing)
    : ImageView(parent, id), m_imageKind(imageKind), m_drawing(drawing) {
    // the mura views have no rulers: the picture fills the view
    State().m_margin = 0;
    // wxWidgets requires a window that captures the mouse to handle losing it, and OnLeftDown
    // captures.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CMuraImageView::OnCaptureLost, this);
    // the pointer resting on a view gives it the keyboard, as long as its window is the active one
    Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& event) {
        event.Skip();
        const wxWindow* top = wxGetTopLevelParent(this);
        const wxWindow* focus = FindFocus();
        if (focus != this && focus != nullptr && wxGetTopLevelParent(const_cast<wxWindow*>(focus)) == top)
            SetFocus();
    });
}

// The check matters because releasing a capture that is not held is an error in wxWidgets.
CMuraImageView::~CMuraImageView() {
    // a view destroyed with the mouse captured would leave the toolkit's capture pointing at it
    if (HasCapture()) ReleaseMouse();
}

void CMuraImageView::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // Another window took the mouse mid-drag (a box, a menu): the drag ends where it stood, and no
    // press is left pending for a release that will never come.
    ImageViewState& s = State();
    s.m_leftDown = 0;
    s.m_rightDown = 0;
    s.m_rectShown = 0;
    // The drag has to end before the pointer is chosen, since UpdateTrimCursor asks the editor
    // whether one is running.
    m_editor.Release();
    UpdateTrimCursor();
    Refresh(false);
}

// The path is kept even when loading fails. Every failure clears the old picture and returns
// false, and wxWidgets' own log messages are silenced meanwhile, so the result is the caller's
// only sign.
bool CMuraImageView::LoadBitmapFile(const std::string& path) {
    m_bitmapPath = path;
    wxLogNull quiet;
    wxImage picture;
    // Read through the regular-file check: a FIFO of the bitmap's name must not block the window.
    constexpr std::uintmax_t kBitmapMaxBytes = 256 * 1024 * 1024;
    std::vector<std::byte> bytes;
    std::error_code ec;
    if (!platform::ReadWholeFile(path, kBitmapMaxBytes, bytes, ec) || bytes.empty()) {
        ClearPicture();
        return false;
    }
    // The stream reads straight from the vector without copying, so the bytes must outlive it.
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    if (!picture.LoadFile(stream, wxBITMAP_TYPE_BMP)) {
        ClearPicture();
        return false;
    }
    SetPicture(picture);
    return true;
}

// Expects a valid picture; ClearPicture is the way to show none. wxImage shares its pixels between
// copies, so Copy() keeps later changes to the caller's image out of this view.
void CMuraImageView::SetPicture(const wxImage& picture) {
    m_picture = picture.Copy();
    SetImageSize(m_picture.GetWidth(), m_picture.GetHeight());
    Refresh(false);
}

// The image size stays as it was, so overlays can still be placed without a picture.
void CMuraImageView::ClearPicture() {
    m_picture = wxImage();
    Refresh(false);
}

void CMuraImageView::SetImageSize(int width, int height) {
    ImageViewState& s = State();
    s.m_imageWidth = width;
    s.m_imageHeight = height;
    // One matching side is enough and the first match wins: 980 x 490 gets 100, not 50. Any other
    // size leaves the pitch unchanged.
    if (width == 980 || height == 980)
        s.m_gridPitch = 100;
    else if (width == 490 || height == 490)
        s.m_gridPitch = 50;
    else if (width == 196 || height == 196)
        s.m_gridPitch = 20;
    m_editor.SetImageSize(width, height);
}

// Notifies for rectangles set by code too, so a parent that calls this from its trim handler
// queues another notice.
void CMuraImageView::SetTrimRect(const MuraTrimRect& rect) {
    m_editor.SetTrimRect(rect);
    Refresh(false);
    NotifyTrimChanged();
}

// Queued, so the parent's handler runs after the current input handler has returned. The event
// carries no rectangle: the receiver reads the one current by then. wxQueueEvent takes ownership,
// hence no delete.
void CMuraImageView::NotifyTrimChanged() {
    if (!GetParent()) return;
    auto* event = new wxCommandEvent(EVT_MURA_TRIM_CHANGED, GetId());
    event->SetEventObject(this);
    wxQueueEvent(GetParent(), event);
}

MuraImageArea CMuraImageView::GetVisibleImageRect() {
    ImageViewState& s = State();
    const int w = s.m_imageWidth, h = s.m_imageHeight;
    // Both sides briefly take the longer one, so the corners convert as if the image were square:
    // 980 x 490 is treated as 980 x 980. The real size must be put back before anything else reads
    // the state.
    s.m_imageWidth = s.m_imageHeight = std::max(w, h);
    const int left = s.m_squareLeft + s.m_margin, top = s.m_squareTop + s.m_margin;
    int a[2], b[2];
    s.ClientToImage(a, left, top);
    s.ClientToImage(b, left + s.m_viewWidth, top + s.m_viewHeight);
    s.m_imageWidth = w;
    s.m_imageHeight = h;
    return {double(a[0]), double(a[1]), double(b[0]), double(b[1])};
}

bool CMuraImageView::CopyImageToClipboard() {
    // The displayed picture, whatever set it: the data view's is rendered, not loaded.
    if (!m_picture.IsOk()) return false;
    if (!wxTheClipboard->Open()) return false;
    wxTheClipboard->Clear();
    // The clipboard takes ownership of the data object. Close must follow every successful Open,
    // even when SetData fails, or other programs stay locked out.
    const bool done = wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(m_picture)));
    wxTheClipboard->Close();
    return done;
}

void CMuraImageView::DrawImage(wxDC& dc) {
    const ImageViewState& s = State();
    const PixelRect& r = s.m_imageRect;
    const MuraViewRect rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
    const int w = m_picture.IsOk() ? m_picture.GetWidth() : s.m_imageWidth;
    const int h = m_picture.IsOk() ? m_picture.GetHeight() : s.m_imageHeight;
    const MuraPictureFit fit(rect, w, h);
    if (m_picture.IsOk()) {
        MuraViewRect dest = fit.Destination();
        // Only the shorter side shrinks, by twice the fit's offset: with an offset of 50, a wide
        // picture's height goes from 400 to 300. Square pictures keep the whole destination.
        if (w > h) dest.height -= 2 * fit.Offset();
        if (w < h) dest.width -= 2 * fit.Offset();
        DrawStretched(dc, m_picture, dest, s.m_viewWidth);
        // the frame the picture sits in: a white result picture (nothing found) still reads as one
        if (m_imageKind != 0) {
            dc.SetPen(wxPen(wxColour(153, 153, 153), 1));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(dest.x, dest.y, dest.width, dest.height);
        }
    }
    // The overlays go through the drawing library; without it only the picture shows.
    cairo_t* cr = CairoOf(dc);
    if (cr == nullptr) return;
    const ZyColorRef markerColor = (m_imageKind == 3 || m_imageKind == 6) ? kRed : kCyan;
    // A marker for which the fit gives no square is skipped. The far edges are inclusive: x 10
    // with width 5 ends at 14.
    for (const wxPoint& m : {m_markerA, m_markerB})
        if (const auto square = fit.MarkerSquare(m.x, m.y))
            views::DrawRectangle(
                m_drawing, cr,
                {square->x, square->y, square->x + square->width - 1, square->y + square->height - 1},
                markerColor, "", 0, 0);
    // An empty or inverted viewport rectangle means there is none to draw.
    if (m_imageKind == 0 && m_viewportRect.right > m_viewportRect.left &&
        m_viewportRect.bottom > m_viewportRect.top) {
        const MuraTrimRect& v = m_viewportRect;
        const PixelRect p = s.ImageToClientRect(v.left, v.top, v.right, v.bottom);
        views::DrawRectangle(m_drawing, cr, {p.left, p.top, p.right, p.bottom}, kRed, "", 0, 0);
    }
    if (m_trimRectShown) {
        // Works on a copy, so putting the edges in order for drawing does not turn the editor's
        // own rectangle round.
        MuraTrimRect t = m_editor.TrimRect();
        if (t.left > t.right) std::swap(t.left, t.right);
        if (t.top > t.bottom) std::swap(t.top, t.bottom);
        // The right and bottom edges belong to the rectangle, so 10 to 19 covers ten pixels and is
        // drawn from 10 to 20.
        const PixelRect p = s.ImageToClientRect(t.left, t.top, t.right + 1, t.bottom + 1);
        const ZyDrawRect box{p.left, p.top, p.right, p.bottom};
        views::DrawEvaluation(m_drawing, cr, box, m_editor.TrimActive() ? kTrimActive : kTrimIdle, kOutline,
                              2, -1, 0, 0);
        ZY_DRAWING_CALL(m_drawing, CZy2DDrawing_PolygonDrawDragHandles, cr, box,
                        static_cast<const ZyDrawPoint*>(nullptr), 0, 2, 5);
    }
}

// The gate for trim editing: presses, moves, arrow keys, hit tests and the trim pointer all depend
// on it.
bool CMuraImageView::Editing() {
    return m_imageKind == 0 && State().m_toolMode == kTrimTool;
}

int CMuraImageView::HitTest(int x, int y) {
    if (!Editing()) return MuraTrimEditor::kNone;
    const ImageViewState& s = State();
    const MuraTrimRect& t = m_editor.TrimRect();
    const PixelRect p = s.ImageToClientRect(t.left, t.top, t.right, t.bottom);
    // ImageToClientRect gives positions in the drawing's coordinates, while the mouse position
    // counts from the window's corner, so the origin is taken off first: with m_squareLeft 12 and
    // no margin, x 112 is tested as 100. ClientToImage takes window positions as they are.
    return MuraTrimEditor::HitTest({p.left, p.top, p.right, p.bottom}, x - s.m_squareLeft - s.m_margin,
                                   y - s.m_squareTop - s.m_margin);
}

// Call it after the hit code or drag state changes, as both choose the pointer. While a keyboard
// override is active the pointer is left alone.
void CMuraImageView::UpdateTrimCursor() {
    const ImageViewState& s = State();
    if (!Editing() || s.m_keyboardOverride != TOOL_NONE) return;
    SetCursor(ProgramCursor(CursorIdOf(MuraTrimCursor(m_editor.HitCode(), m_editor.Dragging())), m_dpi));
}

void CMuraImageView::OnLeftDown(wxMouseEvent& event) {
    event.Skip();
    if (!Editing()) return;
    Refresh(false);
    const int code = HitTest(event.GetX(), event.GetY());
    m_editor.SetHitCode(code);
    int pixel[2];
    State().ClientToImage(pixel, event.GetX(), event.GetY());
    m_editor.Press(code, pixel[0], pixel[1]);
    // Capturing lets a release outside the view still reach OnLeftUp. Captures stack in wxWidgets
    // and OnLeftUp releases one, so a capture already held is not taken again.
    if (code != MuraTrimEditor::kNone && !HasCapture()) CaptureMouse();
    UpdateTrimCursor();
}

void CMuraImageView::OnMotion(wxMouseEvent& event) {
    event.Skip();
    if (!Editing()) return;
    // Hit testing happens only between drags; during one, the part grabbed at the press must not
    // be replaced by whatever lies under the pointer.
    if (!m_editor.Dragging()) {
        m_editor.SetHitCode(HitTest(event.GetX(), event.GetY()));
        UpdateTrimCursor();
        return;
    }
    int pixel[2];
    State().ClientToImage(pixel, event.GetX(), event.GetY());
    if (m_editor.Drag(pixel[0], pixel[1])) {
        NotifyTrimChanged();
        Refresh(false);
    }
}

// Unlike the trim notice, this runs the parent's handler at once, so it can overtake a notice
// still in the queue. The event can live on the stack for the same reason.
void CMuraImageView::SendRelease(const wxEventType& type) {
    if (!GetParent()) return;
    wxCommandEvent out(type, GetId());
    out.SetEventObject(this);
    out.SetInt(m_imageKind);
    GetParent()->GetEventHandler()->ProcessEvent(out);
}

// Does not ask Editing(), so a drag also ends if the tool changed meanwhile, and the parent hears
// of releases under every tool. The drag and capture are finished before the parent's handler
// runs.
void CMuraImageView::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    m_editor.Release();
    if (HasCapture()) ReleaseMouse();
    UpdateTrimCursor();
    SendRelease(EVT_MURA_VIEW_LBUTTONUP);
}

void CMuraImageView::OnRightUp(wxMouseEvent& event) {
    event.Skip();
    SendRelease(EVT_MURA_VIEW_RBUTTONUP);
}

// Skipped from the start, so other keys, and arrows outside trim editing, travel on as usual.
// While editing, an arrow is consumed even if the rectangle did not change.
void CMuraImageView::OnKeyDown(wxKeyEvent& event) {
    event.Skip();
    if (!Editing()) return;
    int dx = 0, dy = 0;
    switch (event.GetKeyCode()) {
    case WXK_LEFT:
        dx = -1;
        break;
    case WXK_RIGHT:
        dx = 1;
        break;
    case WXK_UP:
        dy = -1;
        break;
    case WXK_DOWN:
        dy = 1;
        break;
    default:
        return;
    }
    // One press passes a step of 1 along one axis, with y growing downwards, and tells the editor
    // whether the left button is down.
    if (m_editor.ArrowKey(dx, dy, State().m_leftDown != 0)) {
        NotifyTrimChanged();
        Refresh(false);
    }
    // the arrows move the rectangle, not the focus
    event.Skip(false);
}

} // namespace zy
