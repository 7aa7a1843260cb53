#include "app/controls/CFolderDlg.h"

#include <wx/dirdlg.h>
#include <wx/filename.h>

namespace zy {

namespace {

CFolderDlg::Chooser& CurrentChooser() {
    static CFolderDlg::Chooser chooser;
    return chooser;
}

std::optional<wxString> ToolkitChooser(wxWindow* owner, const wxString& startFolder) {
    // An empty start folder preselects nothing.
    wxDirDialog dialog(owner, wxDirSelectorPromptStr, startFolder, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.GetPath();
}

} // namespace

void CFolderDlg::SetChooser(Chooser chooser) {
    CurrentChooser() = std::move(chooser);
}

int CFolderDlg::DoModal() {
    m_folderPath.clear();
    const Chooser& chooser = CurrentChooser();
    const std::optional<wxString> chosen =
        chooser ? chooser(m_owner, m_startFolder) : ToolkitChooser(m_owner, m_startFolder);
    // Only a folder of the file system counts (a chooser may offer places that are not).
    if (!chosen || chosen->empty() || !wxFileName(*chosen).IsAbsolute() || !wxFileName::DirExists(*chosen))
        return 0;
    m_folderPath = *chosen;
    return 1;
}

} // namespace zy
