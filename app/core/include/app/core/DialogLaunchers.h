#pragma once

#include "app/core/FileRefusal.h"

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

namespace zy {

struct DataRecord;
struct ProjectSettings;

// The new-project dialog's record: the application's "ProjectName", "Location" and
// "CreateFolder".
struct NewProjectRecord {
    std::string projectName;
    std::string location;
    std::int16_t createFolder = 1;
};

// The modal dialogs the project and the application run. The program implements it over its
// dialog classes (each knows the application's instrument object and settings); tests script the
// answers. Results are the dialogs' own small integers.
class DialogLaunchers {
public:
    virtual ~DialogLaunchers() = default;

    // 1 OK (the record edited in place), 0 cancelled.
    virtual int RunNewProjectDialog(NewProjectRecord& record) = 0;
    // The options dialog on the application settings; 1 OK.
    virtual int RunOptionsDialog() = 0;
    // Mode 0 normal, 1 after a user-calibration file error, 2 after "data exists"; 1 when the
    // dialog ended with its start button.
    virtual int RunMeasurementDialog(ProjectSettings& settings, const std::string& projectFolder,
                                     int mode) = 0;
    // The measurement progress: measures, stores the new data, and may post the commands that reopen
    // the measurement dialog. 1 when it ended with OK.
    virtual int RunMeasurementProgress(ProjectSettings& settings, const std::string& projectFolder) = 0;
    // Always 0; the caller asks the SDK library whether an instrument got connected.
    virtual int RunConnectDialog(ProjectSettings& settings) = 0;
    // The start choice 1 to 7, 0 cancelled.
    virtual int RunStartDialog() = 0;
    // 0 cancelled, 1 applied, 2 applied with a changed data size.
    virtual int RunDataSettingDialog(DataRecord& record, float* workingPlanes) = 0;
    // The evaluation condition of the current data (its record and working planes), with the
    // project's display items (the chosen lists of the spot result page). 0 cancelled, else 5, 6, 9
    // or 10 (bit 2: the spot results are current, bit 4: the chosen lists changed).
    virtual int RunEvaluationConditionDialog(ProjectSettings& settings, DataRecord* record,
                                             float* workingPlanes) = 0;
    virtual int RunUserCalibration(ProjectSettings& settings) = 0;
    virtual int RunMaintenanceInfo(ProjectSettings& settings) = 0;
    // 1 OK.
    virtual int RunDataOutputDialog() = 0;
    // -2 cancelled, -1 nothing usable, 0 one older project file, 1 CSV data.
    virtual int SelectLegacyFiles(std::vector<std::string>& files, std::string& path, int& incomplete) = 0;
    // The open dialog of project files; false when cancelled.
    virtual bool ChooseProjectToOpen(const std::string& initialFolder, std::string& path) = 0;
    // The save dialog of Save As; false when cancelled.
    virtual bool ChooseProjectToSaveAs(const std::string& initialFolder, const std::string& initialName,
                                       std::string& path) = 0;
    // An error box with a text of the language library.
    virtual void ShowError(int stringId) = 0;
    // An error box naming a file or folder that could not be written and the system's reason.
    virtual void ShowWriteFailure(const std::string& path, const std::error_code& error) = 0;
    // An error box with a text of the language library, the file's path and why it was refused.
    virtual void ShowFileError(int stringId, const std::string& path, const FileRefusal& why) {
        static_cast<void>(path);
        static_cast<void>(why);
        ShowError(stringId);
    }
};

} // namespace zy
