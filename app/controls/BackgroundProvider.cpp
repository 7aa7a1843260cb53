/*
 * Paints a control's background from the nearest ancestor that can provide one, so the control
 * looks transparent; without one it fills with the parent's colour.
 */
#include "app/controls/BackgroundProvider.h"

#include <wx/toplevel.h>

namespace zy {

void BackgroundProvider::PaintBehind(wxWindow& control, wxDC& dc) {
    const wxSize size = control.GetClientSize();
    wxPoint offset(0, 0);
    for (wxWindow* w = &control; w; w = w->GetParent()) {
        wxWindow* parent = w->GetParent();
        if (!parent || w->IsTopLevel()) break;
        // Adds up to the control's position in the ancestor: (10, 20) in a panel at (5, 5) gives
        // (15, 25).
        offset += w->GetPosition();
        if (auto* provider = dynamic_cast<BackgroundProvider*>(parent)) {
            provider->PaintBackground(dc, offset, size);
            return;
        }
        if (parent->IsTopLevel()) break;
    }
    wxWindow* parent = control.GetParent();
    dc.SetBackground(wxBrush(parent ? parent->GetBackgroundColour() : control.GetBackgroundColour()));
    dc.Clear();
}

} // namespace zy
