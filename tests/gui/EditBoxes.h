#pragma once

// For window tests of dialogs with skinned edit boxes; the test links the controls library.
#include "app/controls/TextResolution.h"
#include "app/controls/ZyEditBox.h"

#include <wx/dcclient.h>

#include "gui/GuiTest.h"

#include <string>
#include <vector>

namespace guitest {

// What a user would see wrong with a window's shown edit boxes: a box less than 4 pixels (at 96
// dpi, scaled to the text resolution) taller than its text, or a right-aligned value whose ink
// (or the caret after it) comes closer to the frame than 1 pixel (3 above 96 dpi). One line each;
// empty when all is well.
inline std::vector<std::string> EditBoxFaults(wxWindow* top) {
    std::vector<std::string> faults;
    std::vector<zy::ZyEditBox*> boxes;
    const auto collect = [&boxes](auto& self, wxWindow* w) -> void {
        for (wxWindow* child : w->GetChildren()) {
            if (!child->IsShown() || child->IsTopLevel()) continue;
            if (auto* box = dynamic_cast<zy::ZyEditBox*>(child)) boxes.push_back(box);
            self(self, child);
        }
    };
    collect(collect, top);
    for (zy::ZyEditBox* box : boxes) {
        const int dpi = zy::TextDpi(box);
        const std::string name =
            "box " + std::to_string(box->GetId()) + " \"" + box->GetValue().utf8_string() + "\"";
        wxClientDC dc(box->TextCtrl());
        dc.SetFont(box->TextCtrl()->GetFont());
        const int textHeight = dc.GetTextExtent("Ag").y;
        const wxSize size = box->GetClientSize();
        if (size.y < textHeight + 4 * dpi / 96)
            faults.push_back(name + ": " + std::to_string(size.y) + " pixels high for a " +
                             std::to_string(textHeight) + "-pixel text");
        if (!box->IsRightAligned() || box->GetValue().empty()) continue;
        // the value's ink: darker than the field, right of the middle, inside the frame
        const wxImage shot = Grab(box);
        int inkRight = -1;
        for (int x = size.x - 2; x > size.x / 2 && inkRight < 0; --x)
            for (int y = 1; y < size.y - 1; ++y)
                if (shot.GetGreen(x, y) < 0x80) {
                    inkRight = x;
                    break;
                }
        const int room = size.x - 2 - inkRight; // free columns before the frame's column
        if (inkRight >= 0 && room < (dpi > 96 ? 3 : 1))
            faults.push_back(name + ": its value " + std::to_string(room) + " pixels from the frame");
    }
    return faults;
}

} // namespace guitest
