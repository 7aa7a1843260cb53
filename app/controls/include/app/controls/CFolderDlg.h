#pragma once

#include <wx/string.h>

class wxWindow;

namespace zy {

// Lets the user pick a folder, starting at a given one (the toolkit's folder dialog, through
// FileChooser, under the caller's title in the user's language). Callers set the start folder, call
// DoModal and on success read GetFolderPath.
class CFolderDlg {
public:
    CFolderDlg(wxWindow* owner, const wxString& title) : m_owner(owner), m_title(title) {}
    virtual ~CFolderDlg() = default;

    void SetStartFolder(const wxString& folder) { m_startFolder = folder; }
    const wxString& StartFolder() const { return m_startFolder; }

    // Non-zero when a folder with a path in the file system was chosen; 0 when cancelled, when the
    // choice has no such path, or when it is not a folder.
    int DoModal();
    wxString GetFolderPath() const { return m_folderPath; }

private:
    wxWindow* m_owner;
    wxString m_title;
    wxString m_folderPath;
    wxString m_startFolder;
};

} // namespace zy
