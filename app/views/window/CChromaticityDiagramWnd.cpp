/*
 * Shows the chromaticity diagram in a window and passes mouse and keyboard input to m_model, which
 * holds the zoom, the range and the drag state. The planes must be set before the scatter is
 * built, since the build reads the stored ones; the spot markers are built apart from both.
 * PaintTo combines scatter, markers, model and settings into one picture, which OnPaint puts on
 * the screen and RenderBitmap returns as a bitmap. The settings record is shared by pointer with
 * its owner.
 */
#include "app/views/window/CChromaticityDiagramWnd.h"

#include "app/controls/ProgramCursor.h"
#include "app/controls/RefusedInput.h"
#include "app/core/ColorImage.h"
#include "app/views/ViewDisplaySettings.h"
#include "app/views/window/RasterImage.h"

#include <wx/dcbuffer.h>
#include <wx/utils.h>

namespace zy {

CChromaticityDiagramWnd::CChromaticityDiagramWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                 const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS) {
    // wxAutoBufferedPaintDC in OnPaint needs this style. It also keeps the system from erasing the
    // window before a repaint, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SyncSize();
    Bind(wxEVT_PAINT, &CChromaticityDiagramWnd::OnPaint, this);
    Bind(wxEVT_SIZE, &CChromaticityDiagramWnd::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CChromaticityDiagramWnd::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CChromaticityDiagramWnd::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CChromaticityDiagramWnd::OnMotion, this);
    Bind(wxEVT_RIGHT_DOWN, &CChromaticityDiagramWnd::OnRightDown, this);
    Bind(wxEVT_RIGHT_UP, &CChromaticityDiagramWnd::OnRightUp, this);
    Bind(wxEVT_ENTER_WINDOW, &CChromaticityDiagramWnd::OnEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &CChromaticityDiagramWnd::OnLeave, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CChromaticityDiagramWnd::OnCaptureLost, this);
    Bind(wxEVT_KEY_DOWN, &CChromaticityDiagramWnd::OnKey, this);
    Bind(wxEVT_KEY_UP, &CChromaticityDiagramWnd::OnKey, this);
    Bind(wxEVT_SET_FOCUS, &CChromaticityDiagramWnd::OnFocus, this);
}

void CChromaticityDiagramWnd::SetDisplaySettings(ViewDisplaySettings* settings) {
    // The window keeps the pointer, not a copy, so the record must stay alive until another one or
    // null is set here.
    m_settings = settings;
    m_model.SetSettings(settings);
}

void CChromaticityDiagramWnd::SyncSize() {
    const wxSize client = GetClientSize();
    m_model.SetClientSize(client.GetWidth(), client.GetHeight());
}

int CChromaticityDiagramWnd::SetChromaticityPlanes(const ColorImage& image) {
    auto plane = [&](int quantity) {
        // An empty plane becomes a null pointer. The others point into existing data and are not
        // copied, so that data must stay in place while m_planes refers to it.
        const std::vector<float>& p = image.ChromaticityPlane(quantity);
        return p.empty() ? nullptr : p.data();
    };
    views::ChromaticityPlanes planes{plane(ColorImage::SmallX),      plane(ColorImage::SmallY),
                                     plane(ColorImage::UPrime),      plane(ColorImage::VPrime),
                                     image.Width() * image.Height(), image.Width()};
    return SetChromaticityPlanes(planes);
}

int CChromaticityDiagramWnd::SetChromaticityPlanes(const views::ChromaticityPlanes& planes) {
    wxBusyCursor wait;
    // Incomplete planes are stored as well; the result 4 tells the caller about them. The range of
    // the earlier data is cleared in both cases.
    m_planes = planes;
    m_model.SetRange({});
    return planes.Complete() ? 0 : 4;
}

