#include "app/controls/ValueExportTarget.h"

#include "app/controls/FileChooser.h"

#include <wx/clipbrd.h>

#include <optional>

namespace zy {

std::filesystem::path ValueExportTarget::ChooseFile(wxWindow* owner, const std::string& title,
                                                    const std::string& extension, const std::string& filter,
                                                    const std::function<std::string()>& folder,
                                                    const FileAnswer& answer) {
    if (extension.empty() || filter.empty()) return {};
    const wxString start = wxString::FromUTF8(folder ? folder() : std::string());
    if (answer) return answer(wxString::FromUTF8(extension), wxString::FromUTF8(filter), start);
    FileChooser::Request request;
    request.mode = FileChooser::Mode::Save;
    request.owner = owner;
    request.title = wxString::FromUTF8(title);
    request.folder = start;
    request.filter = wxString::FromUTF8(filter);
    int type = 0;
    request.chosenFilter = &type;
    const std::optional<std::string> chosen = FileChooser::ChooseOne(request);
    if (!chosen) return {};
    std::filesystem::path file(*chosen);
    if (!file.has_extension()) {
        const std::string typed = FilterExtension(filter, type);
        file += "." + (typed.empty() ? extension : typed);
    }
    return file;
}

std::string ValueExportTarget::FilterExtension(const std::string& filter, int index) {
    if (index < 0) return {};
    // "caption|pattern|caption|pattern...": the pattern of entry index is part 2 * index + 1.
    std::size_t start = 0;
    for (int part = 0; part < 2 * index + 1; ++part) {
        start = filter.find('|', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    const std::string pattern = filter.substr(start, filter.find('|', start) - start);
    if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0) return {};
    const std::string extension = pattern.substr(2);
    if (extension.find_first_of("*?;. ") != std::string::npos) return {};
    return extension;
}

int ValueExportTarget::PutOnClipboard(const std::string& text) {
    wxClipboardLocker locker;
    // The clipboard could not be had: the copy did not happen, which the caller is told.
    if (!locker) return 4;
    return wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text))) ? 0 : 4;
}

} // namespace zy
