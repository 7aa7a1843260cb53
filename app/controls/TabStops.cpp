#include "app/controls/TabStops.h"

#include "app/controls/CZyRDButton.h"

#include <wx/bookctrl.h>
#include <wx/combo.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/popupwin.h>
#include <wx/propgrid/propgrid.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <typeinfo>

namespace zy {

namespace {

bool Usable(const wxWindow* w) {
    return w->IsShown() && w->IsEnabled();
}

// The other radios of w's group, when w is a radio (a ring of skinned ones, or a toolkit group).
std::vector<wxWindow*> GroupOf(const wxWindow* w) {
    std::vector<wxWindow*> others;
    if (auto* radio = dynamic_cast<const CZyRDButton*>(w)) {
        int steps = 0;
        for (RadioRingNode* n = radio->Next(); n != nullptr && n != radio && steps < 1024;
             n = n->Next(), ++steps)
            if (auto* member = dynamic_cast<CZyRDButton*>(n)) others.push_back(member);
    } else if (auto* button = dynamic_cast<const wxRadioButton*>(w)) {
        for (wxRadioButton* b = button->GetFirstInGroup(); b != nullptr; b = b->GetNextInGroup())
            if (b != button) others.push_back(b);
    }
    return others;
}

bool IsChecked(const wxWindow* w) {
    if (auto* radio = dynamic_cast<const CZyRDButton*>(w)) return radio->GetCheck() == 1;
    if (auto* button = dynamic_cast<const wxRadioButton*>(w)) return button->GetValue();
    return false;
}

// A radio group is one stop, entered at its checked radio (the arrows move within it): a radio is no
// stop of its own while another of its group that can take the keyboard is checked.
bool OtherRadioChecked(const wxWindow* w) {
    for (const wxWindow* other : GroupOf(w))
        if (IsChecked(other) && Usable(other)) return true;
    return false;
}

} // namespace

void CollectTabStops(wxWindow* parent, std::vector<wxWindow*>& stops) {
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown() || !child->IsThisEnabled()) continue;
        if (!IsChecked(child) && OtherRadioChecked(child)) continue;
        // a grid is one stop (its cell area, labels and editors are its own), and so is a drop-down
        // box with its edit field; a property grid that only displays is none
        if (dynamic_cast<wxGrid*>(child) != nullptr || dynamic_cast<wxComboCtrlBase*>(child) != nullptr) {
            if (child->AcceptsFocusFromKeyboard()) stops.push_back(child);
            continue;
        }
        if (dynamic_cast<wxPropertyGrid*>(child) != nullptr) {
            if (child->AcceptsFocusFromKeyboard()) stops.push_back(child);
            continue;
        }
        const std::size_t before = stops.size();
        CollectTabStops(child, stops);
        // a plain window or panel with nothing in it is a separator or an empty page, a book of
        // pages only holds them: no control
        const bool plain = typeid(*child) == typeid(wxWindow) || typeid(*child) == typeid(wxPanel) ||
                           dynamic_cast<wxBookCtrlBase*>(child) != nullptr;
        if (stops.size() == before && !plain && child->AcceptsFocusFromKeyboard()) stops.push_back(child);
    }
}

namespace {

// Every window inside parent in the order they were made, each before its children.
void MadeOrder(wxWindow* parent, std::vector<const wxWindow*>& out) {
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel()) continue;
        out.push_back(child);
        MadeOrder(child, out);
    }
}

} // namespace

wxWindow* StopAfter(wxWindow* top, const wxWindow* gone) {
    std::vector<wxWindow*> stops;
    CollectTabStops(top, stops);
    if (stops.empty()) return nullptr;
    std::vector<const wxWindow*> order;
    MadeOrder(top, order);
    const auto at = std::find(order.begin(), order.end(), gone);
    if (at == order.end()) return stops.front();
    for (auto w = at + 1; w != order.end(); ++w)
        if (const auto stop = std::find(stops.begin(), stops.end(), *w); stop != stops.end()) return *stop;
    return stops.front();
}

wxWindow* FocusParent(const wxWindow* w) {
    if (w->IsTopLevel() && dynamic_cast<const wxPopupWindow*>(w) == nullptr) return nullptr;
    return w->GetParent();
}

void DropSelection(wxTextCtrl& edit) {
    edit.SetSelection(0, 0);
    edit.SetInsertionPoint(0);
    edit.ShowPosition(0);
}

void DropSelectionWhenLeft(wxTextCtrl& edit) {
    edit.Bind(wxEVT_KILL_FOCUS, [&edit](wxFocusEvent& event) {
        DropSelection(edit);
        event.Skip();
    });
}

bool KeepsTab(const wxWindow* focus, const wxWindow* top) {
    for (const wxWindow* w = focus; w != nullptr && w != top; w = FocusParent(w)) {
        if (w == focus && w->HasFlag(wxTE_PROCESS_TAB) && dynamic_cast<const wxTextCtrl*>(w) != nullptr)
            return true;
        if (auto* combo = dynamic_cast<const wxComboCtrlBase*>(w); combo && combo->IsPopupShown())
            return true;
        if (auto* grid = dynamic_cast<const wxGrid*>(w); grid && grid->IsCellEditControlShown()) return true;
    }
    return false;
}

int StopHolding(const std::vector<wxWindow*>& stops, const wxWindow* focus, const wxWindow* top) {
    for (const wxWindow* w = focus; w != nullptr && w != top; w = FocusParent(w)) {
        const auto at = std::find(stops.begin(), stops.end(), w);
        if (at != stops.end()) return static_cast<int>(at - stops.begin());
    }
    // an unchecked radio with the keyboard: its group's stop
    if (focus != nullptr)
        for (wxWindow* other : GroupOf(focus))
            if (const auto at = std::find(stops.begin(), stops.end(), other); at != stops.end())
                return static_cast<int>(at - stops.begin());
    return -1;
}

void FocusTabStop(wxWindow* stop) {
    if (auto* grid = dynamic_cast<wxGrid*>(stop)) {
        grid->GetGridWindow()->SetFocus();
    } else if (auto* combo = dynamic_cast<wxComboCtrlBase*>(stop); combo && combo->GetTextCtrl()) {
        // an edit reached from the keyboard offers its whole text for typing over
        combo->GetTextCtrl()->SetFocus();
        combo->GetTextCtrl()->SelectAll();
    } else {
        stop->SetFocus();
        if (auto* text = dynamic_cast<wxTextCtrl*>(stop); text && !text->IsMultiLine() && text->IsEditable())
            text->SelectAll();
    }
}

} // namespace zy