int CChromaticityDiagramWnd::SetChromaticitySpots(const std::vector<RangeSpotResults>& results,
                                                  int spotsOnDiagram) {
    // The markers get their colours at this moment, so a later change of the spot colours shows
    // after the next call. Without settings, the default colours of ViewDisplaySettings apply. No
    // repaint is requested here.
    const ZyColorRef spot = m_settings != nullptr ? m_settings->spotColor : 0x00FFFFFF;
    const ZyColorRef calibrated = m_settings != nullptr ? m_settings->calibratedSpotColor : 0x0000FF80;
    m_markers = views::BuildSpotMarkers(results, spotsOnDiagram != 0, spot, calibrated);
    return 0;
}

int CChromaticityDiagramWnd::BuildChromaticityScatter(int kind, const std::vector<SpotEntry>& spots,
                                                      PixelRect visible, PixelRect selected) {
    wxBusyCursor wait;
    const int regionMode = m_settings != nullptr ? m_settings->regionMode : 0;
    const ZyColorRef rangeColor = m_settings != nullptr ? m_settings->rangeColor : 0x00FF00FF;
    const int rc = m_scatter.Build(m_planes, kind, regionMode, spots, visible, selected, rangeColor);
    // The repaint is requested whatever the build returned.
    Refresh(false);
    return rc;
}

int CChromaticityDiagramWnd::SetZoom(int x, int y, bool keepOrigin, double percent, int clientX,
                                     int clientY) {
    // The model works with its stored client size, so that is brought up to date before the zoom
    // is set.
    SyncSize();
    const int rc = m_model.SetZoom(x, y, keepOrigin, percent, clientX, clientY);
    Refresh(false);
    return rc;
}

int CChromaticityDiagramWnd::PaintTo(views::ViewRaster& target) {
    // Without settings the target gets the plain background, but the result is 5. OnPaint and
    // RenderBitmap accept 0 alone and drop such a picture.
    if (m_settings == nullptr) {
        target.Fill(views::ChromaticityDiagramPicture::kBackground);
        return 5;
    }
    return m_picture.Paint(target, m_library, m_model, m_scatter, m_markers, *m_settings);
}

wxBitmap CChromaticityDiagramWnd::RenderBitmap() {
    const wxSize client = GetClientSize();
    views::ViewRaster target;
    // Size, surface and painting are tried in this order, and the first failure ends in an invalid
    // bitmap, which the caller can tell by IsOk.
    if (client.GetWidth() <= 0 || client.GetHeight() <= 0 ||
        !target.Create(client.GetWidth(), client.GetHeight()) || PaintTo(target) != 0)
        return wxBitmap();
    return wxBitmap(RasterImage(target));
}

void CChromaticityDiagramWnd::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize client = GetClientSize();
    views::ViewRaster target;
    // A failing step leaves what the screen showed: the last picture is shown again.
    if (target.Create(client.GetWidth(), client.GetHeight()) && PaintTo(target) == 0)
        m_shown = wxBitmap(RasterImage(target));
    // The grey shows where m_shown does not cover the window: before the first successful paint,
    // or when the window has grown and the new picture failed.
    dc.SetBackground(wxBrush(wxColour(128, 128, 128)));
    dc.Clear();
    if (m_shown.IsOk()) dc.DrawBitmap(m_shown, 0, 0);
}

void CChromaticityDiagramWnd::OnSize(wxSizeEvent& event) {
    SyncSize();
    Refresh(false);
    event.Skip();
}

views::DiagramKeys CChromaticityDiagramWnd::Keys(const wxMouseEvent& event) const {
    views::DiagramKeys keys;
    keys.shift = event.ShiftDown();
    keys.control = event.ControlDown();
    // A mouse event carries Shift and Ctrl but not Space, so the key state is asked for directly.
    keys.space = wxGetKeyState(WXK_SPACE);
    keys.leftDown = event.LeftIsDown();
    keys.rightDown = event.RightIsDown();
    return keys;
}

