#include "app/controls/CustomPropertyGridProperty.h"

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/propgrid/propgrid.h>

namespace zy {

namespace {

constexpr int kValueMargin = 3;

// The value column of a CustomPropertyGridProperty; names stay the toolkit's.
class AlignedValueRenderer : public wxPGDefaultRenderer {
public:
    bool Render(wxDC& dc, const wxRect& rect, const wxPropertyGrid* grid, wxPGProperty* property, int column,
                int item, int flags) const override {
        auto* own = dynamic_cast<CustomPropertyGridProperty*>(property);
        if (column != 1 || !own || (flags & (ChoicePopup | Control)))
            return wxPGDefaultRenderer::Render(dc, rect, grid, property, column, item, flags);

        wxPGCell cell;
        wxString text;
        property->GetDisplayInfo(column, item, flags, &text, &cell);
        const int preFlags = PreDrawCell(dc, rect, grid, cell, flags);
        const wxFont previous = dc.GetFont();
        if (property->HasFlag(wxPG_PROP_MODIFIED) && grid->HasFlag(wxPG_BOLD_MODIFIED))
            dc.SetFont(grid->GetCaptionFont());
        const wxRect inner = rect.Deflate(kValueMargin, 0);
        const bool fits = CustomPropertyGridProperty::Fits(
            text, inner.width, [&dc](const wxString& t) { return dc.GetTextExtent(t).x; });
        own->SetTruncated(!fits);
        const wxString shown = fits ? text : wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, inner.width);
        int align = wxALIGN_LEFT;
        if (own->ValueAlignment() == CustomPropertyGridProperty::Right) align = wxALIGN_RIGHT;
        if (own->ValueAlignment() == CustomPropertyGridProperty::Centred) align = wxALIGN_CENTRE_HORIZONTAL;
        {
            wxDCClipper clip(dc, inner);
            dc.DrawLabel(shown, inner, align | wxALIGN_CENTRE_VERTICAL);
        }
        dc.SetFont(previous);
        PostDrawCell(dc, grid, cell, preFlags);
        return !text.empty();
    }
};

} // namespace

CustomPropertyGridProperty::CustomPropertyGridProperty(const wxString& label, const wxString& name,
                                                       const wxString& value)
    : wxStringProperty(label, name, value) {}

wxPGCellRenderer* CustomPropertyGridProperty::GetCellRenderer(int column) const {
    if (column != 1) return wxStringProperty::GetCellRenderer(column);
    static AlignedValueRenderer* renderer = [] {
        auto* r = new AlignedValueRenderer;
        r->IncRef(); // kept for the process, as the toolkit keeps its default renderer
        return r;
    }();
    return renderer;
}

} // namespace zy
