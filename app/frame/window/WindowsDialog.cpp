/*
 * Shows a modal list of the main frame's open child windows and lets the user activate, save or
 * close the selected ones. The list rows and m_windows are filled together and share their
 * indexes, so a selected row leads straight to its window. Saving and closing fill both again and
 * keep the dialog open, while activating a window ends it.
 */
#include "app/frame/window/WindowsDialog.h"

#include "app/controls/TextResolution.h"
#include "app/controls/ToolkitEvent.h"
#include "app/core/UserMessages.h"
#include "extlibs/res/ResourceIds.h"

// First: tabmdi.h tests wxUSE_AUI before it includes anything.
#include <wx/defs.h>

#include <wx/aui/tabmdi.h>
#include <wx/button.h>
#include <wx/docview.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace zy {

namespace {

// Without a message source, or for an id it has no text for, the result is an empty string, so the
// dialog can still be built.
std::string WindowsText(UserMessages* messages, int id) {
    return messages != nullptr ? messages->Text(id).value_or(std::string()) : std::string();
}

} // namespace

int WindowsDialog::Run(wxAuiMDIParentFrame* frame, UserMessages* messages) {
    WindowsDialog dialog(frame, messages);
    // the focused button marked from the start, as in the program's other dialogs
    dialog.Bind(wxEVT_INIT_DIALOG, [&dialog](wxInitDialogEvent& event) {
        // Skipping lets the dialog's own initialisation run too.
        event.Skip();
        // Deferred until the current event is handled. The captured reference stays good because
        // the dialog lives on this stack frame until ShowModal returns.
        dialog.CallAfter([&dialog] { ShowFocusMarks(dialog); });
    });
    return dialog.ShowModal();
}

WindowsDialog::WindowsDialog(wxAuiMDIParentFrame* frame, UserMessages* messages)
    : wxDialog(frame, wxID_ANY, wxString::FromUTF8(WindowsText(messages, res::IDS_WINDOWS_TITLE)),
               wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_frame(frame), m_messages(messages) {
    auto text = [this](int id) { return wxString::FromUTF8(WindowsText(m_messages, id)); };
    // Sizes follow the text resolution, which may be 144 dpi while the toolkit's scale stays 1.
    const double scale = std::max(1.0, TextDpi(this) / 96.0);
    // At 144 dpi the scale is 1.5, which makes the gap 9 and the list 450 by 300; below 96 dpi it
    // stays at 1.
    const int gap = int(6 * scale);
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(int(300 * scale), int(200 * scale)), 0,
                           nullptr, wxLB_EXTENDED);
    m_activate = new wxButton(this, wxID_ANY, text(res::IDS_WINDOWS_ACTIVATE));
    auto* ok = new wxButton(this, wxID_OK, text(res::IDS_OK));
    m_save = new wxButton(this, wxID_ANY, text(res::IDS_WINDOWS_SAVE));
    m_close = new wxButton(this, wxID_ANY, text(res::IDS_WINDOWS_CLOSE));
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (wxButton* b : {m_activate, ok, m_save, m_close})
        buttons->Add(b, 0, wxEXPAND | wxBOTTOM, gap);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_list, 1, wxEXPAND | wxRIGHT, gap);
    row->Add(buttons, 0);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(new wxStaticText(this, wxID_ANY, text(res::IDS_WINDOWS_SELECT)), 0, wxALL, gap);
    all->Add(row, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    SetSizerAndFit(all);
    // No Cancel button: Escape and the close box end the dialog as Cancel, with no window activated
    // (wx would look for a button of that id and do nothing without one).
    SetEscapeId(wxID_NONE);
    // The hook sees keys before the focused control does, so every key other than a plain Escape
    // must be skipped or the list and buttons would never get it.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers())
            EndModal(wxID_CANCEL);
        else
            event.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndModal(wxID_CANCEL); });

    // Comes after the buttons are created, because filling the list also enables or disables them.
    FillList();
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { ActivateSelected(); });
    m_activate->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ActivateSelected(); });
    m_save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SaveSelected(); });
    m_close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseSelected(); });
    // Unlike the activate button, OK ends the dialog whatever the selection; it brings a window
    // forward only when exactly one row is selected.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const std::vector<wxAuiMDIChildFrame*> chosen = Selected();
        if (chosen.size() == 1) chosen.front()->Activate();
        EndModal(wxID_OK);
    });
    CentreOnParent();
}

// Rebuilds rows and pointers from the notebook's pages and selects the active window, or the first
// row if that one is not listed. An earlier selection is not kept.
void WindowsDialog::FillList() {
    m_windows.clear();
    m_list->Clear();
    wxAuiMDIClientWindow* client = m_frame != nullptr ? m_frame->GetClientWindow() : nullptr;
    wxAuiMDIChildFrame* active = m_frame != nullptr ? m_frame->GetActiveChild() : nullptr;
    if (client != nullptr) {
        for (size_t page = 0; page < client->GetPageCount(); ++page) {
            auto* child = dynamic_cast<wxAuiMDIChildFrame*>(client->GetPage(page));
            // Skipped pages take no row, so page and row numbers can differ: with page 1 of 0 to 2
            // skipped, page 2 becomes row 1. The selection below therefore counts m_windows.
            if (child == nullptr || child->IsBeingDeleted()) continue;
            m_windows.push_back(child);
            m_list->Append(child->GetTitle());
            if (child == active) m_list->SetSelection(static_cast<int>(m_windows.size()) - 1);
        }
    }
    wxArrayInt rows;
    if (!m_windows.empty() && m_list->GetSelections(rows) == 0) m_list->SetSelection(0);
    // Selecting a row from code sends no list event, so the buttons are updated here.
    UpdateButtons();
}

// Returns a copy of the pointers, so callers can loop over it while windows close or the list is
// refilled.
std::vector<wxAuiMDIChildFrame*> WindowsDialog::Selected() const {
    wxArrayInt rows;
    m_list->GetSelections(rows);
    std::vector<wxAuiMDIChildFrame*> chosen;
    for (int row : rows)
        if (row >= 0 && row < static_cast<int>(m_windows.size()))
            chosen.push_back(m_windows[static_cast<std::size_t>(row)]);
    return chosen;
}

void WindowsDialog::UpdateButtons() {
    wxArrayInt rows;
    const int selected = m_list->GetSelections(rows);
    m_activate->Enable(CanActivate(selected));
    m_save->Enable(CanSaveOrClose(selected));
    m_close->Enable(CanSaveOrClose(selected));
}

void WindowsDialog::ActivateSelected() {
    const std::vector<wxAuiMDIChildFrame*> chosen = Selected();
    // A double click can arrive with no row or several selected; the dialog then stays open.
    if (chosen.size() != 1) return;
    chosen.front()->Activate();
    EndModal(wxID_OK);
}

void WindowsDialog::SaveSelected() {
    for (wxAuiMDIChildFrame* child : Selected()) {
        // A child that is no document frame, or has no document, is passed over.
        auto* documentFrame = dynamic_cast<wxDocChildFrameAnyBase*>(child);
        wxDocument* document = documentFrame != nullptr ? documentFrame->GetDocument() : nullptr;
        // The document's own save: a project never saved asks for its name.
        if (document != nullptr) document->Save();
    }
    // Saving under a new name can change a window's title, so the rows are read again.
    FillList();
}

void WindowsDialog::CloseSelected() {
    // Each window closes as by its close box: a modified project asks first and may stay.
    for (wxAuiMDIChildFrame* child : Selected())
        child->Close();
    // Drops the windows that closed or are being deleted; those that stayed are listed again.
    FillList();
}

} // namespace zy
