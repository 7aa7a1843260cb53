#pragma once

#include "app/core/ColorGamutSet.h"
#include "app/core/UserCalibData.h"
#include "app/measure/CheckProgressModel.h"
#include "app/measure/InstrumentParameterLists.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zy {

class FinderDriver;
class UserCalibrationTarget;
struct MeasurementParameterHelper;

// The detailed parameter panel's rules without its window: synchronisation, exposure mode, shutter
// row and its exposure check, user calibration, integration count, measurement type and smear.
// Choices that change the live image are sent at once by the restart rule; the others only change
// the working records. The window shows Controls after every call and reports the user's choices.
class DetailedParameterModel {
public:
    static constexpr int kOk = 0;
    static constexpr int kFailed = 7;
    static constexpr int kReadFailed = 44;
    static constexpr int kMinCount = 1;
    static constexpr int kMaxCount = 256;
    // The integration-count list's values.
    static constexpr int kCounts[5] = {1, 4, 16, 64, 256};

    // What the panel's controls show.
    struct Controls {
        std::string syncText;
        std::vector<ParameterChoice> shutterChoices;
        int shutterIndex = 0;
        int exposureModeIndex = 0;
        // The shutter's label and box and the exposure check: fixed exposure only.
        bool shutterEnabled = true;
        bool calibrationEnabled = false;
        bool calibrationChecked = false;
        std::string calibrationName; // the file name without its folder
        std::string calibrationPath; // the tooltip: the full path
        std::string countText;
        int typeIndex = 0;
        int smearIndex = 0;
    };

    struct Services {
        std::function<std::string(int id)> text;
        // Reads a ".ccl" file into the set, any other into the record; 0, or 44 after the reader
        // told the user (971 missing, 725 unreadable, with the path). The other record is untouched.
        std::function<int(const std::string& path, UserCalibData& record, ColorGamutSet& set)>
            readCalibration;
        // The library's path call; 1 when it takes the path (the instrument object keeps it).
        std::function<int(const std::string& path)> loadCalibrationPath;
        // The dialog's working user-calibration kind and text (kind 0 and "" clear them).
        std::function<void(int kind, const std::string& path)> setWorkingCalibration;
        // The project's own settings lose their calibration choice (a file gone or unreadable).
        std::function<void()> clearProjectCalibration;
        std::function<void()> enableApply;
        std::function<void()> cancelDialog;
        // The exposure check's progress, run modally; true when it ended with OK.
        std::function<bool(CheckProgressModel::ExposureCheckResult& result)> runExposureCheck;
        std::function<void(const std::string& text)> showInformation;
        // A failed exposure check: its text and, after it, the instrument's reason for the code.
        std::function<void(int stringId, int code)> showCheckFailure;
        // The synchronisation dialog on the working record: true for OK with its choice.
        std::function<bool(int* flag, double* hertz)> runSyncDialog;
    };

    // Nothing is owned; target: where a ticked calibration goes (the SDK and the gamut engine).
    DetailedParameterModel(MeasurementParameterHelper& helper, FinderDriver& driver,
                           UserCalibrationTarget& target, Services services);

    Controls& State() { return m_controls; }
    const UserCalibData& Calibration() const { return m_calibration; }
    const ColorGamutSet& Gamuts() const { return m_gamuts; }

    // Reads the condition's calibration file and, when it is ticked, sends it with the finder
    // stopped (not restarted: the page starts it). The reload's result.
    int BindParameters();
    // Shows the working records; unless noRestart also sends the finder-side values and restarts.
    void LoadFromCondition(bool noRestart);
    // The controls into the working records; 7 when the calibration file no longer reads.
    int ReadControls(bool reloadCalibration);
    int ReloadCalibrationFile();

    void OnExposureModeChanged(int index);
    void OnShutterChanged(int index);
    void OnCalibrationClicked(bool checked);
    // A chosen user-calibration file: 0 when taken, 7 when it did not read (the choice is cleared).
    int OnCalibrationFileChosen(const std::string& path);
    void OnExposureCheck();
    void OnSyncButton();
    void OnCountSelected(int entry);
    void OnCountEdited();
    void OnCountLeft(const std::string& text);
    void OnTypeSelected(int entry);
    void OnSmearSelected(int entry);

    // The count box's text: an integer of 1..256 after optional blanks, anything after it ignored.
    static std::optional<int> ParseCount(const std::string& text);
    // The leading integer of the text (0 when there is none), as the working record keeps it.
    static int LeadingCount(const std::string& text);
    // The exposure check's report; row -1: even the shortest row is too bright.
    static std::string ExposureCheckText(int pixels, int row, const std::vector<ParameterChoice>& list,
                                         const std::string& pixelsLabel, const std::string& rowLabel);
    // The entry of a stored filter-pair flag and pair, and back.
    static int TypeEntry(int flag, int pair);
    static bool IsGamutList(const std::string& path);

private:
    void Stop();
    bool Restart();
    void ApplyExposureMode();
    void ApplyShutter(bool noSend);
    void ApplyUserCalibration(bool noSend);
    // The condition's calibration file to the library (and a gamut list to the gamut engine).
    void SendUserCalibration();
    void ClearUserCalibration();
    void ShowCalibrationFile(const std::string& path);
    int CalibrationKind(const std::string& path) const;
    void EnableApply();
    std::string Text(int id) const;

    MeasurementParameterHelper& m_helper;
    FinderDriver& m_driver;
    UserCalibrationTarget& m_target;
    Services m_services;
    Controls m_controls;
    UserCalibData m_calibration;
    ColorGamutSet m_gamuts;
};

} // namespace zy
