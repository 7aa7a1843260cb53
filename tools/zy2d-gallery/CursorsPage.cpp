/*
 * Draws the cursor table as a grid of cells, each with a caption above a grey field holding the
 * picture at three resolutions. The panel takes its size from the table once, at construction;
 * every paint then walks the table again and places the pictures through PictureOrigin.
 */
#include "tools/zy2d-gallery/CursorsPage.h"

#include "app/controls/ProgramCursor.h"
#include "app/res/CursorResources.h"

#include <wx/dcbuffer.h>

namespace zy {

namespace {

constexpr int kLabelHeight = 22;
const wxColour kViewGrey(0x99, 0x99, 0x99);

wxSize PageSize() {
    // Rounds up so that a partly filled last row counts: 11 pictures give (11 + 4) / 5 = 3 rows,
    // 330 pixels high.
    const int rows =
        (static_cast<int>(AllCursorPictures().size()) + CursorsPage::kColumns - 1) / CursorsPage::kColumns;
    return {CursorsPage::kColumns * CursorsPage::kCellWidth, rows * CursorsPage::kCellHeight};
}

} // namespace

CursorsPage::CursorsPage(wxWindow* parent, const wxPoint& origin)
    : wxPanel(parent, wxID_ANY, origin, PageSize()) {
    // wxAutoBufferedPaintDC requires this style; OnPaint therefore has to clear the whole
    // background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CursorsPage::OnPaint, this);
}

wxPoint CursorsPage::PictureOrigin(int n, int k) {
    const int cellX = (n % kColumns) * kCellWidth, cellY = (n / kColumns) * kCellHeight;
    // One offset per entry of kDpis, so k must stay in 0..2. For n = 7, k = 1 the cell starts at
    // (500, 110) and the picture at (546, 140).
    const int offsets[] = {6, 46, 102};
    return {cellX + offsets[k], cellY + kLabelHeight + 8};
}

void CursorsPage::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    dc.SetFont(GetParent()->GetFont());
    int n = 0;
    for (const CursorPicture& picture : AllCursorPictures()) {
        const int cellX = (n % kColumns) * kCellWidth, cellY = (n / kColumns) * kCellHeight;
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(wxString::Format("%u  %s", picture.id, picture.role), cellX + 6, cellY + 2);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(kViewGrey));
        dc.DrawRectangle(cellX, cellY + kLabelHeight, kCellWidth - 10, kCellHeight - kLabelHeight - 6);
        for (int k = 0; k < 3; ++k) {
            const wxImage image = ProgramCursorImage(picture.id, kDpis[k]);
            // A missing resolution leaves its slot empty; the others keep their places.
            if (!image.IsOk()) continue;
            const wxPoint at = PictureOrigin(n, k);
            dc.DrawBitmap(wxBitmap(image), at, true);
            const wxPoint hot(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X),
                              image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y));
            // the hot spot: a red ring around it, so the pixel itself stays visible
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.SetPen(*wxRED_PEN);
            dc.DrawCircle(at + hot, 4);
            dc.SetPen(*wxTRANSPARENT_PEN);
        }
        ++n;
    }
}

} // namespace zy
