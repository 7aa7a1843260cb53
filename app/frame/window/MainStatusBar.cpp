#include "app/frame/window/MainStatusBar.h"

#include <wx/gauge.h>

namespace zy {

MainStatusBar::MainStatusBar(wxWindow* parent) : wxStatusBar(parent, wxID_ANY, 0) {
    SetFieldsCount(StatusPaneCount);
    m_gauge = new wxGauge(this, 1, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL | wxGA_SMOOTH);
    Bind(wxEVT_SIZE, &MainStatusBar::OnSize, this);
    LayoutPanes();
}

void MainStatusBar::LayoutPanes() {
    // The short texts show whole: their panes grow into the progress and connection panes.
    std::array<int, StatusPaneCount> need{};
    for (int pane : {2, 4, 5})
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
    // The field's own border and the text's inset take a few pixels of the rectangle.
    const int room = rect.width - 2 * FromDIP(4);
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
        ShowConnectionText();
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
