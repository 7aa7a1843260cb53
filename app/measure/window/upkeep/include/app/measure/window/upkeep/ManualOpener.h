#pragma once

#include "extlibs/res/ResourceIds.h"

#include <functional>
#include <string>

namespace zy {

class ApplicationSettings;
class UserMessages;

// The two manuals open in the desktop's PDF viewer. Paths come from "Manual/Hardware" and
// "Manual/Software", else the program folder's "Manual(ZY-7700).pdf" and "Manual(ZY-Q41w).pdf".
class ManualOpener {
public:
    enum class Kind { Hardware, Software };
    // no viewer could be started (message 995); the file is not there
    static constexpr int kOpenFailed = res::IDS_MANUAL_OPEN_FAILED;
    static constexpr int kFileMissing = res::IDS_MANUAL_FILE_MISSING;

    // Hands a file to the desktop's viewer; false when that fails.
    using Launcher = std::function<bool(const std::string& path)>;

    // launcher: wxLaunchDefaultApplication when empty.
    ManualOpener(const ApplicationSettings& settings, std::string programFolder, UserMessages& messages,
                 Launcher launcher = {});

    std::string PathOf(Kind kind) const;
    // Opens the manual; a failed launch shows message 995, a missing file a message of its own. true
    // when launched.
    bool Open(Kind kind);

private:
    const ApplicationSettings& m_settings;
    std::string m_programFolder;
    UserMessages& m_messages;
    Launcher m_launcher;
};

} // namespace zy
