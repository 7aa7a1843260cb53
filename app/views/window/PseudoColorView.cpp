/*
 * Feeds wx window events into m_state, which decides what a click, drag or key does, and shows
 * that state through m_painter. A mouse handler passes the position and the ViewKeys to m_state,
 * then looks up the cursor for the same keys. Repaint requests return through m_forward as
 * Refresh, and OnPaint copies the bitmap made by RenderBitmap. Mouse capture follows the state's
 * m_leftDown and m_rightDown: a press takes it, and a release gives it back unless the other
 * button is still held.
 */
#include "app/views/window/PseudoColorView.h"

#include "app/controls/ProgramCursor.h"
#include "app/controls/RefusedInput.h"

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <chrono>

namespace zy {

namespace {

constexpr int kTipTimerMs = 100;

} // namespace

PseudoColorViewHost& PseudoColorView::ForwardingHost::P() {
    // With no panel attached the caller gets m_none, so m_state has a host to ask in either case.
    return panel != nullptr ? *panel : m_none;
}

void PseudoColorView::ForwardingHost::RepaintView() {
    // View and panel are tested separately, so the window repaints itself even with no panel.
    // Refresh(false) skips the erase, as a paint covers the whole client area.
    if (view != nullptr) view->Refresh(false);
    if (panel != nullptr) panel->RepaintView();
}

void PseudoColorView::ForwardingHost::ShowInternalError(int code) {
    if (panel != nullptr) panel->ShowInternalError(code);
}

PseudoColorView::PseudoColorView(wxWindow* parent, wxWindowID id, const views::DrawingLibrary* library)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize,
               wxWANTS_CHARS | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      m_tipTimer(this, 1) {
    // Leaves the background to OnPaint, which avoids flicker. The colour set next is read back by
    // RenderBitmap as its fill.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(wxColour(0x66, 0x66, 0x66));
    m_painter.SetLibrary(library);
    m_forward.view = this;
    m_state.SetHost(&m_forward);
    // A steady clock in milliseconds: differences between two readings stay right when the system
    // time is changed.
    m_state.SetClock([] {
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    });
    Bind(wxEVT_PAINT, &PseudoColorView::OnPaint, this);
    Bind(wxEVT_SIZE, &PseudoColorView::OnSize, this);
    Bind(wxEVT_MOTION, &PseudoColorView::OnMotion, this);
    Bind(wxEVT_LEFT_DOWN, &PseudoColorView::OnLeftDown, this);
    // wx sends the second press of a quick pair as a double click instead of a left-down, so both
    // go to the same handler.
    Bind(wxEVT_LEFT_DCLICK, &PseudoColorView::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &PseudoColorView::OnLeftUp, this);
    Bind(wxEVT_RIGHT_DOWN, &PseudoColorView::OnRightDown, this);
    Bind(wxEVT_RIGHT_UP, &PseudoColorView::OnRightUp, this);
    Bind(wxEVT_ENTER_WINDOW, &PseudoColorView::OnEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &PseudoColorView::OnLeave, this);
    Bind(wxEVT_KEY_DOWN, &PseudoColorView::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &PseudoColorView::OnKeyUp, this);
    Bind(wxEVT_SET_FOCUS, &PseudoColorView::OnFocus, this);
    Bind(wxEVT_TIMER, &PseudoColorView::OnTimer, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &PseudoColorView::OnCaptureLost, this);
    m_tipTimer.Start(kTipTimerMs);
}

PseudoColorView::~PseudoColorView() {
    m_tipTimer.Stop();
    // wx requires that a window gives up the mouse before it is destroyed.
    if (HasCapture()) ReleaseMouse();
}

ViewKeys PseudoColorView::KeysOf(const wxMouseState& state) const {
    // A mouse event carries Shift and Ctrl but not Space, so Space is read from the keyboard
    // directly.
    return {state.ShiftDown(), state.ControlDown(), wxGetKeyState(WXK_SPACE)};
}

void PseudoColorView::ApplyCursor(const ViewKeys& keys) {
    const int id = m_state.CurrentCursor(keys);
    // Runs on each mouse move, so an unchanged id returns before the cursor is set again.
    // CURSOR_NONE maps to wxNullCursor, which restores the default.
    if (id == m_cursorId) return;
    m_cursorId = id;
    SetCursor(id != CURSOR_NONE ? ProgramCursor(id, this) : wxNullCursor);
}

wxBitmap PseudoColorView::RenderBitmap(bool pointerTip) {
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return wxBitmap();
    m_state.SetClientSize(size.x, size.y);
    // The tip flag belongs to the live view. Without pointerTip it is cleared just for this
    // painting and put back afterwards, so a copied picture leaves the tip on screen as it was.
    const int tipShown = m_state.m_tipShown;
    if (!pointerTip) m_state.m_tipShown = 0;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.x, size.y);
    cairo_t* cr = cairo_create(surface);
    const wxColour back = GetBackgroundColour();
    cairo_set_source_rgb(cr, back.Red() / 255.0, back.Green() / 255.0, back.Blue() / 255.0);
    cairo_paint(cr);
    m_painter.Paint(cr, m_state);
    m_state.m_tipShown = tipShown;
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    wxImage image(size.x, size.y, false);
    const unsigned char* in = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* out = image.GetData();
    for (int y = 0; y < size.y; ++y) {
        // Rows are found by the stride, which may exceed 4 * width. An RGB24 pixel is a native
        // 32-bit value, so shifts work on either byte order: 0x00336699 gives 0x33, 0x66, 0x99.
        const auto* line = reinterpret_cast<const std::uint32_t*>(in + std::size_t(y) * std::size_t(stride));
        for (int x = 0; x < size.x; ++x, out += 3) {
            out[0] = (line[x] >> 16) & 0xFF;
            out[1] = (line[x] >> 8) & 0xFF;
            out[2] = line[x] & 0xFF;
        }
    }
    cairo_surface_destroy(surface);
    return wxBitmap(image);
}

