#pragma once

#include <wx/propgrid/props.h>

namespace zy {

// A named text value of a property grid, drawn on one line left-aligned, right-aligned or centred,
// ending in an ellipsis when it does not fit (then it is marked truncated); its name likewise, always
// left-aligned. CutTextTips shows a cut text whole.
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
    // Whether the name was cut at its last drawing.
    bool IsNameTruncated() const { return m_nameTruncated; }
    void SetNameTruncated(bool truncated) { m_nameTruncated = truncated; }

    wxPGCellRenderer* GetCellRenderer(int column) const override;

    // The text shown in `width` pixels and whether it had to be cut; `measure` gives a text's width.
    template <typename Measure> static bool Fits(const wxString& text, int width, Measure measure) {
        return measure(text) <= width;
    }

private:
    int m_valueAlignment = Left;
    bool m_truncated = false;
    bool m_nameTruncated = false;
};

} // namespace zy
