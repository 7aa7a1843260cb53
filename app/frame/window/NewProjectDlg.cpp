/*
 * Asks for a new project's name, its location and whether it gets a folder of its own, and has
 * NewProjectCheck create the project from the answers. The constructor builds the controls, puts
 * the real texts into them and only then lays them out. TransferDataToWindow fills the boxes from
 * m_record; TransferDataFromWindow writes m_record and m_path only after the check has accepted.
 * Changes to either box lead to UpdateOk, so the OK button follows both texts. Choosing a folder
 * and showing errors go through the callbacks in Services, which may be left empty.
 */
#include "app/frame/window/NewProjectDlg.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/RefusedInput.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/NewProjectCheck.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/dcbuffer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace zy {

namespace {

constexpr int kWorkingInset = 9;
constexpr int kEditWidth = 300;
constexpr int kBrowseWidth = 32;

} // namespace

NewProjectDlg::NewProjectDlg(wxWindow* parent, const TextSource* texts, const NewProjectRecord& record,
                             Services services)
    : ZyDialog(parent, 356, TextPlaceholder<res::IDS_NEW_PROJECT_TITLE>, wxSize(470, 130), texts),
      m_record(record), m_services(std::move(services)) {
    m_nameLabel = new wxStaticText(this, kIdNameLabel, TextPlaceholder<res::IDS_NEW_PROJECT_NAME>);
    m_name = new ZyEditBox(this, kIdName, wxDefaultPosition, wxSize(kEditWidth, 24));
    m_folderLabel = new wxStaticText(this, kIdFolderLabel, TextPlaceholder<res::IDS_NEW_PROJECT_LOCATION>);
    m_folder = new ZyEditBox(this, kIdFolder, wxDefaultPosition, wxSize(kEditWidth, 24));
    for (ZyEditBox* edit : {m_name, m_folder}) {
        edit->SetMode(-1); // free text
        edit->BuildFilter();
    }
    m_browse = new CZyBTButton(this, kIdBrowse, "...", wxDefaultPosition, wxSize(kBrowseWidth, 24));
    // The first argument asks for stretched pictures, so this button can end up wider than
    // kBrowseWidth; LayoutControls therefore reads its real size.
    m_browse->LoadImages(1, 3271, 3272, 3273, 3274);
    m_ownFolder = new CZyCKBox(this, kIdOwnFolder, TextPlaceholder<res::IDS_NEW_PROJECT_OWN_FOLDER>);
    m_ownFolder->LoadImages();
    m_ok =
        new CZyBTButton(this, kIdOk, TextPlaceholder<res::IDS_DIALOG_OK>, wxDefaultPosition, wxSize(100, 24));
    m_ok->LoadImages(0, 3271, 3272, 3273, 3274);
    m_cancel = new CZyBTButton(this, kIdCancel, TextPlaceholder<res::IDS_DIALOG_CANCEL>, wxDefaultPosition,
                               wxSize(100, 24));
    m_cancel->LoadImages(0, 3271, 3272, 3273, 3274);

    Bind(
        wxEVT_TEXT, [this](wxCommandEvent&) { UpdateOk(); }, kIdName);
    Bind(
        wxEVT_TEXT, [this](wxCommandEvent&) { UpdateOk(); }, kIdFolder);
    Bind(wxEVT_BUTTON, &NewProjectDlg::OnBrowse, this, kIdBrowse);
    Bind(wxEVT_PAINT, &NewProjectDlg::OnPaint, this);
    // The texts first: the layout depends on their sizes.
    ApplyTexts();
    // The box was built with a placeholder as its label, so the remembered best size must go
    // before the real text can be measured. LayoutControls takes the dialog's width from the size
    // set here.
    m_ownFolder->InvalidateBestSize();
    m_ownFolder->SetSize(m_ownFolder->GetBestSize());
    LayoutControls();
    Centre();
}

