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
        // Save: the user is asked before a file is replaced (by the toolkit for the name as typed, here
        // for the name the extension below made of it).
        bool overwritePrompt = true;
        // Where the index of the file type chosen in the filter's list goes (0 the first), when given.
        int* chosenFilter = nullptr;
        // Save: the extension ("evl", no dot) a chosen name without one is given; the filter entry
        // chosen gives its own in its place when it names a single one ("CSV (*.csv)|*.csv").
        // Empty: the name is kept as typed.
        wxString extension;
        // Save: a name ending in another extension is given it too ("a.v2" -> "a.v2.evl"), so that
        // the type's open dialog lists it.
        bool extensionAlways = false;
    };

    // The chosen paths (several only for OpenMany); empty when cancelled. Opening accepts only
    // existing files, a folder only an existing folder. A save's name loses trailing spaces and gains
    // the request's extension; a file that name points at is replaced only when the user says so
    // (No opens the dialog again).
    static std::vector<std::string> Choose(const Request& request);
    // The one chosen path; nullopt when cancelled.
    static std::optional<std::string> ChooseOne(const Request& request);

    // Destroys the toolkit's chooser kept hidden since the last choice (see FileChooser.cpp); the
    // program's end calls it.
    static void ReleaseKept();

    // What answers in place of the dialog; empty: the toolkit's dialog. Returns the answer it replaces.
    using Answer = std::function<std::vector<std::string>(const Request& request)>;
    static Answer SetAnswer(Answer answer);

    // The extension of the filter's entry `index` ("Text (*.txt)|*.txt|CSV (*.csv)|*.csv": 1 gives
    // "csv"); empty for an entry of several patterns or a wildcard extension ("*", "*.*").
    static std::string FilterExtension(const std::string& filter, int index);
    // The path a save writes for the chosen one: trailing spaces of the name dropped, the extension
    // added as the request says (`type`: the filter entry chosen).
    static std::string SavePath(const std::string& chosen, const Request& request, int type);
};

} // namespace zy
