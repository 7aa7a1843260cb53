#pragma once

#include "app/core/ApplicationSettings.h"
#include "app/core/DialogLaunchers.h"
#include "app/core/RuntimeLibraries.h"
#include "app/data/ColorGamutEngine.h"
#include "app/frame/CommandTable.h"
#include "app/frame/window/DataViewHost.h"
#include "app/frame/window/SplashTexts.h"
#include "app/measure/LinkedInstrumentSdk.h"
#include "app/measure/MeasureViewState.h"
#include "app/program/AppMessages.h"
#include "app/res/LanguageLibrary.h"

#include "platform/MessageBox.h"
#include "platform/wx/WindowMessageReceiver.h"

#include <wx/weakref.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxDocManager;
class wxFileHistory;

namespace zy {

class CMainFrame;
class CommandWaitWatch;
struct DataWindowServices;
class CZy2DProject;
class ProjectInstrumentOverSdk;
class GamutEngineTarget;
class InstrumentFacade;
class LanguageTexts;
class MeasureCommands;
class MuraCommand;
class UpkeepCommands;
class ProgramDataServices;
class ProgramDialogs;
class ProgramDocuments;
class ProjectFileCommands;
class SettingsFile;

// Where the program is built from: the application object passes its own, a test its temporary
// ones.
struct ProgramOptions {
    std::filesystem::path programFolder; // the libraries, language libraries and tables
    std::filesystem::path settingsPath;  // the settings file
    std::string versionTitle;
    int screenDpi = 96;
    // No one watches: messages go to the log, not to boxes.
    bool unattended = false;
    // Message boxes are printed and take their default answer (unattended and picture runs).
    bool printMessages = false;
    // Start-up steps and faults (the unattended run's log); unset: nowhere.
    std::function<void(const std::string&)> log;
    // At shut-down, after the calculation libraries and before the windows go: the instrument's
    // disconnect and the library's end.
    std::function<void()> releaseInstrument;
};

// The program assembled: settings, libraries, language, project, instrument, dialogs, documents, the
// main window and its one command table. The application object keeps the toolkit's life cycle and
// builds the program through this; the window tests build it the same way.
class ProgramRoot : public DataViewHost {
public:
    ProgramRoot();
    ~ProgramRoot() override;
    ProgramRoot(const ProgramRoot&) = delete;
    ProgramRoot& operator=(const ProgramRoot&) = delete;

    // Builds everything up to the hidden main window with its commands; false when the settings
    // file names no usable language library.
    bool Build(const ProgramOptions& options);
    // Saves the settings (when they were read) and releases everything in order; idempotent.
    void Shutdown();
    // Writes the profile as it stands to its file (when it was read), for a window that stored its
    // settings on OK; a failed write is shown with the system's reason.
    void StoreSettingsFile();

    // Every command row of the program, with its handler.
    void RegisterCommands(CommandTable& commands);
    // Ids of the menus, keys and command pane without a handled row; logged at start.
    std::vector<int> UnhandledCommands() const;

    // Opens a project file chosen, dropped or named; refuses a name not ending in ".pzy".
    void OpenProjectFile(const std::string& path);
    void OpenProjectAtStart(const std::string& path);
    void OnAppAbout();
    // The import command: an older project or CSV groups into data files.
    void ImportLegacyData();
    // The import's project steps, on the application's new-project settings.
    int PrepareImportProject(const std::string& name, int& cancelled);
    int CreateImportProject(const std::string& name, int& reasonId, std::string& reasonPath);
    SplashTexts SplashTextsOfThisRun() const;
    // The screen's resolution, or the texts' where that is higher (a font scale): what the splash and
    // the About box are drawn for.
    int TextResolution() const;

