#pragma once

#include "app/controls/DialogControlColors.h"
#include "app/controls/ZyDialog.h"

#include <array>
#include <string>
#include <vector>

class wxStaticText;

namespace zy {

class CZyBTButton;

// The dialog the work begins with: a new project, an existing one, or one of the five recent ones.
// It only records the choice (1 new, 2 open, 3 .. 7 the recent files); OK alone leaves it 0.
class StartDlg : public ZyDialog, public SharedControlColors {
public:
    static constexpr int kIdNewProject = 435;
    static constexpr int kIdOpenProject = 441;
    static constexpr int kIdFirstRecent = 436;
    static constexpr int kIdHeading = 442;
    static constexpr int kIdRecentHeading = 572;

    // recentFiles: the recent-file list, newest first; empty or missing entries hide their buttons.
    StartDlg(wxWindow* parent, const TextSource* texts, const std::vector<std::string>& recentFiles);

    int Choice() const { return m_choice; }
    CZyBTButton* RecentButton(int index) const { return m_recent[std::size_t(index)]; }

    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) override;

private:
    void LayoutControls();
    void OnPaint(wxPaintEvent& event);

    CZyBTButton* m_ok = nullptr;
    CZyBTButton* m_new = nullptr;
    CZyBTButton* m_open = nullptr;
    std::array<CZyBTButton*, 5> m_recent{};
    wxStaticText* m_heading = nullptr;
    wxStaticText* m_recentHeading = nullptr;
    wxRect m_frame;
    wxRect m_recentBox;
    int m_choice = 0;
};

} // namespace zy
