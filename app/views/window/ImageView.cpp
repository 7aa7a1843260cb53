/*
 * Shows a picture in a square view with optional rulers, grid and zoom rectangle, and lets mouse
 * and keyboard choose and drive the zoom and pan tools. m_state holds the geometry and the tool
 * logic: the mouse handlers pass events to it, and it calls back to ask for a repaint or to
 * announce a zoom change. PaintTo draws from that state, rulers first and the picture over them. A
 * new picture arrives through SetImage under a lock and is taken over at the next paint.
 */
#include "app/views/window/ImageView.h"

#include "app/controls/FocusFrame.h"
#include "app/controls/ProgramCursor.h"
#include "app/controls/TextResolution.h"
#include "app/core/DpiScale.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>

namespace zy {

wxDEFINE_EVENT(IVN_ZOOM_CHANGED, wxCommandEvent);

namespace {

const wxColour kBackground(153, 153, 153);
const wxColour kRulerBand(102, 102, 102);
const wxColour kRulerLine(204, 204, 204);
const wxColour kGridColor(0x33, 0x99, 0x99);

} // namespace

ImageView::ImageView(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_dpi = std::max(96, GetDPI().y);
    // GetMetric answers -1 for a metric the platform does not support; abs turns that into a
    // threshold of 1.
    m_state.m_dragThreshold = std::abs(wxSystemSettings::GetMetric(wxSYS_DRAG_X, this));
    m_state.onRepaint = [this] { Refresh(false); };
    m_state.onZoomChanged = [this] {
        wxCommandEvent event(IVN_ZOOM_CHANGED, GetId());
        event.SetEventObject(this);
        ProcessWindowEvent(event);
    };
    Bind(wxEVT_PAINT, &ImageView::OnPaint, this);
    Bind(wxEVT_SIZE, &ImageView::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &ImageView::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &ImageView::OnLeftUp, this);
    Bind(wxEVT_MOTION, &ImageView::OnMotion, this);
    Bind(wxEVT_RIGHT_DOWN, &ImageView::OnRightDown, this);
    Bind(wxEVT_RIGHT_UP, &ImageView::OnRightUp, this);
    // Press and release share one handler, because OnKey reads the current key states instead of
    // the event's key.
    Bind(wxEVT_KEY_DOWN, &ImageView::OnKey, this);
    Bind(wxEVT_KEY_UP, &ImageView::OnKey, this);
    Bind(wxEVT_ENTER_WINDOW, &ImageView::OnEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &ImageView::OnLeave, this);
    // The focus frame is part of OnPaint, so gaining or losing focus needs a repaint. Skip lets wx
    // do its own focus handling as well.
    const auto focus = [this](wxFocusEvent& event) {
        Refresh(false);
        event.Skip();
    };
    Bind(wxEVT_SET_FOCUS, focus);
    Bind(wxEVT_KILL_FOCUS, focus);
}

void ImageView::SetImage(const wxImage& image) {
    {
        std::lock_guard lock(m_imageLock);
        // Copy makes separate pixel data, so the caller's image and this one share nothing across
        // threads.
        m_pendingImage = image.Copy();
        m_imagePending = true;
    }
    // Refresh belongs to the main thread. After a call from another thread the picture stays
    // pending until something else causes a paint.
    if (wxThread::IsMain()) Refresh(false);
}

int ImageView::LabelDpi() {
    return std::max(m_dpi, TextDpi(this));
}

void ImageView::OnSize(wxSizeEvent& event) {
    const wxSize size = GetClientSize();
    // the rulers' band holds their labels, which follow the text resolution
    if (m_rulers) m_state.m_margin = ScaleByDpi(ImageViewState::kMargin, LabelDpi());
    m_state.Layout(size.GetWidth(), size.GetHeight());
    Refresh(false);
    event.Skip();
}

void ImageView::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    PaintTo(dc);
    // the keyboard's view is framed with a dotted line along its edge
    if (HasFocus()) {
        const wxColour dots = m_darkBackground ? *wxWHITE : wxColour(48, 48, 48);
        const wxRect edge(GetClientSize());
        DrawFocusFrame(dc, edge, dots, 2);
        // With a band, two nested one-pixel frames are drawn. Each gets a solid line first and the
        // dots on top, so the gaps between the dots show the band colour instead of the picture.
        if (m_focusOnBand) {
            const wxColour band = m_darkBackground ? wxColour(48, 48, 48) : *wxWHITE;
            wxRect inner = edge;
            inner.Deflate(1);
            for (const wxRect& line : {edge, inner}) {
                dc.SetPen(wxPen(band, 1));
                dc.SetBrush(*wxTRANSPARENT_BRUSH);
                dc.DrawRectangle(line);
                DrawFocusFrame(dc, line, dots, 2);
            }
        }
    }
}

