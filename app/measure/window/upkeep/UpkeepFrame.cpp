/*
 * Gives the upkeep dialogs their common look: they place their controls with its help and call
 * Paint from their paint handlers.
 */
#include "app/measure/window/upkeep/UpkeepFrame.h"

#include "app/controls/TextResolution.h"
#include "app/controls/ZyDialog.h"
#include "app/measure/window/upkeep/UpkeepServices.h"

#include <wx/brush.h>
#include <wx/pen.h>

#include <string>

namespace zy {

void UpkeepFrame::Paint(ZyDialog& dialog, wxDC& dc, const wxRect& area) {
    // The background goes first, since it covers the whole client area.
    dialog.PaintBackground(dc, wxPoint(0, 0), dialog.GetClientSize());
    dc.SetPen(wxPen(wxColour(0x99, 0x99, 0x99), 1));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(area);
}

wxRect UpkeepFrame::CentreAtThird(const wxRect& area, const wxSize& size, int thirds) {
    // For an area at y = 40 with height 210, one third puts the centre at 110, so a picture 72
    // high starts at 74.
    const int centreY = area.y + area.height * thirds / 3;
    return wxRect(area.x + (area.width - size.x) / 2, centreY - size.y / 2, size.x, size.y);
}

CZyBTButton* UpkeepFrame::AddButton(ZyDialog& dialog, const UpkeepServices& services, int id, int textId) {
    // The width is measured from the looked-up text because the caption itself is passed as a
    // placeholder.
    const int width = CaptionedButtonWidth(&dialog, wxString::FromUTF8(services.Text(textId)), 100);
    return dialog.AddButton(id, "{{" + std::to_string(textId) + "}}", wxPoint(0, 0), width);
}

} // namespace zy
