/*
 * Paints the image through the base class, then writes a number in brackets beside every
 * evaluation range, with the current range in its own colour. The numbers go on last, so the
 * picture doesn't cover them.
 */
#include "app/spot/window/SpotResultImageView.h"

#include "app/core/DpiScale.h"

#include <wx/dc.h>
#include <wx/font.h>

namespace zy {

SpotResultImageView::SpotResultImageView(wxWindow* parent, wxWindowID id,
                                         const views::DrawingLibrary* drawing)
    : SpotImageView(parent, id, drawing) {}

void SpotResultImageView::DrawImage(wxDC& dc) {
    SpotImageView::DrawImage(dc);
    // the ranges' numbers as large as the rulers' labels follow the text resolution
    const int height = ScaleByDpi(10, LabelDpi());
    wxFont font(wxFontInfo(wxSize(0, height)).FaceName("Meiryo UI"));
    if (!font.IsOk()) font = wxFont(wxFontInfo(wxSize(0, height)));
    dc.SetFont(font);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    EvaluationRangeEditor& e = Editor();
    for (int i = 0; i < e.RangeCount(); ++i) {
        // View coordinates, so the number's 5 pixel offset stays the same at every zoom: a corner
        // at right 200, top 40 puts the text at 205, 45.
        const PixelRect r = ToView(e.RangeRect(i));
        const wxString text = wxString::Format("(%d)", i + 1);
        // 0x00BBGGRR: 0xFFCC33 is azure, 0x00F0F0 yellow.
        dc.SetTextForeground(i == m_currentRange ? wxColour(0x33, 0xCC, 0xFF) : wxColour(0xF0, 0xF0, 0x00));
        dc.DrawText(text, r.right + 5, r.top + 5);
    }
}

} // namespace zy