views::DiagramKeys CChromaticityDiagramWnd::Keys() const {
    // A key event carries no mouse buttons, so OnKey gets the present state of buttons and keys
    // from here.
    const wxMouseState state = wxGetMouseState();
    views::DiagramKeys keys;
    keys.shift = state.ShiftDown();
    keys.control = state.ControlDown();
    keys.space = wxGetKeyState(WXK_SPACE);
    keys.leftDown = state.LeftIsDown();
    keys.rightDown = state.RightIsDown();
    return keys;
}

void CChromaticityDiagramWnd::UpdateCursor(const views::DiagramKeys& keys) {
    const views::DiagramCursor cursor = m_model.Cursor(keys);
    // The enum value is itself the number that ProgramCursor takes. wxNullCursor brings back the
    // default cursor.
    SetCursor(cursor == views::DiagramCursor::None ? wxNullCursor
                                                   : ProgramCursor(static_cast<unsigned>(cursor), this));
}

void CChromaticityDiagramWnd::OnLeftDown(wxMouseEvent& event) {
    SyncSize();
    m_model.LeftDown(event.GetX(), event.GetY(), Keys(event));
    // The mouse is captured when the press began a drag, so that moves and the release outside the
    // window still arrive. HasCapture keeps it from being taken twice.
    if (m_model.Dragging()) {
        if (!HasCapture()) CaptureMouse();
        SetFocus();
    }
    UpdateCursor(Keys(event));
}

void CChromaticityDiagramWnd::OnLeftUp(wxMouseEvent& event) {
    m_model.LeftUp(event.GetX(), event.GetY(), Keys(event));
    // A drag may still be running after this release; the capture then stays until a later release
    // finds none.
    if (HasCapture() && !m_model.Dragging()) ReleaseMouse();
    UpdateCursor(Keys(event));
    Refresh(false);
}

void CChromaticityDiagramWnd::OnMotion(wxMouseEvent& event) {
    const views::DiagramKeys keys = Keys(event);
    m_model.MouseMove(event.GetX(), event.GetY(), keys);
    UpdateCursor(keys);
    // A move with the right button alone is not repainted: the three terms are true and the
    // negation blocks Refresh. With Shift and Ctrl both held the last term turns false and the
    // window is repainted, as it is with the left button or with no button down.
    if (!(keys.rightDown && !keys.leftDown && !(keys.shift && keys.control))) Refresh(false);
}

void CChromaticityDiagramWnd::OnRightDown(wxMouseEvent& event) {
    m_model.RightDown(event.GetX(), event.GetY());
    // Unlike the left button, the right one captures the mouse without asking whether a drag
    // began.
    if (!HasCapture()) CaptureMouse();
    UpdateCursor(Keys(event));
}

void CChromaticityDiagramWnd::OnRightUp(wxMouseEvent& event) {
    SyncSize();
    m_model.RightUp(event.GetX(), event.GetY(), Keys(event));
    if (HasCapture() && !m_model.Dragging()) ReleaseMouse();
    UpdateCursor(Keys(event));
    Refresh(false);
}

void CChromaticityDiagramWnd::OnEnter(wxMouseEvent& event) {
    // Hovering takes the keyboard focus, so that Space and Shift+Ctrl reach the window; a refused field
    // keeps it.
    if (FindFocus() != this && !RefusedInputHeld(FindFocus())) SetFocus();
    event.Skip();
}

void CChromaticityDiagramWnd::OnLeave(wxMouseEvent& event) {
    m_model.MouseLeave();
    event.Skip();
}

void CChromaticityDiagramWnd::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // The capture is already gone when this event arrives, so the drag is dropped and ReleaseMouse
    // is not called.
    m_model.CancelDrag();
    Refresh(false);
}

void CChromaticityDiagramWnd::OnKey(wxKeyEvent& event) {
    // Holding Space or Shift+Ctrl changes the cursor at once.
    UpdateCursor(Keys());
    event.Skip();
}

void CChromaticityDiagramWnd::OnFocus(wxFocusEvent& event) {
    m_model.FocusGained();
    event.Skip();
}

} // namespace zy
