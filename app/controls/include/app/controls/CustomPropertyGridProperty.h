#pragma once

#include <wx/propgrid/props.h>

namespace zy {

// A named text value of CustomPropertyGridCtrl, drawn on one line left-aligned, right-aligned or
// centred, ending in an ellipsis when it does not fit (then it is marked truncated).
class CustomPropertyGridProperty : public wxStringProperty {
public:
    enum Alignment { Left = 0, Right = 1, Centred = 2 };

    CustomPropertyGridProperty(const wxString& label, const wxString& name = wxPG_LABEL,
                               const wxString& value = wxEmptyString);

    void SetValueAlignment(int alignment) { m_valueAlignment = alignment; }
    int ValueAlignment() const { return m_valueAlignment; }
    // Whether the value was cut at its last drawing.
    bool IsTruncated() const { return m_truncated; }
    void SetTruncated(bool truncated) { m_truncated = truncated; }

    wxPGCellRenderer* GetCellRenderer(int column) const override;

    // The text shown in `width` pixels and whether it had to be cut; `measure` gives a text's width.
    template <typename Measure> static bool Fits(const wxString& text, int width, Measure measure) {
        return measure(text) <= width;
    }

private:
    int m_valueAlignment = Left;
    bool m_truncated = false;
};

} // namespace zy
