/*
 * Obtains the destination for exported values: a file path chosen by the user, or the clipboard.
 * ChooseFile gives an empty path when there is nothing to write to, and PutOnClipboard gives 0 on
 * success and 4 on failure.
 */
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
    // A supplied answer stands in for the dialog and gets the same extension, filter and start
    // folder; owner and title are not used then.
    if (answer) return answer(wxString::FromUTF8(extension), wxString::FromUTF8(filter), start);
    FileChooser::Request request;
    request.mode = FileChooser::Mode::Save;
    request.owner = owner;
    request.title = wxString::FromUTF8(title);
    request.folder = start;
    request.filter = wxString::FromUTF8(filter);
    request.extension = wxString::FromUTF8(extension);
    const std::optional<std::string> chosen = FileChooser::ChooseOne(request);
    if (!chosen) return {};
    return *chosen;
}

int ValueExportTarget::PutOnClipboard(const std::string& text) {
    wxClipboardLocker locker;
    // The clipboard could not be had: the copy did not happen, which the caller is told.
    if (!locker) return 4;
    // The clipboard takes ownership of the data object, so it is not deleted here; the locker
    // closes the clipboard on return.
    return wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text))) ? 0 : 4;
}

} // namespace zy
