/*
 * Edits the exposure, synchronisation, user calibration, count, filter and correction settings of
 * a measurement. m_controls mirrors what is shown; each choice goes into the measurement record,
 * and those that concern the instrument also into the instrument record. Changes to exposure mode,
 * shutter and calibration are handed to ChangeWithFinderRestart, while count, filter and
 * correction only enable Apply. Contact with the surrounding dialog runs through optional service
 * callbacks, each tested before it is called.
 */
#include "app/measure/DetailedParameterModel.h"

#include "app/core/FileNameHelpers.h"
#include "app/core/MeasureCondition.h"
#include "app/core/RecordHelpers.h"
#include "app/core/UserCalibrationTarget.h"
#include "app/measure/FinderDriver.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/InstrumentSdk.h"
#include "app/measure/MeasurementParameterHelper.h"
#include "extlibs/res/ResourceIds.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <algorithm>
#include <cstdio>

namespace zy {

namespace {

constexpr int kPauseMs = 200;
constexpr int kNotSynchronisedText = res::IDS_SYNC_OFF;
constexpr int kCountSuffixText = res::IDS_TIMES;
constexpr int kPixelsLabel = res::IDS_EXPOSURE_CHECK_PIXELS;
constexpr int kRowLabel = res::IDS_EXPOSURE_CHECK_ROW;
constexpr int kNothingTooBright = res::IDS_EXPOSURE_CHECK_NONE;
constexpr int kCheckFailed = res::IDS_EXPOSURE_CHECK_FAILED;
constexpr double kFreeRunningHertz = 60.0;

} // namespace

DetailedParameterModel::DetailedParameterModel(MeasurementParameterHelper& helper, FinderDriver& driver,
                                               UserCalibrationTarget& target, Services services)
    : m_helper(helper), m_driver(driver), m_target(target), m_services(std::move(services)) {
    ClearColorGamutSet(&m_gamuts);
}

std::string DetailedParameterModel::Text(int id) const {
    return m_services.text ? m_services.text(id) : std::string();
}

void DetailedParameterModel::EnableApply() {
    if (m_services.enableApply) m_services.enableApply();
}

// The flag is cleared only after the stop call and the pause. Code that sends to the instrument
// directly calls this first.
void DetailedParameterModel::Stop() {
    m_driver.Sdk().StopFinder();
    m_driver.Sleep(kPauseMs);
    m_driver.m_running = false;
}

bool DetailedParameterModel::Restart() {
    return m_driver.RestartFinder();
}

bool DetailedParameterModel::IsGamutList(const std::string& path) {
    // the extension as written: ".CCL" is a matrix calibration file
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".ccl") == 0;
}

// A gamut list is known by its extension alone. For other files the kind comes from m_calibration,
// so the file must have been read before.
int DetailedParameterModel::CalibrationKind(const std::string& path) const {
    return IsGamutList(path) ? static_cast<int>(UserCalibData::ColorGamut) : m_calibration.type;
}

// Reads the calibration file first, because the kind and the record sent both depend on its
// contents. If that fails, the calibration has already been cleared and the error is returned at
// once. With no file, the reload sets the stored flag to 0, so nothing is sent.
int DetailedParameterModel::BindParameters() {
    const int r = ReloadCalibrationFile();
    if (r != kOk) return r;
    const MeasureCondition& measure = *m_helper.workingMeasure;
    const std::string path = ArchiveTextCodec::ToUtf8(measure.userCalibrationFile);
    if (m_services.setWorkingCalibration) m_services.setWorkingCalibration(CalibrationKind(path), path);
    if (measure.userCalibration == 1) {
        // The stored flag decides here: the check box is not shown yet, and going by its empty
        // state would drop the calibration from the condition. The finder starts when the page shows.
        Stop();
        m_helper.workingCondition->userCalibration = 1;
        SendUserCalibration();
    }
    return r;
}

