/*
 * Puts two captioned lists with sample rows side by side on the parent window. The object is no
 * window itself: the parent owns the captions and lists, and only the pointers to the lists are
 * kept here.
 */
#include "tools/zy2d-gallery/ListsPage.h"

#include "app/controls/MyFreezableListCtrl.h"
#include "app/controls/MyListCtrl.h"

#include <wx/stattext.h>

namespace zy {

namespace {
void Caption(wxWindow* parent, const wxString& text, const wxPoint& pos) {
    auto* label = new wxStaticText(parent, wxID_ANY, text, pos);
    label->SetForegroundColour(wxColour(0x66, 0x66, 0x66));
}
} // namespace

ListsPage::ListsPage(wxWindow* parent, const wxPoint& origin) {
    Caption(parent, "MyListCtrl: flat header, row 2 selected", origin);
    m_clickList = new MyListCtrl(parent, wxID_ANY, origin + wxPoint(0, 22), wxSize(330, 124));
    m_clickList->InsertColumn(0, "No.", 44);
    m_clickList->InsertColumn(1, "Data name", 170);
    m_clickList->InsertColumn(2, "Date", 110);
    const char* names[] = {"Panel center", "Panel corner, upper left", "White 255", "Black 0"};
    // InsertItem creates the row and fills column 0, so it must come before the texts of the other
    // columns.
    for (int row = 0; row < 4; ++row) {
        m_clickList->InsertItem(row, wxString::Format("%d", row + 1));
        m_clickList->SetItemText(row, 1, names[row]);
        m_clickList->SetItemText(row, 2, wxString::Format("2026-12-%02d", 10 + row));
    }
    m_clickList->SubclassHeader();
    m_clickList->SelectItem(1);

    Caption(parent, "MyFreezableListCtrl: scrolled sideways, row 3 selected", origin + wxPoint(350, 0));
    m_frozenList = new MyFreezableListCtrl(parent, wxID_ANY, origin + wxPoint(350, 22), wxSize(330, 124));
    const char* captions[] = {"Spot", "X", "Y", "Z", "x", "y", "Tcp"};
    const int widths[] = {56, 80, 80, 80, 70, 70, 70};
    // The widths add up to 506 in a list 330 wide, which leaves room to scroll sideways.
    for (int col = 0; col < 7; ++col)
        m_frozenList->InsertColumn(col, captions[col], widths[col]);
    for (int row = 0; row < 6; ++row) {
        m_frozenList->InsertItem(row, wxString::Format("%d", row + 1));
        // X and Z are fixed multiples of Y, which is why x and y can be the same on each row. Row
        // index 2 shows 80.750, 85.000, 92.650 and 6484.
        const double y = 100.0 - 7.5 * row;
        const wxString values[] = {wxString::Format("%.3f", y * 0.95),
                                   wxString::Format("%.3f", y),
                                   wxString::Format("%.3f", y * 1.09),
                                   "0.3127",
                                   "0.3290",
                                   wxString::Format("%d", 6504 - 10 * row)};
        for (int col = 1; col < 7; ++col)
            m_frozenList->SetItemText(row, col, values[col - 1]);
    }
    m_frozenList->SelectItem(2);
    MyFreezableListCtrl* frozen = m_frozenList;
    // The scroll is queued for the event loop instead of being done during construction. The
    // lambda holds the list and not this object, and wxWidgets drops the queued call if the list
    // is destroyed first.
    frozen->CallAfter([frozen] { frozen->Scroll(kSidewaysUnits, 0); });
}

} // namespace zy
