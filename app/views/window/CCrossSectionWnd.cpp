/*
 * Shows a cross-section graph in a borderless window, from a picture buffer kept at the client
 * size. Redraw brings the buffer up to date from the source and settings, while PaintTo composes
 * buffer, library, source and settings into a raster for the screen or for RenderBitmap. The
 * settings are held by pointer and must outlive their use here.
 */
#include "app/views/window/CCrossSectionWnd.h"

#include "app/views/ViewDisplaySettings.h"
#include "app/views/window/RasterImage.h"

#include <wx/dcbuffer.h>

namespace zy {

CCrossSectionWnd::CCrossSectionWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE) {
    // wxAutoBufferedPaintDC in OnPaint requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const wxSize client = GetClientSize();
    m_picture.RecreateBuffer(client.GetWidth(), client.GetHeight());
    Bind(wxEVT_PAINT, &CCrossSectionWnd::OnPaint, this);
    Bind(wxEVT_SIZE, &CCrossSectionWnd::OnSize, this);
}

int CCrossSectionWnd::SetDisplaySettings(ViewDisplaySettings* settings) {
    // Null is refused with 7 and the settings already held stay in use.
    if (settings == nullptr) return 7;
    m_settings = settings;
    return 0;
}

int CCrossSectionWnd::Redraw() {
    const int rc = m_picture.Redraw(m_source, m_settings);
    // The repaint is requested even when the redraw failed; the caller learns of the failure from
    // rc.
    Refresh(false);
    return rc;
}

int CCrossSectionWnd::RecreateBuffer() {
    const wxSize client = GetClientSize();
    return m_picture.RecreateBuffer(client.GetWidth(), client.GetHeight());
}

int CCrossSectionWnd::PaintTo(views::ViewRaster& target) const {
    return m_picture.Paint(target, m_library, m_source, m_settings);
}

void CCrossSectionWnd::OnSize(wxSizeEvent& event) {
    event.Skip();
    // The picture follows the client size; the graphs are redrawn only while shown.
    RecreateBuffer();
    if (IsShown()) {
        const int rc = Redraw();
        // An event handler has no caller to return a code to, so it goes to the report callback.
        if (rc != 0 && m_report) m_report(rc);
    }
}

wxBitmap CCrossSectionWnd::RenderBitmap() const {
    const wxSize client = GetClientSize();
    views::ViewRaster target;
    // The size is tested before Create and Create before PaintTo; a failure at any step gives an
    // invalid bitmap, which callers can test with IsOk.
    if (client.GetWidth() <= 0 || client.GetHeight() <= 0 ||
        !target.Create(client.GetWidth(), client.GetHeight()) || PaintTo(target) != 0)
        return wxBitmap();
    return wxBitmap(RasterImage(target));
}

void CCrossSectionWnd::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize client = GetClientSize();
    if (client.GetWidth() <= 0 || client.GetHeight() <= 0) return;
    views::ViewRaster target;
    // Without settings, outside view mode 1, or without a raster, the window is only cleared.
    if (m_settings == nullptr || m_settings->viewMode != 1 ||
        !target.Create(client.GetWidth(), client.GetHeight())) {
        dc.SetBackground(wxBrush(wxColour(250, 250, 250)));
        dc.Clear();
        return;
    }
    PaintTo(target);
    dc.DrawBitmap(wxBitmap(RasterImage(target)), 0, 0);
}

} // namespace zy