// Fills the controls from the measurement record and puts values outside their range back to
// defaults in it. With noRestart the records and controls are updated but nothing is sent;
// otherwise the finder is stopped first, the settings are sent and the finder is started again.
// Synchronisation comes first because it decides which shutter list applies.
void DetailedParameterModel::LoadFromCondition(bool noRestart) {
    MeasureCondition& measure = *m_helper.workingMeasure;
    InstrumentCondition& condition = *m_helper.workingCondition;
    if (!noRestart) Stop();

    int list = InstrumentParameterLists::kExposureList;
    if (measure.syncMode == 1) {
        char text[64];
        std::snprintf(text, sizeof text, "%.4f", measure.syncFrequency);
        m_controls.syncText = text;
        list = InstrumentParameterLists::kSyncList;
    } else {
        // Any mode other than 1 is stored as 0 with the fixed free-running frequency, so an old
        // frequency does not survive in the record.
        measure.syncMode = 0;
        measure.syncFrequency = kFreeRunningHertz;
        m_controls.syncText = Text(kNotSynchronisedText);
    }
    condition.syncFrequency = measure.syncFrequency;
    condition.syncMode = measure.syncMode;
    if (!noRestart) m_helper.facade->SetSyncFrequency(measure.syncMode, measure.syncFrequency);

    condition.exposureRow = measure.exposureRow;
    m_controls.shutterChoices.clear();
    m_helper.facade->ParameterLists().GetList(list, m_controls.shutterChoices);
    // A stored row that is not in the list selects entry 0, and ApplyShutter below then writes
    // that 0 into both records.
    m_controls.shutterIndex = 0;
    for (std::size_t k = 0; k < m_controls.shutterChoices.size(); ++k)
        if (m_controls.shutterChoices[k].value == measure.exposureRow) {
            m_controls.shutterIndex = static_cast<int>(k);
            break;
        }
    ApplyShutter(noRestart);

    m_controls.exposureModeIndex =
        measure.exposureMode >= 0 && measure.exposureMode <= 2 ? measure.exposureMode : 0;
    ApplyExposureMode();

    const std::string path = ArchiveTextCodec::ToUtf8(measure.userCalibrationFile);
    // Without a file the flag must be off before the check box is set from it, since
    // ApplyUserCalibration goes by the check box.
    if (path.empty()) measure.userCalibration = 0;
    m_controls.calibrationEnabled = !path.empty();
    ShowCalibrationFile(path);
    m_controls.calibrationChecked = measure.userCalibration == 1;
    ApplyUserCalibration(noRestart);
    condition.userCalibration = measure.userCalibration;

    char count[32];
    std::snprintf(count, sizeof count, "%d", measure.accumulation);
    m_controls.countText = count + Text(kCountSuffixText);

    m_controls.typeIndex = TypeEntry(measure.singleFilter, measure.filterPair);
    // Entry 0 is always stored as flag 0 with pair 1, the same values OnTypeSelected uses, so
    // choosing the shown entry again does not count as a change.
    if (m_controls.typeIndex == 0) {
        measure.singleFilter = 0;
        measure.filterPair = 1;
    }
    m_controls.smearIndex =
        measure.correctionMode == 1 || measure.correctionMode == 2 ? measure.correctionMode : 0;

    // If the finder does not start again, the dialog is cancelled.
    if (!noRestart && !Restart() && m_services.cancelDialog) m_services.cancelDialog();
}

// Pairs 0 to 2 become entries 1 to 3, but only with flag 1; everything else is entry 0.
// ReadControls turns this round: entry 3 gives flag 1 and pair 2.
int DetailedParameterModel::TypeEntry(int flag, int pair) {
    if (flag == 1 && pair >= 0 && pair <= 2) return pair + 1;
    return 0;
}

