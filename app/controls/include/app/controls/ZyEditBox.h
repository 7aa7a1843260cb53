#pragma once

#include "app/controls/EditTextState.h"

#include <wx/containr.h>
#include <wx/control.h>
#include <wx/image.h>
#include <wx/textctrl.h>

namespace zy {

// The single-line edit box of the dialogs: a borderless text control, vertically centred inside a
// skinned frame (32889 normal, 32888 under the mouse or focused, 32887 disabled or read-only). Every
// change is matched as a whole against the box's filter; a refused change puts the previous text
// back with the caret where the edit began, and the owner hears nothing of it. Accepted changes reach
// the owner as wxEVT_TEXT with the box's id.
//
// Configure as the dialogs do: SetMode, SetDecimalAllowed, SetSignAllowed (and SetDecimals), then
// BuildFilter; the new filter applies from the next change on.
class ZyEditBox : public wxNavigationEnabled<wxControl> {
public:
    static constexpr unsigned kFrameDisabled = 32887;
    static constexpr unsigned kFrameHighlighted = 32888;
    static constexpr unsigned kFrameNormal = 32889;

    ZyEditBox() = default;
    ZyEditBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxSize(160, 24), long textStyle = 0) {
        Create(parent, id, pos, size, textStyle);
    }
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(160, 24), long textStyle = 0);

    // Filter settings: mode -1 free text; 1 signed decimal, 2 integer, 3 decimal by the dialogs'
    // custom (only -1 or not matters; the flags decide the rest).
    void SetMode(int mode) { m_settings.mode = mode; }
    void SetDecimalAllowed(bool allowed) { m_settings.decimalAllowed = allowed; }
    void SetSignAllowed(bool allowed) { m_settings.signAllowed = allowed; }
    void SetDecimals(int decimals) { m_settings.decimals = decimals; }
    void BuildFilter();
    const EditFilter::Settings& Settings() const { return m_settings; }
    wchar_t Separator() const { return m_separator; }
    // For tests and for a dialog that must follow another separator; rebuild the filter after it.
    void SetSeparator(wchar_t separator) { m_separator = separator; }

    // Text set by the program goes through the filter: false when refused (the previous text stays).
    bool SetValue(const wxString& text);
    wxString GetValue() const;
    // A number shown with the user's decimal character; Parse reads one back (false when the text is
    // not a whole number).
    bool SetNumber(double value, int decimals);
    bool GetNumber(double& value) const;

    void SetRightAligned(bool right);
    bool IsRightAligned() const { return m_right; }
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return m_readOnly; }
    void SetMaxLength(unsigned long length) { m_text->SetMaxLength(length); }
    // The box's own tip; while the text is wider than the box, the tip shows the whole text instead.
    void SetToolTipText(const wxString& text);
    bool IsTextCut() const { return m_cut; }
    // Off while the box edits a list's cell in place: a tip would cover the cell's neighbours and restate
    // the text being edited, which scrolls under the caret anyway.
    void SetCutTipShown(bool shown);
    // The box's width that shows `text` whole, at its font and text resolution.
    int WidthFor(const wxString& text) const;
    bool Enable(bool enable = true) override;

    bool IsHighlighted() const { return m_highlighted; }
    // The frame picture shown now.
    unsigned FrameId() const;
    // The colour of the field inside the frame: the frame picture's, or white for a box that cannot
    // be typed into inside a dialog of the shared colours (SharedControlColors).
    wxColour FieldColour() const;
    wxTextCtrl* TextCtrl() const { return m_text; }

    // The frame picture laid over a box of `size`: the picture's inside stretched over the whole box,
    // its edge rows and columns stretched along the edges, its corner pixels on the corners.
    static wxImage ComposeFrame(const wxImage& frame, const wxSize& size);

protected:
    // The look follows the enabling when it changes, not at every update event's Enable.
    void DoEnable(bool enable) override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnText(wxCommandEvent& event);
    void OnEnterLeave(wxMouseEvent& event);
    void OnTextFocus(wxFocusEvent& event);
    void BeforeEdit();
    void PlaceText();
    int TextInset() const;
    bool InSharedColors() const;
    bool WhiteField() const;
    void UpdateLook();
    void UpdateCutTip();

    wxTextCtrl* m_text = nullptr;
    EditTextState m_state;
    EditFilter::Settings m_settings;
    wchar_t m_separator = L'.';
    bool m_highlighted = false;
    bool m_hover = false;
    bool m_right = false;
    bool m_readOnly = false;
    bool m_restoring = false;
    bool m_cut = false;
    bool m_cutTipShown = true;
    wxString m_tip;
    wxImage m_frames[3];
};

} // namespace zy
