#pragma once

#include <wx/control.h>

namespace zy {

// The program's group box: a thin grey frame with its caption inside at the top left, a separator
// under the caption band and a light inner shadow. A box without a caption is the frame alone. Inside, the
// background shows through unless the box is filled white.
class CZyGroupBox : public wxControl {
public:
    CZyGroupBox() = default;
    CZyGroupBox(wxWindow* parent, wxWindowID id, const wxString& caption,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize) {
        Create(parent, id, caption, pos, size);
    }
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // The client rectangle down to the bottom of the caption band; controls of the group go below it.
    // Without a caption there is no band: the rectangle ends under the top frame line.
    wxRect GetCaptionRect() const;
    void SetLabel(const wxString& label) override;
    void SetFilled(bool filled);
    bool IsFilled() const { return m_filled; }
    // Below the caption band, inside the frame and its shadow.
    wxRect InnerRect() const { return m_inner; }
    // The narrowest width that shows the whole caption (it is drawn kCaptionInset in from each side).
    int CaptionFitWidth() const;
    static constexpr int kCaptionInset = 10;

    bool AcceptsFocus() const override { return false; }
    bool HasTransparentBackground() override { return true; }

    // Caption band arithmetic for a caption line height.
    static int CaptionBandBottom(int top, int lineHeight) { return top + 3 + lineHeight + 4; }
    static int SeparatorY(int top, int lineHeight) { return top + 3 + lineHeight + 3; }

private:
    int CaptionLineHeight() const;
    int BandBottom() const;
    void UpdateInnerRect();
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    wxRect m_inner;
    bool m_filled = false;
};

} // namespace zy