// Writes the shown choices into the records. The count is not among them, because its own handlers
// store it.
int DetailedParameterModel::ReadControls(bool reloadCalibration) {
    MeasureCondition& measure = *m_helper.workingMeasure;
    InstrumentCondition& condition = *m_helper.workingCondition;
    measure.exposureMode = condition.exposureMode = static_cast<std::int16_t>(m_controls.exposureModeIndex);
    measure.exposureRow = condition.exposureRow = static_cast<std::int16_t>(m_controls.shutterIndex);
    measure.userCalibration = condition.userCalibration = m_controls.calibrationChecked ? 1 : 0;
    // Runs after the check box has been stored, so that a file that cannot be read switches the
    // calibration off again and the box does not win over it.
    const int result = reloadCalibration ? ReloadCalibrationFile() : kOk;
    measure.singleFilter = m_controls.typeIndex == 0 ? 0 : 1;
    measure.filterPair = static_cast<std::int16_t>(m_controls.typeIndex == 0 ? 1 : m_controls.typeIndex - 1);
    measure.correctionMode = static_cast<std::int16_t>(m_controls.smearIndex);
    return result;
}

// Reads the file named in the measurement record into m_calibration or m_gamuts. No file counts as
// success, yet still clears what was loaded before. Any failure, including a missing reader
// service, clears the calibration and is returned as kFailed, whatever code the reader gave.
int DetailedParameterModel::ReloadCalibrationFile() {
    const std::string path = ArchiveTextCodec::ToUtf8(m_helper.workingMeasure->userCalibrationFile);
    if (path.empty()) {
        ClearUserCalibration();
        return kOk;
    }
    const int r =
        m_services.readCalibration ? m_services.readCalibration(path, m_calibration, m_gamuts) : kReadFailed;
    if (r != kOk) {
        ClearUserCalibration();
        return kFailed;
    }
    return kOk;
}

// Resets the controls, both records, the loaded data and the outside copies together. If one of
// them were left, a later send or redraw could bring the old calibration back.
void DetailedParameterModel::ClearUserCalibration() {
    m_controls.calibrationName.clear();
    m_controls.calibrationPath.clear();
    m_controls.calibrationChecked = false;
    m_controls.calibrationEnabled = false;
    MeasureCondition& measure = *m_helper.workingMeasure;
    measure.userCalibrationFile.clear();
    measure.userCalibration = 0;
    m_helper.workingCondition->userCalibration = 0;
    ResetUserCalibData(&m_calibration);
    ClearColorGamutSet(&m_gamuts);
    // kept as the product does it: the project's choice goes too, even if the dialog is cancelled
    if (m_services.clearProjectCalibration) m_services.clearProjectCalibration();
    if (m_services.setWorkingCalibration) m_services.setWorkingCalibration(0, std::string());
}

// Shows the name without its folder and keeps the full path beside it.
void DetailedParameterModel::ShowCalibrationFile(const std::string& path) {
    m_controls.calibrationName = path.empty() ? std::string() : StripFolder(path);
    m_controls.calibrationPath = path;
}

// Takes the check box as the truth and copies it to both records. Switching off only changes the
// flags; calibration data is sent only when it is on and noSend is false.
void DetailedParameterModel::ApplyUserCalibration(bool noSend) {
    MeasureCondition& measure = *m_helper.workingMeasure;
    InstrumentCondition& condition = *m_helper.workingCondition;
    if (!m_controls.calibrationChecked) {
        measure.userCalibration = condition.userCalibration = 0;
        return;
    }
    measure.userCalibration = condition.userCalibration = 1;
    if (!noSend) SendUserCalibration();
}

