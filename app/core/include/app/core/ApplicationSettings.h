#pragma once

#include "app/core/DataOutputSettings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

class wxConfigBase;

namespace zy {

// Where one docking data pane was: the id its state was saved under (-1 none), its recent rectangle
// and the docking manager's description of the pane.
struct PaneLayout {
    std::int32_t id = -1;
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    std::string paneInfo;

    bool operator==(const PaneLayout&) const = default;
};

// What the settings need of the machine: the user's documents folder, the program's folder (for the
// manuals) and how a folder that cannot be created is reported.
struct SettingsEnvironment {
    std::filesystem::path documents;
    std::filesystem::path programFolder;
    std::function<void(const std::string& folder)> reportFolderFailure;
};

// Everything the program remembers between runs outside a project. Loaded once at start-up, edited in
// place by the dialogs, saved once at shut-down.
class ApplicationSettings {
public:
    std::string ProjectName;
    std::string Location;
    std::int16_t CreateFolder = 0;
    std::int16_t Brightness = 0;
    std::int16_t Scale = 0;
    std::int16_t ScaleUnit = 0;
    std::string CalibDataPath;
    std::string MeasureCondPath;
    std::string EvalCondPath;
    std::string UserCalibPath;
    std::string MuraPath;
    std::int16_t ShowOnStartup = 0;
    std::int16_t SelectedLens = 0;
    std::int16_t MaintenanceInterval = 0;
    std::int16_t DeviceCount = 0;
    std::int16_t NoticeInterval = 0;
    std::int16_t NotifyYear = 0;
    std::int16_t NotifyMonth = 0;
    std::int16_t NotifyDay = 0;
    DataOutputSettings DataOutput;
    std::string HardwareManual;
    std::string SoftwareManual;
    PaneLayout DataPreviewLayout;
    PaneLayout DataListLayout;
    PaneLayout DataPropertyLayout;
    std::int16_t DockStateId = -1;
    std::string DockState; // the docking manager's whole layout
    // The text resolution DockState's pixel sizes were stored at; 0 when an earlier version stored it.
    std::int16_t DockStateDpi = 0;
    std::int32_t FirstRun = 0;

    // Reads every value; a missing value takes its default. An empty "Location" is a first run.
    void Load(wxConfigBase& config, const SettingsEnvironment& env);
    // Writes every value but ProjectName and FirstRun.
    void Save(wxConfigBase& config) const;
    // First-run values and the folder tree under the documents folder.
    void CreateDefaultFolders(const SettingsEnvironment& env);

    DataOutputSettings GetDataOutputSettings() const { return DataOutput; }

    // The folder tree of a first run: <documents>/TOLVIRA NEMSKO/ZY-Q41w.
    static std::filesystem::path DefaultRoot(const std::filesystem::path& documents);
    // The mura work folder whenever "MuraPath" is empty: <documents>/TOLVIRA NEMSKO/ZY-Mura (not created).
    static std::filesystem::path DefaultMuraPath(const std::filesystem::path& documents);
};

// Makes the folder with its parents; false when it does not exist afterwards.
bool EnsureFolder(const std::filesystem::path& folder);

// A folder setting of blanks only names no folder: emptied, or it would make one named " " in the
// working folder.
void ClearBlankFolder(std::string& folder);

} // namespace zy
