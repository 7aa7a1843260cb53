/*
 * Runs the program's modal dialogs for its callers and turns each outcome into a small result. The
 * usual path is to return 0 if something the dialog needs has not been set, collect its services
 * as closures, show it over the window m_parent names at that moment, and write the edited values
 * back only after OK. SetInstrumentContext has to come before the connect and measurement dialogs,
 * which otherwise return at once. Dialogs built here are locals, so closures that capture this or
 * a local stay valid while they run.
 */
#include "app/program/ProgramDialogs.h"

#include "app/controls/CFolderDlg.h"
#include "app/controls/FileChooser.h"
#include "app/controls/LanguageTexts.h"
#include "app/core/ApplicationSettings.h"
#include "app/core/CommandIds.h"
#include "app/core/DataFile.h"
#include "app/core/DialogLauncherRules.h"
#include "app/core/OptionsRecord.h"
#include "app/core/RecordHelpers.h"
#include "app/core/SystemError.h"
#include "app/core/WorkingPlanes.h"
#include "app/data/window/CalibrationDialogLauncher.h"
#include "app/data/window/DataOutputDlg.h"
#include "app/data/window/DataSetting.h"
#include "app/frame/ToolbarCommandList.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/NewProjectDlg.h"
#include "app/frame/window/OptionsDlg.h"
#include "app/frame/window/StartDlg.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/window/ConnectDialog.h"
#include "app/measure/window/MeasurementLauncher.h"
#include "app/program/AppMessages.h"
#include "app/program/MeasurementPages.h"
#include "app/res/LanguageLibrary.h"
#include "app/spot/window/EvaluationConditionSetting.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/config.h>

#include <filesystem>

