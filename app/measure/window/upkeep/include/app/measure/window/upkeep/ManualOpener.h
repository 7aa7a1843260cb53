#pragma once

#include "extlibs/res/ResourceIds.h"

#include <functional>
#include <memory>
#include <string>

namespace zy {

class ApplicationSettings;
class UserMessages;

// The two manuals open in the desktop's PDF viewer. Paths come from "Manual/Hardware" and
// "Manual/Software", else the program folder's "Manual(ZY-7700).pdf" and "Manual(ZY-Q41w).pdf".
class ManualOpener {
public:
    enum class Kind { Hardware, Software };
    // no viewer could be started (message 995); the file is not there; the viewer's launcher
    // started and then ended with an error
    static constexpr int kOpenFailed = res::IDS_MANUAL_OPEN_FAILED;
    static constexpr int kFileMissing = res::IDS_MANUAL_FILE_MISSING;
    static constexpr int kViewerFailed = res::IDS_MANUAL_VIEWER_FAILED;
    // The launcher's status for "no program for this kind of file" (xdg-open's 3): message 995.
    static constexpr int kNoViewerStatus = 3;

    // Hands a file to the desktop's viewer without waiting for it: false when nothing could be
    // started; else `ended` is called later, on the window thread, with the launcher's exit status.
    using Launcher = std::function<bool(const std::string& path, std::function<void(int status)> ended)>;

    // launcher: the desktop's xdg-open, given the path as its one argument, when empty.
    ManualOpener(const ApplicationSettings& settings, std::string programFolder, UserMessages& messages,
                 Launcher launcher = {});

    std::string PathOf(Kind kind) const;
    // Opens the manual; a failed launch shows message 995, a missing file a message of its own, a
    // launcher that ends with an error (later) 995 or the error. true when launched.
    bool Open(Kind kind);

private:
    void Refuse(Kind kind, const std::string& path, int message, int status = 0);

    const ApplicationSettings& m_settings;
    std::string m_programFolder;
    UserMessages& m_messages;
    Launcher m_launcher;
    // What a launcher that ends after this opener sees: nothing to tell through.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace zy
