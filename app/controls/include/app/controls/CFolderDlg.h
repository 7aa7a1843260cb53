#pragma once

#include <wx/string.h>

#include <functional>
#include <optional>

class wxWindow;

namespace zy {

// Lets the user pick a folder, starting at a given one (the toolkit's folder dialog). Callers set the
// start folder, call DoModal and on success read GetFolderPath.
class CFolderDlg {
public:
    // What shows the chooser: the owner, the start folder (empty: none preselected); nullopt when
    // cancelled. Tests put a scripted chooser here, since the native dialog cannot be driven.
    using Chooser = std::function<std::optional<wxString>(wxWindow* owner, const wxString& startFolder)>;

    explicit CFolderDlg(wxWindow* owner) : m_owner(owner) {}
    virtual ~CFolderDlg() = default;

    void SetStartFolder(const wxString& folder) { m_startFolder = folder; }
    const wxString& StartFolder() const { return m_startFolder; }

    // Non-zero when a folder with a path in the file system was chosen; 0 when cancelled, when the
    // choice has no such path, or when it is not a folder.
    int DoModal();
    wxString GetFolderPath() const { return m_folderPath; }

    // Replaces the chooser of every CFolderDlg (empty: the toolkit's dialog again).
    static void SetChooser(Chooser chooser);

private:
    wxWindow* m_owner;
    wxString m_folderPath;
    wxString m_startFolder;
};

} // namespace zy
