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
    static constexpr int kOpenFailed = res::IDS_MANUAL_OPEN_FAILED;

    // Hands a file to the desktop's viewer; false when that fails.
    using Launcher = std::function<bool(const std::string& path)>;

    // launcher: wxLaunchDefaultApplication when empty.
    ManualOpener(const ApplicationSettings& settings, std::string programFolder, UserMessages& messages,
                 Launcher launcher = {});

    std::string PathOf(Kind kind) const;
    // Opens the manual; a missing file or a failed launch shows message 995. true when launched.
    bool Open(Kind kind);

private:
    const ApplicationSettings& m_settings;
    std::string m_programFolder;
    UserMessages& m_messages;
    Launcher m_launcher;
};

} // namespace zy
