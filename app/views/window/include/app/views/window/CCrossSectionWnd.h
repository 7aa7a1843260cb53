#pragma once

#include "app/views/CrossSectionPicture.h"

#include <wx/bitmap.h>
#include <wx/window.h>

#include <functional>

namespace zy {

struct ViewDisplaySettings;

// One cross-section graph of the observation panel: the values of the displayed quantity along the
// rows (a graph at least as wide as high) or columns (a taller one) of the marks, along the two-point
// lines, and through the pixel under the mouse, over the part of the image that the pseudo-colour
// view shows. The panel creates it hidden, binds the display settings and its source, and calls
// Redraw whenever what the graphs show has changed; a paint only copies the stored picture and adds
// the profile through the cursor pixel.
class CCrossSectionWnd : public wxWindow {
public:
    CCrossSectionWnd(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize);

    // 0, or 7 for a null record.
    int SetDisplaySettings(ViewDisplaySettings* settings);
    // The panel's side (visible part of the picture, plane on display); not owned.
    void SetSource(const views::CrossSectionSource* source) { m_source = source; }
    // The drawing library that copies the stored picture; null: not copied.
    void SetDrawingLibrary(const views::DrawingLibrary* library) { m_library = library; }
    // Shows a code of a redraw on resize (the program's internal-error box).
    void SetErrorReporter(std::function<void(int)> report) { m_report = std::move(report); }

    // Redraws the stored picture and repaints: 0 or a code (see CrossSectionPicture::Redraw).
    int Redraw();
    // A new stored picture of the client size (after the panel moved or resized the window): 0.
    int RecreateBuffer();
    // What a paint shows, into a raster of the client size (screenshots and tests too).
    int PaintTo(views::ViewRaster& target) const;
    // The same as a picture of the client size (picture copies); invalid when it cannot be drawn.
    wxBitmap RenderBitmap() const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    views::CrossSectionPicture m_picture;
    ViewDisplaySettings* m_settings = nullptr;
    const views::CrossSectionSource* m_source = nullptr;
    const views::DrawingLibrary* m_library = nullptr;
    std::function<void(int)> m_report;
};

} // namespace zy
