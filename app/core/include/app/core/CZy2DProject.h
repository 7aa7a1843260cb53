#pragma once

#include "app/core/ProjectMediator.h"
#include "extlibs/res/ResourceIds.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zy {

class Archive;
class DialogLaunchers;
class DocumentLink;
class FrameMediator;
class ProjectInstrument;
class SettingManager;
class UserMessages;
struct ProjectSettings;

namespace ids {
// The box that names the files a re-evaluation could not load or write.
inline constexpr int IDS_FILES_NOT_UPDATED = res::IDS_FILES_NOT_UPDATED;
} // namespace ids

// The program's one project: the data manager, the project settings, the project folder, and the
// status the main window shows. The only way from the data model and the document to the main
// window. Main thread only.
class CZy2DProject : public ProjectMediator {
public:
    // What the project reads of the application: texts of the language library by id, and the
    // application settings it shows or acts on.
    struct Services {
        std::function<std::string(int stringId)> loadString;
        std::function<int()> brightness;          // "Brightness": not 0 is the first unit
        std::function<std::string()> projectName; // "ProjectName"
        std::function<bool()> showOptionsAtStart; // first run, or "ShowOnStartup" not 0
        std::function<void(const std::string& path)> openProjectAtStart;
        // Hands "CalibDataPath" to the instrument library; its result.
        std::function<int()> sendCalibrationFolderPath;
        std::function<void(int)> setMaintenanceAutoOpen; // MaintenanceAutoOpenFlag
    };

    explicit CZy2DProject(Services services);
    ~CZy2DProject() override;
    CZy2DProject(const CZy2DProject&) = delete;
    CZy2DProject& operator=(const CZy2DProject&) = delete;

    // Also the data manager's way to the main window's commands.
    void SetFrameMediator(FrameMediator* frame);
    FrameMediator* GetFrameMediator() const { return m_frame; }
    void SetInstrument(ProjectInstrument* instrument) { m_instrument = instrument; }
    void SetDocument(DocumentLink* document) { m_document = document; }
    // The linked document ends (closed or deleted): the project ends with it. The link, the data
    // list and its folder, the current data, the preview and the properties all go; a document
    // that is not the linked one changes nothing.
    void EndDocument(DocumentLink* document);
    void SetDialogs(DialogLaunchers* dialogs) { m_dialogs = dialogs; }
    // The message service; data files that cannot be created are told through it too.
    void SetMessages(UserMessages* messages);
    DocumentLink* GetDocument() const { return m_document; }
    SettingManager* GetSettingManager() { return m_settings.get(); }
    ProjectSettings* GetSettings();

    // The project file body.
    void Serialize(Archive& archive);

    // ProjectMediator.
    void UpdateCurrentData() override;
    void ShowDataList(DataCatalog* catalog) override;
    void UpdateAllViews(CurrentData* data) override;
    int NotifyActiveView(int type) override;
    void CloseCurrentData() override;
    void SetProgress(int progress) override { m_progress = progress; }
    void SetStatusText(std::string text) override { m_statusText = std::move(text); }
    void GetInstrumentState(std::int32_t& serial, std::int32_t& model, std::int32_t& version) override;
    std::int16_t GetRecordOption() override;
    std::int16_t GetUserCalibrationType() override;
    void GetTitles(std::string& name, std::string& folder) override;
    void SetProjectFolder(std::string folder) override;
    void GetLensSelection(std::int16_t& lens, std::int16_t& focus) override;
    DataCatalog* GetDataCatalog() override;
    void GetProjectFolder(std::string& folder) override { folder = m_projectFolder; }
    DataManager* GetDataManager() override { return m_dataManager.get(); }

    // Status panes 61220, 61222 .. 61225.
    std::string GetStatusText() const { return m_statusText; }
    std::string GetInstrumentPresenceText() const;
    std::string GetConnectionStatusText() const;
    std::string GetResolutionText();
    std::string GetUnitText() const;
    // 0 and the current data file's title (empty without data); 4 without a data manager.
    int GetCurrentDataTitle(std::string& title) const;
    int GetProgress() const { return m_progress; }

    bool IsInstrumentPresent() const { return m_instrumentPresent != 0; }
    void SetInstrumentPresent(bool present) { m_instrumentPresent = present ? 1 : 0; }
    // The connection is gone (unplugged, or disconnected): whether an instrument is still attached
    // is asked again, and the presence and connection panes are refreshed.
    void InstrumentConnectionLost();
    void SetLensSelection(std::int16_t lens, std::int16_t focus);

    void RenameDataEntry(const std::string& oldPath, const std::string& newPath);
    // 1 when every listed path has one resolution in the catalog (a path without entry counts
    // -1) or the list is empty, else 0.
    int HaveSameResolution(const std::vector<std::string>& paths);
    // The text of the last entry of the parameter list whose value is the key, else the first's.
    std::string ChangeSyncFrequency(int kind, std::int16_t key, double hertz);

    // The dialogs that open after start-up, each sent so that it closes before the next; 1.
    int RunStartSequence(bool commandLineProject, const std::string& path);

    // The start dialog; its choice goes to the main window as the new, open or recent-file command
    // (sent). Returns the command sent, 0 for none.
    int RunStartChoice();
    // The options dialog; after OK the active view takes the settings again. The calibration folder
    // goes to the instrument library in both cases; returns that result.
    int ShowOptionsDialog();
    // Project commands. Each runs one dialog and passes its result on: the changed condition to the
    // SDK library, or the next command posted, so that the next dialog opens after this one closed.
    // Mode 0, 1 (after a user-calibration file error), 2 (the data file exists); 1 on OK.
    int ShowMeasurementDialog(int mode);
    int RunMeasurement();
    // 1 when an instrument is connected afterwards.
    int ShowConnectDialog();
    void ShowDataOutputDialog();
    // The data-settings dialog on the current data, then the settings applied to the listed files
    // (sizes receives their data sizes). 0 cancelled or no current data, 1 applied, 2 with a new size.
    int EditDataSettings(const std::vector<std::string>& paths, std::vector<int>& sizes);
    // The evaluation-condition dialog on the current data, then the condition applied to it and to
    // the listed files. The dialog's result: 0 cancelled or no current data, else 5, 6, 9 or 10.
    int EditEvaluationCondition(const std::vector<std::string>& paths);
    // One error box naming the files the last re-evaluation could not load or write.
    void ReportReevaluationFailures();

    // A text of the language library; empty when none is bound.
    std::string LoadString(int id) const;

private:
    void Send(int commandId);
    void Post(int commandId);
    // The condition with exposure row 1 sent again after a measurement step; the SDK's result.
    int ResendConditionAtFirstRow();

    Services m_services;
    FrameMediator* m_frame = nullptr;
    ProjectInstrument* m_instrument = nullptr;
    DocumentLink* m_document = nullptr;
    DialogLaunchers* m_dialogs = nullptr;
    UserMessages* m_messages = nullptr;
    std::unique_ptr<DataManager> m_dataManager;
    std::unique_ptr<SettingManager> m_settings;
    std::string m_projectFolder;
    std::string m_statusText;
    std::int32_t m_instrumentPresent = 0;
    std::int16_t m_lens = 0;
    std::int16_t m_focus = 0;
    std::int32_t m_progress = 0;
};

} // namespace zy
