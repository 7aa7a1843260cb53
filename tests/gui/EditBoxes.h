#pragma once

// For window tests of dialogs with skinned edit boxes; the test links the controls library.
#include "app/controls/TextResolution.h"
#include "app/controls/ZyEditBox.h"

#include <wx/dcclient.h>

#include "gui/GuiTest.h"

#include <cstdio>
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

// The edit boxes of a dialog of the shared colours that cannot be typed into: each shown box, disabled
// and then read-only in turn, must show a white field (inside its frame's edge and behind its text);
// each is put back as it was. One line for each box and state that shows another colour.
inline std::vector<std::string> LockedEditBoxFaults(wxWindow* top, int* checked = nullptr) {
    std::vector<std::string> faults;
    std::vector<zy::ZyEditBox*> boxes;
    const auto collect = [&boxes](auto& self, wxWindow* w) -> void {
        for (wxWindow* child : w->GetChildren()) {
            if (!child->IsShownOnScreen() || child->IsTopLevel()) continue;
            if (auto* box = dynamic_cast<zy::ZyEditBox*>(child)) boxes.push_back(box);
            self(self, child);
        }
    };
    collect(collect, top);
    if (checked != nullptr) *checked = static_cast<int>(boxes.size());
    const auto hex = [](const wxImage& image, int x, int y) {
        char text[8];
        std::snprintf(text, sizeof text, "%02X%02X%02X", image.GetRed(x, y), image.GetGreen(x, y),
                      image.GetBlue(x, y));
        return std::string(text);
    };
    for (zy::ZyEditBox* box : boxes) {
        const bool enabled = box->IsThisEnabled(), readOnly = box->IsReadOnly();
        for (const char* state : {"disabled", "read-only"}) {
            box->Enable(std::string(state) == "read-only");
            box->SetReadOnly(std::string(state) == "read-only");
            const wxSize size = box->GetClientSize();
            wxWindow* text = box->TextCtrl();
            const wxPoint inside[] = {{1, size.y / 2}, {size.x / 2, 1}, {size.x - 2, size.y / 2}};
            const auto white = [&](const wxImage& frame, const wxImage& field) {
                for (const wxPoint& p : inside)
                    if (hex(frame, p.x, p.y) != "FFFFFF") return false;
                return hex(field, field.GetWidth() / 2, 0) == "FFFFFF";
            };
            wxImage frame, field;
            WaitFor(
                [&] {
                    frame = Grab(box);
                    field = Grab(text);
                    return frame.IsOk() && field.IsOk() && white(frame, field);
                },
                3000);
            if (!frame.IsOk() || !field.IsOk() || !white(frame, field))
                faults.push_back("box " + std::to_string(box->GetId()) + " \"" +
                                 box->GetValue().utf8_string() + "\" " + state + ": field " +
                                 (frame.IsOk() ? hex(frame, 1, size.y / 2) : "?") + ", behind the text " +
                                 (field.IsOk() ? hex(field, field.GetWidth() / 2, 0) : "?"));
        }
        box->SetReadOnly(readOnly);
        box->Enable(enabled);
    }
    return faults;
}

} // namespace guitest
