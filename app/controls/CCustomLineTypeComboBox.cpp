/*
 * Offers the line types as a read-only list whose entries are numbers as text but are drawn as
 * samples.
 */
#include "app/controls/CCustomLineTypeComboBox.h"

#include <wx/dc.h>

namespace zy {

bool CCustomLineTypeComboBox::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                     const wxSize& size) {
    wxArrayString types;
    for (int i = 0; i < kLineTypes; ++i)
        types.Add(wxString::Format("%d", i));
    if (!CZyCMBox::Create(parent, id, pos, size, types, wxCB_READONLY)) return false;
    LoadImages(1);
    return true;
}

void CCustomLineTypeComboBox::OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const {
    if (item < 0) return;
    const bool selected = (flags & wxODCB_PAINTING_SELECTED) != 0;
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The highlight shows only while the control is enabled; a disabled one uses its own
    // background colour, selected or not.
    dc.SetBrush(IsEnabled() ? (selected ? wxBrush(wxColour(51, 153, 204)) : *wxWHITE_BRUSH)
                            : wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(rect);
}

void CCustomLineTypeComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    // The closed control gets no sample from here, only the rows of the list.
    if (item < 0 || (flags & wxODCB_PAINTING_CONTROL)) return;
    DrawSample(dc, *wxBLACK, item, rect);
}

} // namespace zy
