/*
 * Ties the data manager, the settings, the instrument, the dialogs and the main frame together for
 * one open project. Commands enter through the dialog and measurement methods, which change
 * settings or data and then tell the frame by command id. Status text and progress travel the
 * other way: they are stored in fields before the indicator command goes out, since the command
 * carries nothing but its id. Frame, document, instrument, dialogs and messages are plain pointers
 * that may be null, and the methods test them before use.
 */
#include "app/core/CZy2DProject.h"

#include "app/core/CommandIds.h"
#include "app/core/DataManager.h"
#include "app/core/DialogLaunchers.h"
#include "app/core/DocumentLink.h"
#include "app/core/FileNameHelpers.h"
#include "app/core/FrameMediator.h"
#include "app/core/InstrumentError.h"
#include "app/core/ProjectInstrument.h"
#include "app/core/ProjectSettings.h"
#include "app/core/SettingManager.h"
#include "app/core/StartChoices.h"
#include "app/core/SystemError.h"
#include "app/core/UserMessages.h"
#include "extlibs/res/ResourceIds.h"
#include "platform/BoundedFileRead.h"

#include <cstdio>
#include <limits>
#include <unistd.h>

namespace zy {

namespace {

// The status texts' formats are fixed; only their parts come from the language library.
std::string Format(const char* pattern, const std::string& a, int n, int m) {
    // The first call only measures. The second may write size + 1 bytes because the string's own
    // terminator takes the closing zero; a formatting error gives a negative length and so an
    // empty string.
    const int length = std::snprintf(nullptr, 0, pattern, a.c_str(), n, m);
    std::string out(std::size_t(std::max(length, 0)), '\0');
    std::snprintf(out.data(), out.size() + 1, pattern, a.c_str(), n, m);
    return out;
}

} // namespace

CZy2DProject::CZy2DProject(Services services)
    : m_services(std::move(services)), m_dataManager(std::make_unique<DataManager>()),
      m_settings(std::make_unique<SettingManager>()) {
    // The manager keeps this address, and the text source captures it too, so the project must
    // stay where it was built for as long as the manager lives.
    m_dataManager->SetOwner(this);
    m_dataManager->SetTextSource([this](int id) { return LoadString(id); });
}

void CZy2DProject::SetMessages(UserMessages* messages) {
    m_messages = messages;
    if (messages == nullptr)
        m_dataManager->SetSystemErrorReport(nullptr);
    else
        m_dataManager->SetSystemErrorReport(
            [messages](const std::string& path, const std::error_code& error) {
                // The callback holds the pointer it was given, not m_messages. The object must
                // therefore outlive the hook, or SetMessages(nullptr) must remove the hook first.
                ShowFileWriteFailure(*messages, path, error);
            });
}

void CZy2DProject::SetFrameMediator(FrameMediator* frame) {
    m_frame = frame;
    // The manager sends commands through the same frame, so both pointers change together; null
    // detaches both.
    m_dataManager->SetCommandSink(frame);
}

CZy2DProject::~CZy2DProject() {
    // Destroyed by hand and first: the manager refers back to this project and its text source
    // reads m_services, so it has to go while the settings and the other members still exist.
    m_dataManager.reset();
    m_settings.reset();
}

ProjectSettings* CZy2DProject::GetSettings() {
    return m_settings ? m_settings->GetSettings() : nullptr;
}

void CZy2DProject::Serialize(Archive& archive) {
    m_settings->Serialize(archive);
}

std::string CZy2DProject::LoadString(int id) const {
    // A missing service gives an empty text, so callers can join the parts without testing.
    return m_services.loadString ? m_services.loadString(id) : std::string();
}

void CZy2DProject::Send(int commandId) {
    if (m_frame != nullptr) m_frame->SendCommand(commandId);
}

// Makes the manager's current file the shown one and walks the status bar through loading, 80, 100
// and back to ready. With no current file the frame is still given the emptied record, but status,
// progress and document stay as they are.
void CZy2DProject::UpdateCurrentData() {
    DataFile* data = m_dataManager->GetCurrentDataFile();
    if (data != nullptr) {
        m_statusText = LoadString(res::IDS_STATUS_LOADING_DATA);
        Send(cmd::IndicatorStatus);
    }
    CurrentData* shown = m_dataManager->GetCurrentData();
    // Set before the frame and the document are called, as both are handed this same record.
    shown->dataFile = data;
    if (data != nullptr) {
        m_progress = 80;
        Send(cmd::IndicatorProgress);
    }
    if (m_frame != nullptr) {
        m_frame->ShowDataPreview(shown);
        m_frame->ShowDataProperties(shown);
    }
    if (data != nullptr) {
        m_progress = 100;
        Send(cmd::IndicatorProgress);
        if (m_document != nullptr) {
            m_document->SetCurrentData(shown);
            m_document->RefreshViews();
        }
        // Ready, and the bar empty again: left at 100 it would read as work still going on.
        m_statusText = LoadString(res::IDS_STATUS_READY);
        Send(cmd::IndicatorStatus);
        m_progress = 120;
        Send(cmd::IndicatorProgress);
    }
}

void CZy2DProject::ShowDataList(DataCatalog* catalog) {
    if (m_frame != nullptr) m_frame->ShowDataList(catalog);
}

void CZy2DProject::UpdateAllViews(CurrentData* data) {
    if (m_document == nullptr) return;
    m_document->SetCurrentData(data);
    m_document->RefreshViews();
}

int CZy2DProject::NotifyActiveView(int type) {
    return m_frame != nullptr ? m_frame->NotifyActiveView(type, 0, 0) : 0;
}

void CZy2DProject::CloseCurrentData() {
    // Runs even when no data is open; the index test further down stops only the data part.
    if (ProjectSettings* settings = GetSettings()) ResetProjectSettings(settings);
    if (m_frame != nullptr) {
        m_frame->ClearDataList();
        m_frame->ClearDataProperties();
    }
    // An index of -1 means no entry is current, so there is nothing to drop or redraw.
    if (m_dataManager->GetCatalog()->GetCurrentIndex() == -1) return;
    m_dataManager->DropCurrentData();
    UpdateCurrentData();
}

void CZy2DProject::EndDocument(DocumentLink* document) {
    // A document that is not the attached one must not close the project of the one that is.
    if (document == nullptr || document != m_document) return;
    // Cleared before CloseCurrentData, which reaches UpdateCurrentData; with the pointer still
    // set, that could refresh the views of the document that is ending.
    m_document = nullptr;
    CloseCurrentData();
    m_dataManager->CloseProject();
    m_projectFolder.clear();
    if (m_frame == nullptr) return;
    m_frame->ClearDataList();
    m_frame->ShowDataPreview(m_dataManager->GetCurrentData());
    m_frame->ClearDataProperties();
    Send(cmd::IndicatorResolution);
}

void CZy2DProject::GetInstrumentState(std::int32_t& serial, std::int32_t& model, std::int32_t& version) {
    // Zeroed first, so that all three outputs are defined when no instrument object is set.
    serial = 0;
    model = 0;
    version = 0;
    if (m_instrument == nullptr) return;
    serial = m_instrument->GetConnectedSerial();
    // Model and version are asked for by serial number, so the serial has to be read first.
    model = m_instrument->GetModelType(serial);
    version = m_instrument->GetInstrumentVersion(serial);
}

std::int16_t CZy2DProject::GetRecordOption() {
    const ProjectSettings* settings = GetSettings();
    return settings != nullptr ? settings->display.measurementPage.recordOption : 0;
}

std::int16_t CZy2DProject::GetUserCalibrationType() {
    const ProjectSettings* settings = GetSettings();
    return settings != nullptr ? settings->userCalibration.type : 0;
}

void CZy2DProject::GetTitles(std::string& name, std::string& folder) {
    name = m_services.projectName ? m_services.projectName() : std::string();
    folder = m_projectFolder;
}

void CZy2DProject::SetProjectFolder(std::string folder) {
    m_projectFolder = std::move(folder);
    if (m_frame != nullptr) m_frame->ShowProjectFolder(m_projectFolder);
}

void CZy2DProject::GetLensSelection(std::int16_t& lens, std::int16_t& focus) {
    lens = m_lens;
    focus = m_focus;
}

void CZy2DProject::SetLensSelection(std::int16_t lens, std::int16_t focus) {
    m_lens = lens;
    m_focus = focus;
}

DataCatalog* CZy2DProject::GetDataCatalog() {
    return m_dataManager->GetCatalog();
}

std::string CZy2DProject::GetInstrumentPresenceText() const {
    return LoadString(m_instrumentPresent != 0 ? res::IDS_INSTRUMENT_PRESENT : res::IDS_INSTRUMENT_ABSENT);
}

void CZy2DProject::InstrumentConnectionLost() {
    // The instrument list is read anew, so the flag tells whether at least one instrument is
    // attached now, not whether one is connected.
    m_instrumentPresent = m_instrument != nullptr && m_instrument->UpdateInstrumentList() >= 1 ? 1 : 0;
    Send(cmd::IndicatorPresence);
    Send(cmd::IndicatorConnection);
}

std::string CZy2DProject::GetConnectionStatusText() const {
    if (m_instrumentPresent == 0) return {};
    const std::int32_t serial = m_instrument != nullptr ? m_instrument->GetConnectedSerial() : 0;
    // Before a connection there is no model and no serial number to show.
    if (serial <= 0) return {};
    const std::int32_t model = m_instrument != nullptr ? m_instrument->GetModelType(serial) : -1;
    // Only models 0 and 1 have a name; any other number leaves the name blank but still shows the
    // serial.
    const std::string modelText = model == 0   ? LoadString(res::IDS_MODEL_NAME_0)
                                  : model == 1 ? LoadString(res::IDS_MODEL_NAME_1)
                                               : std::string();
    return LoadString(res::IDS_MODEL) + ": " + modelText + " " + LoadString(res::IDS_SERIAL_NUMBER) + ": " +
           std::to_string(serial);
}

std::string CZy2DProject::GetResolutionText() {
    CurrentData* shown = m_dataManager->GetCurrentData();
    // Also refreshes the shown record, so asking for the text has a side effect on what
    // GetCurrentData returns.
    shown->dataFile = m_dataManager->GetCurrentDataFile();
    const int size = shown->dataFile != nullptr ? shown->dataFile->dataSettings.dataSize : 0;
    // The data is square, so one size serves both sides: 500 gives "500x500" after the label. Size
    // 0 or no file leaves only the label and colon.
    if (size != 0) return Format("%s: %dx%d", LoadString(res::IDS_RESOLUTION), size, size);
    return LoadString(res::IDS_RESOLUTION) + ": ";
}

std::string CZy2DProject::GetUnitText() const {
    // Without the service the value is 0, which selects foot-candles.
    const int brightness = m_services.brightness ? m_services.brightness() : 0;
    return LoadString(brightness != 0 ? res::IDS_UNIT_LUX : res::IDS_UNIT_FOOTCANDLE);
}

int CZy2DProject::GetCurrentDataTitle(std::string& title) const {
    title.clear();
    // 4 is returned only when there is no manager. No current path and a file that cannot be
    // opened both return 0 and show themselves by the empty title.
    if (!m_dataManager) return 4;
    const std::string path = m_dataManager->GetCurrentDataPath();
    if (path.empty()) return 0;
    // Opened only as a regular file: a FIFO put in its place must not block the title.
    std::error_code ec;
    const int fd = platform::OpenRegularFile(path, std::numeric_limits<std::uintmax_t>::max(), ec);
    if (fd < 0) return 0;
    ::close(fd);
    title = GetFileTitleNoExt(path);
    return 0;
}

void CZy2DProject::RenameDataEntry(const std::string& oldPath, const std::string& newPath) {
    m_dataManager->GetCatalog()->SetEntryPath(oldPath, newPath);
}

// Returns 1 when all paths share one resolution. An empty list and a single path count as equal.
int CZy2DProject::HaveSameResolution(const std::vector<std::string>& paths) {
    const DataCatalog& catalog = *m_dataManager->GetCatalog();
    bool first = true;
    std::int32_t resolution = 0;
    for (const std::string& path : paths) {
        const std::int32_t index = catalog.FindEntry(path);
        // A path missing from the catalogue counts as resolution -1: it differs from a listed file
        // of 500, but two missing paths match each other.
        const std::int32_t value = index < 0 ? -1 : catalog.Entries()[std::size_t(index)].resolution;
        if (first) {
            resolution = value;
            first = false;
        } else if (value != resolution) {
            return 0;
        }
    }
    return 1;
}

std::string CZy2DProject::ChangeSyncFrequency(int kind, std::int16_t key, double hertz) {
    if (m_instrument == nullptr) return {};
    m_instrument->SetSyncFrequency(kind, hertz);
    // The frequency has already been set at this point; kinds above 8 merely have no parameter
    // text to return.
    if (kind > 8) return {};
    const auto list = m_instrument->GetParameterList(kind);
    // Searched from the back, so the last entry wins when a key occurs twice. An unknown key falls
    // back to the first entry.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->first == key) return it->second;
    return list.empty() ? std::string() : list.front().second;
}

int CZy2DProject::RunStartSequence(bool commandLineProject, const std::string& path) {
    const int instruments = m_instrument != nullptr ? m_instrument->UpdateInstrumentList() : 0;
    if (m_services.showOptionsAtStart && m_services.showOptionsAtStart()) Send(cmd::Options);
    // Reset before the connect command goes out; done afterwards, it would wipe a lens selection
    // stored while that command runs.
    m_lens = 0;
    m_focus = 0;
    if (instruments >= 1) {
        m_instrumentPresent = 1;
        Send(cmd::InstrumentConnect);
    }
    if (commandLineProject) {
        if (m_services.openProjectAtStart) m_services.openProjectAtStart(path);
    } else {
        Send(cmd::StartDialog);
    }
    // Only the fields are set here, with no indicator command; 120 is the value UpdateCurrentData
    // uses for an empty bar.
    m_statusText = LoadString(res::IDS_STATUS_READY);
    m_progress = 120;
    return 1;
}

void CZy2DProject::Post(int commandId) {
    if (m_frame != nullptr) m_frame->PostCommand(commandId);
}

int CZy2DProject::ResendConditionAtFirstRow() {
    if (m_instrument == nullptr) return 0;
    // Works on a copy, so only the condition sent has row 1. The callers take a result of 1 as
    // success; the 0 for a missing instrument counts as failure with them.
    InstrumentCondition condition = m_instrument->GetCondition();
    condition.exposureRow = 1;
    return m_instrument->SendCondition(condition);
}

int CZy2DProject::ShowMeasurementDialog(int mode) {
    if (m_dialogs == nullptr || GetSettings() == nullptr) return 0;
    const int result = m_dialogs->RunMeasurementDialog(*GetSettings(), m_projectFolder, mode);
    // The condition is sent again whether or not the dialog ended with OK, and a failed send leads
    // to a disconnect in both cases.
    const int sent = ResendConditionAtFirstRow();
    if (sent == 1) {
        if (result == 1) Post(cmd::MeasureRun);
        return result;
    }
    // The error box appears only after OK; after a cancel the disconnect is posted without one.
    // The dialog's own result is returned either way.
    if (result == 1 && m_messages != nullptr) InstrumentError(*m_messages).ShowError(sent);
    Post(cmd::InstrumentDisconnect);
    return result;
}

int CZy2DProject::RunMeasurement() {
    if (m_dialogs == nullptr || GetSettings() == nullptr) return 0;
    // A measurement that ended with OK leaves the condition as it measured.
    if (m_dialogs->RunMeasurementProgress(*GetSettings(), m_projectFolder) == 1) return 0;
    // Reached when the progress dialog ended with anything but 1: the condition goes back to row
    // 1, and the instrument is disconnected if that fails.
    if (ResendConditionAtFirstRow() != 1) Post(cmd::InstrumentDisconnect);
    return 0;
}

int CZy2DProject::ShowConnectDialog() {
    ProjectSettings* settings = GetSettings();
    if (m_dialogs == nullptr || settings == nullptr) return 0;
    m_dialogs->RunConnectDialog(*settings);
    // The lens and focus are taken over whatever the dialog returned. Success is judged only by a
    // serial number above 0.
    SetLensSelection(std::int16_t(settings->measureCondition.lens), settings->measureCondition.focusIndex);
    if (m_instrument == nullptr || m_instrument->GetConnectedSerial() <= 0) return 0;
    // connected, so attached, whatever the start found
    m_instrumentPresent = 1;
    Send(cmd::IndicatorPresence);
    Send(cmd::IndicatorConnection);
    if (m_frame != nullptr) m_frame->UpdateCommandState();
    if (m_services.setMaintenanceAutoOpen) m_services.setMaintenanceAutoOpen(1);
    Post(cmd::MaintenanceInfo);
    return 1;
}

int CZy2DProject::RunStartChoice() {
    if (m_dialogs == nullptr) return 0;
    const int command = StartChoices::CommandOf(m_dialogs->RunStartDialog());
    // 0 stands for a choice without a command, so nothing is sent for it.
    if (command != 0) Send(command);
    return command;
}

int CZy2DProject::ShowOptionsDialog() {
    if (m_dialogs != nullptr && m_dialogs->RunOptionsDialog() == 1) NotifyActiveView(1);
    // The folder path is sent even after a cancelled dialog; -1600 is the result when that service
    // is not set.
    return m_services.sendCalibrationFolderPath ? m_services.sendCalibrationFolderPath() : -1600;
}

void CZy2DProject::ShowDataOutputDialog() {
    if (m_dialogs != nullptr && m_dialogs->RunDataOutputDialog() == 1) NotifyActiveView(4);
}

int CZy2DProject::EditDataSettings(const std::vector<std::string>& paths, std::vector<int>& sizes) {
    DataFile* data = m_dataManager->GetCurrentDataFile();
    if (m_dialogs == nullptr || data == nullptr) return 0;
    // Read before the dialog runs, because the dialog gets the record itself and may change the
    // size in place. ApplyDataSettings needs the former value.
    const int oldSize = data->dataSettings.dataSize;
    const int result = m_dialogs->RunDataSettingDialog(*data, data->working.data());
    if (result != 0) {
        m_dataManager->ApplyDataSettings(&paths, &sizes, oldSize);
        ReportReevaluationFailures();
    }
    return result;
}

int CZy2DProject::EditEvaluationCondition(const std::vector<std::string>& paths) {
    DataFile* data = m_dataManager->GetCurrentDataFile();
    ProjectSettings* settings = GetSettings();
    if (m_dialogs == nullptr || data == nullptr || settings == nullptr) return 0;
    // The dialog gets the planes only if the buffer holds all three; a shorter one is passed as
    // null rather than read past its end.
    float* planes = data->working.size() >= 3 * DataRecord::kPlaneValues ? data->working.data() : nullptr;
    const int result = m_dialogs->RunEvaluationConditionDialog(*settings, data, planes);
    if (result != 0) {
        m_dataManager->ApplyEvaluationCondition(&paths);
        ReportReevaluationFailures();
    }
    return result;
}

void CZy2DProject::ReportReevaluationFailures() {
    // The list comes from the manager, so this has to follow the Apply call whose refusals it
    // reports. An empty list means no message.
    const std::vector<RefusedFile>& failed = m_dataManager->ReevaluationRefusals();
    if (failed.empty() || m_messages == nullptr) return;
    // Behind the box the status bar tells what holds: the command is over, the refused size undone.
    Send(cmd::IndicatorStatus);
    Send(cmd::IndicatorResolution);
    const TextLookup texts = [this](int id) { return m_messages->Text(id); };
    std::string text = m_messages->Text(ids::IDS_FILES_NOT_UPDATED).value_or(std::string());
    for (const RefusedFile& file : failed) {
        // One line for each file, with " - " and the reason added only where the refusal has a
        // text.
        text += "\n" + file.path;
        const std::string why = FileRefusalText(file.refusal, texts);
        if (!why.empty()) text += " - " + why;
    }
    m_messages->Show(ids::IDS_FILES_NOT_UPDATED, text, MessageIcon::Error);
}

} // namespace zy
