/*
 * Drives a dialog that lists the instruments, shows which lenses are usable on each, connects one
 * of them and installs calibration data from a medium. Open fetches the list into m_rows and
 * settles a first lens; SelectionChanged then redraws m_controls for the chosen row. Connect acts
 * on m_selected and m_lens, which the selection and ChooseLens keep up to date.
 * LoadCalibrationData copies files into the calibration folder, has the library read them and
 * refreshes the selected row.
 */
#include "app/measure/ConnectDialogModel.h"

#include "app/core/ApplicationSettings.h"
#include "app/core/FileRefusal.h"
#include "app/core/InstrumentError.h"
#include "app/core/LensFocusTable.h"
#include "app/core/ProjectSettings.h"
#include "app/core/SystemError.h"
#include "app/core/UserMessages.h"
#include "app/measure/CalibrationMedium.h"
#include "app/measure/InstrumentFacade.h"
#include "extlibs/res/ResourceIds.h"
#include "platform/UserFolders.h"

#include <system_error>

namespace zy {

namespace fs = std::filesystem;

namespace {
constexpr int kNoInstrumentText = res::IDS_CONNECT_NO_INSTRUMENT;
constexpr int kNoMediumFolderText = res::IDS_CONNECT_NO_MEDIUM_FOLDER;
constexpr int kNoInstrumentAfterInstallText = res::IDS_ERR_INSTRUMENT;
constexpr int kNoDataInFolderText = res::IDS_CONNECT_NO_CALIBRATION_IN_FOLDER;
constexpr int kNoCalibrationData = -1050;
constexpr int kTooManyDefects = -1403;
} // namespace

ConnectDialogModel::ConnectDialogModel(InstrumentFacade& facade, ProjectSettings& project,
                                       ApplicationSettings& application, UserMessages& messages)
    : m_facade(facade), m_project(project), m_application(application), m_messages(messages),
      m_chooserStart(platform::DefaultCalibrationFolder()) {}

int ConnectDialogModel::ModelTextId(int modelVariant) {
    return modelVariant == 0   ? res::IDS_MODEL_NAME_0
           : modelVariant == 1 ? res::IDS_MODEL_NAME_1
                               : res::IDS_MODEL_NAME_OTHER;
}

// Returns false when there is nothing to show, after telling the user why. A result of 0 and an
// empty list both count as no instrument; other negative results are shown as instrument errors.
bool ConnectDialogModel::Open() {
    const int result = m_facade.UpdateInstrumentList();
    if (result == 0) {
        m_messages.Show(kNoInstrumentText, m_messages.Text(kNoInstrumentText).value_or(""),
                        MessageIcon::Error);
        return false;
    }
    // -1050 keeps the list: its instrument is shown, with the installation offered.
    if (result < 0 && result != kNoCalibrationData) {
        InstrumentError(m_messages).ShowError(result);
        return false;
    }
    TakeInstrumentRows();
    if (m_rows.empty()) {
        m_messages.Show(kNoInstrumentText, m_messages.Text(kNoInstrumentText).value_or(""),
                        MessageIcon::Error);
        return false;
    }
    m_statusTexts.assign(m_rows.size(), {});
    m_lens = m_application.SelectedLens;
    m_controls = Controls{};
    // This pass fills the status texts of each row and may show messages. Only row 0 may move
    // m_lens, because it is the row selected next; the fallback lens of a later row stays in the
    // local copy and is dropped.
    for (int row = 0; row < RowCount(); ++row) {
        int lens = m_lens;
        ShowInstrumentRow(row, lens, true);
        if (row == 0) m_lens = lens;
    }
    // The window selects row 0 next, which runs SelectionChanged.
    m_controls = Controls{};
    return true;
}

void ConnectDialogModel::TakeInstrumentRows() {
    m_rows = m_facade.Instruments();
    // The library keeps the folder it had when it is given one that does not exist, so what it
    // found usable lies elsewhere: the folder the user chose holds no file of any lens, which is
    // status 1 (calibrated on the instrument, its data missing), as a later start finds it.
    const std::string& chosen = m_application.CalibDataPath;
    // With the error code, the folder test reports a failed query as false instead of throwing, so
    // a folder that cannot be queried is treated like one that does not exist.
    std::error_code ec;
    if (chosen.empty() || fs::is_directory(chosen, ec)) return;
    for (InstrumentProperty& property : m_rows)
        for (std::uint8_t& status : property.lensStatus)
            if (status == 0) status = 1;
}

// Keeps the given lens if its status is 0, otherwise moves it to the first usable one: lens 3 with
// statuses 1, 0, 0, 2 becomes lens 1. With no usable lens the argument stays unchanged and Connect
// stays disabled. Messages appear only with messageCheck, so selecting a row does not repeat what
// Open has already said.
void ConnectDialogModel::ShowInstrumentRow(int row, int& lens, bool messageCheck) {
    const std::vector<InstrumentProperty>& list = m_rows;
    if (row < 0 || row >= static_cast<int>(list.size())) return;
    const InstrumentProperty& property = list[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(row) >= m_statusTexts.size())
        m_statusTexts.resize(static_cast<std::size_t>(row) + 1);
    // A row without a usable lens never keeps the previous row's Connect.
    m_controls.okEnabled = false;
    bool chosen = false;
    if (lens >= 0 && lens < kLensCount && property.lensStatus[lens] == 0) {
        m_controls.okEnabled = true;
        m_controls.radioChecked = {};
        m_controls.radioChecked[static_cast<std::size_t>(lens)] = true;
        chosen = true;
    }
    // Stays true only if each lens has status 2. A single lens with another status rules out the
    // first message below and makes the second one possible.
    bool allMissing = true;
    for (int i = 0; i < kLensCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const int status = property.lensStatus[i];
        if (status != 2) allMissing = false;
        if (status == 0) {
            m_statusTexts[static_cast<std::size_t>(row)][at] = kUsableText;
            m_controls.radioEnabled[at] = true;
            m_controls.labelEnabled[at] = true;
            m_controls.usablePicture[at] = true;
            // Runs for the first usable lens only, and only if the requested one was not usable.
            // Clearing the radio buttons first keeps a single one checked.
            if (!chosen) {
                m_controls.radioChecked = {};
                m_controls.radioChecked[at] = true;
                m_controls.okEnabled = true;
                lens = i;
                chosen = true;
            }
        } else {
            m_statusTexts[static_cast<std::size_t>(row)][at] = status == 1 ? kUnusableText : kMissingText;
            // Cleared explicitly, since m_controls may still hold the state of the row shown
            // before.
            m_controls.radioChecked[at] = false;
            m_controls.radioEnabled[at] = false;
            m_controls.labelEnabled[at] = false;
            m_controls.usablePicture[at] = false;
        }
    }
    if (messageCheck && allMissing) {
        const int id = InstrumentErrorStringId(kNoCalibrationData);
        if (id > 0) m_messages.Show(id, m_messages.Text(id).value_or(""), MessageIcon::None);
    }
    // Lenses calibrated on the instrument but none usable: when the folder holds none of its data,
    // that is what the user has to know, not "out of date or damaged".
    if (messageCheck && !allMissing && !chosen &&
        !HoldsCalibrationData(CalibrationFolder(), property.serialNumber)) {
        std::string text = m_messages.Text(kNoDataInFolderText).value_or("");
        // The serial number goes in before the folder, so a folder name that contains "%d" is not
        // taken for the placeholder. A text without a placeholder is shown as it is.
        if (const auto at = text.find("%d"); at != std::string::npos)
            text.replace(at, 2, std::to_string(property.serialNumber));
        if (const auto at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, CalibrationFolder().string());
        m_messages.Show(kNoDataInFolderText, text, MessageIcon::Warning);
    }
}

fs::path ConnectDialogModel::CalibrationFolder() const {
    // an empty folder setting is never handed to the library, which then reads its own
    return m_application.CalibDataPath.empty() ? platform::DefaultCalibrationFolder()
                                               : fs::path(m_application.CalibDataPath);
}

// For serial 123 this looks in the subfolder 123 for a name that starts with "123_"; rfind from
// position 0 is a plain prefix test. Deeper folders are not searched. A missing or unreadable
// folder sets the error code, which ends the loop and gives false.
bool ConnectDialogModel::HoldsCalibrationData(const fs::path& folder, int serial) {
    // the instrument's files are <folder>/<serial>/<serial>_...
    const std::string prefix = std::to_string(serial) + "_";
    std::error_code ec;
    for (fs::directory_iterator it(folder / std::to_string(serial), ec), end; !ec && it != end;
         it.increment(ec))
        if (it->path().filename().string().rfind(prefix, 0) == 0) return true;
    return false;
}

// A negative row means no selection and resets all controls. Otherwise m_lens is passed by
// reference, so selecting a row on which the current lens is unusable changes the lens that
// Connect will use.
void ConnectDialogModel::SelectionChanged(int selectedRow) {
    m_selected = selectedRow;
    if (selectedRow >= 0) {
        m_controls.loadEnabled = true;
        ShowInstrumentRow(selectedRow, m_lens, false);
        return;
    }
    m_controls = Controls{};
}

// A lens whose radio button is disabled is ignored, which keeps m_lens on a usable lens of the
// selected row.
void ConnectDialogModel::ChooseLens(int lens) {
    if (lens < 0 || lens >= kLensCount || !m_controls.radioEnabled[static_cast<std::size_t>(lens)]) return;
    m_lens = lens;
    m_controls.radioChecked = {};
    m_controls.radioChecked[static_cast<std::size_t>(lens)] = true;
}

// Ends an existing connection before opening the new one, then records the connected row and the
// model variant. Returns the library's own code, in which 1 is success.
int ConnectDialogModel::ConnectInstrument(int row) {
    InstrumentSdk& sdk = m_facade.Sdk();
    if (sdk.DisconnectInstrument() == 1) m_facade.SetConnectedIndex(-1);
    const int rc = sdk.ConnectInstrument(row);
    // A connection with too many defective pixels stays open: it counts as connected.
    m_facade.SetConnectedIndex(rc == 1 || rc == kTooManyDefects ? row : -1);
    InstrumentProperty property{};
    // The index must be set before this point, because the properties are asked for by connected
    // index. If they cannot be read, the model variant falls back to 0.
    const int connected = m_facade.ConnectedIndex();
    m_facade.ParameterLists().SetModelVariant(
        sdk.GetInstrumentProperty(connected, &property) == 1 ? property.modelVariant : 0);
    // After a refused connection the library is told to disconnect again, so that no half-open
    // connection remains. The code returned is still that of the connection attempt.
    if (rc != 1 && rc != kTooManyDefects) {
        if (sdk.DisconnectInstrument() == 1) m_facade.SetConnectedIndex(-1);
    }
    return rc;
}

// Connects the selected row and then brings the project, the application settings and the
// instrument to the chosen lens. Too many defective pixels are reported to the user, but the setup
// goes on and the caller still gets that code.
int ConnectDialogModel::Connect() {
    const int rc = ConnectInstrument(m_selected);
    if (rc != 1) InstrumentError(m_messages).ShowError(rc);
    if (rc != 1 && rc != kTooManyDefects) return rc;

    InstrumentCondition condition{};
    // Starts from the condition the instrument reports, so that fields not set below keep their
    // values. If the read fails, the last condition known to the facade is used.
    if (m_facade.Sdk().GetInstrumentCondition(&condition) == 1)
        m_facade.SetCurrentCondition(condition);
    else
        condition = m_facade.CurrentCondition();
    if (m_lens >= 0 && m_lens <= 4) {
        m_facade.ParameterLists().SetLensTypeField(m_lens);
        m_facade.ParameterLists().SetLensType(m_lens);
    }
    condition.lens = static_cast<std::uint16_t>(m_lens);
    m_application.SelectedLens = static_cast<std::int16_t>(m_lens);
    MeasureCondition& measure = m_project.measureCondition;
    measure.lens = static_cast<std::int16_t>(m_lens);
    // The stored focus index may belong to another lens with a longer scale, so it is clamped for
    // the new lens first. Project and instrument then get the same clamped value.
    int focus = measure.focusIndex;
    LensFocusTable::ClampFocusDistanceIndex(m_lens, focus);
    measure.focusIndex = static_cast<std::int16_t>(focus);
    condition.focusIndex = static_cast<std::int16_t>(focus);
    // Sent last, once lens and focus are both set, so the instrument gets them in a single
    // condition.
    m_facade.SendCondition(condition);
    return rc;
}

// Gives the folder for the selected instrument's serial number under a root. An empty path means
// there was no root or no valid selection; callers take it as nothing found.
fs::path ConnectDialogModel::SourceFor(const fs::path& root) const {
    const std::vector<InstrumentProperty>& list = m_facade.Instruments();
    if (root.empty() || m_selected < 0 || m_selected >= static_cast<int>(list.size())) return {};
    return CalibrationMedium::SerialFolder(root, list[static_cast<std::size_t>(m_selected)].serialNumber);
}

void ConnectDialogModel::ShowSystemError(int error, const fs::path& path) {
    ShowFileWriteFailure(m_messages, path.string(), std::error_code(error, std::generic_category()));
}

// Finds the source, prepares the target folder, copies, then has the library read the list again.
// Stopped is returned for every end before that reading, CloseDialog when no instrument is left to
// show afterwards, and Installed when the selected row has been refreshed.
ConnectDialogModel::InstallResult ConnectDialogModel::LoadCalibrationData(const CalibrationMedium& medium,
                                                                          InstallWindow& window) {
    const fs::path calibrationFolder = m_application.CalibDataPath;
    const fs::path root = medium.FirstMediumRoot();
    fs::path source = SourceFor(root);
    if (source.empty()) {
        std::error_code missing;
        // The folder chooser opens at the medium if there is one, otherwise at m_chooserStart if
        // that folder exists. With neither, it gets the empty root.
        const fs::path start =
            !root.empty() || !fs::is_directory(m_chooserStart, missing) ? root : m_chooserStart;
        const std::optional<fs::path> chosen = window.ChooseFolder(start);
        if (!chosen) return InstallResult::Stopped;
        // The user's folder is treated as another medium root, so the serial folder is looked up
        // below it in the same way.
        source = SourceFor(*chosen);
        if (source.empty()) {
            m_messages.Show(kNoMediumFolderText, m_messages.Text(kNoMediumFolderText).value_or(""),
                            MessageIcon::Information);
            return InstallResult::Stopped;
        }
    }
    std::error_code ec;
    // The plain setting is used here, not the default that CalibrationFolder would put in its
    // place, so an empty setting ends with a message before anything is copied.
    if (calibrationFolder.empty()) {
        ShowFolderWriteFailure(m_messages, calibrationFolder.string(),
                               std::make_error_code(std::errc::no_such_file_or_directory));
        return InstallResult::Stopped;
    }
    fs::create_directories(calibrationFolder, ec);
    if (ec) {
        ShowFolderWriteFailure(m_messages, calibrationFolder.string(), ec);
        return InstallResult::Stopped;
    }
    CalibrationCopy copy(source, calibrationFolder);
    const CalibrationCopy::Outcome outcome = window.RunCopy(copy);
    // A cancelled copy installs nothing: the earlier set stays as it was.
    if (outcome == CalibrationCopy::Outcome::Cancelled) return InstallResult::Stopped;
    if (outcome != CalibrationCopy::Outcome::Copied) {
        // Three kinds of failure get different messages: a source that cannot be read, a target
        // folder that cannot be written, and a target file that cannot be written.
        if (copy.ErrorWhileReading()) {
            const std::string path = copy.ErrorPath().string();
            const FileRefusal why{FileRefusal::Reason::System,
                                  std::error_code(copy.ErrorCode(), std::generic_category())};
            m_messages.Show(kTextFileUnreadable,
                            FileRefusalMessage(kTextFileUnreadable, path, why,
                                               [this](int id) { return m_messages.Text(id); }),
                            MessageIcon::Error);
        } else if (copy.ErrorOnFolder()) {
            ShowFolderWriteFailure(m_messages, copy.ErrorPath().string(),
                                   std::error_code(copy.ErrorCode(), std::generic_category()));
        } else {
            ShowSystemError(copy.ErrorCode(), copy.ErrorPath());
        }
        return InstallResult::Stopped;
    }

    // The library gets the folder before the list is updated, so that the new statuses come from
    // the files just copied.
    m_facade.Sdk().SetCalibrationFolderPath(m_application.CalibDataPath.c_str());
    const int result = m_facade.UpdateInstrumentList();
    // A negative result alone does not end here: if the library still lists instruments, the
    // refresh goes on. With an empty list, a negative result is shown as an error and any other as
    // no instrument.
    if (result == 0 || m_facade.Instruments().empty()) {
        if (result < 0)
            InstrumentError(m_messages).ShowError(result);
        else
            m_messages.Show(kNoInstrumentAfterInstallText,
                            m_messages.Text(kNoInstrumentAfterInstallText).value_or(""), MessageIcon::Error);
        return InstallResult::CloseDialog;
    }
    TakeInstrumentRows();
    // Resizing keeps the texts of the other rows; only those of the selected row are written again
    // below.
    m_statusTexts.resize(m_rows.size());
    int lens = m_lens;
    ShowInstrumentRow(m_selected, lens, false);
    SelectionChanged(m_selected);
    return InstallResult::Installed;
}

} // namespace zy
