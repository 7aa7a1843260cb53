/*
 * Finds the calibration data folder: the path kept in the settings file if there is one, otherwise
 * CalibrationData under the default root.
 */
#include "app/core/ProgramCalibrationFolder.h"

#include "app/core/ApplicationSettings.h"
#include "app/core/SettingsFile.h"

#include <wx/fileconf.h>
#include <wx/stdpaths.h>

namespace zy {

std::filesystem::path ProgramCalibrationFolder::Find(const std::filesystem::path& settingsFile,
                                                     const std::filesystem::path& documents) {
    SettingsFile settings(settingsFile);
    if (settings.Load()) {
        wxString folder;
        if (settings.Config().Read("/AppSetting/CalibDataPath", &folder) && !folder.empty())
            return std::filesystem::path(folder.utf8_string());
    }
    // Reached when the settings do not load or the key is missing or empty. Neither path is tested
    // for existence.
    return ApplicationSettings::DefaultRoot(documents) / "CalibrationData";
}

std::filesystem::path ProgramCalibrationFolder::OfThisUser() {
    return Find(SettingsFile::DefaultPath(), wxStandardPaths::Get().GetDocumentsDir().utf8_string());
}

} // namespace zy