// Builds the library's record from data already in memory, so ReloadCalibrationFile must have run
// for the current path. The extension decides whether the gamut set or the single calibration is
// used.
void DetailedParameterModel::SendUserCalibration() {
    const MeasureCondition& measure = *m_helper.workingMeasure;
    const std::string path = ArchiveTextCodec::ToUtf8(measure.userCalibrationFile);
    if (m_services.loadCalibrationPath) m_services.loadCalibrationPath(path);
    UserCalibrationData record{};
    if (IsGamutList(path)) {
        // The target takes the set and computes its factors only if the set passes the check;
        // otherwise it keeps the set it had.
        if (m_target.CheckGamutSet(m_gamuts) == 1) {
            m_target.SetGamutSet(m_gamuts);
            m_target.ComputeGamutFactors();
        }
        BuildSdkGamutCalibration(record, m_gamuts);
    } else {
        BuildSdkUserCalibration(record, m_calibration);
    }
    // a refused record leaves the library's calibration as it was; nothing is shown here
    m_target.SetUserCalibrationData(record);
}

void DetailedParameterModel::OnCalibrationClicked(bool checked) {
    m_controls.calibrationChecked = checked;
    ChangeWithFinderRestart(
        m_driver, [this] { ApplyUserCalibration(false); }, [this] { EnableApply(); });
}

// Maps the list entry to mode 0, 1 or 2, with unknown entries becoming 1. The shutter can be
// chosen in mode 0 only.
void DetailedParameterModel::ApplyExposureMode() {
    const int index = m_controls.exposureModeIndex;
    m_controls.shutterEnabled = index == 0;
    const int mode = index == 0 ? 0 : index == 2 ? 2 : 1;
    m_helper.workingMeasure->exposureMode = static_cast<std::int16_t>(mode);
    m_helper.workingCondition->exposureMode = static_cast<std::int16_t>(mode);
}

void DetailedParameterModel::OnExposureModeChanged(int index) {
    // Saved first, because ApplyExposureMode overwrites it. An unchanged mode leaves the finder
    // alone; a changed one runs ApplyShutter again, since what that sends depends on the mode.
    const int before = m_helper.workingMeasure->exposureMode;
    m_controls.exposureModeIndex = index;
    ApplyExposureMode();
    if (m_helper.workingMeasure->exposureMode == before) return;
    ChangeWithFinderRestart(
        m_driver, [this] { ApplyShutter(false); }, [this] { EnableApply(); });
}

// Stores the shown row in both records even when nothing is sent. In mode 0 the whole instrument
// record goes out with that row; in the other modes the finder gets the shutter position of the
// helper instead.
void DetailedParameterModel::ApplyShutter(bool noSend) {
    const auto row = static_cast<std::int16_t>(m_controls.shutterIndex);
    m_helper.workingCondition->exposureRow = row;
    m_helper.workingMeasure->exposureRow = row;
    if (noSend) return;
    if (m_helper.workingMeasure->exposureMode == 0) {
        m_helper.facade->SendCondition(*m_helper.workingCondition);
        // the next brightness choice always goes out
        m_helper.lastShutterSent = -1;
    } else {
        // the finder keeps the finder page's brightness
        m_helper.SelectShutter(static_cast<std::int16_t>(*m_helper.shutterPosition));
    }
}

// Choosing the stored row again returns early, so the finder is not interrupted for nothing.
void DetailedParameterModel::OnShutterChanged(int index) {
    if (index == m_helper.workingMeasure->exposureRow) return;
    m_controls.shutterIndex = index;
    ChangeWithFinderRestart(
        m_driver, [this] { ApplyShutter(false); }, [this] { EnableApply(); });
}

// The path is stored first because ReloadCalibrationFile reads it from the record. If the file is
// refused, the reload clears that path and the flag, so the earlier calibration is gone as well.
int DetailedParameterModel::OnCalibrationFileChosen(const std::string& path) {
    m_helper.workingMeasure->userCalibrationFile = ArchiveTextCodec::FromUtf8(path);
    if (ReloadCalibrationFile() != kOk) return kFailed;
    m_controls.calibrationEnabled = true;
    m_controls.calibrationChecked = true;
    m_helper.workingMeasure->userCalibration = 1;
    ShowCalibrationFile(path);
    // Must follow the reload, since the kind of a file that is not a gamut list comes from the
    // data just read.
    if (m_services.setWorkingCalibration) m_services.setWorkingCalibration(CalibrationKind(path), path);
    EnableApply();
    return kOk;
}

