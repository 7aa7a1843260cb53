/*
 * Puts the program together out of its parts and takes it down again. Build creates messages,
 * project, settings, language texts, documents and main frame in dependency order, joining them
 * largely through lambdas that look at this object's members when called, not when made.
 * RegisterCommands then ties command ids to handlers; file commands pass through RunFileCommand,
 * which keeps the shared new-project record and the settings in step. Shutdown has effect only
 * after Build and only once: it saves the settings, then releases the parts in a fixed order.
 */
#include "app/program/ProgramRoot.h"

#include "app/controls/FileChooser.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/TextResolution.h"
#include "app/core/CZy2DProject.h"
#include "app/core/ColorImage.h"
#include "app/core/CommandIds.h"
#include "app/core/DataManager.h"
#include "app/core/DpiScale.h"
#include "app/core/FileImportLibrary.h"
#include "app/core/FileRefusal.h"
#include "app/core/LanguageChoice.h"
#include "app/core/LegacyImport.h"
#include "app/core/ProjectFileCommands.h"
#include "app/core/ProjectSettings.h"
#include "app/core/SettingManager.h"
#include "app/core/SettingsFile.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/core/SpotLayoutRescaling.h"
#include "app/core/SystemError.h"
#include "app/core/document/CZy2DwDocTemplate.h"
#include "app/data/GamutEngineTarget.h"
#include "app/frame/FrameworkCommandIds.h"
#include "app/frame/window/CAboutDlg.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/CZy2DwView.h"
#include "app/frame/window/CommandWaitWatch.h"
#include "app/frame/window/DataWindowServices.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/InstrumentSdk.h"
#include "app/program/CommandWindowGuard.h"
#include "app/program/FrameworkLanguage.h"
#include "app/program/MeasureCommands.h"
#include "app/program/MuraCommand.h"
#include "app/program/ProgramDataServices.h"
#include "app/program/ProgramDialogs.h"
#include "app/program/ProgramDocuments.h"
#include "app/program/ProjectInstrumentOverSdk.h"
#include "app/program/SdkPathCalls.h"
#include "app/program/UpkeepCommands.h"
#include "app/spot/EvalRangeSpotLibrary.h"
#include "app/views/DataTextExport.h"
#include "extlibs/res/ResourceIds.h"
#include "platform/x11/WindowSystemSync.h"
#include "sdk/Zy2DSDK.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <wx/docview.h>
#include <wx/evtloop.h>
#include <wx/fileconf.h>
#include <wx/filehistory.h>
#include <wx/stdpaths.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

