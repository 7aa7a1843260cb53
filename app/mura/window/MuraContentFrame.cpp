#include "app/mura/window/MuraContentFrame.h"

#include "app/controls/ZyDialog.h"

#include <wx/dc.h>

namespace zy {

void MuraContentFrame::Paint(wxDC& dc, const wxRect& content, const wxPoint& offset) {
    dc.SetPen(wxPen(wxColour(153, 153, 153)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(wxRect(content.GetPosition() - offset, content.GetSize()));
}

void MuraContentFrame::PlaceOkCancel(wxWindow* dialog, int okFromRight, int cancelFromRight, int y,
                                     const wxSize& button) {
    const int width = dialog->GetClientSize().x;
    if (wxWindow* ok = dialog->FindWindow(ZyDialog::kIdOk))
        ok->SetSize(wxRect(wxPoint(width - okFromRight, y), button));
    if (wxWindow* cancel = dialog->FindWindow(ZyDialog::kIdCancel))
        cancel->SetSize(wxRect(wxPoint(width - cancelFromRight, y), button));
}

} // namespace zy