// The row is shown by its text in the list. A negative row or an empty list gives the dashes, and
// a row that is not in the list gives the text of the first entry.
std::string DetailedParameterModel::ExposureCheckText(int pixels, int row,
                                                      const std::vector<ParameterChoice>& list,
                                                      const std::string& pixelsLabel,
                                                      const std::string& rowLabel) {
    std::string shutter = "----";
    if (row >= 0 && !list.empty()) {
        shutter = list.front().text;
        for (const ParameterChoice& choice : list)
            if (choice.value == row) {
                shutter = choice.text;
                break;
            }
    }
    return pixelsLabel + ": " + std::to_string(pixels) + "\n" + rowLabel + ": " + shutter;
}

// Runs the check in exposure mode 0 with the shown shutter row, whatever mode was set before. The
// finder is stopped before the condition is sent. Afterwards the controls are loaded again only if
// the finder could be restarted.
void DetailedParameterModel::OnExposureCheck() {
    MeasureCondition& measure = *m_helper.workingMeasure;
    InstrumentCondition& condition = *m_helper.workingCondition;
    condition.syncMode = measure.syncMode;
    condition.syncFrequency = measure.syncFrequency;
    condition.exposureMode = measure.exposureMode = 0;
    condition.exposureRow = measure.exposureRow = static_cast<std::int16_t>(m_controls.shutterIndex);
    Stop();
    m_helper.facade->SendCondition(condition);
    CheckProgressModel::ExposureCheckResult result;
    // False if the service is missing or the check did not run to its end; then no message
    // appears. Otherwise -1 means failure, 0 nothing too bright, and any other value is the pixel
    // count shown.
    const bool ended = m_services.runExposureCheck && m_services.runExposureCheck(result);
    // A check that failed is told as such: it never passes for one that found nothing.
    if (ended && result.value == -1 && m_services.showCheckFailure)
        m_services.showCheckFailure(kCheckFailed, result.code);
    if (ended && result.value != -1 && m_services.showInformation) {
        if (result.value != 0) {
            std::vector<ParameterChoice> list;
            // The list must fit the synchronisation mode, because the same row number can stand
            // for another text in the other list.
            m_helper.facade->ParameterLists().GetList(measure.syncMode == 1
                                                          ? InstrumentParameterLists::kSyncList
                                                          : InstrumentParameterLists::kExposureList,
                                                      list);
            m_services.showInformation(
                ExposureCheckText(result.value, result.Row(), list, Text(kPixelsLabel), Text(kRowLabel)));
        } else {
            m_services.showInformation(Text(kNothingTooBright));
        }
    }
    // the working row stays: the user picks the row the message names
    if (Restart()) LoadFromCondition(false);
}

void DetailedParameterModel::OnSyncButton() {
    if (!m_services.runSyncDialog) return;
    MeasureCondition& measure = *m_helper.workingMeasure;
    const int oldFlag = measure.syncMode;
    const double oldHertz = measure.syncFrequency;
    // The dialog works on copies, so cancelling it leaves the record untouched.
    int flag = oldFlag;
    double hertz = oldHertz;
    if (!m_services.runSyncDialog(&flag, &hertz)) return;
    measure.syncMode = static_cast<std::int16_t>(flag);
    if (flag == 1) measure.syncFrequency = hertz;
    // Compared before LoadFromCondition, which may itself reset the frequency and would then hide
    // or fake a change.
    if (measure.syncMode != oldFlag || measure.syncFrequency != oldHertz) EnableApply();
    LoadFromCondition(false);
    // Comes last, so that the helper works with the synchronisation settings LoadFromCondition has
    // stored.
    m_helper.RefreshShutterChoices();
}

