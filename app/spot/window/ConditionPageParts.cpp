/*
 * Free functions that build, paint and wire up the tool row, context menu and keyboard handling of
 * a condition page, and carry the image view's position from one page to the next. They keep no
 * state of their own: BuildToolRow fills the caller's button map and separator list, which
 * FindTool and PaintPageFrame read later. RestoreSharedView and PublishSharedView meet in one
 * SharedViewState, whose coordinates mean something only together with the view width stored
 * beside them.
 */
#include "app/spot/window/ConditionPageParts.h"

#include "app/controls/CZyButton.h"
#include "app/controls/DialogReturnKey.h"
#include "app/controls/SkinnedButton.h"
#include "app/controls/TextResolution.h"
#include "app/controls/TextSource.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/MenuItemIds.h"
#include "app/spot/window/EvaluationRangeImageView.h"
#include "app/views/ImageViewState.h"

#include <wx/anybutton.h>

#include <algorithm>
#include <cmath>

namespace zy {

namespace {

const wxColour kFrameGrey(153, 153, 153);

// Recurses into pop-ups to any depth; a kind that is neither separator nor pop-up is added as a
// command.
void AppendItems(wxMenu& menu, const std::vector<MenuNode>& items) {
    for (const MenuNode& item : items) {
        if (item.kind == MenuNode::Kind::Separator) {
            menu.AppendSeparator();
        } else if (item.kind == MenuNode::Kind::Popup) {
            auto* sub = new wxMenu;
            AppendItems(*sub, item.children);
            // The parent menu takes ownership of the submenu here, so it is never deleted by hand.
            menu.AppendSubMenu(sub, wxString::FromUTF8(item.text));
        } else {
            // the library's command ids lie above the toolkit's range of item ids
            menu.Append(MenuItemId(item.command), wxString::FromUTF8(item.text));
        }
    }
}

} // namespace

CZyButton* MakeToolButton(wxWindow* parent, const ToolButtonDef& def, const TextSource* texts, int x) {
    const int dpi = TextDpi(parent);
    auto* button = new CZyButton(parent, def.id, wxPoint(x, 9 * dpi / 96));
    button->LoadImages(def.normal, def.pressed, def.hover, def.disabled, false);
    // Scaled before the button is returned, because BuildToolRow places the next button from this
    // one's rectangle.
    button->ScalePictures(dpi);
    if (const wxString tip = PageText(texts, def.tip); !tip.empty()) button->SetToolTip(tip);
    return button;
}

// Appends to separators and overwrites entries in tools without clearing either, so a rebuild must
// start with empty containers.
int BuildToolRow(wxWindow* parent, std::span<const ToolButtonDef> defs, const TextSource* texts,
                 const std::function<void(int)>& command, std::map<int, CZyButton*>& tools,
                 std::vector<wxRect>& separators) {
    const int dpi = TextDpi(parent);
    const auto scaled = [dpi](int pixels) { return pixels * dpi / 96; };
    int x = scaled(9);
    int bottom = scaled(41);
    for (const ToolButtonDef& def : defs) {
        if (def.separator) {
            // With x = 9 the line takes pixels 10 and 11 and the button moves to 13. These gaps
            // stay the same at every resolution; only the top and height scale.
            separators.push_back(wxRect(x + 1, scaled(9), 2, scaled(32)));
            x += 4;
        }
        CZyButton* button = MakeToolButton(parent, def, texts, x);
        // Each handler holds its own copy of command, so the caller's function object may go away,
        // but whatever it captures must outlive the buttons.
        button->Bind(wxEVT_BUTTON, [command](wxCommandEvent& event) { command(event.GetId()); });
        tools[def.id] = button;
        // GetRight is the last pixel inside the button: one ending at 40 puts the next at 42,
        // leaving one pixel free.
        x = button->GetRect().GetRight() + 2;
        bottom = std::max(bottom, button->GetRect().GetBottom() + 1);
    }
    return std::max(48, bottom + scaled(7));
}

CZyButton* FindTool(const std::map<int, CZyButton*>& tools, int id) {
    auto it = tools.find(id);
    return it != tools.end() ? it->second : nullptr;
}

wxImage PagePicture(const ConditionPageBindings& b) {
    return b.Picture(b.displayItems != nullptr && b.displayItems->preferenceWord2 == 1);
}

void BindViewContextMenu(wxWindow* page, EvaluationRangeImageView* view, std::function<void()> open) {
    view->Bind(wxEVT_RIGHT_UP, [page, view, open = std::move(open)](wxMouseEvent& event) {
        // Skipped first so that the view's other right-button handling still runs, whether or not
        // a menu opens.
        event.Skip();
        const bool modifiers = event.ShiftDown() || event.ControlDown() || event.AltDown();
        if (!modifiers && view->State().IsPointInViewArea(event.GetX(), event.GetY())) page->CallAfter(open);
    });
}

wxString PageText(const TextSource* texts, int id) {
    if (texts != nullptr)
        if (auto text = texts->String(static_cast<unsigned>(id))) return wxString::FromUTF8(*text);
    return {};
}

void PaintPageFrame(wxDC& dc, const wxSize& client, const std::vector<wxRect>& separators) {
    dc.SetPen(wxPen(kFrameGrey));
    dc.SetBrush(*wxWHITE_BRUSH);
    // Fills the whole client area, so it has to precede the separators.
    dc.DrawRectangle(0, 0, client.x, client.y);
    // etched: a grey line with a white one beside it
    for (const wxRect& r : separators) {
        dc.SetPen(wxPen(kFrameGrey));
        // DrawLine leaves out its end point; the + 1 makes the line reach the rectangle's last
        // row.
        dc.DrawLine(r.x, r.y, r.x, r.GetBottom() + 1);
        dc.SetPen(wxPen(wxColour(0xE0, 0xE0, 0xE0)));
        dc.DrawLine(r.x + 1, r.y, r.x + 1, r.GetBottom() + 1);
    }
}

void ForwardViewKey(wxWindow* view, const wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    wxWindow* focus = wxWindow::FindFocus();
    // A focused view receives the key itself, and forwarding it would deliver it twice.
    if (focus == view || (key != WXK_SHIFT && key != WXK_CONTROL && key != WXK_SPACE)) return;
    if (key == WXK_SPACE && focus != nullptr) {
        // buttons and edit boxes keep their Space
        for (wxWindow* w = focus; w != nullptr && w != view->GetParent(); w = w->GetParent())
            if (dynamic_cast<SkinnedButton*>(w) != nullptr || dynamic_cast<ZyEditBox*>(w) != nullptr) return;
    }
    // Works on a copy, so the original event goes on unchanged. Any type other than a release,
    // such as the dialog's char hook, is delivered as a key press.
    wxKeyEvent relayed(event);
    relayed.SetEventType(event.GetEventType() == wxEVT_KEY_UP ? wxEVT_KEY_UP : wxEVT_KEY_DOWN);
    relayed.SetEventObject(view);
    relayed.SetId(view->GetId());
    view->GetEventHandler()->ProcessEvent(relayed);
}

bool PageSwallowsDialogKey(const wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE) return true;
    if (!DialogReturnKey::IsReturn(key)) return false;
    // a focused button is pressed by Return, as everywhere in the dialog
    wxWindow* focus = wxWindow::FindFocus();
    // With no focused window both casts give null, so Return is swallowed then too.
    return dynamic_cast<SkinnedButton*>(focus) == nullptr && dynamic_cast<wxAnyButton*>(focus) == nullptr;
}