void ImageView::PaintTo(wxDC& dc) {
    {
        // The lock covers just the handover. Drawing then works on m_image, which SetImage does
        // not touch, so a producer thread is not held up by a slow paint.
        std::lock_guard lock(m_imageLock);
        if (m_imagePending) {
            m_image = std::move(m_pendingImage);
            m_imagePending = false;
            // The scaled bitmap must be dropped here: its key holds positions, sizes and quality
            // but nothing about the picture, so a new picture of equal size would match the old
            // key and the old pixels would stay on screen.
            m_scaled = wxBitmap();
        }
    }
    const wxSize client = GetClientSize();
    const wxColour ground = m_darkBackground ? wxColour(102, 102, 102) : kBackground;
    dc.SetBackground(wxBrush(ground));
    dc.Clear();
    const int side = m_state.m_squareSide;
    const int view = m_state.m_viewWidth;
    // Before a usable layout exists there is nothing to place, and the plain ground is the whole
    // result.
    if (side <= 0 || view <= 0) return;
    // The rulers are drawn relative to the square's corner, the picture, grid and zoom rectangle
    // relative to the view inside the margin. The helpers rely on these origins being set first.
    dc.SetDeviceOrigin(m_state.m_squareLeft, m_state.m_squareTop);
    DrawRulers(dc);
    dc.SetDeviceOrigin(m_state.m_squareLeft + m_state.m_margin, m_state.m_squareTop + m_state.m_margin);
    // A zoomed picture and its grid can reach beyond the view; clipping keeps them off the ruler
    // band.
    dc.SetClippingRegion(0, 0, view, view);
    dc.SetBrush(wxBrush(ground));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, view, view);
    DrawImage(dc);
    DrawGrid(dc);
    DrawZoomRectangle(dc);
    dc.DestroyClippingRegion();
    dc.SetDeviceOrigin(0, 0);
    (void)client;
}

// Maps the view back to source pixels, scales that part and draws it. Example for the horizontal
// axis: a picture 1000 wide, shown from -200 to 600 in a view of 400, gives sx = 1000 / 800 =
// 1.25, x0 = 250 and x1 = 600 * 1.25 + 1 = 751. The part is drawn at dx = -200 + 200 = 0 with dw =
// 400 + 1 = 401, and the clipping region cuts the extra pixel.
void ImageView::DrawImage(wxDC& dc) {
    if (!m_image.IsOk()) return;
    // Scale only the visible part of the source: a zoomed 980 picture would otherwise be stretched
    // whole on every paint.
    const PixelRect& r = m_state.m_imageRect;
    const int rw = r.right - r.left;
    const int rh = r.bottom - r.top;
    if (rw <= 0 || rh <= 0) return;
    const int view = m_state.m_viewWidth;
    const double sx = static_cast<double>(m_image.GetWidth()) / rw;
    const double sy = static_cast<double>(m_image.GetHeight()) / rh;
    int x0 = std::clamp(static_cast<int>(-r.left * sx), 0, m_image.GetWidth() - 1);
    int y0 = std::clamp(static_cast<int>(-r.top * sy), 0, m_image.GetHeight() - 1);
    // The lower bound x0 + 1 keeps the part at least one pixel wide, so GetSubImage is not asked
    // for an empty rectangle.
    int x1 = std::clamp(static_cast<int>((view - r.left) * sx) + 1, x0 + 1, m_image.GetWidth());
    int y1 = std::clamp(static_cast<int>((view - r.top) * sy) + 1, y0 + 1, m_image.GetHeight());
    const int dx = r.left + static_cast<int>(x0 / sx);
    const int dy = r.top + static_cast<int>(y0 / sy);
    const int dw = std::max(1, static_cast<int>((x1 - x0) / sx) + 1);
    const int dh = std::max(1, static_cast<int>((y1 - y0) / sy) + 1);
    // At full size or larger, nearest keeps source pixels as sharp blocks; a reduced picture is
    // smoothed. The width alone decides for both directions.
    const wxImageResizeQuality quality =
        rw >= m_image.GetWidth() ? wxIMAGE_QUALITY_NEAREST : wxIMAGE_QUALITY_BILINEAR;
    // Repaints without a zoom, scroll, resize or new picture reuse the last scaled part.
    const ScaledKey key{x0, y0, x1, y1, dw, dh, static_cast<int>(quality)};
    if (!m_scaled.IsOk() || !(key == m_scaledKey)) {
        wxImage part = m_image.GetSubImage(wxRect(x0, y0, x1 - x0, y1 - y0));
        part.Rescale(dw, dh, quality);
        m_scaled = wxBitmap(part);
        m_scaledKey = key;
    }
    dc.DrawBitmap(m_scaled, dx, dy);
}

