#pragma once

#include "app/res/MenuDescription.h"
#include "app/spot/EvaluationConditionModel.h"
#include "app/spot/window/ConditionPageBindings.h"

#include <wx/dc.h>
#include <wx/event.h>
#include <wx/menu.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace zy {

class CZyButton;
class EvaluationRangeImageView;
class ImageViewState;
class TextSource;

// What the range and spot pages share of their look: the tool row's buttons, the white page with its
// grey frame and etched separators, texts by id and the context menu of the language library.
struct ToolButtonDef {
    int id;
    bool separator; // an etched line before the button
    int tip;
    unsigned normal, pressed, hover, disabled;
};

// A tool button at (x, 9 at 96 dpi) with its pictures, scaled to the text resolution, and tooltip.
CZyButton* MakeToolButton(wxWindow* parent, const ToolButtonDef& def, const TextSource* texts, int x);
// The tool row from x = 9 on: buttons by id, the etched separators before the groups; a click runs
// command(id). The row grows with the text resolution; returns where the page's content below it starts
// (48 at 96 dpi).
int BuildToolRow(wxWindow* parent, std::span<const ToolButtonDef> defs, const TextSource* texts,
                 const std::function<void(int)>& command, std::map<int, CZyButton*>& tools,
                 std::vector<wxRect>& separators);
// The button of a tool id; null when the row has none.
CZyButton* FindTool(const std::map<int, CZyButton*>& tools, int id);
// The picture the page shows: the colour one when the display items choose it, else the grey one.
wxImage PagePicture(const ConditionPageBindings& b);
// A right click in the view area without modifiers opens the page's context menu, after the click.
void BindViewContextMenu(wxWindow* page, EvaluationRangeImageView* view, std::function<void()> open);
// The text of a string id; empty when the library lacks it.
wxString PageText(const TextSource* texts, int id);
// White client area inside a one-pixel grey frame, and the tool row's separators.
void PaintPageFrame(wxDC& dc, const wxSize& client, const std::vector<wxRect>& separators);
// Shift and Ctrl, and Space unless a button or an edit box has the focus, reach the view (its
// keyboard zoom and pan) wherever the focus is in the page; a release stays a release.
void ForwardViewKey(wxWindow* view, const wxKeyEvent& event);
// Escape, and Return unless a button has the focus: pressed inside a page they do nothing (the page's
// own OK and Cancel are empty), so they must not reach the dialog and end it. The same on every page.
// (A cell editor or an open drop-down list takes them in its own hook, before the page.)
bool PageSwallowsDialogKey(const wxKeyEvent& event);
// Takes over the view state the pages share (shown rectangle, tool, zoom placement) as a page is
// shown; editTool is the page's own tool, taken where a shared zoom or pan tool does not apply. A
// page seen first publishes its own. True when the shown rectangle changed (the zoom buttons follow).
bool RestoreSharedView(ImageViewState& view, EvaluationConditionModel::SharedViewState* shared, int editTool);
// The view's shown rectangle and zoom placement, for the other pages.
void PublishSharedView(const ImageViewState& view, EvaluationConditionModel::SharedViewState* shared);
// The first pop-up of a menu of the language library; null when there is none. Its items carry the
// toolkit's item ids of their commands (MenuItemId); CommandFromMenuItem gives the command back.
std::unique_ptr<wxMenu> MakeContextMenu(const std::function<std::optional<MenuDescription>(int)>& menus,
                                        int menuId);

} // namespace zy
