#include "app/data/window/CGamutCalChromaticityDiagram.h"

#include "app/controls/TextResolution.h"
#include "app/controls/UiFont.h"
#include "app/views/DrawingLibrary.h"
#include "drawing/Zy2DDrawingExports.h"

#include <cairo.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <algorithm>
#include <memory>

namespace zy {

namespace {

const wxColour kBackground(128, 128, 128);

// The largest diagram drawn whole: the drawing library works through a mask of its area.
constexpr int kMaxDrawnEdge = 4096;

// The diagram drawn over area (which may reach past the picture: cairo clips) into a picture of
// width x height, from the drawing library; an invalid bitmap without it.
wxBitmap DiagramPicture(const views::DrawingLibrary* drawing, int width, int height, const ZyDrawRect& area) {
    if (drawing == nullptr || !drawing->IsLoaded()) return wxBitmap();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_paint(cr);
    // xy diagram (kind 0), filled, with its own labels
    // the library draws from the origin of the context: the area's place is a translation
    cairo_translate(cr, area.left, area.top);
    const int result =
        ZY_DRAWING_CALL(drawing, CZy2DDrawing_ChromaticityDiagram, cr,
                        ZyDrawRect{0, 0, area.right - area.left, area.bottom - area.top}, 0, 0, 1);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    wxBitmap bitmap;
    if (result == 0) {
        wxImage image(width, height);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint32_t pixel =
                    *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
                image.SetRGB(x, y, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
            }
        bitmap = wxBitmap(image);
    }
    cairo_surface_destroy(surface);
    return bitmap;
}

} // namespace

CGamutCalChromaticityDiagram::CGamutCalChromaticityDiagram(wxWindow* parent, const wxRect& rect,
                                                           const views::DrawingLibrary* drawing, bool autoFit)
    : wxWindow(parent, kId, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE), m_drawing(drawing) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_view.SetAutoFit(autoFit);
    m_view.SetClientSize(rect.width, rect.height);
    Bind(wxEVT_PAINT, &CGamutCalChromaticityDiagram::OnPaint, this);
    Bind(wxEVT_SIZE, &CGamutCalChromaticityDiagram::OnSize, this);
}

void CGamutCalChromaticityDiagram::SetGamutPolygon(std::span<const tagPoint> points) {
    m_view.SetGamutPolygon(points);
    Refresh(false);
}

void CGamutCalChromaticityDiagram::OnSize(wxSizeEvent& event) {
    const wxSize size = GetClientSize();
    m_view.SetClientSize(size.x, size.y);
    Refresh(false);
    event.Skip();
}

wxBitmap CGamutCalChromaticityDiagram::Render() const {
    const wxSize size = GetClientSize();
    const int w = std::max(size.x, 1), h = std::max(size.y, 1);
    wxBitmap target(w, h, 24);
    wxMemoryDC dc(target);
    dc.SetBackground(wxBrush(kBackground));
    dc.Clear();
    // The diagram fills the window at the view's scale, placed as the overlay below is. It is
    // drawn at that scale (cairo clips what lies outside), not stretched from a window-sized picture,
    // which shows the locus as blocks; only a zoom past kMaxDrawnEdge stretches.
    const ZyDrawRect area{m_view.PixelX(0), m_view.PixelY(GamutDiagramView::kFullScale),
                          m_view.PixelX(GamutDiagramView::kFullScale), m_view.PixelY(0)};
    if (area.right - area.left <= kMaxDrawnEdge && area.bottom - area.top <= kMaxDrawnEdge) {
        const wxBitmap picture = DiagramPicture(m_drawing, w, h, area);
        if (picture.IsOk()) dc.DrawBitmap(picture, 0, 0);
    } else if (const wxBitmap picture = DiagramPicture(m_drawing, w, h, ZyDrawRect{0, 0, w, h});
               picture.IsOk()) {
        wxMemoryDC source(const_cast<wxBitmap&>(picture));
        const GamutDiagramView::SourceRect r = m_view.VisibleSource();
        if (r.width > 0 && r.height > 0)
            dc.StretchBlit(0, 0, w, h, &source, r.left, r.top, r.width, r.height);
    }
    // grid every 250 thousandths, dotted; a line on the right or bottom edge one pixel inside
    wxPen grid(wxColour(51, 153, 153), 1, wxPENSTYLE_DOT);
    dc.SetPen(grid);
    for (int m = 0; m <= GamutDiagramView::kFullScale; m += GamutDiagramView::kGridPitch) {
        int x = m_view.PixelX(m), y = m_view.PixelY(m);
        if (x >= 0 && x <= w) {
            x = std::min(x, w - 1);
            dc.DrawLine(x, 0, x, h);
        }
        if (y >= 0 && y <= h) {
            y = std::min(y, h - 1);
            dc.DrawLine(0, y, w, y);
        }
    }
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (gc) {
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
        const auto& vertices = m_view.Vertices();
        if (vertices.size() >= 2) {
            wxGraphicsPath outline = gc->CreatePath();
            outline.MoveToPoint(m_view.PixelX(vertices[0].x) + 0.5, m_view.PixelY(vertices[0].y) + 0.5);
            for (std::size_t i = 1; i < vertices.size(); ++i)
                outline.AddLineToPoint(m_view.PixelX(vertices[i].x) + 0.5,
                                       m_view.PixelY(vertices[i].y) + 0.5);
            outline.CloseSubpath();
            gc->SetPen(wxPen(wxColour(255, 255, 0), 1));
            gc->StrokePath(outline);
        }
        // the white reference curve: one cubic Bezier segment
        wxGraphicsPath curve = gc->CreatePath();
        curve.MoveToPoint(m_view.PixelX(250), m_view.PixelY(250));
        curve.AddCurveToPoint(m_view.PixelX(440), m_view.PixelY(480), m_view.PixelX(580), m_view.PixelY(415),
                              m_view.PixelX(675), m_view.PixelY(321));
        gc->SetPen(wxPen(*wxWHITE, 1));
        gc->StrokePath(curve);
    }
    gc.reset();
    dc.SelectObject(wxNullBitmap);
    return target;
}

void CGamutCalChromaticityDiagram::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.DrawBitmap(Render(), 0, 0);
}

void CGamutCalChromaticityDiagram::DrawAxisLabels(wxDC& dc, GamutDiagramView::Owner owner) const {
    const wxRect r = GetRect();
    // as large as the owner's texts: the toolkit's font resolution, which may exceed the screen's
    const int dpi = std::max({96, dc.GetPPI().y, TextDpi(GetParent())});
    dc.SetFont(UiFont::Make(UiLanguage::English, -10, dpi));
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxTRANSPARENT);
    const wxSize box = dc.GetTextExtent("9.99");
    for (const GamutDiagramView::Label& label :
         m_view.AxisLabels(r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1, box.x, box.y, owner))
        dc.DrawText(wxString::FromUTF8(label.text), label.x, label.y);
}

} // namespace zy