void ImageView::DrawGrid(wxDC& dc) {
    // One index marks the solid line in both directions; the other lines are dotted. They span the
    // whole picture rectangle and are cut by the clipping region.
    const auto lines = m_state.Grid(m_grid, m_centreGrid);
    const PixelRect& r = m_state.m_imageRect;
    for (std::size_t k = 0; k < lines.xs.size(); ++k) {
        dc.SetPen(wxPen(kGridColor, 1,
                        static_cast<int>(k) == lines.solidIndex ? wxPENSTYLE_SOLID : wxPENSTYLE_DOT));
        dc.DrawLine(lines.xs[k], r.top, lines.xs[k], r.bottom);
    }
    for (std::size_t k = 0; k < lines.ys.size(); ++k) {
        dc.SetPen(wxPen(kGridColor, 1,
                        static_cast<int>(k) == lines.solidIndex ? wxPENSTYLE_SOLID : wxPENSTYLE_DOT));
        dc.DrawLine(r.left, lines.ys[k], r.right, lines.ys[k]);
    }
}

void ImageView::DrawZoomRectangle(wxDC& dc) {
    if (!m_state.m_rectShown || m_state.EffectiveTool() != TOOL_ZOOM_IN) return;
    const PixelRect& z = m_state.m_zoomRect;
    // The cairo-backed DCs of GTK 3 cannot invert; white under black dots reads on any picture.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(z.left, z.top, z.right - z.left, z.bottom - z.top);
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
    dc.DrawRectangle(z.left, z.top, z.right - z.left, z.bottom - z.top);
}