    CZy2DProject* Project() const { return m_project.get(); }
    InstrumentFacade* Facade() const { return m_facade.get(); }
    ApplicationSettings& Settings() { return m_settings; }
    const LanguageLibrary& Language() const { return m_language; }
    AppMessages* Messages() const { return m_messages.get(); }
    ProgramDialogs* Dialogs() const { return m_dialogs.get(); }
    int LanguageIndex() const { return m_languageIndex; }
    CMainFrame* MainFrame() const { return m_frame.get(); }
    wxDocManager* DocManager() const { return m_docManager.get(); }
    wxFileHistory* FileHistory() const { return m_fileHistory.get(); }
    // Files opened through OpenProjectFile, in order (read by the tests of dropping).
    const std::vector<std::string>& OpenedProjectFiles() const { return m_openedProjectFiles; }
    // 1 while the maintenance window opens after a connection rather than on the user's command.
    int MaintenanceAutoOpenFlag() const { return m_maintenanceAutoOpen; }
    void SetMaintenanceAutoOpenFlag(int flag) { m_maintenanceAutoOpen = flag; }
    bool SettingsLoaded() const { return m_settingsLoaded; }
    bool Built() const { return m_built; }

    // DataViewHost.
    CZy2DProject* ViewProject() const override { return m_project.get(); }
    DataWindowServices* DataServices() const override;
    UserMessages* ViewMessages() const override;
    std::optional<int> Brightness() const override { return m_settings.Brightness; }
    DataOutputSettings OutputSettings() const override { return m_settings.GetDataOutputSettings(); }

private:
    void Log(const std::string& step) const;
    // The platform's message boxes (libraries without a window) shown as the program's boxes.
    void InstallLibraryMessageBoxes();
    void BindEvalRangeLibrary();
    void CreateDataServices();
    // Runs a project file command on the application's new-project values.
    // Draws at once what a closed file chooser uncovered, before long work on this thread.
    void PaintWhatTheChooserCovered();
    void RunFileCommand(const std::function<void(ProjectFileCommands&)>& command);

    ProgramOptions m_options;
    LinkedInstrumentSdk m_sdk;
    // the colour-gamut calibration, one for the process
    ColorGamutEngine m_gamutEngine;
    std::unique_ptr<InstrumentFacade> m_facade;
    // Where a ticked user calibration goes: the measurement's condition page and its progress.
    std::unique_ptr<GamutEngineTarget> m_calibrationTarget;
    // What the measurement dialogs' finder and condition pages keep from one dialog to the next.
    MeasureViewState m_measureViewState;
    std::unique_ptr<ProjectInstrumentOverSdk> m_projectInstrument;
    std::unique_ptr<CZy2DProject> m_project;
    std::unique_ptr<SettingsFile> m_settingsFile;
    std::unique_ptr<wxDocManager> m_docManager;
    std::unique_ptr<wxFileHistory> m_fileHistory;
    std::unique_ptr<ProgramDialogs> m_dialogs;
    std::unique_ptr<MeasureCommands> m_measureCommands;
    std::unique_ptr<UpkeepCommands> m_upkeepCommands;
    std::unique_ptr<MuraCommand> m_muraCommand;
    std::unique_ptr<ProgramDocuments> m_documents;
    std::unique_ptr<ProjectFileCommands> m_fileCommands;
    NewProjectRecord m_newProject;
    ApplicationSettings m_settings;
    bool m_settingsLoaded = false;
    LanguageLibrary m_language;
    std::unique_ptr<AppMessages> m_messages;
    platform::MessageBoxHook m_previousLibraryBoxes;
    bool m_libraryBoxesInstalled = false;
    wxEvtHandler m_libraryBoxEvents;
    std::unique_ptr<ProgramDataServices> m_dataServices;
    // The wait cursor of every button and menu command, while the program is built.
    std::unique_ptr<CommandWaitWatch> m_commandWait;
    std::unique_ptr<LanguageTexts> m_texts;
    RuntimeLibraries m_libraries;
    wxWeakRef<CMainFrame> m_frame;
    int m_languageIndex = 1;
    int m_maintenanceAutoOpen = 0;
    bool m_built = false;
    bool m_shutDown = false;
    std::vector<std::string> m_openedProjectFiles;
    // The end of a data file's rewrite, from its writing thread to the main thread.
    wxEvtHandler m_writeBackEvents;
    std::unique_ptr<platform::WindowMessageReceiver> m_writeBackReceiver;
};

} // namespace zy
