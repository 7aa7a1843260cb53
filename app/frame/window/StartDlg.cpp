/*
 * Offers a new project, an existing one or a recent file, each as a button, and keeps the pick in
 * m_choice. A choice button stores its number and then raises the event of the OK button, so every
 * choice leaves through the same handling as OK itself. LayoutControls also works out the two
 * frames, m_frame and m_recentBox, which PaintBackground draws behind the controls.
 */
#include "app/frame/window/StartDlg.h"

#include "app/controls/CZyBTButton.h"
#include "app/core/StartChoices.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/dcbuffer.h>
#include <wx/stattext.h>

namespace zy {

namespace {

constexpr int kGap = 8;
const wxSize kChoiceButton(240, 24);
const wxSize kRecentButton(260, 24);

CZyBTButton* MakeButton(wxWindow* parent, int id, const wxString& caption, const wxSize& size) {
    auto* button = new CZyBTButton(parent, id, caption, wxDefaultPosition, size);
    button->LoadImages(1, 3271, 3272, 3273, 3274);
    return button;
}

} // namespace

StartDlg::StartDlg(wxWindow* parent, const TextSource* texts, const std::vector<std::string>& recentFiles)
    : ZyDialog(parent, 359, TextPlaceholder<res::IDS_START_TITLE>, wxSize(340, 352), texts) {
    m_heading = new wxStaticText(this, kIdHeading, TextPlaceholder<res::IDS_START_HEADING>, wxDefaultPosition,
                                 wxDefaultSize, wxST_NO_AUTORESIZE);
    m_new = MakeButton(this, kIdNewProject, TextPlaceholder<res::IDS_START_NEW_PROJECT>, kChoiceButton);
    m_open = MakeButton(this, kIdOpenProject, TextPlaceholder<res::IDS_START_OPEN_PROJECT>, kChoiceButton);
    m_recentHeading = new wxStaticText(this, kIdRecentHeading, TextPlaceholder<res::IDS_START_RECENT_HEADING>,
                                       wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    for (int i = 0; i < StartChoices::kRecentButtons; ++i) {
        // Places beyond the end of the list get an empty path and a hidden button; files beyond
        // the last place are not offered.
        const std::string path =
            std::size_t(i) < recentFiles.size() ? recentFiles[std::size_t(i)] : std::string();
        CZyBTButton* button = MakeButton(this, kIdFirstRecent + i,
                                         wxString::FromUTF8(StartChoices::RecentLabel(path)), kRecentButton);
        if (path.empty())
            button->Hide();
        else
            button->SetToolTip(wxString::FromUTF8(path));
        m_recent[std::size_t(i)] = button;
    }
    m_ok = new CZyBTButton(this, kIdOk, TextPlaceholder<res::IDS_OK>, wxDefaultPosition, wxSize(100, 24));
    m_ok->LoadImages(0, 3271, 3272, 3273, 3274);

    // Makes one handler per choice. The inner function holds its own copy of the number, so it
    // stays valid after the constructor has returned.
    auto choose = [this](int choice) {
        return [this, choice](wxCommandEvent&) {
            // Must be set before the event goes out, because ProcessWindowEvent runs the OK
            // handling before it returns.
            m_choice = choice;
            wxCommandEvent ok(wxEVT_BUTTON, kIdOk);
            ok.SetEventObject(this);
            ProcessWindowEvent(ok);
        };
    };
    Bind(wxEVT_BUTTON, choose(StartChoices::kNewProject), kIdNewProject);
    Bind(wxEVT_BUTTON, choose(StartChoices::kOpenProject), kIdOpenProject);
    for (int i = 0; i < StartChoices::kRecentButtons; ++i)
        Bind(wxEVT_BUTTON, choose(StartChoices::kFirstRecent + i), kIdFirstRecent + i);
    Bind(wxEVT_PAINT, &StartDlg::OnPaint, this);
    // The layout measures the headings, so the real texts have to be in them first.
    ApplyTexts();
    LayoutControls();
    Centre();
}

void StartDlg::LayoutControls() {
    // Top down from the headings' height, so that larger text at a higher resolution still fits; the
    // client height follows from the last recent-file place (hidden buttons keep theirs).
    const int width = GetClientSize().x;
    // The height stays 0 until everything inside has been placed; m_recentBox is treated the same
    // way.
    m_frame = wxRect(kGap, kGap, width - 2 * kGap, 0);
    const int inside = m_frame.width - 2 * kGap;
    m_heading->SetSize(m_frame.x + kGap, m_frame.y + kGap, inside, m_heading->GetBestSize().y);
    int y = m_heading->GetRect().GetBottom() + 1 + kGap;
    // Centred in the frame: at a client width of 340 the frame is 324 wide, so a button 240 wide
    // starts at 8 + 42 = 50.
    for (CZyBTButton* button : {m_new, m_open}) {
        button->Move(m_frame.x + (m_frame.width - button->GetSize().x) / 2, y);
        y += button->GetSize().y + kGap;
    }
    m_recentBox = wxRect(m_frame.x + kGap, y, m_frame.width - 2 * kGap, 0);
    m_recentHeading->SetSize(m_recentBox.x + kGap, m_recentBox.y + kGap, m_recentBox.width - 2 * kGap,
                             m_recentHeading->GetBestSize().y);
    y = m_recentHeading->GetRect().GetBottom() + 1 + kGap;
    for (CZyBTButton* button : m_recent) {
        button->Move(m_recentBox.x + (m_recentBox.width - button->GetSize().x) / 2, y);
        y += button->GetSize().y + kGap;
    }
    // y already lies one gap below the last button, so the box closes with 8 pixels of space under
    // it.
    m_recentBox.height = y - m_recentBox.y;
    m_frame.height = m_recentBox.GetBottom() + 1 + kGap - m_frame.y;
    const int okTop = m_frame.GetBottom() + 1 + kGap;
    // The 32 is the button's 24 plus a margin of 8; the 108 below is likewise its width of 100
    // plus 8.
    SetClientSize(width, okTop + 32);
    m_ok->Move(width - 108, okTop);
}

void StartDlg::PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) {
    ZyDialog::PaintBackground(dc, offset, size);
    dc.SetPen(wxPen(wxColour(0x80, 0x80, 0x80)));
    dc.SetBrush(*wxWHITE_BRUSH);
    // The order matters: both boxes are filled white, and the outer frame drawn last would cover
    // the border of the inner one.
    for (const wxRect& box : {m_frame, m_recentBox})
        dc.DrawRectangle(wxRect(box.GetPosition() - offset, box.GetSize()));
}

void StartDlg::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    // The buffer's contents are undefined at first, so it is cleared before anything is drawn.
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    PaintBackground(dc, wxPoint(0, 0), GetClientSize());
}

} // namespace zy
