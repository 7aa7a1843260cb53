#pragma once

#include <wx/string.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class wxWindow;

namespace zy {

// Every open and save choice of a file, and every choice of a folder, goes through here: the
// toolkit's dialog, or the answer set in its place (the window tests, since the native dialogs
// cannot be driven from inside).
class FileChooser {
public:
    enum class Mode { Open, OpenMany, Save, Folder };

    struct Request {
        Mode mode = Mode::Open;
        wxWindow* owner = nullptr;
        wxString title;  // the dialog's caption
        wxString folder; // where the dialog starts; empty: the toolkit's choice
        // The proposed file name; one given with its folder starts the dialog in that folder.
        wxString name;
        wxString filter; // "Text (*.txt)|*.txt|..."
        // Save: the toolkit asks before a file is replaced.
        bool overwritePrompt = true;
        // Where the index of the file type chosen in the filter's list goes (0 the first), when given.
        int* chosenFilter = nullptr;
    };

    // The chosen paths (several only for OpenMany); empty when cancelled. Opening accepts only
    // existing files, a folder only an existing folder.
    static std::vector<std::string> Choose(const Request& request);
    // The one chosen path; nullopt when cancelled.
    static std::optional<std::string> ChooseOne(const Request& request);

    // What answers in place of the dialog; empty: the toolkit's dialog. Returns the answer it replaces.
    using Answer = std::function<std::vector<std::string>(const Request& request)>;
    static Answer SetAnswer(Answer answer);
};

} // namespace zy