// Reads the number at the start of a text and ignores what follows: "12 times" gives 12, "-5x"
// gives -5, and a text without leading digits gives 0. Blanks, tabs and one sign may come first.
int DetailedParameterModel::LeadingCount(const std::string& text) {
    std::size_t k = 0;
    while (k < text.size() && (text[k] == ' ' || text[k] == '\t'))
        ++k;
    bool negative = false;
    if (k < text.size() && (text[k] == '-' || text[k] == '+')) negative = text[k++] == '-';
    long value = 0;
    bool digits = false;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) {
        digits = true;
        // long runs saturate at the record's largest value, which the range check refuses
        value = std::min(value * 10 + (text[k] - '0'), 32767L);
    }
    if (!digits) return 0;
    return static_cast<int>(negative ? -value : value);
}

// Stricter than LeadingCount: after blanks a digit must follow, so an empty text or "-3" gives no
// value, as does a number outside kMinCount to kMaxCount. Text after the number is still accepted.
std::optional<int> DetailedParameterModel::ParseCount(const std::string& text) {
    std::size_t k = 0;
    while (k < text.size() && (text[k] == ' ' || text[k] == '\t'))
        ++k;
    if (k >= text.size() || text[k] < '0' || text[k] > '9') return std::nullopt;
    const int value = LeadingCount(text);
    if (value < kMinCount || value > kMaxCount) return std::nullopt;
    return value;
}

void DetailedParameterModel::OnCountSelected(int entry) {
    // Entries outside 0 to 4 are ignored, which keeps the index inside kCounts.
    if (entry < 0 || entry >= 5) return;
    MeasureCondition& measure = *m_helper.workingMeasure;
    // the shown text follows the choice: a later redraw of the controls must not bring the old count back
    m_controls.countText = std::to_string(kCounts[entry]) + Text(kCountSuffixText);
    if (measure.accumulation == kCounts[entry]) return;
    measure.accumulation = static_cast<std::int16_t>(kCounts[entry]);
    EnableApply();
}

// While typing, only Apply is enabled; the number is stored when the field is left, in
// OnCountLeft.
void DetailedParameterModel::OnCountEdited() {
    EnableApply();
}

// Stores the number as typed, without the range test of ParseCount, so "abc" is stored as 0.
// LeadingCount stays within 32767 either way, so the value fits the 16-bit field.
void DetailedParameterModel::OnCountLeft(const std::string& text) {
    const int value = LeadingCount(text);
    m_controls.countText = text;
    MeasureCondition& measure = *m_helper.workingMeasure;
    if (measure.accumulation == value) return;
    measure.accumulation = static_cast<std::int16_t>(value);
    EnableApply();
}

// Entry 0 gives flag 0 and pair 1, entry 3 gives flag 1 and pair 2, matching TypeEntry. Both
// values are compared, so going from entry 1 to 2 counts as a change although the flag stays 1.
void DetailedParameterModel::OnTypeSelected(int entry) {
    MeasureCondition& measure = *m_helper.workingMeasure;
    const std::int16_t flag = entry != 0 ? 1 : 0;
    const auto pair = static_cast<std::int16_t>(entry >= 1 ? entry - 1 : 1);
    m_controls.typeIndex = entry;
    if (flag == measure.singleFilter && pair == measure.filterPair) return;
    measure.singleFilter = flag;
    measure.filterPair = pair;
    EnableApply();
}

// The entry number is stored directly as the correction mode; LoadFromCondition later accepts 1
// and 2 and shows anything else as 0.
void DetailedParameterModel::OnSmearSelected(int entry) {
    m_controls.smearIndex = entry;
    MeasureCondition& measure = *m_helper.workingMeasure;
    if (measure.correctionMode == entry) return;
    measure.correctionMode = static_cast<std::int16_t>(entry);
    EnableApply();
}

} // namespace zy