void PseudoColorView::OnPaint(wxPaintEvent&) {
    // Created even when there is no picture, because a paint handler must make a wxPaintDC or the
    // area may stay marked for repainting.
    wxPaintDC dc(this);
    const wxBitmap picture = RenderBitmap();
    if (picture.IsOk()) dc.DrawBitmap(picture, 0, 0);
}

void PseudoColorView::OnSize(wxSizeEvent& event) {
    const wxSize size = GetClientSize();
    // The new size is stored first, so the contours are rebuilt with it in place.
    m_state.SetClientSize(size.x, size.y);
    m_state.RebuildContours();
    Refresh(false);
    event.Skip();
}

void PseudoColorView::OnMotion(wxMouseEvent& event) {
    const ViewKeys keys = KeysOf(event);
    m_state.MouseMove(event.GetX(), event.GetY(), keys);
    ApplyCursor(keys);
}

void PseudoColorView::OnLeftDown(wxMouseEvent& event) {
    const ViewKeys keys = KeysOf(event);
    // Brings the state to the press position first, since the last move event may have been
    // elsewhere.
    m_state.MouseMove(event.GetX(), event.GetY(), keys);
    if (!HasCapture()) CaptureMouse();
    SetFocus();
    m_state.LeftDown(event.GetX(), event.GetY(), keys);
    // If LeftDown leaves no button marked as held, no drag is under way and the capture just taken
    // is returned.
    if (m_state.m_leftDown == 0 && m_state.m_rightDown == 0 && HasCapture()) ReleaseMouse();
    ApplyCursor(keys);
}

void PseudoColorView::OnLeftUp(wxMouseEvent& event) {
    const ViewKeys keys = KeysOf(event);
    m_state.LeftUp(event.GetX(), event.GetY(), keys);
    // A right button still held keeps the capture; its own release will end it.
    if (m_state.m_rightDown == 0 && HasCapture()) ReleaseMouse();
    ApplyCursor(keys);
    ForgetCursorUnlessPointed(); // a drag ended outside: its leave came while the mouse was held
}

void PseudoColorView::OnRightDown(wxMouseEvent& event) {
    if (!HasCapture()) CaptureMouse();
    SetFocus();
    m_state.RightDown(event.GetX(), event.GetY());
    ApplyCursor(KeysOf(event));
}

void PseudoColorView::OnRightUp(wxMouseEvent& event) {
    const ViewKeys keys = KeysOf(event);
    m_state.RightUp(event.GetX(), event.GetY(), keys);
    // Comes before the menu event, because HandleWindowEvent runs the handler before returning and
    // a menu needs the mouse itself.
    if (m_state.m_leftDown == 0 && HasCapture()) ReleaseMouse();
    ApplyCursor(keys);
    // The released right button asks for the context menu, which the panel above answers (it shows
    // none while Shift and Ctrl are held). The press is taken here, so the toolkit asks for none.
    wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, GetId(), ClientToScreen(event.GetPosition()));
    menu.SetEventObject(this);
    HandleWindowEvent(menu);
}

void PseudoColorView::OnEnter(wxMouseEvent& event) {
    // The hover gives the view the keys (Space, Ctrl+Shift, Delete), unless a refused field holds them.
    if (FindFocus() != this && !RefusedInputHeld(FindFocus())) SetFocus();
    event.Skip();
}

void PseudoColorView::OnLeave(wxMouseEvent& event) {
    // During a drag the pointer may leave and return, so the tip stays while the mouse is
    // captured.
    if (!HasCapture()) m_state.HideCursorTip();
    event.Skip();
}

void PseudoColorView::OnKeyDown(wxKeyEvent& event) {
    const ViewKeys keys{event.ShiftDown(), event.ControlDown(), event.GetKeyCode() == WXK_SPACE};
    ApplyCursor(keys);
    // A Delete that the state takes stops here; one it declines goes on to wx like other keys.
    if (event.GetKeyCode() == WXK_DELETE && m_state.KeyDown(127, keys)) return;
    event.Skip();
}

void PseudoColorView::OnKeyUp(wxKeyEvent& event) {
    ApplyCursor({event.ShiftDown(), event.ControlDown(), false});
    event.Skip();
}

void PseudoColorView::OnFocus(wxFocusEvent& event) {
    m_state.GotFocus();
    event.Skip();
}

void PseudoColorView::OnTimer(wxTimerEvent&) {
    m_state.OnTipTimer();
}

void PseudoColorView::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // The button releases may now go to another window, so the drag is ended here. wx also demands
    // a handler for this event from a window that captures the mouse.
    m_state.m_leftDown = m_state.m_rightDown = 0;
    m_state.m_dragRect = {0, 0, 0, 0};
    Refresh(false);
    ForgetCursorUnlessPointed();
}

void PseudoColorView::ForgetCursorUnlessPointed() {
    const ViewDisplaySettings* s = m_state.Settings();
    // Two negative coordinates mean no pointer position is stored, so nothing is left to forget:
    // (-1, -1) returns, (-1, 5) goes on.
    if (HasCapture() || s == nullptr || (s->cursorX < 0 && s->cursorY < 0)) return;
    // the toolkit tells no leave under a menu's or a dialog's grab
    if (IsShownOnScreen() && GetClientRect().Contains(ScreenToClient(wxGetMousePosition()))) return;
    m_state.HideCursorTip();
}

} // namespace zy