// The order matters: the rectangle is applied first, then the tool, then the placement. The scale
// is worked out before anything is published, so a side of 400 shown in a view 800 wide doubles
// every coordinate.
bool RestoreSharedView(ImageViewState& s, EvaluationConditionModel::SharedViewState* shared, int editTool) {
    if (shared == nullptr) return false;
    // Measured in another page's view: scaled to this one, so the same part of the image fills it.
    const double scale = shared->viewSide > 0 && s.m_viewWidth > 0
                             ? static_cast<double>(s.m_viewWidth) / shared->viewSide
                             : 1.0;
    const auto scaled = [scale](double v) { return static_cast<int>(std::lround(v * scale)); };
    bool rectChanged = false;
    // An empty rectangle means that no page has published one yet.
    if (shared->viewRect.right <= shared->viewRect.left) {
        shared->viewRect = s.m_imageRect;
        shared->viewSide = s.m_viewWidth;
    } else {
        const PixelRect& r = shared->viewRect;
        const int left = scaled(r.left);
        const int top = scaled(r.top);
        // The size is scaled apart from the position, so rounding cannot change it as the image
        // moves. At scale 1.5, left 1 and right 4 give 2 and 2 + 5 = 7; scaling the right edge
        // directly would give 6 and a narrower image.
        s.SetDisplayRect(left, top, left + scaled(r.right - r.left), top + scaled(r.bottom - r.top));
        rectChanged = true;
        if (s.m_zoom <= 1.0f && s.m_toolMode == TOOL_PAN) s.SetToolMode(editTool);
    }
    switch (shared->toolCode) {
    case 1:
        s.SetToolMode(TOOL_ZOOM_IN);
        break;
    case 2:
        s.SetToolMode(TOOL_ZOOM_OUT);
        break;
    case 3:
        s.SetToolMode(TOOL_PAN);
        break;
    default:
        // The range test relies on the zoom and pan modes being neighbours in the enumeration. Any
        // other mode the view already has is kept.
        if (s.m_toolMode >= TOOL_ZOOM_IN && s.m_toolMode <= TOOL_PAN) s.SetToolMode(editTool);
        break;
    }
    // The entries are left, top, width and height; a width or height of zero marks a placement not
    // yet published. They are scaled without the rounding used for the rectangle.
    if (shared->zoomPlacement[2] > 0 && shared->zoomPlacement[3] > 0) {
        s.m_fracLeft = shared->zoomPlacement[0] * scale;
        s.m_fracTop = shared->zoomPlacement[1] * scale;
        s.m_displayedWidth = shared->zoomPlacement[2] * scale;
        s.m_displayedHeight = shared->zoomPlacement[3] * scale;
    } else {
        PublishSharedView(s, shared);
    }
    // True whenever a shared rectangle was applied, even if it equals the one shown before.
    return rectChanged;
}

void PublishSharedView(const ImageViewState& s, EvaluationConditionModel::SharedViewState* shared) {
    if (shared == nullptr) return;
    shared->viewRect = s.m_imageRect;
    shared->zoomPlacement = {s.m_fracLeft, s.m_fracTop, s.m_displayedWidth, s.m_displayedHeight};
    // Must be stored along with the rectangle and placement, since RestoreSharedView divides by
    // it; the tool code is left as it was.
    shared->viewSide = s.m_viewWidth;
}

std::unique_ptr<wxMenu> MakeContextMenu(const std::function<std::optional<MenuDescription>(int)>& menus,
                                        int menuId) {
    if (!menus) return nullptr;
    const std::optional<MenuDescription> description = menus(menuId);
    if (!description || description->empty() || description->front().kind != MenuNode::Kind::Popup)
        return nullptr;
    auto menu = std::make_unique<wxMenu>();
    // Only the children are added: the outer pop-up is just their container, and later top-level
    // entries are ignored.
    AppendItems(*menu, description->front().children);
    return menu;
}

} // namespace zy
