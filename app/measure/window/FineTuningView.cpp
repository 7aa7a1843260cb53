/*
 * Paints a square picture that a picture model builds from the frame buffer given at construction,
 * and overlays it with an optional grid and text labels. A new source rectangle goes to the model
 * and asks for a repaint; the paint handler then takes the pixels from the model, stretches them
 * over the square and draws the overlays in coordinates relative to it. The page around the view
 * keeps it square and centred whenever its own size changes.
 */
#include "app/measure/window/FineTuningView.h"

#include "app/controls/TextSource.h"

#include <wx/dcbuffer.h>

namespace zy {

namespace {

const wxColour kGrid(0x33, 0x99, 0x99); // 0x999933 as a COLORREF

} // namespace

FineTuningView::FineTuningView(wxWindow* parent, wxWindowID id, std::uint16_t* frameCopy,
                               const TextSource* texts)
    : wxWindow(parent, id, wxDefaultPosition, wxSize(120, 120), wxFULL_REPAINT_ON_RESIZE),
      m_picture(frameCopy), m_texts(texts) {
    // wxAutoBufferedPaintDC needs this style; the handler therefore has to fill the whole client
    // area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &FineTuningView::OnPaint, this);
}

void FineTuningView::SetSourceRect(const PixelRect& rect) {
    m_picture.SetSourceRect(rect);
    Refresh(false);
}

void FineTuningView::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    PaintTo(dc);
}

void FineTuningView::PaintTo(wxDC& dc) {
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(GetParent() ? GetParent()->GetBackgroundColour() : *wxWHITE));
    dc.Clear();
    // The right and bottom members are used as the square's width and height, not as edges.
    const PixelRect square = FineTuningPicture::SquareIn(size.x, size.y);
    const int w = square.right;
    const int h = square.bottom;
    if (w <= 0) return;
    // From here on 0..w and 0..h mean the square itself; the origin is put back at the end for
    // callers that go on using the DC.
    dc.SetDeviceOrigin(square.left, square.top);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, w, h);
    int side = 0;
    const auto rgb = m_picture.Build(&side);
    if (side > 0) {
        // The pixels need no clearing first, as the copy fills them. The image holds side * side *
        // 3 bytes, so the built data must not be longer.
        wxImage picture(side, side, false);
        std::copy(rgb.begin(), rgb.end(), picture.GetData());
        // Nearest-neighbour scaling keeps each source pixel a hard-edged block instead of blending
        // it with its neighbours.
        picture.Rescale(w, h, wxIMAGE_QUALITY_NEAREST);
        dc.DrawBitmap(wxBitmap(picture), 0, 0);
    }
    if (m_grid) {
        dc.SetPen(wxPen(kGrid, 1));
        for (int x : FineTuningPicture::GridLines(w))
            dc.DrawLine(x, 0, x, h);
        for (int y : FineTuningPicture::GridLines(h))
            dc.DrawLine(0, y, w, y);
        dc.SetPen(wxPen(*wxRED, 1));
        dc.DrawLine(0, h / 2, w, h / 2);
        dc.DrawLine(w / 2, 0, w / 2, h);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, w, h);
    }
    if (m_texts) {
        dc.SetFont(wxFont(wxFontInfo(wxSize(0, 20)).FaceName("DejaVu Sans")));
        dc.SetTextForeground(*wxRED);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        for (const auto& label : FineTuningPicture::Labels(w, h))
            if (const auto text = m_texts->String(static_cast<unsigned>(label.id)))
                dc.DrawText(wxString::FromUTF8(*text), label.x, label.y);
    }
    dc.SetDeviceOrigin(0, 0);
}

FineTuningPage::FineTuningPage(wxWindow* parent, std::uint16_t* frameCopy, const TextSource* texts)
    : wxWindow(parent, wxID_ANY) {
    SetBackgroundColour(*wxWHITE);
    m_view = new FineTuningView(this, 868, frameCopy, texts);
    Bind(wxEVT_SIZE, &FineTuningPage::OnSize, this);
}

void FineTuningPage::OnSize(wxSizeEvent& event) {
    const wxSize client = GetClientSize();
    // The first square keeps its sixths on whole pixels; later ones fill the page.
    const int side =
        m_placed ? std::min(client.x, client.y) : FineTuningPicture::InitialSide(client.x, client.y);
    // Only a usable size counts as the first placement, so an early event with an empty client
    // area does not use up the initial side. A 500 x 300 client with side 300 puts the view at
    // (100, 0).
    if (side > 0) {
        m_view->SetSize((client.x - side) / 2, (client.y - side) / 2, side, side);
        m_placed = true;
    }
    event.Skip();
}

} // namespace zy
