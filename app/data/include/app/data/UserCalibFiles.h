#pragma once

#include "app/core/ColorGamutSet.h"
#include "app/core/UserCalibData.h"
#include "extlibs/res/ResourceIds.h"

#include <functional>
#include <string>
#include <system_error>

namespace zy {

// Reading and writing the user-calibration files of the calibration dialogs: ".ucl" (one matrix
// calibration record) and ".ccl" (a colour-gamut list). A read copies into the destination only
// when the whole file was read; a write goes through a temporary file, so a failed write never
// leaves a half-written file and never removes a file it did not create.
class UserCalibFiles {
public:
    static constexpr int kOk = 0;
    static constexpr int kCannotWrite = 41;
    static constexpr int kReadFailed = 44;
    static constexpr int kDeclined = 45;
    static constexpr int kCloseFailed = 46;
    static constexpr int kMissingFileText = res::IDS_FILE_MISSING;
    static constexpr int kUnreadableFileText = res::IDS_FILE_UNREADABLE;
    static constexpr int kOverwriteQuestion = res::IDS_USERCAL_OVERWRITE;

    // How the procedures talk to the user (the dialogs show boxes, tests record).
    struct Ui {
        // The file error: the text of stringId, " - " and the path (error icon).
        std::function<void(int stringId, const std::string& path)> fileError;
        // String 989 with OK and Cancel; true for OK.
        std::function<bool()> confirmOverwrite;
        // A file that could not be created or written: its path and the system's error.
        std::function<void(const std::string& path, const std::error_code& error)> systemError;
        // A record that cannot be written (the serializer's own text).
        std::function<void(const std::string& text)> writeError;
    };

    // 0 read and copied; 44 failed (message shown, destination unchanged).
    static int LoadUserCalib(const std::string& path, UserCalibData& destination, const Ui& ui);
    static int LoadGamutSet(const std::string& path, ColorGamutSet& destination, const Ui& ui);

    // 0 written; 45 the user declined to overwrite (asked only for new data, fromFile false);
    // 41 the file could not be created or written; 46 it could not be completed (synced, renamed).
    static int SaveUserCalib(const std::string& path, const UserCalibData& record, bool fromFile,
                             const Ui& ui);
    static int SaveGamutSet(const std::string& path, const ColorGamutSet& set, bool fromFile, const Ui& ui);

    // The file a typed name gives: the name itself when it contains "/" or "\" (taken as a path,
    // "\" read as "/"), else the folder joined with it; the extension (".ucl", ".ccl") appended
    // unless the name already ends with it in any letter case.
    static std::string TargetPath(const std::string& folder, const std::string& name,
                                  const std::string& extension);
    // A colour-gamut list by its name: ".ccl" after the last dot, in small letters only.
    static bool IsGamutListPath(const std::string& path);
};

} // namespace zy
