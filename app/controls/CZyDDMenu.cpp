#include "app/controls/CZyDDMenu.h"

#include "app/controls/PngResource.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ToolTips.h"

#include <wx/dcbuffer.h>

namespace zy {

CZyDDMenu::CZyDDMenu(wxWindow* parent) : wxPopupTransientWindow(parent, wxBORDER_SIMPLE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The popup takes the keyboard while it is open: the toolkit hands it every key then, and without
    // a focusable window of its own they went nowhere.
    SetCanFocus(true);
    Bind(wxEVT_PAINT, &CZyDDMenu::OnPaint, this);
    Bind(wxEVT_MOTION, &CZyDDMenu::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CZyDDMenu::OnLeftUp, this);
    Bind(wxEVT_KEY_DOWN, &CZyDDMenu::OnKey, this);
    Bind(wxEVT_CHAR_HOOK, &CZyDDMenu::OnKey, this);
}

int CZyDDMenu::LoadImages() {
    LoadPngResource(m_markImages[0], kMarkOff, false);
    LoadPngResource(m_markImages[1], kMarkOn, false);
    // the marks are drawn for 96 dpi; the items grow with the text resolution, the marks with them
    const int dpi = TextDpi(this);
    if (dpi > 96)
        for (wxImage& mark : m_markImages)
            if (mark.IsOk())
                mark.Rescale(mark.GetWidth() * dpi / 96, mark.GetHeight() * dpi / 96, wxIMAGE_QUALITY_HIGH);
    return 1;
}

void CZyDDMenu::SetItems(const std::vector<std::string>* items, int itemWidth, int itemHeight, bool marks) {
    m_items = items;
    m_itemWidth = itemWidth;
    m_itemHeight = itemHeight;
    m_marks = marks;
    // A platform menu widens every owner-drawn item by its check-mark column; without that room the
    // text, which starts behind the mark, ran into the right edge.
    m_menuWidth = itemWidth + std::max(0, itemHeight - 4);
    const int count = items != nullptr ? static_cast<int>(items->size()) : 0;
    SetClientSize(wxSize(std::max(1, m_menuWidth), std::max(1, itemHeight * count)));
}

void CZyDDMenu::OpenAt(const wxPoint& screen) {
    // the button's tip would stay over the list it opened
    HideShownToolTipsWhenUp(this);
    m_ended = false;
    m_highlight = m_selectedIndex;
    Position(screen, wxSize(0, 0));
    Popup(this);
    SetFocus();
    Refresh();
}

void CZyDDMenu::End(int command) {
    if (m_ended) return;
    m_ended = true;
    if (IsShown()) Dismiss();
    if (m_onEnd) m_onEnd(command);
}

void CZyDDMenu::OnDismiss() {
    // closed from outside (a click elsewhere, the focus gone): nothing chosen
    if (m_ended) return;
    m_ended = true;
    if (m_onEnd) m_onEnd(0);
}

int CZyDDMenu::ItemAt(const wxPoint& client) const {
    if (m_items == nullptr || m_itemHeight <= 0 || client.x < 0 || client.y < 0 || client.x >= m_menuWidth)
        return -1;
    const int index = client.y / m_itemHeight;
    return index < static_cast<int>(m_items->size()) ? index : -1;
}

void CZyDDMenu::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (m_items == nullptr) return;
    dc.SetFont(GetFont());
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int i = 0; i < static_cast<int>(m_items->size()); ++i) {
        const wxRect item(0, i * m_itemHeight, m_menuWidth, m_itemHeight);
        const bool highlighted = i == m_highlight;
        dc.SetBrush(highlighted ? wxBrush(wxColour(51, 153, 204)) : *wxWHITE_BRUSH);
        dc.DrawRectangle(item);
        dc.SetTextForeground(highlighted ? *wxWHITE : *wxBLACK);
        dc.DrawText(wxString::FromUTF8((*m_items)[static_cast<std::size_t>(i)]), item.x + TextLeft(),
                    item.y + 2);
        if (m_marks) {
            const wxImage& mark = m_markImages[i == m_selectedIndex ? 1 : 0];
            if (mark.IsOk())
                dc.DrawBitmap(wxBitmap(mark), item.x, item.y + (item.height - mark.GetHeight()) / 2, true);
        }
    }
    // the popup's edge, which GTK does not draw for a borderless popup
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxColour(0x99, 0x99, 0x99)));
    dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
}

void CZyDDMenu::OnMotion(wxMouseEvent& event) {
    const int index = ItemAt(event.GetPosition());
    if (index != m_highlight && index >= 0) {
        m_highlight = index;
        Refresh();
    }
    event.Skip();
}

void CZyDDMenu::OnLeftUp(wxMouseEvent& event) {
    const int index = ItemAt(event.GetPosition());
    if (index >= 0) End(index + 1);
}

void CZyDDMenu::OnKey(wxKeyEvent& event) {
    const int count = m_items != nullptr ? static_cast<int>(m_items->size()) : 0;
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        End(0);
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        End(m_highlight >= 0 && m_highlight < count ? m_highlight + 1 : 0);
        return;
    case WXK_UP:
        if (count > 0) m_highlight = m_highlight <= 0 ? count - 1 : m_highlight - 1;
        Refresh();
        return;
    case WXK_DOWN:
        if (count > 0) m_highlight = (m_highlight + 1) % count;
        Refresh();
        return;
    default:
        event.Skip();
    }
}

} // namespace zy