// Works from the sizes the controls have now, so it has to run after the texts are in place. In
// the width, 224 is two buttons of 100 with 24 between them: a check box 250 wide needs 18 + 250 +
// 16 + 224 = 508, which widens a client area of 470.
void NewProjectDlg::LayoutControls() {
    // Wide enough that a long check-box text ends before OK.
    const int width = std::max(GetClientSize().x, 2 * kWorkingInset + m_ownFolder->GetSize().x + 16 + 224);
    // With boxes 24 high the working rectangle is 104 high: 8 above the name, 24, 8 between, 24,
    // 16 free and 24 for the button row.
    const int editHeight = m_name->GetSize().y;
    // The working rectangle: the client area less 9 pixels on every side.
    wxRect work(kWorkingInset, kWorkingInset, width - 2 * kWorkingInset, 2 * editHeight + 56);
    // GetRight() is the last pixel inside, hence the + 1 for the edge. At a width of 470 the edge
    // is 461, so the boxes start at 461 - 16 - 300 = 145 and the labels get 145 - 8 - 25 = 112.
    const int editX = work.GetRight() + 1 - 16 - kEditWidth;
    const int labelWidth = editX - 8 - (work.x + 16);
    int y = work.y + 8;
    const int labelOffset = (editHeight - m_nameLabel->GetBestSize().y) / 2;
    m_nameLabel->SetSize(work.x + 16, y + labelOffset, labelWidth, -1);
    m_name->Move(editX, y);
    y += editHeight + 8;
    m_folderLabel->SetSize(work.x + 16, y + labelOffset, labelWidth, -1);
    // the button as wide as its text made it, ending where the name box ends
    const int browseX = work.GetRight() + 1 - 16 - m_browse->GetSize().x;
    m_folder->SetSize(editX, y, browseX - 4 - editX, editHeight);
    m_browse->Move(browseX, y + (editHeight - m_browse->GetSize().y) / 2);
    const int bottom = work.GetBottom() + 1;
    m_ownFolder->Move(work.x, bottom - 24 + (24 - m_ownFolder->GetBestSize().y) / 2);
    m_cancel->Move(work.GetRight() + 1 - 100, bottom - 24);
    m_ok->Move(work.GetRight() + 1 - 224, bottom - 24);
    // Must come before m_panel, which reads the new client height. A wxRect made from two points
    // includes both corners, so width - 9 leaves 8 pixels free on the right.
    SetClientSize(width, bottom + kWorkingInset);
    // The white panel behind the names: 8 pixels in from the sides and the top, 40 above the bottom.
    m_panel = wxRect(wxPoint(8, 8), wxPoint(width - 9, GetClientSize().y - 41));
}

bool NewProjectDlg::TransferDataToWindow() {
    // Without a text source, or without this string in it, the name starts empty.
    const std::string name =
        Texts() ? Texts()->String(res::IDS_DEFAULT_PROJECT_NAME).value_or(std::string()) : std::string();
    m_name->SetValue(wxString::FromUTF8(name));
    m_folder->SetValue(wxString::FromUTF8(m_record.location));
    m_folder->SetToolTipText(wxString::FromUTF8(m_record.location));
    m_ownFolder->SetCheck(m_record.createFolder != 0 ? 1 : 0);
    m_name->TextCtrl()->SetFocus();
    m_name->TextCtrl()->SetInsertionPointEnd();
    // Called here so that OK matches the filled boxes whether or not SetValue sends a text event.
    UpdateOk();
    return true;
}

// Returning false keeps the dialog open. The input is gathered in a local record, so a refusal
// leaves m_record and m_path as they were.
bool NewProjectDlg::TransferDataFromWindow() {
    NewProjectRecord typed;
    typed.projectName = m_name->GetValue().utf8_string();
    typed.location = m_folder->GetValue().utf8_string();
    typed.createFolder = m_ownFolder->IsChecked() ? 1 : 0;
    const NewProjectCheck::Outcome outcome = NewProjectCheck::CreateProject(typed);
    if (!outcome.accepted) {
        if (outcome.stringId != 0 && m_services.showError) m_services.showError(outcome.stringId);
        if (outcome.systemError != 0 && m_services.showSystemError)
            m_services.showSystemError(outcome.failedPath, outcome.systemError);
        // Comes after the messages, so that the focus ends in the box to correct.
        FocusRefusedInput(outcome.folderRefused ? m_folder : m_name);
        return false;
    }
    m_record = outcome.record;
    m_path = outcome.path;
    return true;
}

void NewProjectDlg::UpdateOk() {
    m_ok->Enable(
        NewProjectCheck::CanAccept(m_name->GetValue().utf8_string(), m_folder->GetValue().utf8_string()));
}

void NewProjectDlg::OnBrowse(wxCommandEvent&) {
    const std::string start = m_folder->GetValue().utf8_string();
    std::string chosen;
    if (m_services.chooseFolder && m_services.chooseFolder(this, start, chosen)) {
        m_folder->SetValue(wxString::FromUTF8(chosen));
        m_folder->SetToolTipText(wxString::FromUTF8(chosen));
        UpdateOk();
    } else {
        // Typing does not update the tip, so even a cancelled choice brings it level with the text
        // in the box.
        m_folder->SetToolTipText(wxString::FromUTF8(start));
    }
}

// m_panel is in dialog coordinates; subtracting the offset lets a caller paint just a part of the
// dialog, shifted to its own origin.
void NewProjectDlg::PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) {
    ZyDialog::PaintBackground(dc, offset, size);
    dc.SetPen(wxPen(wxColour(0x99, 0x99, 0x99)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(wxRect(m_panel.GetPosition() - offset, m_panel.GetSize()));
}

void NewProjectDlg::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    PaintBackground(dc, wxPoint(0, 0), GetClientSize());
}

} // namespace zy
