/*
 * Runs the program from main to shut-down. OnInit reads the environment and command line, then
 * InitInstance builds the services, project, dialogs, document manager and main frame in order of
 * dependence, and RegisterCommands ties the menu commands to them. The objects are joined largely
 * by lambdas that capture the application and read its members when called, so a service can be
 * handed out before the object behind it exists. Project file commands pass through
 * RunFileCommand, which carries the new-project record to and from the settings. ExitInstance
 * takes everything down in a fixed order, after a failed start as well as a normal run.
 */
#include "app/CZy2DwApp.h"

#include "app/CAboutDlg.h"
#include "app/CStartDlg.h"
#include "app/CZy2DwView.h"
#include "app/FacadeInstrument.h"
#include "app/FrameworkLanguage.h"
#include "app/MeasureCommands.h"
#include "app/MuraCommand.h"
#include "app/ProgramDataServices.h"
#include "app/ProgramDialogs.h"
#include "app/ProgramDocuments.h"
#include "app/ScreenshotDialogs.h"
#include "app/SdkPathCalls.h"
#include "app/UpkeepCommands.h"
#include "app/controls/LanguageTexts.h"
#include "app/core/AssertionLog.h"
#include "app/core/CZy2DProject.h"
#include "app/core/ColorImage.h"
#include "app/core/DataManager.h"
#include "app/core/DesktopIntegration.h"
#include "app/core/DpiScale.h"
#include "app/core/FileImportLibrary.h"
#include "app/core/LanguageChoice.h"
#include "app/core/LegacyImport.h"
#include "app/core/ProjectFileCommands.h"
#include "app/core/ProjectMediator.h"
#include "app/core/ProjectSettings.h"
#include "app/core/SettingsFile.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/core/SpotLayoutRescaling.h"
#include "app/core/StartupChecks.h"
#include "app/core/document/CZy2DwDocTemplate.h"
#include "app/data/DataWindowServices.h"
#include "app/data/model/DataTextExport.h"
#include "app/frame/CMainFrame.h"
#include "app/frame/CommandIds.h"
#include "app/frame/CommandRules.h"
#include "app/frame/FrameworkCommandIds.h"
#include "app/frame/ToolbarCustomizer.h"
#include "app/frame/WindowsDialog.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/LinkedInstrumentSdk.h"
#include "app/spot/EvalRangeSpotLibrary.h"
#include "platform/ProgramFolder.h"
#include "platform/UserFolders.h"
#include "platform/x11/ScreenGrab.h"
#include "sdk/Zy2DSDK.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <wx/cmdline.h>
#include <wx/dcscreen.h>
#include <wx/docview.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// The exit status of a start-up that ended on purpose (the program's own decision, not wx's -1).
int g_exitStatus = -1;

// 490 * 490 * 4 = 960,400 bytes; InitInstance gives each finder buffer this size, filled with
// zeros.
constexpr int FinderImageBytes = 490 * 490 * 4;

