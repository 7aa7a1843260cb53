#include "app/controls/CFolderDlg.h"

#include "app/controls/FileChooser.h"

#include <wx/filename.h>

namespace zy {

int CFolderDlg::DoModal() {
    m_folderPath.clear();
    FileChooser::Request request;
    request.mode = FileChooser::Mode::Folder;
    request.owner = m_owner;
    request.title = m_title;
    request.folder = m_startFolder;
    const std::optional<std::string> answer = FileChooser::ChooseOne(request);
    if (!answer) return 0;
    const wxString chosen = wxString::FromUTF8(*answer);
    // Only a folder of the file system counts (a chooser may offer places that are not).
    if (!wxFileName(chosen).IsAbsolute() || !wxFileName::DirExists(chosen)) return 0;
    m_folderPath = chosen;
    return 1;
}

} // namespace zy
