#pragma once

#include <wx/dialog.h>

#include <vector>

class wxAuiMDIChildFrame;
class wxAuiMDIParentFrame;
class wxButton;
class wxListBox;

namespace zy {

class UserMessages;

// The window management of the main window: the open project windows in a list, to activate, save
// or close. Activate and OK bring the one chosen window to the front and end the dialog.
class WindowsDialog : public wxDialog {
public:
    // Runs the dialog over the frame's windows; returns how it ended (wxID_OK or wxID_CANCEL).
    static int Run(wxAuiMDIParentFrame* frame, UserMessages* messages);

    WindowsDialog(wxAuiMDIParentFrame* frame, UserMessages* messages);

    wxListBox* WindowList() const { return m_list; }
    const std::vector<wxAuiMDIChildFrame*>& Windows() const { return m_windows; }
    // What the buttons do on the listed rows.
    void ActivateSelected();
    void SaveSelected();
    void CloseSelected();

    // Activate needs exactly one chosen row, Save and Close at least one.
    static bool CanActivate(int selectedRows) { return selectedRows == 1; }
    static bool CanSaveOrClose(int selectedRows) { return selectedRows >= 1; }

private:
    std::vector<wxAuiMDIChildFrame*> Selected() const;
    void FillList();
    void UpdateButtons();

    wxAuiMDIParentFrame* m_frame;
    UserMessages* m_messages;
    wxListBox* m_list = nullptr;
    wxButton* m_activate = nullptr;
    wxButton* m_save = nullptr;
    wxButton* m_close = nullptr;
    std::vector<wxAuiMDIChildFrame*> m_windows; // in list order
};

} // namespace zy
