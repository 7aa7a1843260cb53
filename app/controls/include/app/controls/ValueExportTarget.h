#pragma once

#include <wx/string.h>

#include <filesystem>
#include <functional>
#include <string>

class wxWindow;

namespace zy {

// Where an export of values goes: the clipboard, or the text file the user chooses. Shared by the
// observation panel and the data list, whose menus offer the same exports.
class ValueExportTarget {
public:
    // Answers the file choice in place of the dialog (tests); an empty path is a cancel.
    using FileAnswer = std::function<std::filesystem::path(const wxString& extension, const wxString& filter,
                                                           const wxString& folder)>;

    // The chosen file; a name without an extension takes that of the file type chosen in the filter's
    // list ("CSV (*.csv)"), else `extension` (the answer's path as it is). Empty when cancelled or
    // when the extension or filter text is missing. `title` is the dialog's.
    static std::filesystem::path ChooseFile(wxWindow* owner, const std::string& title,
                                            const std::string& extension, const std::string& filter,
                                            const std::function<std::string()>& folder,
                                            const FileAnswer& answer);
    // UTF-8 text on the clipboard: 0, or 4 when the clipboard could not be had or refused it.
    static int PutOnClipboard(const std::string& text);
};

} // namespace zy
