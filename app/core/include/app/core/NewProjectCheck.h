#pragma once

#include "app/core/DialogLaunchers.h"

#include <cstddef>
#include <string>

namespace zy {

// What the new-project dialog proves before it closes with OK: the name can name a project, the
// project's folder is there (or made, when it gets a folder of its own), and the empty project file
// exists. No window: the dialog shows the outcome.
class NewProjectCheck {
public:
    static constexpr std::size_t kMaxPathCharacters = 260;

    // The text without blanks at either end.
    static std::string Trim(const std::string& text);
    // OK is offered only while both texts hold more than blanks.
    static bool CanAccept(const std::string& name, const std::string& folder);

    struct Outcome {
        bool accepted = false;
        // 32: the name cannot name a project or the path is too long; 61358: the folder (with a
        // folder of its own) or the project file is taken; 0 otherwise.
        int stringId = 0;
        // The system's error code of a file-system step that failed, and the folder or file it failed
        // on; 0 otherwise.
        int systemError = 0;
        std::string failedPath;
        // The input the user mends after a refusal: the name (a bad or taken name, a path too long),
        // else the folder (one that is missing, not a folder or cannot be written).
        bool folderRefused = false;
        // What OK stores in the caller's record: the trimmed name, the folder, the flag.
        NewProjectRecord record;
        // The project file made.
        std::string path;
    };

    // Checks the typed record; when it passes, makes the project's own folder when asked to and the
    // empty project file. A refusal leaves nothing behind but a folder made here when the project file
    // turned out to be taken.
    static Outcome CreateProject(const NewProjectRecord& typed);
};

} // namespace zy
