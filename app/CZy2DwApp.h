#pragma once

#include "app/AppMessages.h"
#include "app/DataViewHost.h"
#include "app/SingleInstance.h"
#include "app/SplashTexts.h"
#include "app/core/ApplicationSettings.h"
#include "app/core/DialogLaunchers.h"
#include "app/core/RuntimeLibraries.h"
#include "app/data/model/ColorGamutEngine.h"
#include "app/measure/LinkedInstrumentSdk.h"
#include "app/res/LanguageLibrary.h"

#include <wx/app.h>
#include <wx/weakref.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxDocManager;
class wxFileHistory;

namespace zy {

class CMainFrame;
struct DataWindowServices;
class CZy2DProject;
class FacadeInstrument;
class FileImportLibrary;
class InstrumentFacade;
class LanguageTexts;
class MeasureCommands;
class UpkeepCommands;
class ProgramDataServices;
class ProgramDialogs;
class ProgramDocuments;
class ProjectFileCommands;
class ScreenshotDialogs;
class SettingsFile;

// The application object: start-up binds the libraries, reads the settings, shows the main window
// and runs the start sequence; shut-down releases everything in order and runs after a failed
// start-up too.
class CZy2DwApp : public wxApp, public DataViewHost {
public:
    CZy2DwApp();
    ~CZy2DwApp() override;

    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    bool InitInstance();
    // Idempotent; every step tolerates what was never made.
    int ExitInstance();

    // Opens a project file chosen, dropped or named; refuses a name not ending in ".pzy".
    void OpenProjectFile(const std::string& path);
    void OpenProjectAtStart(const std::string& path);
    CZy2DProject* Project() const { return m_project.get(); }
    void OnAppAbout();
    // The import command: an older project or CSV groups into data files.
    void ImportLegacyData();
    // The import's project steps, on the application's new-project settings.
    int PrepareImportProject(const std::string& name, int& cancelled);
    int CreateImportProject(const std::string& name);

    ApplicationSettings& Settings() { return m_settings; }
    const std::string& VersionTitle() const { return m_versionTitle; }
    int LanguageIndex() const { return m_languageIndex; }
    CMainFrame* MainFrame() const { return m_frame.get(); }
    // DataViewHost.
    CZy2DProject* ViewProject() const override { return m_project.get(); }
    DataWindowServices* DataServices() const override;
    UserMessages* ViewMessages() const override;
    std::optional<int> Brightness() const override { return m_settings.Brightness; }
    DataOutputSettings OutputSettings() const override { return m_settings.GetDataOutputSettings(); }
    // Files opened through OpenProjectFile, in order (read by the tests of dropping).
    const std::vector<std::string>& OpenedProjectFiles() const { return m_openedProjectFiles; }
    wxDocManager* DocManager() const { return m_docManager.get(); }
    wxFileHistory* FileHistory() const { return m_fileHistory.get(); }
    // 1 while the maintenance window opens after a connection rather than on the user's command.
    int MaintenanceAutoOpenFlag() const { return m_maintenanceAutoOpen; }
    void SetMaintenanceAutoOpenFlag(int flag) { m_maintenanceAutoOpen = flag; }

    static std::string ProductVersion();

private:
    void Log(const std::string& step) const;
    void RegisterCommands();
    void BindEvalRangeLibrary();
    void CreateDataServices();
    // Runs a project file command on the application's new-project values.
    void RunFileCommand(const std::function<void(ProjectFileCommands&)>& command);
    void TakeScreenshot(wxWindow* window, const std::string& name) const;
    // --screenshot without ZY_UNATTENDED: the start sequence's dialogs are photographed and cancelled.
    void StartScreenshotRun();
    int ScreenDpi() const;
    SplashTexts SplashTextsOfThisRun() const;

    LinkedInstrumentSdk m_sdk;
    // the colour-gamut calibration, one for the process
    ColorGamutEngine m_gamutEngine;
    std::unique_ptr<InstrumentFacade> m_facade;
    std::unique_ptr<FacadeInstrument> m_projectInstrument;
    std::unique_ptr<CZy2DProject> m_project;
    std::unique_ptr<SettingsFile> m_settingsFile;
    std::unique_ptr<wxDocManager> m_docManager;
    std::unique_ptr<wxFileHistory> m_fileHistory;
    std::unique_ptr<ProgramDialogs> m_dialogs;
    std::unique_ptr<MeasureCommands> m_measureCommands;
    std::unique_ptr<UpkeepCommands> m_upkeepCommands;
    std::unique_ptr<ProgramDocuments> m_documents;
    std::unique_ptr<ProjectFileCommands> m_fileCommands;
    std::unique_ptr<FileImportLibrary> m_importLibrary;
    NewProjectRecord m_newProject;
    ApplicationSettings m_settings;
    bool m_settingsLoaded = false;
    bool m_sdkEnabled = false;
    SingleInstance m_singleInstance;
    LanguageLibrary m_language;
    std::unique_ptr<AppMessages> m_messages;
    std::unique_ptr<ProgramDataServices> m_dataServices;
    std::unique_ptr<LanguageTexts> m_texts;
    RuntimeLibraries m_libraries;
    wxWeakRef<CMainFrame> m_frame;
    std::string m_versionTitle;
    int m_languageIndex = 1;
    int m_commandLineProjectFlag = 0;
    int m_newCommandArmed = 0;
    int m_maintenanceAutoOpen = 0;
    std::string m_commandLinePath;
    bool m_unregister = false;
    bool m_unattended = false;
    std::string m_screenshotFolder;
    std::unique_ptr<ScreenshotDialogs> m_screenshotDialogs;
    bool m_shutDown = false;
    std::array<std::vector<unsigned char>, 4> m_finderImageBuffers;
    std::vector<std::string> m_openedProjectFiles;
};

wxDECLARE_APP(CZy2DwApp);

} // namespace zy
