#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>

namespace zy {

// One lens radio of the connect dialog, drawn from the skin's radio pictures (3265 unchecked, 3266
// checked, 3267 disabled). The dialog decides which one is checked, so a row without a usable lens
// shows none. A click or Space reports wxEVT_RADIOBUTTON with the control's id.
class LensRadio : public wxControl {
public:
    LensRadio(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    void SetValue(bool checked);
    bool GetValue() const { return m_checked; }
    bool AcceptsFocus() const override { return IsEnabled(); }

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);
    void Report();

    bool m_checked = false;
    wxBitmap m_unchecked;
    wxBitmap m_checkedPicture;
    wxBitmap m_disabled;
};

} // namespace zy
