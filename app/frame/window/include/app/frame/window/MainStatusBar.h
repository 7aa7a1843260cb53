#pragma once

#include "app/frame/StatusBarModel.h"

#include <wx/statusbr.h>

#include <array>
#include <string>

class wxGauge;

namespace zy {

// The six-pane status bar: status text, progress bar, instrument presence, connection, resolution
// and unit. Pane widths follow the frame's client width.
class MainStatusBar : public wxStatusBar, public ProgressBarView {
public:
    explicit MainStatusBar(wxWindow* parent);

    // Pane 0 is rewritten on every refresh; panes 2..5 only when their text changed.
    void SetPaneText(int pane, const std::string& text);
    std::string PaneText(int pane) const { return m_texts.at(static_cast<std::size_t>(pane)); }
    void LayoutPanes();
    // A pane whose text does not fit (elided or clipped) shows it whole in the tip over the pane.
    bool IsPaneTextCut(int pane) const;
    wxString TipAt(const wxPoint& point) const;

    bool IsShown() const override;
    void SetShown(bool shown) override;
    void SetPosition(int position) override;
    int Position() const;

private:
    static constexpr int kConnectionPane = 3;

    void OnSize(wxSizeEvent& event);
    // As high as a line of any of the languages' texts needs (CJK glyphs stand taller than Latin).
    wxSize DoGetBestSize() const override;
    int TextRoom(int pane) const;
    // The connection text, its start elided when the pane is too narrow for it.
    void ShowConnectionText();

    wxGauge* m_gauge = nullptr;
    std::array<std::string, StatusPaneCount> m_texts;
};

} // namespace zy