// Unattended runs answer every modal dialog of the start sequence with Cancel, unseen, and name it
// by its id in the log.
class CancelModalDialogs : public wxModalDialogHook {
protected:
    // Any result other than wxID_NONE makes wx skip the dialog and return that value from
    // ShowModal, so the calling code follows its ordinary cancel path.
    int Enter(wxDialog* dialog) override {
        std::fprintf(stderr, "ZY-Q41w: dialog %d answered Cancel unseen\n", dialog->GetId());
        std::fflush(stderr);
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// Unset, empty and exactly "0" count as off. Any other text counts as on, so "false" or "00" also
// switches the flag on.
bool EnvironmentFlag(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' && std::string(value) != "0";
}

} // namespace

// The macro variant without main leaves room for the one below, which has work to do before and
// after wxEntry.
wxIMPLEMENT_APP_NO_MAIN(zy::CZy2DwApp);

int main(int argc, char** argv) {
    // Placement, raising and the image views' keyboard scans need X11 (XWayland on Wayland).
    ::setenv("GDK_BACKEND", "x11", 0);
    // GDK_BACKEND has to be in place before this call, because GTK reads it while the toolkit
    // initialises. The zero passed to setenv keeps a value that the user has already set.
    const int status = wxEntry(argc, argv);
    // A start that InitInstance ends on purpose leaves 0, 1 or 2 here, which replaces wx's own
    // status for a failed OnInit. A normal run leaves -1, and wx's status passes through.
    return g_exitStatus >= 0 ? g_exitStatus : status;
}

namespace zy {

CZy2DwApp::CZy2DwApp() {
    SetAppName("ZY-Q41w");
}

CZy2DwApp::~CZy2DwApp() {
    // Does nothing if OnExit or a failed OnInit has already shut down, since m_shutDown is then
    // set.
    ExitInstance();
}

std::string CZy2DwApp::ProductVersion() {
    char text[32];
    // Minor and patch are padded with zeros: version 1, 2, 3 gives "1.02.0003".
    std::snprintf(text, sizeof text, "%d.%02d.%04d", ZY_VERSION_MAJOR, ZY_VERSION_MINOR, ZY_VERSION_PATCH);
    return text;
}

void CZy2DwApp::Log(const std::string& step) const {
    if (!m_unattended) return;
    std::fprintf(stderr, "ZY-Q41w: %s\n", step.c_str());
    std::fflush(stderr);
}

// Called from wxApp::OnInit before parsing. The base class version is not called, so the parser
// knows just what is added here, without wx's standard options.
void CZy2DwApp::OnInitCmdLine(wxCmdLineParser& parser) {
    parser.AddSwitch("", "unregister", "remove the desktop entry and the project file type, then end");
    parser.AddOption(
        "", "screenshot",
        "save pictures of the splash, the start-up dialogs and the main window in this folder, then end");
    parser.AddParam("project file", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
}

// Only stores what was given; InitInstance and OnInit act on it later. Returning false here would
// make wxApp::OnInit fail and end the start.
bool CZy2DwApp::OnCmdLineParsed(wxCmdLineParser& parser) {
    m_unregister = parser.Found("unregister");
    wxString folder;
    if (parser.Found("screenshot", &folder)) m_screenshotFolder = folder.utf8_string();
    if (parser.GetParamCount() > 0) m_commandLinePath = parser.GetParam(0).utf8_string();
    return true;
}

bool CZy2DwApp::OnInit() {
    // Read before anything else because Log stays silent until this flag is set. The command line
    // members are filled by the wxApp::OnInit call that follows, so the screenshot folder can be
    // tested only after it.
    m_unattended = EnvironmentFlag("ZY_UNATTENDED");
    if (!wxApp::OnInit()) return false;
    wxInitAllImageHandlers();
    // A toolkit assertion is logged with its place, never a box whose Stop ends the program.
    AssertionLog::Install();
    // Unattended wins over a picture run: with both requested, dialogs are cancelled and the
    // picture hook is not installed. The hook is static because wx keeps a pointer to it after
    // this block ends.
    if (m_unattended) {
        static CancelModalDialogs hook;
        hook.Register();
    } else if (!m_screenshotFolder.empty()) {
        StartScreenshotRun();
    }
    if (InitInstance()) return true;
    // wx does not call OnExit when OnInit returns false, so whatever InitInstance had built by
    // then is taken down here.
    ExitInstance();
    return false;
}

int CZy2DwApp::OnExit() {
    ExitInstance();
    // wxApp::OnExit deletes the global configuration object if one is still set. ExitInstance has
    // to run first, because it clears that pointer and the object belongs to m_settingsFile.
    return wxApp::OnExit();
}

int CZy2DwApp::ScreenDpi() const {
    return wxScreenDC().GetPPI().x;
}

// Returning false ends the start, and OnInit then calls ExitInstance, which must cope with members
// that are still null. Each early return sets g_exitStatus first, so that main reports the reason
// rather than wx's status.
bool CZy2DwApp::InitInstance() {
    m_commandLineProjectFlag = 0;
    std::setlocale(LC_ALL, "");

    // Handled before the single-instance check and the SDK, so it works while another instance
    // runs and needs no instrument. The settings have not been loaded at this point, so
    // ExitInstance leaves their file alone.
    if (m_unregister) {
        std::string error;
        const bool removed = DesktopIntegration(zy::platform::UserDataFolder()).Unregister(error);
        if (!removed) std::fprintf(stderr, "ZY-Q41w: %s\n", error.c_str());
        g_exitStatus = removed ? 0 : 1;
        return false;
    }

    m_facade = std::make_unique<InstrumentFacade>(m_sdk);

    // Before the SDK is enabled: a second start must leave the first one's instrument alone.
    if (m_singleInstance.AnotherIsRunning([this] {
            // Runs in the first instance when a later start asks for it, possibly while this
            // function is still building; until the frame exists it does no more than log.
            Log("asked to come forward by a second start");
            if (m_frame == nullptr) return;
            // Remembered before the frame is raised: if another window, such as an open dialog,
            // was active, it is raised again afterwards and does not end up behind the frame.
            wxWindow* front = wxGetActiveWindow();
            if (m_frame->IsIconized()) m_frame->Iconize(false);
            m_frame->Raise();
            if (front != nullptr && front != m_frame) front->Raise();
        })) {
        Log("another instance runs: asked it to come forward");
        g_exitStatus = 0;
        return false;
    }

    if (Zy2DSDK_Enable() != 1) {
        Log("Zy2DSDK_Enable failed");
        g_exitStatus = 1;
        return false;
    }
    // Tells ExitInstance that there is an SDK to disconnect and disable; the earlier returns leave
    // it false and skip both calls.
    m_sdkEnabled = true;
    m_versionTitle = MakeVersionTitle(ProductVersion());

    // The project is made before the language and settings are loaded. That works because these
    // lambdas look at m_language and m_settings when they are called, not now; copying a value
    // here would freeze the default. A text that the language lacks comes back as an empty string.
    CZy2DProject::Services services;
    services.loadString = [this](int id) { return m_language.String(id).value_or(std::string()); };
    services.brightness = [this] { return static_cast<int>(m_settings.Brightness); };
    services.projectName = [this] { return m_settings.ProjectName; };
    services.showOptionsAtStart = [this] {
        // One non-zero flag is enough: FirstRun 0 with ShowOnStartup 1 gives true, and only two
        // zeros give false.
        return m_settings.FirstRun != 0 || m_settings.ShowOnStartup != 0;
    };
    services.openProjectAtStart = [this](const std::string& path) { OpenProjectAtStart(path); };
    services.sendCalibrationFolderPath = [this] {
        return SendCalibrationFolderPath(m_settings.CalibDataPath);
    };
    services.setMaintenanceAutoOpen = [this](int flag) { m_maintenanceAutoOpen = flag; };
    m_project = std::make_unique<CZy2DProject>(std::move(services));
    m_projectInstrument = std::make_unique<FacadeInstrument>(*m_facade);
    m_project->SetInstrument(m_projectInstrument.get());

    m_settingsFile = std::make_unique<SettingsFile>(SettingsFile::DefaultPath());
    const bool settingsReadable = m_settingsFile->Load();
    if (!settingsReadable)
        Log("the settings file cannot be read: this run starts from defaults and keeps it");
    wxFileConfig& config = m_settingsFile->Config();
    // Keeps wx from making a configuration object of its own when code asks for the global one;
    // the next line sets the one held by m_settingsFile instead.
    wxConfigBase::DontCreateOnDemand();
    wxConfigBase::Set(&config);
    // Five entries, numbered upwards from the id of RecentFile1. RegisterCommands adds handlers
    // for RecentFile1 to RecentFile5, so the count and the two ids have to change together.
    m_fileHistory = std::make_unique<wxFileHistory>(5, MenuItemId(cmd::RecentFile1));
    m_fileHistory->SetMenuPathStyle(wxFH_PATH_SHOW_ALWAYS);
    // The history reads its entries from the current group. The path goes back to the root
    // afterwards, so that later relative reads do not land in this group.
    config.SetPath("/Recent File List");
    m_fileHistory->Load(config);
    config.SetPath("/");

    const std::filesystem::path programFolder = zy::platform::ProgramFolder();
    m_libraries.Load(programFolder);
    // Needs m_project from above, because its data manager receives the extractor factory found in
    // the library.
    BindEvalRangeLibrary();

    const LanguageChoice language =
        ChooseLanguage(config.ReadLong("/AppSetting/Language", 0), [&](int code, bool keep) {
            const std::filesystem::path path = programFolder / LanguageLibraryFileName(code);
            // With keep set, the library goes into m_language and stays for the run. Otherwise a
            // local library only tests whether the file loads, and m_language is not touched.
            if (keep) return m_language.LoadPath(path);
            LanguageLibrary probe;
            return probe.LoadPath(path);
        });
    m_languageIndex = language.languageIndex;
    FrameworkLanguage::Use(m_languageIndex);
    // A picture run cannot wait for a click on a native message box: it prints them as unattended runs do.
    m_messages = std::make_unique<AppMessages>(m_language, m_unattended || !m_screenshotFolder.empty());
    m_texts = std::make_unique<LanguageTexts>(m_language);

    SettingsEnvironment env;
    env.documents = wxStandardPaths::Get().GetDocumentsDir().utf8_string();
    env.programFolder = programFolder;
    // m_messages is made before the settings are loaded so that this report can be shown during
    // the load. If text 141 is missing, the message is an empty first line followed by the folder.
    env.reportFolderFailure = [this](const std::string& folder) {
        m_messages->Show(141, m_messages->Text(141).value_or(std::string()) + "\n" + folder,
                         MessageIcon::Error);
    };
    m_settings.Load(config, env);
    // ExitInstance writes the settings only when this is true. A file that could not be read is
    // therefore not overwritten with defaults, and a start that ended before this line does not
    // save settings it never loaded.
    m_settingsLoaded = settingsReadable;
    SendCalibrationFolderPath(m_settings.CalibDataPath);

    m_docManager = std::make_unique<wxDocManager>();
    // The frame does not exist yet, so the dialogs get a function that reads m_frame at each call
    // instead of a pointer that would stay null.
    m_dialogs = std::make_unique<ProgramDialogs>([this]() -> wxWindow* { return m_frame; }, *m_messages);
    m_dialogs->SetInstrumentContext(m_facade.get(), &m_settings, &m_language);
    StartupDialogContext startupDialogs;
    startupDialogs.texts = m_texts.get();
    startupDialogs.settings = &m_settings;
    startupDialogs.recentFiles = [this] {
        std::vector<std::string> files;
        for (std::size_t i = 0; m_fileHistory && i < m_fileHistory->GetCount(); ++i)
            files.push_back(m_fileHistory->GetHistoryFile(i).utf8_string());
        return files;
    };
    startupDialogs.sendCalibrationFolder = &SendCalibrationFolderPath;
    m_dialogs->SetStartupDialogContext(std::move(startupDialogs));
    m_project->SetDialogs(m_dialogs.get());
    m_project->SetMessages(m_messages.get());
    m_documents = std::make_unique<ProgramDocuments>(*m_docManager, *m_fileHistory, *m_project);
    m_fileCommands = std::make_unique<ProjectFileCommands>(*m_project, *m_documents, *m_dialogs, *m_documents,
                                                           m_newProject);
    CZy2DwDoc::Context documentContext;
    documentContext.project = m_project.get();
    documentContext.dialogs = m_dialogs.get();
    documentContext.newProjectRecord = [this] { return m_newProject; };
    documentContext.openProject = [this](const std::string& path) { OpenProjectAtStart(path); };
    documentContext.setProjectName = [this](const std::string& name) { m_settings.ProjectName = name; };
    // Owned by the document manager.
    new CZy2DwDocTemplate(m_docManager.get(), CLASSINFO(CZy2DwView), std::move(documentContext));

    // Comes after the dialogs and the project, which it connects to the new services, and before
    // the frame context, which takes a pointer and a pane factory from them.
    CreateDataServices();
    MainFrameContext context;
    context.docManager = m_docManager.get();
    context.project = m_project.get();
    context.facade = m_facade.get();
    context.settings = &m_settings;
    context.config = &config;
    context.messages = m_messages.get();
    context.menu = [this](int id) { return m_language.Menu(id); };
    context.openProjectFile = [this](const std::string& path) { OpenProjectFile(path); };
    context.isConnectInstrument = &Zy2DSDK_IsConnectInstrument;
    context.disconnectInstrument = &Zy2DSDK_DisconnectInstrument;
    context.sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    context.createDataPane = [this](wxWindow* parent, int kind, int paneId) {
        return m_dataServices->Services().CreatePane(parent, kind, paneId);
    };
    // This points into m_dataServices, so that object must stay alive as long as the frame uses
    // the rectangle.
    context.sharedVisibleRect = &m_dataServices->Services().sharedVisibleRect;
    m_frame = new CMainFrame(context, m_versionTitle);
    SetTopWindow(m_frame);
    m_project->SetFrameMediator(m_frame);
    // The recent files go into the first menu. The menus come from the language library, so with
    // no menu bar, or an empty one, the history is kept but not shown.
    if (wxMenuBar* bar = m_frame->GetMenuBar(); bar != nullptr && bar->GetMenuCount() > 0) {
        m_fileHistory->UseMenu(bar->GetMenu(0));
        m_fileHistory->AddFilesToMenu();
    }
    RegisterCommands();

    // No path is fine and leaves the flag at 0. A path without the project extension is reported
    // and ends the start with status 2; the message needs the language texts, hence the check
    // comes after they are loaded.
    if (!m_commandLinePath.empty()) {
        if (!HasProjectFileExtension(m_commandLinePath)) {
            m_messages->Show(61355, m_messages->Text(61355).value_or(std::string()), MessageIcon::Error);
            g_exitStatus = 2;
            return false;
        }
        m_commandLineProjectFlag = 1;
    }

    // Done at every start that gets this far, with the path of the running executable. Failure is
    // logged and the start goes on.
    std::string error;
    if (!DesktopIntegration(zy::platform::UserDataFolder())
             .Register(wxStandardPaths::Get().GetExecutablePath().utf8_string(), error))
        Log("desktop entry not written: " + error);

    // No framework new-document command comes at start here, so the user's first New is not swallowed.
    m_newCommandArmed = 1;

    if (!m_unattended) {
        const SplashTexts texts = SplashTextsOfThisRun();
        if (!m_screenshotFolder.empty()) {
            // Has to be started before ShowStartupSplash blocks, since its event is delivered by
            // the splash's own modal loop. It fires after 1000 ms, halfway through the splash's
            // 2000 ms, when the window is still there to be found.
            auto* shot = new wxTimer;
            shot->Bind(wxEVT_TIMER, [this, shot](wxTimerEvent&) {
                if (wxWindow* splash = wxWindow::FindWindowByName("CStartDlg"))
                    TakeScreenshot(splash, "splash.png");
                shot->Stop();
                CallAfter([shot] { delete shot; });
            });
            shot->StartOnce(1000);
        }
        ShowStartupSplash(texts, ScreenDpi());
    }

    m_frame->Show();
    // Paints the frame at once. The main event loop has not started while OnInit runs, so waiting
    // for an ordinary paint event could leave the frame blank behind the start sequence.
    m_frame->Update();
    m_project->RunStartSequence(m_commandLineProjectFlag != 0, m_commandLinePath);
    m_frame->RefreshAllStatusPanes();

    for (auto& buffer : m_finderImageBuffers)
        buffer.assign(FinderImageBytes, 0);

    // The rest of a picture run is a chain of timers: after 3000 ms the frame is pictured and the
    // About box opens, 500 ms later that is pictured and destroyed, and then the frame is closed
    // to end the run.
    if (!m_screenshotFolder.empty()) {
        auto* shot = new wxTimer;
        shot->Bind(wxEVT_TIMER, [this, shot](wxTimerEvent&) {
            TakeScreenshot(m_frame, "main.png");
            // Not here: the handler belongs to the timer.
            CallAfter([shot] { delete shot; });
            // The About box too, shown without its modal loop for the picture.
            auto* about =
                new CAboutDlg(m_frame, SplashTextsOfThisRun(), m_language.String(41).value_or(std::string()),
                              m_language.String(30).value_or(std::string()), ScreenDpi());
            // Show returns at once, so the box cannot be a local variable as in OnAppAbout; the
            // next timer's handler removes it with Destroy.
            about->Show();
            auto* aboutShot = new wxTimer;
            aboutShot->Bind(wxEVT_TIMER, [this, about, aboutShot](wxTimerEvent&) {
                TakeScreenshot(about, "about.png");
                about->Destroy();
                // A picture run leaves the user's project as it found it, and asks nothing.
                for (wxObject* document : m_docManager->GetDocuments())
                    static_cast<wxDocument*>(document)->Modify(false);
                m_frame->Close();
                CallAfter([aboutShot] { delete aboutShot; });
            });
            aboutShot->StartOnce(500);
        });
        shot->StartOnce(3000);
    }
    return true;
}

// Reached from a failed OnInit, from OnExit and from the destructor; the first call does the work
// and later ones return 0. Members may still be null after an early end, so they are tested before
// use. The settings are saved first, while the file and history still exist.
int CZy2DwApp::ExitInstance() {
    if (m_shutDown) return 0;
    m_shutDown = true;
    m_screenshotDialogs.reset();
    if (m_settingsLoaded && m_settingsFile) {
        m_settings.Save(m_settingsFile->Config());
        if (m_fileHistory) {
            m_settingsFile->Config().SetPath("/Recent File List");
            m_fileHistory->Save(m_settingsFile->Config());
            m_settingsFile->Config().SetPath("/");
        }
        std::string error;
        if (m_settingsFile->Save(error))
            Log("shut-down: settings saved");
        else
            std::fprintf(stderr, "ZY-Q41w: the settings could not be saved: %s\n", error.c_str());
    } else {
        Log("shut-down: settings were not loaded and stay as they are");
    }
    m_libraries.ReleaseCalculationLibraries();
    Log("shut-down: calculation libraries released");
    if (m_sdkEnabled) {
        // Disconnecting comes before disabling the SDK. The facade's connected index goes to -1
        // only when the SDK answers 1, and the facade must still exist here, which is why it is
        // reset further down.
        if (Zy2DSDK_DisconnectInstrument() == 1 && m_facade) m_facade->SetConnectedIndex(-1);
        Zy2DSDK_Disable();
        m_sdkEnabled = false;
        Log("shut-down: instrument disconnected, SDK disabled");
    }
    if (m_frame != nullptr) {
        // A frame of a failed start-up was never shown: it goes with the objects it points to.
        if (m_project) m_project->SetFrameMediator(nullptr);
        if (!m_frame->IsBeingDeleted()) m_frame->Destroy();
        m_frame = nullptr;
    }
    // The commands and their adapters point into the document manager.
    if (m_project) {
        // The project outlives the dialogs by several steps below, so it lets go of them before
        // they are deleted.
        m_project->SetDialogs(nullptr);
        m_project->SetMessages(nullptr);
    }
    m_fileCommands.reset();
    m_importLibrary.reset();
    m_documents.reset();
    m_docManager.reset();
    m_dialogs.reset();
    m_measureCommands.reset();
    m_upkeepCommands.reset();
    m_facade.reset();
    m_projectInstrument.reset();
    m_project.reset();
    Log("shut-down: instrument object and project deleted");
    // Released after the SDK has been disabled, so that a new start is turned away for as long as
    // this one still holds the instrument.
    m_singleInstance.Release();
    m_language.Unload();
    // Nothing may call into the range library once it is gone.
    SpotLayoutInstance::BindLayoutCalculation(nullptr);
    ColorImage::BindSpotValuesCalculation(nullptr);
    EvalRangeSpotLibrary::Unbind();
    BindSpotStatisticsCalculation(nullptr);
    m_libraries.ReleaseEvalRangeLibrary();
    Log("shut-down: single-instance lock, language and range libraries released");
    // Must precede the reset of m_settingsFile, whose configuration object the global pointer
    // refers to.
    wxConfigBase::Set(nullptr);
    m_fileHistory.reset();
    m_settingsFile.reset();
    // Swapping with an empty temporary gives the memory back; clear would keep the capacity.
    for (auto& buffer : m_finderImageBuffers)
        std::vector<unsigned char>().swap(buffer);
    Log("shut-down: done");
    return 0;
}

// Null until CreateDataServices has run, so callers have to test the result.
DataWindowServices* CZy2DwApp::DataServices() const {
    return m_dataServices ? &m_dataServices->Services() : nullptr;
}

UserMessages* CZy2DwApp::ViewMessages() const {
    return m_messages.get();
}

void CZy2DwApp::CreateDataServices() {
    // The project is passed as a function rather than a pointer, so each use sees the current
    // m_project, including null after shut-down has reset it. The output settings are fetched
    // afresh in the same way.
    m_dataServices = std::make_unique<ProgramDataServices>(
        m_language, m_messages.get(), [this] { return m_project.get(); },
        [this] { return OutputSettings(); });
    DataWindowServices& services = m_dataServices->Services();
    if (m_dialogs) m_dialogs->SetCalibrationContext(&m_gamutEngine, &services.drawing);
    if (m_project) m_project->GetDataManager()->SetImageCorrector(&m_dataServices->ImageCorrector());
    // A library that fails to load is logged and does not stop the start. The two calls report
    // differently: zero means success here, while the drawing library answers with an enumeration
    // value.
    if (services.colorImage.LoadColorLibrary() != 0) Log("colour library not loaded for the data view");
    if (services.drawing.Load() != views::DrawingLibrary::Loaded)
        Log("drawing library not loaded for the data panes");
}

// Needs the frame, which holds the command table, and runs once for it. A command is added with
// its handler and, for some, a rule that works out from the frame's current conditions whether it
// is enabled. The handlers read members when they run, so they follow later changes.
void CZy2DwApp::RegisterCommands() {
    CommandTable& commands = m_frame->Commands();
    commands.Add(cmd::AppAbout, [this] { OnAppAbout(); });
    commands.Add(cmd::StartDialog, [this] { m_project->RunStartChoice(); });
    commands.Add(cmd::Options, [this] { m_project->ShowOptionsDialog(); });
    commands.Add(cmd::FileNew, [this] { RunFileCommand([](ProjectFileCommands& c) { c.OnFileNew(); }); });
    commands.Add(cmd::FileOpen, [this] { RunFileCommand([](ProjectFileCommands& c) { c.OnFileOpen(); }); });
    // The id is captured by value, so each entry opens its own file; the loop relies on the five
    // ids being consecutive.
    for (int id = cmd::RecentFile1; id <= cmd::RecentFile5; ++id)
        commands.Add(
            id, [this, id] { RunFileCommand([id](ProjectFileCommands& c) { c.OnOpenRecentFile(id); }); });
    m_measureCommands =
        std::make_unique<MeasureCommands>(*m_project, *m_facade, *m_messages, m_language, m_gamutEngine,
                                          [this]() -> wxWindow* { return m_frame; });
    commands.Add(
        cmd::MeasureRun, [this] { m_measureCommands->RunMeasurement(); },
        [this] { return IsCommandEnabled(cmd::MeasureRun, m_frame->CurrentConditions()); });

    // The project's commands whose windows exist.
    const auto rule = [this](int id) -> CommandTable::Rule {
        // The table can ask after ExitInstance has cleared m_frame; the command then counts as
        // disabled.
        return
            [this, id] { return m_frame != nullptr && IsCommandEnabled(id, m_frame->CurrentConditions()); };
    };
    commands.Add(
        cmd::InstrumentConnect,
        [this] {
            m_project->ShowConnectDialog();
            // before the queued maintenance command runs, whose rule reads the flag; the measurement
            // commands follow it too
            m_frame->SetInstrumentConnected(m_sdk.IsConnectInstrument() > 0);
        },
        rule(cmd::InstrumentConnect));
    m_upkeepCommands = std::make_unique<UpkeepCommands>(
        *m_facade, m_settings, *m_messages, m_language, [this]() -> wxWindow* { return m_frame; },
        m_maintenanceAutoOpen,
        [this](int command) {
            if (m_frame) m_frame->PostCommand(command);
        });
    m_dialogs->SetMaintenanceRunner([this] { return m_upkeepCommands->RunMaintenanceInfo(); });
    commands.Add(
        cmd::MaintenanceInfo,
        [this] {
            // With project settings present, the dialogs run the box on them; without, the upkeep
            // commands run it directly. The dialogs reach the same upkeep run through the runner
            // set above.
            if (ProjectSettings* settings = m_project->GetSettings())
                m_dialogs->RunMaintenanceInfo(*settings);
            else
                m_upkeepCommands->RunMaintenanceInfo();
        },
        rule(cmd::MaintenanceInfo));
    commands.Add(cmd::CalibrationNoticePostpone, [this] { m_upkeepCommands->RunCalibrationNotice(); });
    commands.Add(cmd::HardwareManual, [this] { m_upkeepCommands->OpenManual(ManualOpener::Kind::Hardware); });
    commands.Add(cmd::SoftwareManual, [this] { m_upkeepCommands->OpenManual(ManualOpener::Kind::Software); });
    // The argument tells the dialog why it opens: 0 from this command, 1 and 2 from the two
    // commands below, which have no rule.
    commands.Add(
        cmd::MeasureDialog, [this] { m_project->ShowMeasurementDialog(0); }, rule(cmd::MeasureDialog));
    // posted by the measurement progress: back to the page that holds the refused choice
    commands.Add(cmd::MeasureDialogCalibError, [this] { m_project->ShowMeasurementDialog(1); });
    commands.Add(cmd::MeasureDialogDataExists, [this] { m_project->ShowMeasurementDialog(2); });
    commands.Add(cmd::ImportLegacy, [this] { ImportLegacyData(); });
    commands.Add(
        cmd::MuraEvaluation,
        [this] {
            RunMuraEvaluationCommand(m_frame, m_frame->SelectedDataPaths(), m_texts.get(), m_language,
                                     &m_settingsFile->Config(), m_settings.MuraPath,
                                     m_project ? m_project->GetDataManager() : nullptr,
                                     m_dataServices ? &m_dataServices->Services().drawing : nullptr);
        },
        rule(cmd::MuraEvaluation));

    // Toolbar customisation and window management.
    commands.Add(cmd::ToolbarCustomize, [this] { ToolbarCustomizer::Show(m_frame, m_frame->Toolbars()); });
    commands.Add(cmd::WindowsDialog, [this] { WindowsDialog::Run(m_frame, m_messages.get()); });
}

void CZy2DwApp::BindEvalRangeLibrary() {
    // Bound once here: the spot layouts, the spot values and the data's automatic ranges.
    const zy::platform::DynamicLibrary& library = m_libraries.EvalRange();
    // The casts below state the signatures that the library is expected to export. The loader
    // finds symbols by name alone, so a changed signature has to be changed here by hand.
    EvalRangeSpotLibrary::Bind(library);
    SpotLayoutInstance::BindLayoutCalculation(
        reinterpret_cast<SpotLayoutCalculation>(library.Symbol("Zy2DEvalRange_Spot_CalculateLayout")));
    ColorImage::BindSpotValuesCalculation(reinterpret_cast<SpotValuesCalculation>(
        library.Symbol("Zy2DEvalRange_Spot_CalculateCalibDataInvalidPixel")));
    BindSpotStatisticsCalculation(reinterpret_cast<SpotStatisticsCalculation>(
        library.Symbol("Zy2DEvalRange_Spot_CalculateCalibDataStat")));
    using ExtractorFactory = EvalRangeExtractorInterface* (*)();
    // The data manager gets a source only if the symbol was found; otherwise it keeps what it had.
    if (const auto factory = reinterpret_cast<ExtractorFactory>(
            library.Symbol("Zy2DEvalRange_Spot_GetEvalRangeExtractorInterface")))
        m_project->GetDataManager()->SetExtractorSource(factory);
}

// Goes through RunFileCommand so that a project name or location changed on the way reaches the
// settings. The command returns nothing, so the result comes out through the captured local, which
// is valid because the command runs before RunFileCommand returns.
int CZy2DwApp::PrepareImportProject(const std::string& name, int& cancelled) {
    int result = 0;
    RunFileCommand([&](ProjectFileCommands& c) { result = c.PrepareImportProject(name, cancelled); });
    return result;
}

int CZy2DwApp::CreateImportProject(const std::string& name) {
    int result = 0;
    RunFileCommand([&](ProjectFileCommands& c) { result = c.CreateImportProject(name); });
    return result;
}

void CZy2DwApp::ImportLegacyData() {
    // Made at the first import and kept for later ones. If loading failed before, each new import
    // tries again.
    if (!m_importLibrary) m_importLibrary = std::make_unique<FileImportLibrary>();
    // A missing library is not reported as such: the import then fails with its own message.
    if (!m_importLibrary->IsLoaded()) m_importLibrary->Load();
    const auto text = [this](int id) { return m_language.String(id).value_or(std::string()); };
    LegacyImport::Services services;
    services.loadString = text;
    services.selectFiles = [this] {
        LegacySelection selection;
        int incomplete = 0;
        selection.kind = m_dialogs->SelectLegacyFiles(selection.names, selection.dialogPath, incomplete);
        selection.brokenGroup = incomplete != 0;
        return selection;
    };
    services.question = [this, text](int id) {
        // Only Ok or Yes counts as consent; any other answer cancels the import step.
        const MessageAnswer answer =
            m_messages->Show(id, text(id), MessageIcon::Warning, MessageButtons::OkCancel);
        return answer == MessageAnswer::Ok || answer == MessageAnswer::Yes ? LegacyImport::Answer::Ok
                                                                           : LegacyImport::Answer::Cancel;
    };
    services.error = [this, text](int id) { m_messages->Show(id, text(id), MessageIcon::Error); };
    services.prepareImportProject = [this](const std::string& name, int& cancelled) {
        return PrepareImportProject(name, cancelled);
    };
    services.createImportProject = [this](const std::string& name) { return CreateImportProject(name); };
    services.location = [this] { return m_settings.Location; };
    services.hasActiveDocument = [this] { return m_documents && m_documents->HasOpenDocument(); };
    services.markers = [this] {
        const DataOutputSettings& output = m_settings.DataOutput;
        // The order under, over, error is part of the contract, as the array carries no names. The
        // settings hold UTF-8, the import takes UTF-16.
        return std::array<std::u16string, 3>{ArchiveTextCodec::FromUtf8(output.underText),
                                             ArchiveTextCodec::FromUtf8(output.overText),
                                             ArchiveTextCodec::FromUtf8(output.errorText)};
    };
    services.now = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local;
    };
    services.rescaleSpotLayout = [](SpotLayoutDef& layout, const std::array<int, 4>& from,
                                    const std::array<int, 4>& to) {
        RescaleSpotLayout(layout, PixelRect{from[0], from[1], from[2], from[3]},
                          PixelRect{to[0], to[1], to[2], to[3]});
    };
    // Every call with true needs one with false: wx counts nested busy cursors and restores the
    // pointer at the last end.
    services.busy = [](bool on) { on ? wxBeginBusyCursor() : wxEndBusyCursor(); };
    LegacyImport(*m_project, *m_importLibrary, std::move(services)).Run();
}

// Lends the settings' project name, location and folder choice to the command through
// m_newProject, then takes them back. If the location is "/a" before and the command changes it to
// "/b", the settings hold "/b" afterwards, and ExitInstance writes it to the file. m_fileCommands
// must exist, so this cannot be used before InitInstance has made it.
void CZy2DwApp::RunFileCommand(const std::function<void(ProjectFileCommands&)>& command) {
    m_newProject.projectName = m_settings.ProjectName;
    m_newProject.location = m_settings.Location;
    m_newProject.createFolder = m_settings.CreateFolder;
    command(*m_fileCommands);
    m_settings.ProjectName = m_newProject.projectName;
    m_settings.Location = m_newProject.location;
    m_settings.CreateFolder = m_newProject.createFolder;
}

void CZy2DwApp::OpenProjectFile(const std::string& path) {
    // Recorded before the open is tried, so the list also holds paths that failed to open.
    // OpenProjectAtStart does not record its path.
    m_openedProjectFiles.push_back(path);
    RunFileCommand([&path](ProjectFileCommands& c) { c.OpenProjectFile(path); });
}

void CZy2DwApp::OpenProjectAtStart(const std::string& path) {
    RunFileCommand([&path](ProjectFileCommands& c) { c.OpenProjectAtStart(path); });
}

// Shared by the splash and the About box so that both show the same texts; needs the language
// library and m_versionTitle to be ready.
SplashTexts CZy2DwApp::SplashTextsOfThisRun() const {
    // Version texts use 10 pixels in English and 11 in the other languages.
    return SplashTexts{m_versionTitle, m_language.String(43).value_or(std::string()),
                       m_language.String(925).value_or(std::string()),
                       ScaleByDpi(m_languageIndex == 1 ? 10 : 11, ScreenDpi())};
}

void CZy2DwApp::OnAppAbout() {
    CAboutDlg about(m_frame, SplashTextsOfThisRun(), m_language.String(41).value_or(std::string()),
                    m_language.String(30).value_or(std::string()), ScreenDpi());
    about.ShowModal();
}

void CZy2DwApp::StartScreenshotRun() {
    // The splash ends by itself and has its own picture.
    m_screenshotDialogs = std::make_unique<ScreenshotDialogs>(
        [this](wxWindow* window, const std::string& name) { TakeScreenshot(window, name); },
        std::vector<std::string>{"CStartDlg"});
    m_screenshotDialogs->Register();
    // Whatever holds the run up (a dialog that never draws, a hung library), it ends, and says so.
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(120));
        std::fprintf(stderr, "ZY-Q41w: the picture run did not end within 120 s\n");
        std::fflush(stderr);
        // Ends the process with status 3 without destructors or exit handlers, which could wait
        // for the very thread that hangs; the settings are not saved then. The thread captures
        // nothing, so it needs no object of the application.
        std::_Exit(3);
    }).detach();
}

void CZy2DwApp::TakeScreenshot(wxWindow* window, const std::string& name) const {
    // Paints what is still pending, because the picture is taken from the screen area that the
    // window covers and would otherwise show old content.
    window->Update();
    const wxImage image = platform::GrabScreen(window->GetScreenRect());
    const std::string path = (std::filesystem::path(m_screenshotFolder) / name).string();
    // A failed grab or write is reported on stderr and the run goes on with its next picture.
    if (!image.IsOk() || !image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG))
        std::fprintf(stderr, "ZY-Q41w: screenshot %s not written\n", path.c_str());
}

} // namespace zy
