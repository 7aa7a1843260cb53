/*
 * Builds three captioned tables directly on the parent window: two property grids side by side
 * and, below them, a list with a single row. Positions are pixel offsets from the given origin.
 * The parent owns the created windows; the page object keeps plain pointers for its getters, so
 * these are valid just as long as the windows live. AddValue fills both grids with read-only rows.
 * The edit box is set up completely before the list's columns take it as their editor.
 */
#include "tools/zy2d-gallery/TablesPage.h"

#include "app/controls/CListCtrlEx.h"
#include "app/controls/CustomPropertyGridCtrl.h"
#include "app/controls/CustomPropertyGridProperty.h"
#include "app/controls/ZyEditBox.h"

#include <wx/stattext.h>

namespace zy {

namespace {

// Append hands the property over to the grid, so the returned pointer must not be deleted. The
// read-only flag is set through the grid and therefore has to follow Append.
CustomPropertyGridProperty* AddValue(CustomPropertyGridCtrl* grid, const wxString& name,
                                     const wxString& value, int alignment) {
    auto* property = new CustomPropertyGridProperty(name, wxPG_LABEL, value);
    property->SetValueAlignment(alignment);
    grid->Append(property);
    grid->SetPropertyReadOnly(property);
    return property;
}

} // namespace

TablesPage::TablesPage(wxWindow* parent, const wxPoint& origin) {
    const int left = origin.x;
    int top = origin.y;
    new wxStaticText(parent, wxID_ANY, "CustomPropertyGridCtrl: 50 %, left-aligned values",
                     wxPoint(left, top));
    m_settings = new CustomPropertyGridCtrl(parent, wxID_ANY, wxPoint(left, top + 22), wxSize(420, 150));
    m_settings->Append(new wxPropertyCategory("Output"));
    AddValue(m_settings, "Decimal places", "4", CustomPropertyGridProperty::Left);
    AddValue(m_settings, "Separator", "Comma", CustomPropertyGridProperty::Left);
    AddValue(m_settings, "Over range", "----", CustomPropertyGridProperty::Left);

    new wxStaticText(parent, wxID_ANY, "80 %, own layout (never a vertical bar), right-aligned",
                     wxPoint(left + 460, top));
    m_results = new CustomPropertyGridCtrl(parent, wxID_ANY, wxPoint(left + 460, top + 22), wxSize(420, 150));
    m_results->SetOwnLayout(true);
    m_results->SetNameColumnPercent(80);
    m_results->Append(new wxPropertyCategory("Mura"));
    AddValue(m_results, "Maximum", "0.0123", CustomPropertyGridProperty::Right);
    AddValue(m_results, "Minimum", "-0.0045", CustomPropertyGridProperty::Right);
    // With 80 % of 420 pixels for the names, about 84 are left for a value, too few for this text.
    // The pointer is kept so that this row can be reached later.
    m_longValue =
        AddValue(m_results, "Position", "(123, 456) - (789, 1011)", CustomPropertyGridProperty::Right);
    for (int i = 1; i <= 6; ++i)
        AddValue(m_results, wxString::Format("Area %d", i), "1.0000", CustomPropertyGridProperty::Right);

    top += 200;
    new wxStaticText(parent, wxID_ANY, "CListCtrlEx: one row, its cell editor open over column 2",
                     wxPoint(left, top));
    m_range = new CListCtrlEx(parent, wxID_ANY, wxPoint(left, top + 22), wxSize(420, 60));
    m_editor = new ZyEditBox(parent, wxID_ANY, wxDefaultPosition, wxSize(80, 24));
    m_editor->Hide();
    m_editor->SetMode(1);
    m_editor->SetDecimalAllowed(true);
    m_editor->SetDecimals(4);
    m_editor->BuildFilter();
    m_editor->SetRightAligned(true);
    const char* headers[] = {"x1", "y1", "x2", "y2"};
    for (int c = 0; c < 4; ++c) {
        m_range->InsertColumn(c, headers[c], 104, wxALIGN_RIGHT);
        m_range->SetColumnEditor(c, {}, {}, m_editor);
    }
    m_range->SubclassHeader();
    m_range->EnableGridLines(true);
    m_range->InsertItem(0, "0.3000");
    // Column 0 got its text from InsertItem, so the array begins with column 1: cells[0] goes
    // under y1.
    const char* cells[] = {"0.3000", "0.4000", "0.4000"};
    for (int c = 1; c < 4; ++c)
        m_range->SetItemText(0, c, cells[c - 1]);
    m_range->SetItemUserValue(0, 0);
}

} // namespace zy
