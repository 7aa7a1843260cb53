/*
 * Draws the white, grey-edged content frame and sets the OK and Cancel buttons below it. Both
 * buttons get one common width, taken from the wider caption, before they are positioned from the
 * right edge leftwards.
 */
#include "app/mura/window/MuraContentFrame.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ZyDialog.h"

#include <wx/dc.h>

#include <algorithm>

namespace zy {

void MuraContentFrame::Paint(wxDC& dc, const wxRect& content, const wxPoint& offset) {
    dc.SetPen(wxPen(wxColour(153, 153, 153)));
    dc.SetBrush(*wxWHITE_BRUSH);
    // Subtracting the offset turns window coordinates into those of the target: a frame at (8, 8)
    // painted with offset (20, 10) starts at (-12, -2).
    dc.DrawRectangle(wxRect(content.GetPosition() - offset, content.GetSize()));
}

namespace {
wxString Caption(const CZyBTButton& button, const TextSource* texts) {
    return wxString::FromUTF8(ZyDialog::ExpandPlaceholders(button.GetLabel().utf8_string(), texts));
}
} // namespace

void MuraContentFrame::SetCaptionWidth(CZyBTButton& button, const TextSource* texts, int width) {
    button.SetLabel(Caption(button, texts));
    button.SetSize(wxSize(width, button.GetSize().y));
    // stretched pictures take the button's width when loaded
    button.LoadImages(1, 3271, 3272, 3273, 3274);
}

void MuraContentFrame::PlaceOkCancel(wxWindow* dialog, const TextSource* texts, int cancelRight, int gap,
                                     int centreY) {
    auto* ok = dynamic_cast<CZyBTButton*>(dialog->FindWindow(ZyDialog::kIdOk));
    auto* cancel = dynamic_cast<CZyBTButton*>(dialog->FindWindow(ZyDialog::kIdCancel));
    if (ok == nullptr || cancel == nullptr) return;
    // Captions are measured with their placeholders expanded, since the raw label has a different
    // length.
    const int width = std::max(CaptionedButtonWidth(ok, Caption(*ok, texts), 100),
                               CaptionedButtonWidth(cancel, Caption(*cancel, texts), 100));
    SetCaptionWidth(*ok, texts, width);
    SetCaptionWidth(*cancel, texts, width);
    // With cancelRight 460, width 100 and gap 24, Cancel starts at 360 and OK at 236, ending 24
    // pixels before it.
    cancel->Move(cancelRight - width, centreY - cancel->GetSize().y / 2);
    ok->Move(cancelRight - width - gap - width, centreY - ok->GetSize().y / 2);
}

} // namespace zy
