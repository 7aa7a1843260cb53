#include "app/controls/FileChooser.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>

#include <filesystem>

namespace zy {

namespace {

FileChooser::Answer& CurrentFileAnswer() {
    static FileChooser::Answer answer;
    return answer;
}

std::vector<std::string> ToolkitFileDialog(const FileChooser::Request& request) {
    if (request.mode == FileChooser::Mode::Folder) {
        // an empty start folder preselects nothing
        wxDirDialog dialog(request.owner, wxDirSelectorPromptStr, request.folder,
                           wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty()) return {};
        return {dialog.GetPath().utf8_string()};
    }
    long style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    if (request.mode == FileChooser::Mode::OpenMany) style |= wxFD_MULTIPLE;
    if (request.mode == FileChooser::Mode::Save)
        style = wxFD_SAVE | (request.overwritePrompt ? wxFD_OVERWRITE_PROMPT : 0);
    wxFileDialog dialog(request.owner, request.title, request.folder, request.name, request.filter, style);
    if (dialog.ShowModal() != wxID_OK) return {};
    wxArrayString chosen;
    if (request.mode == FileChooser::Mode::OpenMany)
        dialog.GetPaths(chosen);
    else
        chosen.push_back(dialog.GetPath());
    std::vector<std::string> paths;
    for (const wxString& path : chosen)
        if (!path.empty()) paths.push_back(path.utf8_string());
    return paths;
}

// The toolkit takes the folder and the bare name apart (a name with a folder is a fault to it).
FileChooser::Request WithBareName(FileChooser::Request request) {
    const std::filesystem::path name(request.name.utf8_string());
    if (name.has_parent_path() && name.has_filename()) {
        const std::filesystem::path parent =
            name.is_absolute() || request.folder.empty()
                ? name.parent_path()
                : std::filesystem::path(request.folder.utf8_string()) / name.parent_path();
        request.folder = wxString::FromUTF8(parent.string());
        request.name = wxString::FromUTF8(name.filename().string());
    }
    return request;
}

} // namespace

std::vector<std::string> FileChooser::Choose(const Request& asked) {
    const Request request = WithBareName(asked);
    const Answer& answer = CurrentFileAnswer();
    std::vector<std::string> paths = answer ? answer(request) : ToolkitFileDialog(request);
    // one path unless several were asked for
    if (request.mode != Mode::OpenMany && paths.size() > 1) paths.resize(1);
    return paths;
}

std::optional<std::string> FileChooser::ChooseOne(const Request& request) {
    std::vector<std::string> paths = Choose(request);
    if (paths.empty() || paths.front().empty()) return std::nullopt;
    return std::move(paths.front());
}

FileChooser::Answer FileChooser::SetAnswer(Answer answer) {
    Answer previous = std::move(CurrentFileAnswer());
    CurrentFileAnswer() = std::move(answer);
    return previous;
}

} // namespace zy
