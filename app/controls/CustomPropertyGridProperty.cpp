/*
 * A string property for the property grid whose value can be aligned and which remembers whether
 * its name or value was cut short. GetCellRenderer hands the grid one shared renderer for both
 * columns. That renderer keeps no state: it reads the alignment from the property being drawn and
 * writes the cut flags back to it, so they describe the last painting.
 */
#include "app/controls/CustomPropertyGridProperty.h"

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/propgrid/propgrid.h>

namespace zy {

namespace {

constexpr int kValueMargin = 3;

// The name and value columns of a CustomPropertyGridProperty: each notes whether it cut its text.
class AlignedValueRenderer : public wxPGDefaultRenderer {
public:
    bool Render(wxDC& dc, const wxRect& rect, const wxPropertyGrid* grid, wxPGProperty* property, int column,
                int item, int flags) const override {
        auto* own = dynamic_cast<CustomPropertyGridProperty*>(property);
        // Further columns, other property types and drawing for the choice popup or the control
        // stay with the toolkit's renderer.
        if (column > 1 || !own || (flags & (ChoicePopup | Control)))
            return wxPGDefaultRenderer::Render(dc, rect, grid, property, column, item, flags);

        wxPGCell cell;
        wxString text;
        property->GetDisplayInfo(column, item, flags, &text, &cell);
        // The flags returned here go to PostDrawCell, which closes what this call began.
        const int preFlags = PreDrawCell(dc, rect, grid, cell, flags);
        const wxFont previous = dc.GetFont();
        // The bold font has to be set before the text is measured, as it is usually wider and may
        // not fit where the normal one does.
        if (property->HasFlag(wxPG_PROP_MODIFIED) && grid->HasFlag(wxPG_BOLD_MODIFIED))
            dc.SetFont(grid->GetCaptionFont());
        // a name starts where the toolkit puts it
        const wxRect inner = column == 0 ? wxRect(rect.x + wxPG_XBEFORETEXT, rect.y,
                                                  rect.width - wxPG_XBEFORETEXT - 1, rect.height)
                                         : rect.Deflate(kValueMargin, 0);
        // Measured against the same inner width the label is drawn in: a value cell 100 wide
        // leaves 94.
        const bool fits = CustomPropertyGridProperty::Fits(
            text, inner.width, [&dc](const wxString& t) { return dc.GetTextExtent(t).x; });
        if (column == 0)
            own->SetNameTruncated(!fits);
        else
            own->SetTruncated(!fits);
        const wxString shown = fits ? text : wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, inner.width);
        int align = wxALIGN_LEFT;
        if (column == 1 && own->ValueAlignment() == CustomPropertyGridProperty::Right) align = wxALIGN_RIGHT;
        if (column == 1 && own->ValueAlignment() == CustomPropertyGridProperty::Centred)
            align = wxALIGN_CENTRE_HORIZONTAL;
        {
            wxDCClipper clip(dc, inner);
            dc.DrawLabel(shown, inner, align | wxALIGN_CENTRE_VERTICAL);
        }
        // The grid goes on using this DC for other cells, so a bold font must not stay behind.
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
    if (column > 1) return wxStringProperty::GetCellRenderer(column);
    // Created at the first request and shared by all properties of this class.
    static AlignedValueRenderer* renderer = [] {
        auto* r = new AlignedValueRenderer;
        r->IncRef(); // kept for the process, as the toolkit keeps its default renderer
        return r;
    }();
    return renderer;
}

} // namespace zy
