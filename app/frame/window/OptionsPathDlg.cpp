/*
 * Shows four folders of the options record, each as a row with a label, a text box and a browse
 * button. One index ties a row together: the id arrays, the control arrays and the field lists in
 * ShowRecord and ReadRecord must all keep the same order. Browsing changes only the text box; the
 * record gets the new paths when ReadRecord is called.
 */
#include "app/frame/window/OptionsPathDlg.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/ApplicationSettings.h"
#include "app/core/DpiScale.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/dc.h>
#include <wx/stattext.h>

namespace zy {

OptionsPathDlg::OptionsPathDlg(wxWindow* parent, FolderChooser chooseFolder)
    : wxPanel(parent, 449), m_chooseFolder(std::move(chooseFolder)) {
    SetBackgroundColour(*wxWHITE);
    for (std::size_t k = 0; k < 4; ++k) {
        // The string id is known only at run time here, so the placeholder is put together by hand
        // instead of through the TextPlaceholder template.
        m_labels[k] = new wxStaticText(this, kLabelIds[k], "{{" + std::to_string(kLabelTexts[k]) + "}}");
        m_edits[k] = new ZyEditBox(this, kEditIds[k]);
        m_edits[k]->SetMode(-1); // free text
        m_edits[k]->BuildFilter();
        m_browse[k] = new CZyBTButton(this, kBrowseIds[k], TextPlaceholder<res::IDS_BROWSE>,
                                      wxDefaultPosition, wxSize(100, 24));
        m_browse[k]->LoadImages(1, 3271, 3272, 3273, 3274);
        // The row is captured by value, since the handler outlives the loop.
        Bind(
            wxEVT_BUTTON, [this, k](wxCommandEvent&) { OnBrowse(int(k)); }, kBrowseIds[k]);
    }
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        LayoutControls();
    });
}

void OptionsPathDlg::LayoutControls() {
    if (m_browse[0] == nullptr) return;
    // Rows drawn for 96 dpi, growing with the text resolution; a browse caption wider than its
    // button widens it.
    const int dpi = TextDpi(this);
    const auto scaled = [dpi](int pixels) { return ScaleByDpi(pixels, dpi); };
    const int width = GetClientSize().x;
    for (std::size_t k = 0; k < 4; ++k) {
        // Rows are 72 apart at 96 dpi: row 2 starts at 144, with its label at 152 and its button
        // at 176.
        const int top = scaled(72) * int(k);
        m_labels[k]->Move(scaled(16), scaled(8) + top);
        CZyBTButton* browse = m_browse[k];
        browse->SetStretchedWidth(CaptionedButtonWidth(this, browse->GetLabel(), 100));
        const int browseX = width - scaled(16) - browse->GetSize().x;
        browse->Move(browseX, scaled(32) + top);
        // On a page 500 wide with a button of 100, the button starts at 384 and the box gets 384 -
        // 8 - 32 = 344. The minimum of 40 keeps the width positive while the page is still very
        // narrow.
        const int editX = scaled(32);
        m_edits[k]->SetSize(editX, scaled(32) + top + (browse->GetSize().y - m_edits[k]->GetSize().y) / 2,
                            std::max(40, browseX - scaled(8) - editX), -1);
    }
}

void OptionsPathDlg::ShowRecord(const OptionsRecord& record) {
    // Row 0 must stay the calibration folder: OptionsDlg reaches for Edit(0) when that folder is
    // refused.
    const std::string* folders[] = {&record.calibDataPath, &record.measureCondPath, &record.evalCondPath,
                                    &record.userCalibPath};
    for (std::size_t k = 0; k < 4; ++k)
        ShowFolder(*m_edits[k], *folders[k]);
}

void OptionsPathDlg::ShowFolder(ZyEditBox& edit, const std::string& folder) {
    edit.SetValue(wxString::FromUTF8(folder));
    // A long path shows its end, the folder's own name; the whole path is in the tool tip.
    edit.TextCtrl()->SetInsertionPointEnd();
    edit.SetToolTipText(wxString::FromUTF8(folder));
}

void OptionsPathDlg::ReadRecord(OptionsRecord& record) const {
    std::string* folders[] = {&record.calibDataPath, &record.measureCondPath, &record.evalCondPath,
                              &record.userCalibPath};
    for (std::size_t k = 0; k < 4; ++k) {
        *folders[k] = m_edits[k]->GetValue().utf8_string();
        // Done for each row before OptionsDlg tests the calibration path for being empty.
        ClearBlankFolder(*folders[k]);
    }
}

// A cancelled choice, or a missing chooser, leaves the box as it is.
void OptionsPathDlg::OnBrowse(int row) {
    ZyEditBox* edit = m_edits[std::size_t(row)];
    std::string chosen;
    if (m_chooseFolder && m_chooseFolder(this, edit->GetValue().utf8_string(), chosen))
        ShowFolder(*edit, chosen);
}

// The offset is ignored because a single flat colour looks the same from any origin.
void OptionsPathDlg::PaintBackground(wxDC& dc, const wxPoint&, const wxSize& size) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(wxPoint(0, 0), size);
}

} // namespace zy