void ImageView::DrawRulers(wxDC& dc) {
    const int side = m_state.m_squareSide;
    const int margin = m_state.m_margin;
    if (!m_rulers) {
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.SetPen(*wxTRANSPARENT_PEN);
        // The entire square turns white, and PaintTo then covers the view area, so white remains
        // just around it.
        dc.DrawRectangle(0, 0, side, side);
        return;
    }
    dc.SetBrush(wxBrush(kRulerBand));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, side, side);
    dc.SetPen(wxPen(kRulerLine));
    dc.DrawLine(margin, 0, margin, side);
    dc.DrawLine(side - margin, 0, side - margin, side);
    dc.DrawLine(0, margin, side, margin);
    dc.DrawLine(0, side - margin, side, side - margin);
    // The tick lines run across the square from band to band. The view is painted over their
    // middle afterwards, which leaves ticks on all four sides. Steps of 20 start halfway into the
    // band, steps of 100 almost at its outer edge.
    for (int x : m_state.RulerTicksX(20))
        dc.DrawLine(x, margin / 2, x, side - margin / 2);
    for (int y : m_state.RulerTicksY(20))
        dc.DrawLine(margin / 2, y, side - margin / 2, y);
    for (int x : m_state.RulerTicksX(100))
        dc.DrawLine(x, 1, x, side);
    for (int y : m_state.RulerTicksY(100))
        dc.DrawLine(1, y, side, y);

    // Eight pixels at 96 dpi, scaled like every negative font height of the program, to the text
    // resolution where that is above the screen's.
    const int labelHeight = ScaleByDpi(8, LabelDpi());
    wxFont font(wxFontInfo(wxSize(0, labelHeight)).FaceName("Meiryo UI"));
    if (!font.IsOk()) font = wxFont(wxFontInfo(wxSize(0, labelHeight)));
    dc.SetFont(font);
    dc.SetTextForeground(*wxWHITE);
    const bool zoomed = m_state.m_zoom > 1.0f;
    wxRect previous;
    wxRect avoid;
    // Draws a number unless it is under test and would hit the previous label or the rectangle in
    // avoid. It returns the label's rectangle so that the corner labels can later serve as
    // obstacles. With bottomAligned, y is the lower edge: y = 100 and a text 12 high start at 88.
    auto label = [&](int value, int x, int y, bool bottomAligned, bool test) {
        const wxString text = wxString::Format("%d", value);
        const wxSize extent = dc.GetTextExtent(text);
        const wxRect rect(x, bottomAligned ? y - extent.y : y, extent.x, extent.y);
        const bool blocked = test && (rect.Intersects(previous.Inflate(1, 1).Deflate(1, 1)) ||
                                      (!avoid.IsEmpty() && rect.Intersects(avoid)));
        if (!blocked) dc.DrawText(text, rect.GetTopLeft());
        previous = rect;
        return rect;
    };
    const PixelRect& r = m_state.m_imageRect;
    const int imageW = m_state.m_imageWidth;
    const int imageH = m_state.m_imageHeight;
    wxRect topLeft, topRight, bottomLeft, bottomRight, leftTop, leftBottom, rightTop, rightBottom;
    // A zoomed view seldom begins at a round number, so its corners are labelled with the first
    // and last visible image coordinates. They are drawn untested and before the round values,
    // which then have to give way to them.
    if (zoomed) {
        int first[2], last[2];
        m_state.ClientToImage(first, m_state.m_squareLeft + margin, m_state.m_squareTop + margin);
        m_state.ClientToImage(last, m_state.m_squareLeft + margin + m_state.m_viewWidth,
                              m_state.m_squareTop + margin + m_state.m_viewHeight);
        // The far point asked for lies just past the view, so one is taken off to name the last
        // pixel inside it.
        last[0] -= 1;
        last[1] -= 1;
        previous = {};
        topLeft = label(first[0], margin + 2, 0, false, false);
        leftTop = label(first[1], 0, margin + 2, false, false);
        topRight = label(last[0], side - margin, 0, false, false);
        leftBottom = label(last[1], 0, side - margin / 2, true, false);
        bottomLeft = label(first[0], margin + 2, side - margin / 2, false, false);
        rightTop = label(first[1], side - margin, margin + 2, false, false);
        bottomRight = label(last[0], side - margin, side - margin / 2, false, false);
        rightBottom = label(last[1], side - margin, side - margin, false, false);
    }
    // Labels the multiples of 100 along one side. When zoomed, the near corner label counts as the
    // previous label and the far one as the area to avoid; otherwise there are no corner labels
    // and nothing is tested.
    auto ticks = [&](bool horizontal, wxRect near, wxRect far, auto place) {
        previous = zoomed ? near : wxRect();
        avoid = zoomed ? far : wxRect();
        const int extent = horizontal ? imageW : imageH;
        const double span = horizontal ? r.right - r.left : r.bottom - r.top;
        const int origin = horizontal ? r.left : r.top;
        // Besides avoiding a division by zero, this guarantees that the loop ends: its single exit
        // is p passing the far margin, which needs a positive span.
        if (extent <= 0 || span <= 0) return;
        for (int k = 1;; ++k) {
            // Example: 980 pixels shown over a span of 490 from origin 0 with margin 30 put the
            // label 100 at 50 + 30 = 80. The 0.5 rounds to the nearest pixel for positive
            // positions.
            const int p = origin + static_cast<int>(span * 100 * k / extent + 0.5) + margin;
            if (p > side - margin) break;
            // A scrolled picture has a negative origin, so its first multiples can fall before the
            // view and are passed over.
            if (p < margin) continue;
            place(k * 100, p);
        }
    };
    ticks(true, topLeft, topRight, [&](int v, int p) { label(v, p + 2, 0, false, zoomed); });
    ticks(true, bottomLeft, bottomRight,
          [&](int v, int p) { label(v, p + 2, side - margin / 2, false, zoomed); });
    ticks(false, leftTop, leftBottom, [&](int v, int p) { label(v, 1, p + 2, false, zoomed); });
    ticks(false, rightTop, rightBottom, [&](int v, int p) { label(v, side - margin, p + 2, false, zoomed); });
    avoid = {};
}

void ImageView::OnLeftDown(wxMouseEvent& event) {
    if (m_state.IsPointInViewArea(event.GetX(), event.GetY())) {
        SetFocus();
        m_state.LeftDown(event.GetX(), event.GetY());
        // Capture brings the release here even when the pointer has left the window, so the drag
        // can be finished.
        if (m_state.m_leftDown && !HasCapture()) CaptureMouse();
        UpdateCursor();
    }
    event.Skip();
}

void ImageView::OnLeftUp(wxMouseEvent& event) {
    m_state.LeftUp(event.GetX(), event.GetY());
    // OnKey ignores keys while a button is down, so the override may be out of date by now and is
    // read again once the state has handled the release. The cursor is updated last, from the
    // result.
    if (!m_state.m_overridesDisabled) RefreshKeyboardOverride();
    if (HasCapture()) ReleaseMouse();
    UpdateCursor();
    event.Skip();
}