namespace zy {

ProgramRoot::ProgramRoot() = default;

// An earlier explicit Shutdown makes this call return at once, and so does an object on which
// Build was never called.
ProgramRoot::~ProgramRoot() {
    Shutdown();
}

// The log callback is optional; without one the step is dropped.
void ProgramRoot::Log(const std::string& step) const {
    if (m_options.log) m_options.log(step);
}

bool ProgramRoot::Build(const ProgramOptions& options) {
    m_options = options;
    // Shutdown does nothing while this flag is unset, so it is raised before the first part is
    // created and the message box hook goes in.
    m_built = true;
    // First, so that what the libraries report while they load reaches the screen too.
    m_messages = std::make_unique<AppMessages>(m_language, options.unattended || options.printMessages);
    InstallLibraryMessageBoxes();
    m_commandWait = std::make_unique<CommandWaitWatch>();
    m_facade = std::make_unique<InstrumentFacade>(m_sdk);
    // The lambda keeps a bare pointer to the facade, so the facade has to outlive this target.
    // Shutdown resets the target first.
    m_calibrationTarget = std::make_unique<GamutEngineTarget>(
        m_gamutEngine, [facade = m_facade.get()](const UserCalibrationData& data) {
            return facade->Sdk().SetUserCalibrationData(&data);
        });

    CZy2DProject::Services services;
    // Neither the settings nor the language library is loaded yet. These lambdas read them on each
    // call, so the project gets the values of that moment; copying a value into the services here
    // would freeze its default. A string id without a text gives an empty string.
    services.loadString = [this](int id) { return m_language.String(id).value_or(std::string()); };
    services.brightness = [this] { return static_cast<int>(m_settings.Brightness); };
    services.projectName = [this] { return m_settings.ProjectName; };
    services.showOptionsAtStart = [this] {
        return m_settings.FirstRun != 0 || m_settings.ShowOnStartup != 0;
    };
    services.openProjectAtStart = [this](const std::string& path) { OpenProjectAtStart(path); };
    services.sendCalibrationFolderPath = [this] {
        return SendCalibrationFolderPath(m_settings.CalibDataPath);
    };
    services.setMaintenanceAutoOpen = [this](int flag) { m_maintenanceAutoOpen = flag; };
    m_project = std::make_unique<CZy2DProject>(std::move(services));
    m_projectInstrument = std::make_unique<ProjectInstrumentOverSdk>(*m_facade);
    m_project->SetInstrument(m_projectInstrument.get());
    m_writeBackReceiver = std::make_unique<platform::WindowMessageReceiver>(m_writeBackEvents);
    // The data manager's notice below only posts a message, and FinishWriteBack runs from this
    // handler. The notice holds the receiver's handle by value and touches no member of this
    // object. The test of m_project drops a message that is delivered after the project has been
    // deleted.
    m_writeBackEvents.Bind(platform::EVT_WINDOW_MESSAGE, [this](platform::WindowMessageEvent& event) {
        if (event.Message() == WM_DATA_WRITTEN_BACK && m_project)
            m_project->GetDataManager()->FinishWriteBack();
    });
    m_project->GetDataManager()->SetWriteBackNotice([handle = m_writeBackReceiver->Handle()] {
        platform::PostMessage(handle, WM_DATA_WRITTEN_BACK, 0, 0);
    });

    m_settingsFile = std::make_unique<SettingsFile>(options.settingsPath);
    // The result counts beyond this run's values: it becomes m_settingsLoaded, and without that
    // flag neither StoreSettingsFile nor Shutdown writes the file. Defaults therefore do not
    // replace contents that could not be read.
    const bool settingsReadable = m_settingsFile->Load();
    if (!settingsReadable)
        Log("the settings file cannot be read: this run starts from defaults and keeps it");
    wxFileConfig& config = m_settingsFile->Config();
    // Without this, wxConfigBase::Get could create a config object of its own when none is set.
    // The object registered next still belongs to m_settingsFile, so Shutdown has to unregister it
    // before that owner goes.
    wxConfigBase::DontCreateOnDemand();
    wxConfigBase::Set(&config);
    // The five entries match the RecentFile1 to RecentFile5 handlers added in RegisterCommands, so
    // a new count has to change both. The history numbers its menu items consecutively from the id
    // given here.
    m_fileHistory = std::make_unique<wxFileHistory>(5, MenuItemId(cmd::RecentFile1));
    m_fileHistory->SetMenuPathStyle(wxFH_PATH_SHOW_ALWAYS);
    // wxFileHistory reads its entries from the config's current path, hence the switch into the
    // group. Without the return to the root, later relative keys would be looked up inside the
    // recent file list.
    config.SetPath("/Recent File List");
    m_fileHistory->Load(config);
    config.SetPath("/");

    const std::filesystem::path& programFolder = options.programFolder;
    m_libraries.Load(programFolder);
    // Needs both the loaded libraries and the project, whose data manager receives the extractor
    // factory.
    BindEvalRangeLibrary();

    // With keep set, the callback loads the library for the code into m_language, which the rest
    // of the program reads. Without it, the file is loaded into a local probe that goes when the
    // callback returns, so a language can be tried without disturbing m_language. A config without
    // the key gives 0 as the saved choice.
    const LanguageChoice language =
        ChooseLanguage(config.ReadLong("/AppSetting/Language", 0), [&](int code, bool keep) {
            const std::filesystem::path path = programFolder / LanguageLibraryFileName(code);
            if (keep) return m_language.LoadPath(path);
            LanguageLibrary probe;
            return probe.LoadPath(path);
        });
    m_languageIndex = language.languageIndex;
    FrameworkLanguage::Use(m_languageIndex);
    m_texts = std::make_unique<LanguageTexts>(m_language);

    SettingsEnvironment env;
    env.documents = wxStandardPaths::Get().GetDocumentsDir().utf8_string();
    env.programFolder = programFolder;
    env.reportFolderFailure = [this](const std::string& folder) {
        m_messages->Show(res::IDS_FOLDER_CREATE_FAILED,
                         m_messages->Text(res::IDS_FOLDER_CREATE_FAILED).value_or(std::string()) + "\n" +
                             folder,
                         MessageIcon::Error);
    };
    // Loading can report a folder failure through env, which shows a message box, so the messages
    // and the language are set up before this point.
    m_settings.Load(config, env);
    m_settingsLoaded = settingsReadable;
    // The path comes out of the settings, so it can be sent only once they are loaded.
    SendCalibrationFolderPath(m_settings.CalibDataPath);

    m_docManager = std::make_unique<wxDocManager>();
    // The frame does not exist yet, so the parent window is looked up at each call. A pointer
    // taken here would stay null for good.
    m_dialogs = std::make_unique<ProgramDialogs>([this]() -> wxWindow* { return m_frame; }, *m_messages);
    m_dialogs->SetInstrumentContext(m_facade.get(), &m_settings, &m_language);
    m_dialogs->SetMeasurementPageContext(m_calibrationTarget.get(), &m_measureViewState);
    StartupDialogContext startupDialogs;
    startupDialogs.texts = m_texts.get();
    startupDialogs.settings = &m_settings;
    startupDialogs.recentFiles = [this] {
        std::vector<std::string> files;
        // The null test sits in the loop condition, so once Shutdown has dropped the history the
        // list simply comes back empty.
        for (std::size_t i = 0; m_fileHistory && i < m_fileHistory->GetCount(); ++i)
            files.push_back(m_fileHistory->GetHistoryFile(i).utf8_string());
        return files;
    };
    startupDialogs.sendCalibrationFolder = &SendCalibrationFolderPath;
    m_dialogs->SetStartupDialogContext(std::move(startupDialogs));
    m_project->SetDialogs(m_dialogs.get());
    m_project->SetMessages(m_messages.get());
    m_documents = std::make_unique<ProgramDocuments>(*m_docManager, *m_fileHistory, *m_project);
    // The commands work on m_newProject, which RunFileCommand fills from the settings before a
    // command and copies back afterwards. Calling m_fileCommands directly would let the two drift
    // apart.
    m_fileCommands = std::make_unique<ProjectFileCommands>(*m_project, *m_documents, *m_dialogs, *m_documents,
                                                           m_newProject);
    CZy2DwDoc::Context documentContext;
    documentContext.project = m_project.get();
    documentContext.dialogs = m_dialogs.get();
    documentContext.newProjectRecord = [this] { return m_newProject; };
    documentContext.openProject = [this](const std::string& path) { OpenProjectAtStart(path); };
    documentContext.setProjectName = [this](const std::string& name) { m_settings.ProjectName = name; };
    // Owned by the document manager; its views take their project and services from this root.
    new CZy2DwDocTemplate(
        m_docManager.get(), [this] { return new CZy2DwView(this); }, std::move(documentContext));

    // Has to come before the frame's context is filled: sharedVisibleRect is a pointer into these
    // services, and createDataPane calls them when the frame asks for a pane.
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
    context.recentFiles = [this] {
        std::vector<std::string> files;
        for (std::size_t i = 0; m_fileHistory && i < m_fileHistory->GetCount(); ++i)
            files.push_back(m_fileHistory->GetHistoryFile(i).utf8_string());
        return files;
    };
    context.isConnectInstrument = &Zy2DSDK_IsConnectInstrument;
    context.disconnectInstrument = &Zy2DSDK_DisconnectInstrument;
    context.sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    context.createDataPane = [this](wxWindow* parent, int kind, int paneId) {
        return m_dataServices->Services().CreatePane(parent, kind, paneId);
    };
    context.sharedVisibleRect = &m_dataServices->Services().sharedVisibleRect;
    // The frame has no smart pointer as owner, because wxWidgets deletes top-level windows itself
    // after Destroy, which Shutdown calls.
    m_frame = new CMainFrame(context, options.versionTitle);
    m_project->SetFrameMediator(m_frame);
    // A change to the project's settings marks the open project modified: its title shows it, and
    // closing asks before the change is lost.
    SetSettingsModifiedHook([this](std::int32_t changed) {
        if (changed == 0 || !m_docManager) return;
        if (wxDocument* document = m_docManager->GetCurrentDocument()) document->Modify(true);
    });
    RegisterCommands(m_frame->Commands());
    // The menus are built before the rows exist: once more, now that the check items are known.
    m_frame->RebuildMenuBar();
    // Commands without a handler are only reported; Build still returns true.
    for (int id : UnhandledCommands())
        std::fprintf(stderr, "ZY-Q41w: command %d of the menus, keys or command pane has no handler\n", id);
    return true;
}

// The list is also empty before the frame exists, so an empty result says something about the
// command table only after Build.
std::vector<int> ProgramRoot::UnhandledCommands() const {
    return m_frame ? m_frame->UnhandledCommands() : std::vector<int>{};
}

// Needs the frame, dialogs, project and settings file that Build has created by then. The command
// objects made here are given references to several of those members, so Shutdown has to reset
// them before the facade, the project and the settings file.
void ProgramRoot::RegisterCommands(CommandTable& commands) {
    m_measureCommands =
        std::make_unique<MeasureCommands>(*m_project, *m_facade, *m_messages, m_language, m_gamutEngine,
                                          *m_calibrationTarget, [this]() -> wxWindow* { return m_frame; });
    // The dialogs were built before the measurement commands existed, so the runner is handed over
    // afterwards. The lambda looks up m_measureCommands when a measurement starts.
    m_dialogs->SetMeasurementRunner([this] { return m_measureCommands->RunMeasurementProgress(); });
    m_upkeepCommands = std::make_unique<UpkeepCommands>(
        *m_facade, m_settings, *m_messages, m_language, [this]() -> wxWindow* { return m_frame; },
        m_maintenanceAutoOpen,
        [this](int command) {
            if (m_frame) m_frame->PostCommand(command);
        });
    m_dialogs->SetMaintenanceRunner([this] { return m_upkeepCommands->RunMaintenanceInfo(); });
    m_muraCommand = std::make_unique<MuraCommand>(
        *m_texts, m_language, m_settingsFile->Config(), m_settings, m_project->GetDataManager(),
        m_dataServices ? &m_dataServices->Services().drawing : nullptr,
        [this]() -> wxWindow* { return m_frame; }, *m_messages, [this] { StoreSettingsFile(); });
    CMainFrame* frame = m_frame.get();
    // Turns a member function of ProjectFileCommands into a menu handler. The returned closure
    // copies this and the member pointer, so it stays valid after this helper goes out of scope.
    // For FileNew, choosing the menu item calls RunFileCommand, which runs OnFileNew on
    // *m_fileCommands between its two copies of the settings.
    const auto file = [this](void (ProjectFileCommands::*run)()) {
        return [this, run] { RunFileCommand([run](ProjectFileCommands& c) { (c.*run)(); }); };
    };
    using Rule = CommandRule;
    const CommandTable::Row rows[] = {
        // File
        {cmd::FileNew, Rule::Always, file(&ProjectFileCommands::OnFileNew)},
        {cmd::FileOpen, Rule::Always, file(&ProjectFileCommands::OnFileOpen)},
        {cmd::FileClose, Rule::DocumentOpen, [frame] { frame->RunDocumentCommand(cmd::FileClose); }},
        {cmd::FileSave, Rule::DocumentOpen, [frame] { frame->RunDocumentCommand(cmd::FileSave); }},
        {cmd::FileSaveAs, Rule::DocumentOpen, [frame] { frame->RunDocumentCommand(cmd::FileSaveAs); }},
        {cmd::ImportLegacy, Rule::Always, [this] { ImportLegacyData(); }},
        {cmd::StartDialog, Rule::Always, [this] { m_project->RunStartChoice(); }},
        {cmd::AppExit, Rule::Always, [frame] { frame->Close(); }},
        // View
        {cmd::ViewCommandPane, Rule::PaneShown, [frame] { frame->TogglePane(cmd::ViewCommandPane); }},
        {cmd::ViewDataList, Rule::PaneShown, [frame] { frame->TogglePane(cmd::ViewDataList); }},
        {cmd::ViewDataPreview, Rule::PaneShown, [frame] { frame->TogglePane(cmd::ViewDataPreview); }},
        {cmd::ViewDataProperty, Rule::PaneShown, [frame] { frame->TogglePane(cmd::ViewDataProperty); }},
        {cmd::ToolbarCustomize, Rule::Always, [frame] { frame->CustomizeToolbars(); }},
        // Instrument
        {cmd::InstrumentConnect, Rule::InstrumentClosed,
         [this] { m_frame->SetInstrumentConnected(m_project->ShowConnectDialog() == 1); }},
        {cmd::InstrumentDisconnect, Rule::InstrumentOpen, [frame] { frame->DisconnectInstrument(); }},
        {cmd::MaintenanceInfo, Rule::FrameConnected,
         [this] {
             // GetSettings can return null. Maintenance then goes straight to the upkeep commands,
             // whereas user calibration below does nothing without project settings.
             if (ProjectSettings* settings = m_project->GetSettings())
                 m_dialogs->RunMaintenanceInfo(*settings);
             else
                 m_upkeepCommands->RunMaintenanceInfo();
         }},
        {cmd::UserCalibration, Rule::Always,
         [this] {
             if (ProjectSettings* settings = m_project->GetSettings())
                 m_dialogs->RunUserCalibration(*settings);
         }},
        {cmd::CalibrationNoticePostpone, Rule::Always, [this] { m_upkeepCommands->RunCalibrationNotice(); }},
        // Measurement
        {cmd::MeasureDialog, Rule::ConnectedWithDocument, [this] { m_project->ShowMeasurementDialog(0); }},
        {cmd::MeasureRun, Rule::ConnectedWithDocument, [this] { m_project->RunMeasurement(); }},
        // posted by the measurement progress: back to the page that holds the refused choice; one
        // that lands after the project ended has no folder to measure into
        {cmd::MeasureDialogCalibError, Rule::DocumentOpen, [this] { m_project->ShowMeasurementDialog(1); }},
        {cmd::MeasureDialogDataExists, Rule::DocumentOpen, [this] { m_project->ShowMeasurementDialog(2); }},
        // Data, Tools, Window, Help
        {cmd::DataOutputSettings, Rule::Always, [this] { m_project->ShowDataOutputDialog(); }},
        {cmd::MuraEvaluation, Rule::DataSelected,
         [this] { m_muraCommand->Run(m_frame->SelectedDataPaths()); }},
        {cmd::Options, Rule::Always, [this] { m_project->ShowOptionsDialog(); }},
        {cmd::WindowsDialog, Rule::Always, [frame] { frame->ManageWindows(); }},
        {cmd::SoftwareManual, Rule::Always,
         [this] { m_upkeepCommands->OpenManual(ManualOpener::Kind::Software); }},
        {cmd::HardwareManual, Rule::Always,
         [this] { m_upkeepCommands->OpenManual(ManualOpener::Kind::Hardware); }},
        {cmd::AppAbout, Rule::Always, [this] { OnAppAbout(); }},
    };
    // A window that fails to open is told to the user and leaves nothing behind.
    const CommandWindowGuard guard(m_messages.get(), [this](const std::string& reason) {
        std::fprintf(stderr, "ZY-Q41w: %s\n", reason.c_str());
        Log(reason);
    });
    for (const CommandTable::Row& row : rows)
        commands.Add(row.id, row.rule, guard.Guard(row.id, row.handler));
    // The loop relies on the five ids being consecutive. Both lambdas capture id by value, so each
    // handler keeps its own, and OnOpenRecentFile receives the command id rather than a list
    // index.
    for (int id = cmd::RecentFile1; id <= cmd::RecentFile5; ++id)
        commands.Add(id, Rule::RecentFileListed, guard.Guard(id, [this, id] {
            RunFileCommand([id](ProjectFileCommands& c) { c.OnOpenRecentFile(id); });
        }));
}

// Stores the config as it stands. The fields of m_settings and the recent file list are not copied
// into it here, as Shutdown does. MuraCommand receives this as a callback together with the
// config, so entries it puts there can be stored while the program runs.
void ProgramRoot::StoreSettingsFile() {
    // an unreadable file is kept as it is, as at shut-down
    if (!m_settingsLoaded || !m_settingsFile) return;
    std::error_code error;
    if (!m_settingsFile->Save(error) && m_messages)
        ShowFileWriteFailure(*m_messages, m_settingsFile->Path().string(), error);
}

// Safe order matters more than speed here: each step assumes that the users of an object stop
// before the object goes. The m_shutDown flag is set at the start, so a second call made while
// this one is still running also returns at once.
void ProgramRoot::Shutdown() {
    if (m_shutDown || !m_built) return;
    m_shutDown = true;
    // The hook captures this object and reaches for the document manager, so it is removed before
    // anything is taken down.
    SetSettingsModifiedHook(nullptr);
    if (m_settingsLoaded && m_settingsFile) {
        // Save on the settings file writes only what its config holds, so the settings fields and
        // the recent files have to be copied in first. The history again needs its group as the
        // current path.
        m_settings.Save(m_settingsFile->Config());
        if (m_fileHistory) {
            m_settingsFile->Config().SetPath("/Recent File List");
            m_fileHistory->Save(m_settingsFile->Config());
            m_settingsFile->Config().SetPath("/");
        }
        std::error_code error;
        if (m_settingsFile->Save(error)) {
            Log("shut-down: settings saved");
        } else if (m_messages) {
            // Before the program ends: the user learns that this session's changes are lost, and why.
            const auto text = [this](int id) { return m_messages->Text(id); };
            m_messages->Show(res::IDS_SETTINGS_NOT_SAVED,
                             text(res::IDS_SETTINGS_NOT_SAVED).value_or(std::string()) + "\n\n" +
                                 FileWriteFailureMessage(m_settingsFile->Path().string(), error, text),
                             MessageIcon::Error);
        }
    } else {
        Log("shut-down: settings were not loaded and stay as they are");
    }
    m_commandWait.reset();
    // The range library is not released here. It stays until the function pointers bound from it
    // have been cleared further down.
    m_libraries.ReleaseCalculationLibraries();
    Log("shut-down: calculation libraries released");
    if (m_options.releaseInstrument) m_options.releaseInstrument();
    FileChooser::ReleaseKept();
    if (m_frame != nullptr) {
        // A frame of a failed start-up was never shown: it goes with the objects it points to.
        if (m_project) m_project->SetFrameMediator(nullptr);
        // A frame that is already on its way out, for instance after the user closed it, must not
        // be destroyed a second time.
        if (!m_frame->IsBeingDeleted()) m_frame->Destroy();
        m_frame = nullptr;
    }
    // The commands and their adapters point into the document manager.
    if (m_project) {
        m_project->SetDialogs(nullptr);
        m_project->SetMessages(nullptr);
    }
    // Users go before what they use: the file commands were given the documents and dialogs, and
    // the documents were given the document manager. Deleting the manager also deletes its
    // template, whose context holds bare pointers to the project and dialogs, so those two have to
    // outlive it.
    m_fileCommands.reset();
    m_documents.reset();
    m_docManager.reset();
    m_dialogs.reset();
    // These three were given references to the facade, the settings, the project's data manager or
    // the calibration target, all of which have to exist until the commands are gone. Mura also
    // holds the settings file's config, which is released last.
    m_measureCommands.reset();
    m_upkeepCommands.reset();
    m_muraCommand.reset();
    m_calibrationTarget.reset();
    m_facade.reset();
    m_projectInstrument.reset();
    m_project.reset();
    Log("shut-down: instrument object and project deleted");
    m_language.Unload();
    // Nothing may call into the range library once it is gone.
    SpotLayoutInstance::BindLayoutCalculation(nullptr);
    ColorImage::BindSpotValuesCalculation(nullptr);
    EvalRangeSpotLibrary::Unbind();
    BindSpotStatisticsCalculation(nullptr);
    m_libraries.ReleaseEvalRangeLibrary();
    Log("shut-down: language and range libraries released");
    // wxWidgets deletes the config object still registered when the application exits, and this
    // one belongs to m_settingsFile. Unregistering it avoids a second deletion; the comparison
    // leaves a config set by someone else alone.
    if (wxConfigBase::Get(false) == &m_settingsFile->Config()) wxConfigBase::Set(nullptr);
    m_fileHistory.reset();
    m_settingsFile.reset();
    if (m_libraryBoxesInstalled) {
        // The installed hook holds a bare pointer to m_messages, so the previous hook is put back
        // before that object can go.
        platform::SetMessageBoxHook(std::move(m_previousLibraryBoxes));
        m_libraryBoxesInstalled = false;
    }
}

// Routes message boxes raised through the platform layer into the program's own messages and
// remembers the former hook for Shutdown. The lambda captures two plain pointers, so both the
// messages and the event handler have to live as long as the hook is installed.
void ProgramRoot::InstallLibraryMessageBoxes() {
    AppMessages* messages = m_messages.get();
    wxEvtHandler* mainThread = &m_libraryBoxEvents;
    m_previousLibraryBoxes = platform::SetMessageBoxHook(
        [messages, mainThread](const std::string& text, const std::string& caption,
                               platform::MessageBoxIcon icon) {
            const MessageIcon shown =
                icon == platform::MessageBoxIcon::Error ? MessageIcon::Error : MessageIcon::None;
            // A box belongs to the main thread; a library thread's box is shown there (dropped when the
            // program has gone first).
            if (wxIsMainThread())
                messages->ShowLibraryBox(text, caption, shown);
            else
                mainThread->CallAfter(
                    [messages, text, caption, shown] { messages->ShowLibraryBox(text, caption, shown); });
        });
    m_libraryBoxesInstalled = true;
}

// Null until CreateDataServices has run. The pointer leads into m_dataServices, so the caller does
// not own it.
DataWindowServices* ProgramRoot::DataServices() const {
    return m_dataServices ? &m_dataServices->Services() : nullptr;
}

UserMessages* ProgramRoot::ViewMessages() const {
    return m_messages.get();
}

// Build calls this after the dialogs and the project exist, since both receive parts of the
// services here. A colour or drawing library that does not load is only logged, and the start goes
// on without it; for the colour library 0 means success.
void ProgramRoot::CreateDataServices() {
    m_dataServices = std::make_unique<ProgramDataServices>(
        m_language, m_messages.get(), [this] { return m_project.get(); },
        [this] { return OutputSettings(); });
    DataWindowServices& services = m_dataServices->Services();
    if (m_dialogs) m_dialogs->SetCalibrationContext(&m_gamutEngine, &services.drawing);
    if (m_project) m_project->GetDataManager()->SetImageCorrector(&m_dataServices->ImageCorrector());
    if (services.colorImage.LoadColorLibrary() != 0) Log("colour library not loaded for the data view");
    if (services.drawing.Load() != views::DrawingLibrary::Loaded)
        Log("drawing library not loaded for the data panes");
}

void ProgramRoot::BindEvalRangeLibrary() {
    // Bound once here: the spot layouts, the spot values and the data's automatic ranges.
    const zy::platform::DynamicLibrary& library = m_libraries.EvalRange();
    EvalRangeSpotLibrary::Bind(library);
    SpotLayoutInstance::BindLayoutCalculation(
        reinterpret_cast<SpotLayoutCalculation>(library.Symbol("Zy2DEvalRange_Spot_CalculateLayout")));
    ColorImage::BindSpotValuesCalculation(reinterpret_cast<SpotValuesCalculation>(
        library.Symbol("Zy2DEvalRange_Spot_CalculateCalibDataInvalidPixel")));
    BindSpotStatisticsCalculation(reinterpret_cast<SpotStatisticsCalculation>(
        library.Symbol("Zy2DEvalRange_Spot_CalculateCalibDataStat")));
    using ExtractorFactory = EvalRangeExtractorInterface* (*)();
    // A null factory leaves the data manager's extractor source as it was, whereas the three
    // bindings above take whatever the lookup returns.
    if (const auto factory = reinterpret_cast<ExtractorFactory>(
            library.Symbol("Zy2DEvalRange_Spot_GetEvalRangeExtractorInterface")))
        m_project->GetDataManager()->SetExtractorSource(factory);
}

// Goes through RunFileCommand so that changes to the new-project record reach the settings.
// Capturing result by reference works because the command has finished before this method returns.
int ProgramRoot::PrepareImportProject(const std::string& name, int& cancelled) {
    int result = 0;
    RunFileCommand([&](ProjectFileCommands& c) { result = c.PrepareImportProject(name, cancelled); });
    return result;
}

// The reason id and path are written whatever the outcome, so a caller has to judge success by the
// return value.
int ProgramRoot::CreateImportProject(const std::string& name, int& reasonId, std::string& reasonPath) {
    int result = 0;
    ProjectFileCommands::Refusal why;
    RunFileCommand([&](ProjectFileCommands& c) { result = c.CreateImportProject(name, &why); });
    reasonId = why.stringId;
    reasonPath = why.path;
    return result;
}

// Gathers everything the import needs as callbacks and runs it to its end on this thread. The
// lambdas hold this object and a copy of text, and the temporary LegacyImport is gone when the
// method returns.
void ProgramRoot::ImportLegacyData() {
    // The binding of start-up, loaded or not: a missing library is not reported as such, the
    // import then fails with its own message.
    const auto text = [this](int id) { return m_language.String(id).value_or(std::string()); };
    LegacyImport::Services services;
    services.loadString = text;
    services.selectFiles = [this] {
        LegacySelection selection;
        int incomplete = 0;
        selection.kind = m_dialogs->SelectLegacyFiles(selection.names, selection.dialogPath, incomplete,
                                                      selection.leftOut);
        selection.brokenGroup = incomplete != 0;
        // Runs before the selection is handed back, so the window is repainted before the long
        // import starts.
        PaintWhatTheChooserCovered();
        return selection;
    };
    services.question = [this, text](int id, LegacyImport::Buttons buttons) {
        const MessageAnswer answer = m_messages->Show(
            id, text(id), MessageIcon::Warning,
            buttons == LegacyImport::Buttons::YesNo ? MessageButtons::YesNo : MessageButtons::OkCancel);
        // The import knows only two answers. Yes and Ok both become Ok; No, Cancel and anything
        // else become Cancel.
        return answer == MessageAnswer::Ok || answer == MessageAnswer::Yes ? LegacyImport::Answer::Ok
                                                                           : LegacyImport::Answer::Cancel;
    };
    services.error = [this, text](int id, const std::string& details) {
        m_messages->Show(id, details.empty() ? text(id) : text(id) + "\n\n" + details, MessageIcon::Error);
    };
    services.prepareImportProject = [this](const std::string& name, int& cancelled) {
        return PrepareImportProject(name, cancelled);
    };
    services.createImportProject = [this](const std::string& name, int& reasonId, std::string& reasonPath) {
        return CreateImportProject(name, reasonId, reasonPath);
    };
    services.location = [this] { return m_settings.Location; };
    services.hasActiveDocument = [this] { return m_documents && m_documents->HasOpenDocument(); };
    services.markers = [this] {
        const DataOutputSettings& output = m_settings.DataOutput;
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
    // wxWidgets counts busy cursor calls, so each call with true needs one with false, or the busy
    // cursor stays.
    services.busy = [](bool on) { on ? wxBeginBusyCursor() : wxEndBusyCursor(); };
    LegacyImport(*m_project, m_libraries.FileImport(), std::move(services)).Run();
}

void ProgramRoot::PaintWhatTheChooserCovered() {
    // The import runs long on this thread: what the closed chooser covered (the status saying so
    // among it) is drawn first. Only the window system's own events run here; input waits.
    if (m_frame == nullptr) return;
    platform::SyncWithWindowSystem();
    // There may be no active event loop, in which case only the direct repaint below takes place.
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);
    m_frame->Update();
}

// Copies name, location and folder choice from the settings into the shared record, runs the
// command, then copies them back. If the settings hold location /a and the command changes the
// record to /b, the settings hold /b afterwards; had it changed nothing, /a is written back. The
// copy back overwrites all three fields, and a command that throws skips it. Valid only between
// Build and Shutdown, while m_fileCommands exists.
void ProgramRoot::RunFileCommand(const std::function<void(ProjectFileCommands&)>& command) {
    m_newProject.projectName = m_settings.ProjectName;
    m_newProject.location = m_settings.Location;
    m_newProject.createFolder = m_settings.CreateFolder;
    command(*m_fileCommands);
    m_settings.ProjectName = m_newProject.projectName;
    m_settings.Location = m_newProject.location;
    m_settings.CreateFolder = m_newProject.createFolder;
}

// The path is recorded before the attempt, so m_openedProjectFiles also contains files that failed
// to open. OpenProjectAtStart records nothing.
void ProgramRoot::OpenProjectFile(const std::string& path) {
    m_openedProjectFiles.push_back(path);
    RunFileCommand([&path](ProjectFileCommands& c) { c.OpenProjectFile(path); });
}

void ProgramRoot::OpenProjectAtStart(const std::string& path) {
    RunFileCommand([&path](ProjectFileCommands& c) { c.OpenProjectAtStart(path); });
}

SplashTexts ProgramRoot::SplashTextsOfThisRun() const {
    // Version texts use 10 pixels in English and 11 in the other languages.
    return SplashTexts{m_options.versionTitle,
                       m_language.String(res::IDS_PRODUCT_DESCRIPTION).value_or(std::string()),
                       m_language.String(res::IDS_COPYRIGHT).value_or(std::string()),
                       ScaleByDpi(m_languageIndex == 1 ? 10 : 11, TextResolution())};
}

int ProgramRoot::TextResolution() const {
    // The larger value wins: with 96 in the options and 144 from the frame, texts are sized for
    // 144.
    return std::max(m_options.screenDpi, TextDpi(m_frame.get()));
}

void ProgramRoot::OnAppAbout() {
    CAboutDlg about(m_frame, SplashTextsOfThisRun(),
                    m_language.String(res::IDS_ABOUT_TITLE).value_or(std::string()),
                    m_language.String(res::IDS_OK).value_or(std::string()), TextResolution());
    about.ShowModal();
}

} // namespace zy
