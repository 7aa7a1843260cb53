#pragma once

// For window tests of dialogs with captioned skinned buttons; the test links the controls library.
#include "app/controls/CZyBTButton.h"

#include <wx/dcclient.h>

#include <string>
#include <vector>

namespace guitest {

// What a user would see wrong with a window's captioned buttons: a caption wider or higher than the
// button's picture (a few pixels of room kept), a picture narrower or lower than its window or cut
// by it, a button outside its parent's client area, two buttons over one another. One line each;
// empty when all is well.
inline std::vector<std::string> CaptionedButtonFaults(wxWindow* top) {
    std::vector<std::string> faults;
    std::vector<zy::CZyBTButton*> buttons;
    const auto collect = [&buttons](auto& self, wxWindow* w) -> void {
        for (wxWindow* child : w->GetChildren()) {
            if (!child->IsShown() || child->IsTopLevel()) continue;
            auto* button = dynamic_cast<zy::CZyBTButton*>(child);
            if (button != nullptr && !button->GetLabel().empty()) buttons.push_back(button);
            self(self, child);
        }
    };
    collect(collect, top);
    const auto name = [](wxWindow* w) { return "\"" + w->GetLabel().utf8_string() + "\""; };
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        zy::CZyBTButton* b = buttons[i];
        const wxRect r = b->GetRect();
        wxClientDC dc(b);
        dc.SetFont(b->GetFont());
        const wxSize text = dc.GetTextExtent(b->GetLabel());
        const wxSize face = b->DrawWidth() > 0 ? wxSize(b->DrawWidth(), b->DrawHeight()) : r.GetSize();
        if (text.x + 8 > face.x || text.y + 2 > face.y)
            faults.push_back(name(b) + ": caption " + std::to_string(text.x) + " x " +
                             std::to_string(text.y) + " on a " + std::to_string(face.x) + " x " +
                             std::to_string(face.y) + " button");
        if (face != r.GetSize())
            faults.push_back(name(b) + ": picture " + std::to_string(face.x) + " x " +
                             std::to_string(face.y) + " in a " + std::to_string(r.width) + " x " +
                             std::to_string(r.height) + " window");
        if (!wxRect(b->GetParent()->GetClientSize()).Contains(r))
            faults.push_back(name(b) + ": outside its parent");
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            if (buttons[j]->GetParent() == b->GetParent() && buttons[j]->GetRect().Intersects(r))
                faults.push_back(name(b) + " over " + name(buttons[j]));
    }
    return faults;
}

} // namespace guitest