namespace zy {

namespace {

constexpr const char* ProjectFilter = "ZY-Q41w Files (*.pzy)|*.pzy|All Files (*.*)|*.*";
constexpr const char* LegacyFilter = "ZY-Q37w Files (*.mcl)|*.mcl|CSV Files (*.csv)|*.csv";

} // namespace

ProgramDialogs::ProgramDialogs(std::function<wxWindow*()> parent, AppMessages& messages)
    : m_parent(std::move(parent)), m_messages(messages) {}

// The dialog's edits reach record only after OK, with a result of 1; on cancel the result is 0 and
// record stays as it was.
int ProgramDialogs::RunNewProjectDialog(NewProjectRecord& record) {
    NewProjectDlg::Services services;
    services.showError = [this](int stringId) { ShowError(stringId); };
    services.showSystemError = [this](const std::string& path, int error) {
        // The int is wrapped in the generic category, so it has to be an errno value; a native
        // Windows error code would be given the wrong text.
        ShowFileWriteFailure(m_messages, path, std::error_code(error, std::generic_category()));
    };
    services.chooseFolder = [this](wxWindow* owner, const std::string& start, std::string& chosen) {
        return ChooseFolder(owner, start, chosen);
    };
    NewProjectDlg dialog(m_parent(), m_startup.texts, record, std::move(services));
    if (dialog.ShowModal() != ZyDialog::kIdOk) return 0;
    record = dialog.Record();
    return 1;
}

// The dialog works on a record made from the settings, and ApplyTo copies it back after OK.
// Cancelling therefore needs no undo, and a result of 1 tells the caller that the settings were
// written.
int ProgramDialogs::RunOptionsDialog() {
    if (m_startup.settings == nullptr) return 0;
    OptionsDlg::Services services;
    services.chooseFolder = [this](wxWindow* owner, const std::string& start, std::string& chosen) {
        return ChooseFolder(owner, start, chosen);
    };
    services.sendCalibrationFolder = m_startup.sendCalibrationFolder;
    services.makeCalibrationFolder = [this](const std::string& folder) {
        // On failure the user sees the message text with the folder on the next line, and false
        // goes back to the dialog.
        if (EnsureFolder(folder)) return true;
        m_messages.Show(res::IDS_FOLDER_CREATE_FAILED,
                        m_messages.Text(res::IDS_FOLDER_CREATE_FAILED).value_or(std::string()) + "\n" +
                            folder,
                        MessageIcon::Error);
        return false;
    };
    OptionsDlg dialog(m_parent(), m_startup.texts, OptionsRecord::FromSettings(*m_startup.settings),
                      std::move(services));
    if (dialog.ShowModal() != ZyDialog::kIdOk) return 0;
    dialog.Record().ApplyTo(*m_startup.settings);
    return 1;
}
int ProgramDialogs::RunMeasurementDialog(ProjectSettings& settings, const std::string& projectFolder,
                                         int mode) {
    if (m_facade == nullptr || m_settings == nullptr || m_language == nullptr) return 0;
    // services.texts points at this local, so the dialog has to end before this method returns.
    LanguageTexts texts(*m_language);
    InstrumentFacade& facade = *m_facade;
    InstrumentSdk& sdk = facade.Sdk();
    MeasurementDialog::Services services;
    services.texts = &texts;
    services.facade = &facade;
    // The closures hold references to the facade and its SDK object, so neither may be replaced
    // while the dialog is open.
    services.getCondition = [&sdk](InstrumentCondition* out) { return sdk.GetInstrumentCondition(out); };
    services.loadInstrumentCondition = [&sdk](const std::string& path) {
        return sdk.LoadInstrumentCondition(path.c_str());
    };
    services.saveInstrumentCondition = [&sdk](const std::string& path) {
        return sdk.SaveInstrumentCondition(path.c_str());
    };
    services.keepCondition = [&facade](const InstrumentCondition& c) { facade.SetCurrentCondition(c); };
    // Start stops the live finder for good: frame events still queued must not reach the pages, whose
    // fetch would start the finder again for one frame and post the next event (a loop).
    services.stopFinder = [&sdk] {
        // The result is kept across the next call, so the caller learns how the stop went; the
        // notification target is cleared even if the stop failed.
        const int result = sdk.StopFinder();
        sdk.SetNotifiedParty(0);
        return result;
    };
    // Filled by position: user calibration folder, evaluation condition folder, drawing,
    // calibration target, view state. The two folders come side by side, so swapping them could go
    // unnoticed by the compiler.
    services.pages = MeasurementPageFactories({m_settings->UserCalibPath, m_settings->EvalCondPath, m_drawing,
                                               m_calibrationTarget, m_measureViewState});
    services.conditionFolder = m_settings->MeasureCondPath;
    // the main window's stored placement, which the frame writes when it closes
    if (wxConfigBase* config = wxConfigBase::Get(false)) {
        if (const std::optional<PlacementRect> stored = CMainFrame::StoredRawPlacement(*config)) {
            ScreenRect r;
            r.left = stored->left;
            r.top = stored->top;
            r.right = stored->right;
            r.bottom = stored->bottom;
            services.mainWindowRect = r;
        }
    }
    return MeasurementLauncher::RunMeasurementDialog(m_parent(), std::move(services), m_messages, settings,
                                                     projectFolder, mode);
}
// Both arguments are ignored; the installed callback does the work, and without one the result is
// 0.
int ProgramDialogs::RunMeasurementProgress(ProjectSettings&, const std::string&) {
    return m_runMeasurement ? m_runMeasurement() : 0;
}
// Keeps bare pointers, so the three objects must outlive their use here. Passing null for any of
// them turns the connect and measurement dialogs off; a null language also leaves the file
// choosers without a title.
void ProgramDialogs::SetInstrumentContext(InstrumentFacade* facade, ApplicationSettings* settings,
                                          const LanguageLibrary* language) {
    m_facade = facade;
    m_settings = settings;
    m_language = language;
}

// The result is 0 whatever the user did; changes can reach the caller only through the objects
// passed by reference.
int ProgramDialogs::RunConnectDialog(ProjectSettings& settings) {
    if (m_facade == nullptr || m_settings == nullptr || m_language == nullptr) return 0;
    LanguageTexts texts(*m_language);
    ConnectDialog dialog(m_parent(), *m_facade, settings, *m_settings, m_messages, &texts);
    dialog.Run();
    return 0;
}
// Returns the user's choice, or 0 if the dialog was not ended with OK. Without a recentFiles
// callback it opens with an empty list.
int ProgramDialogs::RunStartDialog() {
    const std::vector<std::string> recent =
        m_startup.recentFiles ? m_startup.recentFiles() : std::vector<std::string>();
    // Gone before this returns, with whatever is still queued for its windows.
    StartDlg dialog(m_parent(), m_startup.texts, recent);
    return dialog.ShowModal() == ZyDialog::kIdOk ? dialog.Choice() : 0;
}
// The model is built from the record's values and moved into the dialog, so the record's settings
// are written only after OK. The float pointer is not used.
int ProgramDialogs::RunDataSettingDialog(DataRecord& record, float*) {
    // The flag after the version is the record's kind.
    DataSettingModel model =
        DataSettingModel::ForMeasurement(record.dataSettings, record.size, record.measureCondition.lens,
                                         record.measureCondition.focusIndex, record.kind);
    DataSetting dialog(m_parent(), m_startup.texts, m_messages, std::move(model));
    if (dialog.ShowModal() != ZyDialog::kIdOk) return 0;
    float ratio = 1.0f;
    // The result after OK is what WriteToMeasurement reports, not a fixed 1.
    return dialog.Model().WriteToMeasurement(record.dataSettings, ratio);
}
int ProgramDialogs::RunEvaluationConditionDialog(ProjectSettings& settings, DataRecord* record,
                                                 float* workingPlanes) {
    if (record == nullptr) return 0;
    // a record without working planes gets them built as the views would
    std::vector<float> built;
    const float* planes = workingPlanes;
    if (planes == nullptr) {
        // Room for three planes of kPlaneValues floats in one block.
        built.resize(3 * DataRecord::kPlaneValues);
        // planes moves to the built block only on a result of 1. After any other result it stays
        // null, and the dialog is opened with null planes.
        if (ApplyDataSettingsToXyz(built.data(), record) == 1) planes = built.data();
    }
    EvaluationConditionSetting::Services services;
    services.texts = m_startup.texts;
    services.drawing = m_drawing;
    // output points at the live application settings, not at a copy, so they must stay in place
    // while the dialog runs. Without settings these fields keep their defaults.
    if (m_startup.settings != nullptr) {
        services.output = &m_startup.settings->DataOutput;
        services.folder = m_startup.settings->EvalCondPath;
    }
    if (m_language != nullptr) {
        const LanguageLibrary* language = m_language;
        services.menus = [language](int id) { return language->Menu(id); };
    }
    if (m_startup.settings != nullptr) services.unitChoice = m_startup.settings->Brightness;
    // It reads the planes in place: it is gone, with whatever is still queued for its windows, before
    // built is.
    EvaluationConditionSetting dialog(m_parent(), std::move(services), m_messages, settings, *record, planes);
    // The value from ShowModal is dropped because the caller's result comes from LauncherResult,
    // which is read while the dialog still exists.
    dialog.ShowModal();
    return dialog.LauncherResult();
}
int ProgramDialogs::RunUserCalibration(ProjectSettings& settings) {
    CalibrationDialogLauncher::Context context;
    // Passes the function, not a window, so the parent can be looked up anew for each dialog of
    // the flow.
    context.parent = m_parent;
    context.texts = m_startup.texts;
    context.engine = m_gamutEngine;
    context.drawing = m_drawing;
    if (m_startup.settings != nullptr) context.calibrationFolder = m_startup.settings->UserCalibPath;
    // ApplyUserCalibData reports success as 0, which the comparison turns into true; with no
    // target the closure returns false without calling it.
    context.applyUserCalibration = [target = m_calibrationTarget](const UserCalibData& record) {
        return target != nullptr && ApplyUserCalibData(&record, *target) == 0;
    };
    CalibrationDialogLauncher dialogs(std::move(context), m_messages);
    return RunUserCalibrationFlow(settings, dialogs);
}
int ProgramDialogs::RunMaintenanceInfo(ProjectSettings&) {
    return m_runMaintenanceInfo ? m_runMaintenanceInfo() : 0;
}
// The stored output settings are replaced as a whole, and only after OK.
int ProgramDialogs::RunDataOutputDialog() {
    if (m_startup.settings == nullptr) return 0;
    DataOutputDlg dialog(m_parent(), m_startup.texts, m_startup.settings->DataOutput, m_messages);
    if (dialog.ShowModal() != ZyDialog::kIdOk) return 0;
    m_startup.settings->DataOutput = dialog.Settings();
    return 1;
}
// For callers that need only the count of incomplete files: the list of names left out is gathered
// and dropped.
int ProgramDialogs::SelectLegacyFiles(std::vector<std::string>& files, std::string& path, int& incomplete) {
    std::vector<std::string> leftOut;
    return SelectLegacyFiles(files, path, incomplete, leftOut);
}
int ProgramDialogs::SelectLegacyFiles(std::vector<std::string>& files, std::string& path, int& incomplete,
                                      std::vector<std::string>& leftOut) {
    // Cleared before the chooser opens, so a cancelled choice leaves empty lists and a count of 0
    // instead of the values from an earlier call.
    leftOut.clear();
    files.clear();
    incomplete = 0;
    FileChooser::Request request;
    request.mode = FileChooser::Mode::OpenMany;
    request.owner = m_parent();
    request.title = CommandTitle(cmd::ImportLegacy);
    request.filter = LegacyFilter;
    const std::vector<std::string> names = FileChooser::Choose(request);
    // -2 reports that nothing was chosen; path keeps its old value.
    if (names.empty()) return -2;
    // Sorts the chosen names into files and leftOut. path is taken from the names as chosen,
    // whatever this returns: /d/a.mcl alone gives /d/a.mcl, while /d/a.mcl and /d/b.mcl give /d.
    const int result = SelectLegacyFileNames(names, files, incomplete, &leftOut);
    // One file: its full path; several: their folder.
    path = names.size() == 1 ? names.front() : std::filesystem::path(names.front()).parent_path().string();
    return result;
}

// path is written only when a file was chosen, so after false it still holds the caller's value.
bool ProgramDialogs::ChooseProjectToOpen(const std::string& initialFolder, std::string& path) {
    FileChooser::Request request;
    request.owner = m_parent();
    request.title = CommandTitle(cmd::FileOpen);
    request.folder = wxString::FromUTF8(initialFolder);
    request.filter = ProjectFilter;
    const std::optional<std::string> chosen = FileChooser::ChooseOne(request);
    if (!chosen) return false;
    path = *chosen;
    return true;
}

bool ProgramDialogs::ChooseProjectToSaveAs(const std::string& initialFolder, const std::string& initialName,
                                           std::string& path) {
    FileChooser::Request request;
    request.mode = FileChooser::Mode::Save;
    request.owner = m_parent();
    request.folder = wxString::FromUTF8(initialFolder);
    request.name = wxString::FromUTF8(initialName);
    request.filter = ProjectFilter;
    // a bare name becomes a project file the program can open again
    request.extension = "pzy";
    // The chooser is told not to ask about replacing a file, so the caller must expect that the
    // returned path may already exist.
    request.overwritePrompt = false;
    const std::optional<std::string> chosen = FileChooser::ChooseOne(request);
    if (!chosen) return false;
    path = *chosen;
    return true;
}

// Looks the command up in the texts of the main and project menus, so a chooser's title matches
// its menu entry. A menu missing from the language library is skipped; with no library the title
// is empty.
wxString ProgramDialogs::CommandTitle(int command) const {
    if (m_language == nullptr) return {};
    std::vector<MenuDescription> menus;
    for (const int id : {res::IDR_MAINFRAME, res::IDR_PROJECT})
        if (std::optional<MenuDescription> menu = m_language->Menu(id)) menus.push_back(std::move(*menu));
    return wxString::FromUTF8(ToolbarCommandList::FromMenus(menus).Text(command));
}

// Takes the owner from the caller, because it is opened from inside another dialog and has to sit
// above that one. chosen changes only on true.
bool ProgramDialogs::ChooseFolder(wxWindow* owner, const std::string& start, std::string& chosen) {
    CFolderDlg dialog(owner, wxString::FromUTF8(m_messages.Text(res::IDS_CHOOSE_FOLDER).value_or("")));
    dialog.SetStartFolder(wxString::FromUTF8(start));
    if (dialog.DoModal() == 0) return false;
    chosen = dialog.GetFolderPath().utf8_string();
    return true;
}

// A string missing from the language still brings up a message box, with empty text, under its id.
void ProgramDialogs::ShowError(int stringId) {
    m_messages.Show(stringId, m_messages.Text(stringId).value_or(std::string()), MessageIcon::Error);
}

void ProgramDialogs::ShowWriteFailure(const std::string& path, const std::error_code& error) {
    ShowFileWriteFailure(m_messages, path, error);
}

// The wording comes from FileRefusalMessage, which gets a lookup function so it can fetch the
// texts it needs by id.
void ProgramDialogs::ShowFileError(int stringId, const std::string& path, const FileRefusal& why) {
    const std::string text =
        FileRefusalMessage(stringId, path, why, [this](int id) { return m_messages.Text(id); });
    m_messages.Show(stringId, text, MessageIcon::Error);
}

} // namespace zy
