#include "app/spot/window/ConditionPageParts.h"

#include "app/controls/CZyButton.h"
#include "app/controls/SkinnedButton.h"
#include "app/controls/TextSource.h"
#include "app/controls/ZyEditBox.h"

namespace zy {

namespace {

const wxColour kFrameGrey(153, 153, 153);

void AppendItems(wxMenu& menu, const std::vector<MenuNode>& items) {
    for (const MenuNode& item : items) {
        if (item.kind == MenuNode::Kind::Separator) {
            menu.AppendSeparator();
        } else if (item.kind == MenuNode::Kind::Popup) {
            auto* sub = new wxMenu;
            AppendItems(*sub, item.children);
            menu.AppendSubMenu(sub, wxString::FromUTF8(item.text));
        } else {
            menu.Append(item.command, wxString::FromUTF8(item.text));
        }
    }
}

} // namespace

CZyButton* MakeToolButton(wxWindow* parent, const ToolButtonDef& def, const TextSource* texts, int x) {
    auto* button = new CZyButton(parent, def.id, wxPoint(x, 9));
    button->LoadImages(def.normal, def.pressed, def.hover, def.disabled, false);
    if (const wxString tip = PageText(texts, def.tip); !tip.empty()) button->SetToolTip(tip);
    return button;
}

wxString PageText(const TextSource* texts, int id) {
    if (texts != nullptr)
        if (auto text = texts->String(static_cast<unsigned>(id))) return wxString::FromUTF8(*text);
    return {};
}

void PaintPageFrame(wxDC& dc, const wxSize& client, const std::vector<wxRect>& separators) {
    dc.SetPen(wxPen(kFrameGrey));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, client.x, client.y);
    // etched: a grey line with a white one beside it
    for (const wxRect& r : separators) {
        dc.SetPen(wxPen(kFrameGrey));
        dc.DrawLine(r.x, r.y, r.x, r.GetBottom() + 1);
        dc.SetPen(wxPen(wxColour(0xE0, 0xE0, 0xE0)));
        dc.DrawLine(r.x + 1, r.y, r.x + 1, r.GetBottom() + 1);
    }
}

void ForwardViewKey(wxWindow* view, const wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    wxWindow* focus = wxWindow::FindFocus();
    if (focus == view || (key != WXK_SHIFT && key != WXK_CONTROL && key != WXK_SPACE)) return;
    if (key == WXK_SPACE && focus != nullptr) {
        // buttons and edit boxes keep their Space
        for (wxWindow* w = focus; w != nullptr && w != view->GetParent(); w = w->GetParent())
            if (dynamic_cast<SkinnedButton*>(w) != nullptr || dynamic_cast<ZyEditBox*>(w) != nullptr) return;
    }
    wxKeyEvent relayed(event);
    relayed.SetEventType(event.GetEventType() == wxEVT_KEY_UP ? wxEVT_KEY_UP : wxEVT_KEY_DOWN);
    relayed.SetEventObject(view);
    relayed.SetId(view->GetId());
    view->GetEventHandler()->ProcessEvent(relayed);
}

std::unique_ptr<wxMenu> MakeContextMenu(const std::function<std::optional<MenuDescription>(int)>& menus,
                                        int menuId) {
    if (!menus) return nullptr;
    const std::optional<MenuDescription> description = menus(menuId);
    if (!description || description->empty() || description->front().kind != MenuNode::Kind::Popup)
        return nullptr;
    auto menu = std::make_unique<wxMenu>();
    AppendItems(*menu, description->front().children);
    return menu;
}

} // namespace zy
