/*
 * Shows the whole text of a property grid cell as a tooltip while the pointer rests on a cell
 * whose text is cut. Attach switches off the grid's own tips and asks At for the text on each
 * mouse move; an empty answer takes the tip away.
 */
#include "app/controls/CutTextTips.h"

#include "app/controls/CustomPropertyGridProperty.h"

#include <wx/propgrid/propgrid.h>

namespace zy {

wxString CutTextTips::At(const wxPropertyGrid& grid, const wxPoint& point) {
    // the grid adds its own scrolled offset
    const wxPropertyGridHitTestResult hit = grid.HitTest(point);
    // The cast also gives null where the point hits no property, so empty space shows no tip.
    auto* property = dynamic_cast<CustomPropertyGridProperty*>(hit.GetProperty());
    if (property == nullptr) return wxString();
    if (hit.GetColumn() == 0 && property->IsNameTruncated()) return property->GetLabel();
    if (hit.GetColumn() == 1 && property->IsTruncated()) return property->GetValueAsString();
    return wxString();
}

void CutTextTips::Attach(wxPropertyGrid& grid) {
    grid.SetWindowStyleFlag(grid.GetWindowStyleFlag() & ~long(wxPG_TOOLTIPS));
    grid.SetExtraStyle(grid.GetExtraStyle() & ~long(wxPG_EX_HELP_AS_TOOLTIPS));
    const auto show = [&grid](const wxString& tip) {
        // Mouse moves come in quick succession, so an unchanged tip is left alone.
        if (tip == grid.GetToolTipText()) return;
        if (tip.empty())
            grid.UnsetToolTip();
        else
            grid.SetToolTip(tip);
    };
    grid.Bind(wxEVT_MOTION, [&grid, show](wxMouseEvent& event) {
        event.Skip();
        show(At(grid, event.GetPosition()));
    });
    grid.Bind(wxEVT_LEAVE_WINDOW, [show](wxMouseEvent& event) {
        event.Skip();
        show(wxString());
    });
}

} // namespace zy
