#pragma once

// For window tests that no control of a window cuts its text; the test links the controls library.
#include "app/controls/CZyGroupBox.h"
#include "app/controls/CZyListCtrl.h"
#include "app/controls/SkinnedButton.h"
#include "app/controls/SkinnedToggle.h"

#include <wx/dcclient.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

namespace guitest {

// What a user would see cut in a window's labelled controls: a static text, check box or radio
// button smaller than its text needs, a group box narrower than its caption, one of them reaching
// past its parent's client area or lying over another of them or over a captioned button. One line
// each; empty when all is well. The captioned buttons themselves: CaptionedButtonFaults.
inline std::vector<std::string> CutTextFaults(wxWindow* top) {
    std::vector<std::string> faults;
    std::vector<wxWindow*> labelled, buttons;
    const auto collect = [&labelled, &buttons](auto& self, wxWindow* w) -> void {
        for (wxWindow* child : w->GetChildren()) {
            if (!child->IsShown() || child->IsTopLevel()) continue;
            if (!child->GetLabel().empty() && (dynamic_cast<wxStaticText*>(child) != nullptr ||
                                               dynamic_cast<zy::SkinnedToggle*>(child) != nullptr ||
                                               dynamic_cast<zy::CZyGroupBox*>(child) != nullptr))
                labelled.push_back(child);
            else if (!child->GetLabel().empty() && dynamic_cast<zy::SkinnedButton*>(child) != nullptr)
                buttons.push_back(child);
            self(self, child);
        }
    };
    collect(collect, top);
    const auto name = [](wxWindow* w) { return "\"" + w->GetLabel().utf8_string() + "\""; };
    const auto size = [](const wxSize& s) { return std::to_string(s.x) + " x " + std::to_string(s.y); };
    for (std::size_t i = 0; i < labelled.size(); ++i) {
        wxWindow* w = labelled[i];
        const wxRect r = w->GetRect();
        wxSize need;
        if (auto* group = dynamic_cast<zy::CZyGroupBox*>(w)) {
            need = wxSize(group->CaptionFitWidth(), group->GetCaptionRect().height);
        } else if (dynamic_cast<zy::SkinnedToggle*>(w) != nullptr) {
            need = w->GetBestSize();
        } else {
            wxClientDC dc(w);
            dc.SetFont(w->GetFont());
            need = dc.GetMultiLineTextExtent(w->GetLabel());
        }
        if (r.width < need.x || r.height < need.y)
            faults.push_back(name(w) + ": needs " + size(need) + ", has " + size(r.GetSize()));
        if (!wxRect(w->GetParent()->GetClientSize()).Contains(r))
            faults.push_back(name(w) + ": reaches past its parent");
        if (dynamic_cast<zy::CZyGroupBox*>(w) != nullptr) continue; // a group box frames others
        for (std::size_t j = i + 1; j < labelled.size(); ++j)
            if (labelled[j]->GetParent() == w->GetParent() &&
                dynamic_cast<zy::CZyGroupBox*>(labelled[j]) == nullptr &&
                labelled[j]->GetRect().Intersects(r))
                faults.push_back(name(w) + " over " + name(labelled[j]));
        for (wxWindow* button : buttons)
            if (button->GetParent() == w->GetParent() && button->GetRect().Intersects(r))
                faults.push_back(name(w) + " under the button " + name(button));
    }
    return faults;
}

// The cells and column captions of a list wider than their column (with the cells' margins of 4 pixels
// either side and the column's grid line), one line each, named by `name`.
inline std::vector<std::string> CutCells(zy::CZyListCtrl* list, const std::string& name) {
    std::vector<std::string> cut;
    wxClientDC dc(list->GetGridWindow());
    const auto check = [&](const wxString& text, const wxFont& font, int col, const char* what) {
        if (text.empty()) return;
        dc.SetFont(font);
        if (dc.GetTextExtent(text).x + 9 > list->GetColumnWidth(col))
            cut.push_back(name + ": " + what + " \"" + text.utf8_string() + "\" in a column of " +
                          std::to_string(list->GetColumnWidth(col)));
    };
    for (int col = 0; col < list->GetColumnCount(); ++col) {
        if (list->GetColumnWidth(col) <= 0) continue; // a hidden column
        check(list->GetColumnCaption(col), list->GetLabelFont(), col, "caption");
        for (int row = 0; row < list->GetItemCount(); ++row)
            check(list->GetItemText(row, col), list->GetCellFont(row, col), col, "cell");
    }
    return cut;
}

// CutCells over every shown list of a window, pages and panels included.
inline std::vector<std::string> CutListFaults(wxWindow* top) {
    std::vector<std::string> faults;
    const auto walk = [&faults](auto& self, wxWindow* w) -> void {
        for (wxWindow* child : w->GetChildren()) {
            if (!child->IsShown() || child->IsTopLevel()) continue;
            if (auto* list = dynamic_cast<zy::CZyListCtrl*>(child)) {
                const std::vector<std::string> cut = CutCells(list, "list " + std::to_string(list->GetId()));
                faults.insert(faults.end(), cut.begin(), cut.end());
                continue;
            }
            self(self, child);
        }
    };
    walk(walk, top);
    return faults;
}

// Every child of a page stays inside the page; one line for each that does not.
inline std::vector<std::string> OutsidePageFaults(wxWindow* page) {
    std::vector<std::string> faults;
    const wxRect area(page->GetClientSize());
    for (wxWindow* child : page->GetChildren())
        if (child->IsShown() && !area.Contains(child->GetRect()))
            faults.push_back("control " + std::to_string(child->GetId()) + " \"" +
                             child->GetLabel().utf8_string() + "\" reaches past the page");
    return faults;
}

} // namespace guitest
