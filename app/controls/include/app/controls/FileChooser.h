#pragma once

#include <wx/string.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class wxWindow;

namespace zy {

// Every open and save choice of a file goes through here: the toolkit's file dialog, or the answer
// set in its place (the window tests, since the native dialog cannot be driven from inside).
class FileChooser {
public:
    enum class Mode { Open, OpenMany, Save };

    struct Request {
        Mode mode = Mode::Open;
        wxWindow* owner = nullptr;
        wxString folder; // where the dialog starts; empty: the toolkit's choice
        wxString name;   // the proposed file name
        wxString filter; // "Text (*.txt)|*.txt|..."
        // Save: the toolkit asks before a file is replaced.
        bool overwritePrompt = true;
    };

    // The chosen paths (several only for OpenMany); empty when cancelled. Opening accepts only
    // existing files.
    static std::vector<std::string> Choose(const Request& request);
    // The one chosen path; nullopt when cancelled.
    static std::optional<std::string> ChooseOne(const Request& request);

    // What answers in place of the dialog; empty: the toolkit's dialog. Returns the answer it replaces.
    using Answer = std::function<std::vector<std::string>(const Request& request)>;
    static Answer SetAnswer(Answer answer);
};

} // namespace zy
