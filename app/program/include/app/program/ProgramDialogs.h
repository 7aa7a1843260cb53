#pragma once

#include "app/core/DialogLaunchers.h"

#include <functional>
#include <string>
#include <vector>

class wxWindow;

namespace zy {

class AppMessages;
class ApplicationSettings;
class ColorGamutEngine;
class InstrumentFacade;
class LanguageLibrary;
struct MeasureViewState;
class TextSource;
class UserCalibrationTarget;
namespace views {
class DrawingLibrary;
}

// What the start, new-project and options dialogs take from the application.
struct StartupDialogContext {
    const TextSource* texts = nullptr;
    ApplicationSettings* settings = nullptr;
    // The recent-file list, newest first.
    std::function<std::vector<std::string>()> recentFiles;
    std::function<int(const std::string& folder)> sendCalibrationFolder;
};

// The dialogs the project runs, as the program has them so far: the project file dialogs are the
// real ones; a dialog whose window does not exist yet answers as cancelled.
class ProgramDialogs : public DialogLaunchers {
public:
    ProgramDialogs(std::function<wxWindow*()> parent, AppMessages& messages);

    int RunNewProjectDialog(NewProjectRecord& record) override;
    int RunOptionsDialog() override;
    int RunMeasurementDialog(ProjectSettings& settings, const std::string& projectFolder, int mode) override;
    int RunMeasurementProgress(ProjectSettings& settings, const std::string& projectFolder) override;
    int RunConnectDialog(ProjectSettings& settings) override;
    int RunStartDialog() override;
    int RunDataSettingDialog(DataRecord& record, float* workingPlanes) override;
    int RunEvaluationConditionDialog(ProjectSettings& settings, DataRecord* record,
                                     float* workingPlanes) override;
    int RunUserCalibration(ProjectSettings& settings) override;
    int RunMaintenanceInfo(ProjectSettings& settings) override;
    int RunDataOutputDialog() override;
    int SelectLegacyFiles(std::vector<std::string>& files, std::string& path, int& incomplete) override;
    // The same, with the CSV names left out for naming no X/Y/Z group.
    int SelectLegacyFiles(std::vector<std::string>& files, std::string& path, int& incomplete,
                          std::vector<std::string>& leftOut);
    bool ChooseProjectToOpen(const std::string& initialFolder, std::string& path) override;
    bool ChooseProjectToSaveAs(const std::string& initialFolder, const std::string& initialName,
                               std::string& path) override;
    void ShowError(int stringId) override;
    void ShowWriteFailure(const std::string& path, const std::error_code& error) override;
    void ShowFileError(int stringId, const std::string& path, const FileRefusal& why) override;

    // What the instrument dialogs need; until it is given they answer as cancelled.
    void SetInstrumentContext(InstrumentFacade* facade, ApplicationSettings* settings,
                              const LanguageLibrary* language);
    void SetStartupDialogContext(StartupDialogContext context) { m_startup = std::move(context); }
    // The colour-gamut engine the calibration dialogs validate with, and the drawing library of the
    // gamut diagram (may be null).
    void SetCalibrationContext(ColorGamutEngine* engine, const views::DrawingLibrary* drawing) {
        m_gamutEngine = engine;
        m_drawing = drawing;
    }
    // What the measurement dialog's pages share with the program: where a ticked user calibration
    // goes and the view state the finder and condition pages keep from one dialog to the next.
    void SetMeasurementPageContext(UserCalibrationTarget* calibrationTarget, MeasureViewState* viewState) {
        m_calibrationTarget = calibrationTarget;
        m_measureViewState = viewState;
    }
    // The measurement progress's launcher (the program's measurement commands): 1 when it ended with
    // OK; until it is given it answers 0.
    void SetMeasurementRunner(std::function<int()> runner) { m_runMeasurement = std::move(runner); }
    // The maintenance window's launcher (the program's upkeep commands); until it is given it answers 0.
    void SetMaintenanceRunner(std::function<int()> runner) { m_runMaintenanceInfo = std::move(runner); }
    // The folder chooser of the dialogs, titled in the user's language; false when cancelled.
    bool ChooseFolder(wxWindow* owner, const std::string& start, std::string& chosen);

private:
    // A file chooser's title: the text of the menu command that opens it ("Open Project").
    wxString CommandTitle(int command) const;

    std::function<wxWindow*()> m_parent;
    AppMessages& m_messages;
    InstrumentFacade* m_facade = nullptr;
    ColorGamutEngine* m_gamutEngine = nullptr;
    const views::DrawingLibrary* m_drawing = nullptr;
    UserCalibrationTarget* m_calibrationTarget = nullptr;
    MeasureViewState* m_measureViewState = nullptr;
    ApplicationSettings* m_settings = nullptr;
    const LanguageLibrary* m_language = nullptr;
    StartupDialogContext m_startup;
    std::function<int()> m_runMaintenanceInfo;
    std::function<int()> m_runMeasurement;
};

} // namespace zy
