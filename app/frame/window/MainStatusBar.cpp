#include "app/frame/window/MainStatusBar.h"

#include <wx/gauge.h>

namespace zy {

// A text cut at the pane's end shows so by its ellipsis; the pane's tip shows it whole.
MainStatusBar::MainStatusBar(wxWindow* parent) : wxStatusBar(parent, wxID_ANY, wxSTB_ELLIPSIZE_END) {
    SetFieldsCount(StatusPaneCount);
    m_gauge = new wxGauge(this, 1, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL | wxGA_SMOOTH);
    Bind(wxEVT_SIZE, &MainStatusBar::OnSize, this);
    const auto showTip = [this](const wxString& tip) {
        if (tip == GetToolTipText()) return;
        if (tip.empty())
            UnsetToolTip();
        else
            SetToolTip(tip);
    };
    Bind(wxEVT_MOTION, [this, showTip](wxMouseEvent& event) {
        event.Skip();
        showTip(TipAt(event.GetPosition()));
    });
    Bind(wxEVT_LEAVE_WINDOW, [showTip](wxMouseEvent& event) {
        event.Skip();
        showTip(wxString());
    });
    SetMinHeight(DoGetBestSize().y);
    LayoutPanes();
}

wxSize MainStatusBar::DoGetBestSize() const {
    wxSize best = wxStatusBar::DoGetBestSize();
    // Latin, Japanese and Chinese in one line: the tallest glyphs any pane can show
    const int line = GetTextExtent(wxString::FromUTF8("Ag\u6e2c\u5b9a\u3042\u68c0\u6d4b")).y;
    best.y = std::max(best.y, line + 2 * GetBorderY() + FromDIP(6));
    return best;
}

int MainStatusBar::TextRoom(int pane) const {
    wxRect rect;
    if (!GetFieldRect(pane, rect)) return 0;
    // The field's own border and the text's inset take a few pixels of the rectangle.
    return rect.width - 2 * FromDIP(4);
}

bool MainStatusBar::IsPaneTextCut(int pane) const {
    if (pane == 1) return false; // the progress bar's pane
    const wxString text = wxString::FromUTF8(m_texts.at(static_cast<std::size_t>(pane)));
    return !text.empty() && GetTextExtent(text).x > TextRoom(pane);
}

wxString MainStatusBar::TipAt(const wxPoint& point) const {
    for (int pane = 0; pane < StatusPaneCount; ++pane) {
        wxRect rect;
        if (GetFieldRect(pane, rect) && rect.Contains(point))
            return IsPaneTextCut(pane) ? wxString::FromUTF8(m_texts[std::size_t(pane)]) : wxString();
    }
    return wxString();
}

void MainStatusBar::LayoutPanes() {
    // The short texts show whole: their panes grow into the progress and connection panes; the
    // connection pane grows into the progress pane.
    std::array<int, StatusPaneCount> need{};
    for (int pane : {2, 3, 4, 5})
        if (!m_texts[std::size_t(pane)].empty())
            need[std::size_t(pane)] =
                GetTextExtent(wxString::FromUTF8(m_texts[std::size_t(pane)])).x + 2 * FromDIP(4) + 4;
    const auto widths =
        StatusPaneWidths(static_cast<unsigned>(std::max(0, GetParent()->GetClientSize().x)), need);
    SetStatusWidths(StatusPaneCount, widths.data());
    wxRect rect;
    if (GetFieldRect(1, rect)) m_gauge->SetSize(rect.Deflate(1));
    ShowConnectionText();
}

void MainStatusBar::ShowConnectionText() {
    wxRect rect;
    if (!GetFieldRect(kConnectionPane, rect)) return;
    const int room = TextRoom(kConnectionPane);
    const std::string shown = ElideFromStart(m_texts[kConnectionPane], room, [this](const std::string& text) {
        return GetTextExtent(wxString::FromUTF8(text)).x;
    });
    if (GetStatusText(kConnectionPane).utf8_string() != shown)
        SetStatusText(wxString::FromUTF8(shown), kConnectionPane);
}

void MainStatusBar::OnSize(wxSizeEvent& event) {
    LayoutPanes();
    event.Skip();
}

void MainStatusBar::SetPaneText(int pane, const std::string& text) {
    auto& last = m_texts.at(static_cast<std::size_t>(pane));
    if (pane != 0 && last == text) return;
    last = text;
    if (pane == kConnectionPane) {
        LayoutPanes(); // the pane takes the room its text needs, where there is any
    } else {
        SetStatusText(wxString::FromUTF8(text), pane);
        if (pane == 2 || pane == 4 || pane == 5) LayoutPanes();
    }
}

bool MainStatusBar::IsShown() const {
    return m_gauge->IsShown();
}
void MainStatusBar::SetShown(bool shown) {
    m_gauge->Show(shown);
}
void MainStatusBar::SetPosition(int position) {
    m_gauge->SetValue(std::clamp(position, 0, 100));
}
int MainStatusBar::Position() const {
    return m_gauge->GetValue();
}

} // namespace zy
