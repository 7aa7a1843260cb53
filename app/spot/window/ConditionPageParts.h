#pragma once

#include "app/res/MenuDescription.h"

#include <wx/dc.h>
#include <wx/event.h>
#include <wx/menu.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zy {

class CZyButton;
class TextSource;

// What the range and spot pages share of their look: the tool row's buttons, the white page with its
// grey frame and etched separators, texts by id and the context menu of the language library.
struct ToolButtonDef {
    int id;
    bool separator; // an etched line before the button
    int tip;
    unsigned normal, pressed, hover, disabled;
};

// A tool button at (x, 9) with its pictures and tooltip.
CZyButton* MakeToolButton(wxWindow* parent, const ToolButtonDef& def, const TextSource* texts, int x);
// The text of a string id; empty when the library lacks it.
wxString PageText(const TextSource* texts, int id);
// White client area inside a one-pixel grey frame, and the tool row's separators.
void PaintPageFrame(wxDC& dc, const wxSize& client, const std::vector<wxRect>& separators);
// Shift and Ctrl, and Space unless a button or an edit box has the focus, reach the view (its
// keyboard zoom and pan) wherever the focus is in the page; a release stays a release.
void ForwardViewKey(wxWindow* view, const wxKeyEvent& event);
// The first pop-up of a menu of the language library; null when there is none.
std::unique_ptr<wxMenu> MakeContextMenu(const std::function<std::optional<MenuDescription>(int)>& menus,
                                        int menuId);

} // namespace zy