void ImageView::OnMotion(wxMouseEvent& event) {
    m_state.MouseMove(event.GetX(), event.GetY());
    event.Skip();
}

void ImageView::OnRightDown(wxMouseEvent& event) {
    if (m_state.IsPointInViewArea(event.GetX(), event.GetY())) {
        m_state.RightDown(event.GetX(), event.GetY());
        if (!HasCapture()) CaptureMouse();
        UpdateCursor();
    }
    event.Skip();
}

void ImageView::OnRightUp(wxMouseEvent& event) {
    // Taken before RightUp runs, so that the decision below rests on the override in force while
    // the button was held.
    const bool zoomOut = m_state.m_keyboardOverride == TOOL_ZOOM_OUT;
    m_state.RightUp(event.GetX(), event.GetY());
    if (zoomOut && !m_state.m_overridesDisabled) RefreshKeyboardOverride();
    if (HasCapture()) ReleaseMouse();
    event.Skip();
}

// Polls the keyboard and lets m_state turn the keys held, together with the hover state, into a
// tool override. The lambda translates the key numbers m_state asks about into wx key codes;
// letters and digits pass through unchanged, and a number it does not know counts as not pressed.
void ImageView::RefreshKeyboardOverride() {
    // Key states read from the keyboard itself; wx maps the few keys the rule needs.
    auto isDown = [](int key) {
        switch (key) {
        case 32:
            return wxGetKeyState(WXK_SPACE);
        case 16:
            return wxGetKeyState(WXK_SHIFT);
        case 17:
            return wxGetKeyState(WXK_CONTROL);
        case 18:
            return wxGetKeyState(WXK_ALT);
        case 8:
            return wxGetKeyState(WXK_BACK);
        case 9:
            return wxGetKeyState(WXK_TAB);
        case 13:
            return wxGetKeyState(WXK_RETURN);
        case 27:
            return wxGetKeyState(WXK_ESCAPE);
        default:
            if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
                return wxGetKeyState(static_cast<wxKeyCode>(key));
            return false;
        }
    };
    m_state.m_keyboardOverride = m_state.KeyboardToolMode(m_state.m_hovering, isDown);
}

void ImageView::OnKey(wxKeyEvent& event) {
    // Skipped first, so that the early return below still lets the key travel on.
    event.Skip();
    // The tool stays fixed during a drag; the button-up handlers catch up with key changes.
    if (m_state.m_overridesDisabled || m_state.m_leftDown || m_state.m_rightDown) return;
    RefreshKeyboardOverride();
    if (m_state.m_hovering) UpdateCursor();
}

void ImageView::OnEnter(wxMouseEvent& event) {
    m_state.m_hovering = true;
    event.Skip();
}

void ImageView::OnLeave(wxMouseEvent& event) {
    m_state.m_hovering = false;
    // The override is dropped when the pointer leaves, so a key still held then does not go on
    // selecting a tool.
    m_state.m_keyboardOverride = TOOL_NONE;
    event.Skip();
}

// Picks the cursor from the chosen tool unless a keyboard override takes its place. Pan and zoom
// overrides show at once, while zoom in needs the left button down and zoom out the right one.
// Holding the zoom-in key alone therefore keeps the chosen tool's cursor.
void ImageView::UpdateCursor() {
    int mode = m_state.m_toolMode;
    const int k = m_state.m_keyboardOverride;
    if ((k == TOOL_ZOOM_IN && m_state.m_leftDown) || (k == TOOL_ZOOM_OUT && m_state.m_rightDown) ||
        k == TOOL_PAN || k == TOOL_ZOOM)
        mode = k;
    switch (mode) {
    case TOOL_ZOOM_IN:
        SetCursor(ProgramCursor(379, m_dpi));
        break;
    case TOOL_ZOOM_OUT:
        SetCursor(ProgramCursor(670, m_dpi));
        break;
    case TOOL_PAN:
        // The pan cursor differs while the left button is held, which is why the button handlers
        // call UpdateCursor after passing the event to m_state.
        SetCursor(ProgramCursor(m_state.m_leftDown ? 912 : 360, m_dpi));
        break;
    case TOOL_ZOOM:
        SetCursor(ProgramCursor(936, m_dpi));
        break;
    default:
        // A null cursor gives the window back its default one.
        SetCursor(wxNullCursor);
        break;
    }
}

} // namespace zy
